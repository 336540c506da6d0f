#pragma once
// The check a site runs against its own database before the module's first
// use: one line a step, each ending in "ok", "falhou: <motivo>" or
// "ignorado: <motivo>". Nothing is written to the database: statements that
// write are parsed by Oracle without being run, only prepared (the
// rendition through ODBC) or run inside a transaction that is rolled back
// (the rendition on SQLite's own API, where every change is transactional).
#include "tools/site_check/Opcoes.h"

class QTextStream;

namespace site_check {

// Opens the session of `opcoes` through the data module's own login and
// runs every step, writing its lines to `saida`. Returns Ok when every step
// was ok or ignored, Falhou otherwise.
Saida verificar(const Opcoes& opcoes, QTextStream& saida);

} // namespace site_check
