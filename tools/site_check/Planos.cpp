// The plans of the report's statements, as the administrator reads them
// (printed under the step's line) and as the check judges them.
#include "tools/site_check/Etapas.h"

#include "platform/data/Odbc.h"
#include "platform/data/SqlParams.h"

#include <sql.h>
#include <sqlext.h>

namespace site_check {

namespace {

// The company and the period as the report binds them.
std::vector<data::Param> valores(const Opcoes& o, const QString& texto)
{
    std::vector<data::Param> params;
    for (const QString& nome : data::parseParamNames(texto)) {
        data::Param p(nome);
        const QString n = nome.toLower();
        if (n == QLatin1String("codigo_empresa") || n == QLatin1String("empresa"))
            p.setAsFloat(double(o.empresa));
        else if (n == QLatin1String("data_inicial"))
            p.setAsDate(o.dataInicial);
        else if (n == QLatin1String("data_final"))
            p.setAsDate(o.dataFinal);
        params.push_back(p);
    }
    return params;
}

// Oracle explains a bind variable as a VARCHAR2 whatever the run binds:
// the report's values go into the explained text as literals of the types
// it binds (an exact NUMBER, a DATE), so that the plan is that of its run.
QString literalOracle(const Opcoes& o, const QString& nome)
{
    const QString n = nome.toLower();
    if (n == QLatin1String("codigo_empresa") || n == QLatin1String("empresa"))
        return QString::number(o.empresa);
    if (n == QLatin1String("data_inicial"))
        return QStringLiteral("DATE '%1'").arg(o.dataInicial.toString(Qt::ISODate));
    if (n == QLatin1String("data_final"))
        return QStringLiteral("DATE '%1'").arg(o.dataFinal.toString(Qt::ISODate));
    return {};
}

// EXPLAIN PLAN writes its rows into PLAN_TABLE, which may be a table of the
// user's own: while the plan is read the session does not commit, and what
// was written is rolled back.
class SemConfirmar {
public:
    explicit SemConfirmar(data::odbc::Handle dbc) : dbc_(dbc)
    {
        SQLUINTEGER atual = SQL_AUTOCOMMIT_ON;
        if (SQL_SUCCEEDED(SQLGetConnectAttr(dbc_, SQL_ATTR_AUTOCOMMIT, &atual, SQL_IS_UINTEGER, nullptr)))
            ligado_ = atual == SQL_AUTOCOMMIT_ON;
        if (ligado_
            && !SQL_SUCCEEDED(SQLSetConnectAttr(dbc_, SQL_ATTR_AUTOCOMMIT,
                                                reinterpret_cast<SQLPOINTER>(SQLULEN(SQL_AUTOCOMMIT_OFF)), SQL_IS_UINTEGER)))
            data::odbc::fail(SQL_HANDLE_DBC, dbc_, QStringLiteral("autocommit"));
    }
    ~SemConfirmar()
    {
        SQLEndTran(SQL_HANDLE_DBC, dbc_, SQL_ROLLBACK);
        if (ligado_)
            SQLSetConnectAttr(dbc_, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQLULEN(SQL_AUTOCOMMIT_ON)),
                              SQL_IS_UINTEGER);
    }
    SemConfirmar(const SemConfirmar&) = delete;
    SemConfirmar& operator=(const SemConfirmar&) = delete;

private:
    data::odbc::Handle dbc_;
    bool ligado_ = false;
};

Resultado planoNoOracle(Passos& p, const data::Statement& s, QStringList& linhas)
{
    const QString texto = comLiterais(s.oracle, [&](const QString& nome) { return literalOracle(p.opcoes, nome); });
    {
        const SemConfirmar semConfirmar(p.conexao.odbcHandle());
        p.executar(QStringLiteral("EXPLAIN PLAN SET STATEMENT_ID = 'ABT050' FOR ") + texto);
        linhas = p.lerTextos(QStringLiteral(
            "select plan_table_output from table(dbms_xplan.display('PLAN_TABLE', 'ABT050', 'TYPICAL +ALIAS'))"));
    }
    Resultado r = planoOracle(linhas, objetosDoTexto(s.oracle));
    r.texto += QStringLiteral(" (EXPLAIN PLAN com a empresa e as datas do relatório como literais NUMBER e DATE)");
    return r;
}

Resultado planoNoSqlite(Passos& p, const data::Statement& s, QStringList& linhas)
{
    const QString& texto = s.sqlite;
    const std::vector<data::Param> params = valores(p.opcoes, texto);

    // The readable plan: its steps as a tree.
    data::Columns colunas;
    data::RowStore passos;
    p.ler(QStringLiteral("EXPLAIN QUERY PLAN ") + texto, params, colunas, passos);
    QHash<qint64, int> nivel;
    QStringList detalhes;
    for (int r = 0; r < passos.rowCount(); ++r) {
        const int n = nivel.value(passos.value(r, 1).toLongLong(), -1) + 1;
        nivel[passos.value(r, 0).toLongLong()] = n;
        const QString d = passos.value(r, int(colunas.names.size()) - 1).toString();
        detalhes << d;
        linhas << QString(2 * n, QLatin1Char(' ')) + d;
    }

    // The program, and what each page of the schema files holds.
    data::Columns colunasPrograma;
    data::RowStore programa;
    p.ler(QStringLiteral("EXPLAIN ") + texto, params, colunasPrograma, programa);
    QList<Instrucao> instrucoes;
    for (int r = 0; r < programa.rowCount(); ++r)
        instrucoes << Instrucao{programa.value(r, 1).toString(), programa.value(r, 2).toLongLong(),
                                programa.value(r, 3).toLongLong(), programa.value(r, 4).toLongLong()};
    data::Columns colunasBancos;
    data::RowStore bancos;
    p.ler(QStringLiteral("pragma database_list"), {}, colunasBancos, bancos);
    QHash<QString, Raiz> raizes;
    for (int b = 0; b < bancos.rowCount(); ++b) {
        const QString banco = bancos.value(b, 1).toString();
        if (banco == QLatin1String("temp"))
            continue;
        data::Columns c;
        data::RowStore objetos;
        p.ler(QStringLiteral("select type, name, tbl_name, rootpage from \"%1\".sqlite_schema where rootpage > 0").arg(banco),
              {}, c, objetos);
        for (int o = 0; o < objetos.rowCount(); ++o)
            raizes.insert(chaveRaiz(bancos.value(b, 0).toLongLong(), objetos.value(o, 3).toLongLong()),
                          Raiz{objetos.value(o, 0).toString(), banco + QLatin1Char('.') + objetos.value(o, 1).toString(),
                               banco + QLatin1Char('.') + objetos.value(o, 2).toString()});
    }
    return planoSqlite(detalhes, instrucoes, raizes);
}

} // namespace

void planos(Passos& p, const QStringList& consultas)
{
    for (const QString& nome : consultas) {
        QStringList linhas;
        p.passo(QStringLiteral("Plano de ") + nome, [&] {
            const data::Statement s = data::Statement::load(nome);
            return p.oracle() ? planoNoOracle(p, s, linhas) : planoNoSqlite(p, s, linhas);
        });
        p.detalhes(linhas);
    }
}

} // namespace site_check
