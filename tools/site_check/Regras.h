#pragma once
// The check's rules that need no database: which statements may run at a
// site, what a plan says about the company/date index, and where a long
// message is cut.
#include "platform/data/Statement.h"

#include <QStringList>

namespace site_check {

// A step's outcome: ok, failed with a reason, or not applicable.
struct Resultado {
    enum Estado { Ok, Falhou, Ignorado };
    Estado estado = Ok;
    QString texto;   // what was found ("Oracle 19.0.0.0"), or the reason

    static Resultado ok(const QString& texto = {}) { return {Ok, texto}; }
    static Resultado falhou(const QString& motivo) { return {Falhou, motivo}; }
    static Resultado ignorado(const QString& motivo) { return {Ignorado, motivo}; }
};

// Whether a statement only reads: both its texts, comments aside, are one
// query (select or with). Anything else (PL/SQL blocks, set role, delete,
// insert, several statements) may change a site's database.
bool soLeitura(const data::Statement& s);

// The Oracle plan (dbms_xplan.display's lines) reads the company's days
// through an index: a full scan of ALCADA_COMPRA_DIARIA fails, and so does a
// plan without an index access to it.
Resultado planoOracle(const QStringList& linhas);
// The same for the rendition's EXPLAIN QUERY PLAN details and its index
// ux_alcada_empresa_data.
Resultado planoSqlite(const QStringList& detalhes);

} // namespace site_check
