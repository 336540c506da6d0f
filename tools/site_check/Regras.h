#pragma once
// The check's rules that need no database: which statements may run at a
// site, what the statements read and write, what a plan says about the
// tables they read, which session settings they assume, and how a
// statement is parsed on Oracle without being run.
#include "platform/data/Statement.h"

#include <QHash>
#include <QList>
#include <QStringList>
#include <functional>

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

// A database object a statement names (schema-qualified, in upper case):
// a table with the privileges the statement needs on it (SELECT, DELETE)
// and the aliases it goes by, or a routine (a package, a function or a
// procedure: what EXECUTE is granted on).
struct Objeto {
    enum Tipo { Tabela, Rotina };
    Tipo tipo = Tabela;
    QString nome;              // "KALDO_PEC.ACERTO", "KALDO.PKG_KALDO"
    QStringList privilegios;   // in the order first needed
    QStringList apelidos;      // upper case; a table named without one has none
};
// The objects of a text, in order; several texts' lists are joined by
// juntar (privileges and aliases of one object together).
QList<Objeto> objetosDoTexto(const QString& texto);
void juntar(QList<Objeto>& em, const QList<Objeto>& outros);

// The text with each ":name" outside literals and comments replaced by
// what `valor` gives for the name (an empty text keeps the parameter).
QString comLiterais(const QString& texto, const std::function<QString(const QString&)>& valor);

// An anonymous block that parses `texto` with DBMS_SQL.PARSE and runs
// nothing: Oracle checks the syntax, the objects and the session's
// privileges of a statement that writes (DML or a PL/SQL block) without
// executing it.
QString blocoDeAnalise(const QString& texto);

// The Oracle plan (dbms_xplan.display's lines, with the alias section of
// its "+ALIAS" format): any full read, of a table (TABLE ACCESS FULL) or of
// an index (INDEX FULL SCAN, INDEX FAST FULL SCAN), fails, named by the
// plan's object and by the statement's table its alias or name stands
// for; and ALCADA_COMPRA_DIARIA must be read through an index.
Resultado planoOracle(const QStringList& linhas, const QList<Objeto>& tabelas);

// A step of SQLite's program (EXPLAIN) and what a root page of a schema
// file holds.
struct Instrucao {
    QString opcode;
    qint64 p1 = 0, p2 = 0, p3 = 0;
};
struct Raiz {
    QString tipo;     // "table" or "index"
    QString nome;     // "kaldo_pec.ix_forma_pagamento_dia"
    QString tabela;   // "kaldo_pec.forma_pagamento_ordem_compra"
};
// The key of a root page in raizes: the database's number in the
// connection (pragma database_list) and the page.
inline QString chaveRaiz(qint64 banco, qint64 pagina) { return QStringLiteral("%1:%2").arg(banco).arg(pagina); }
// The rendition's plan: its program reads a table or an index from its
// first row on (a cursor on the file's page that is rewound) is a full
// read, whatever alias the readable plan gives it (a scan of the session's
// own materialised rows is none); and the readable plan (EXPLAIN QUERY
// PLAN's details) must use ux_alcada_empresa_data.
Resultado planoSqlite(const QStringList& detalhes, const QList<Instrucao>& programa, const QHash<QString, Raiz>& raizes);

// A session setting the module's statements and set-up assume, with the
// values that serve and why.
struct ParametroNls {
    QString nome;          // "NLS_DATE_FORMAT"
    QStringList aceitos;   // the first is the one to set
    QString motivo;
};
const QList<ParametroNls>& parametrosNls();
// A setting's value judged (a null value: the session did not report it).
Resultado conferirNls(const ParametroNls& p, const QString& valor);

} // namespace site_check
