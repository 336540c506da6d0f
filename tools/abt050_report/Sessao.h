#pragma once
// The database session of a report run: the schema files of a folder, or
// an ODBC connection (a data source name or a full connection string), on
// the one connection the statements reach through their alias.
#include "platform/data/Connection.h"
#include "tools/abt050_report/RelatorioPdf.h"

namespace abt050_report {

class Sessao {
public:
    // Opens the session of opcoes' user and company; throws Falha (Erro).
    explicit Sessao(const Opcoes& opcoes);
    Sessao(const Sessao&) = delete;
    Sessao& operator=(const Sessao&) = delete;

private:
    // Logged in by itself, through the data module's login and steps.
    data::Connection conexao_;
};

} // namespace abt050_report
