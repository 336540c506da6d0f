// The session the module's login leaves on Oracle, step by step, and the
// privileges its statements need. Nothing here writes to the site's tables:
// the login's own steps set the session up again (role, settings, company),
// and every other check reads a view or has Oracle parse a statement it
// never runs.
#include "tools/site_check/Etapas.h"

#include "host_interface/OwnLogin.h"
#include "host_interface/SessionHelpers.h"
#include "platform/data/DatabaseError.h"
#include "platform/data/Query.h"

#include <QRegularExpression>

#include <algorithm>

namespace site_check {

namespace {

const QString SemPapeis = QStringLiteral("a versão SQLite do banco não tem papéis");

// The role the login enables, as its statement names it.
QString nomeDoPapel()
{
    static const QRegularExpression papel(QStringLiteral("set\\s+role\\s+(\\w+)"), QRegularExpression::CaseInsensitiveOption);
    return papel.match(data::Statement::load(QStringLiteral("host_interface/SetRole")).oracle).captured(1).toUpper();
}

void parametros(Passos& p)
{
    QStringList daSessao, doBanco;
    for (const ParametroNls& n : parametrosNls())
        (n.nome.endsWith(QLatin1String("CHARACTERSET")) ? doBanco : daSessao) << QLatin1Char('\'') + n.nome + QLatin1Char('\'');
    QHash<QString, QString> valores;
    QString erro;
    try {
        data::Columns colunas;
        data::RowStore linhas;
        p.ler(QStringLiteral("select parameter, value from nls_session_parameters where parameter in (%1)\n"
                             "union all\n"
                             "select parameter, value from nls_database_parameters where parameter in (%2)")
                  .arg(daSessao.join(QLatin1Char(',')), doBanco.join(QLatin1Char(','))),
              {}, colunas, linhas);
        for (int r = 0; r < linhas.rowCount(); ++r)
            valores.insert(linhas.value(r, 0).toString().toUpper(), linhas.value(r, 1).toString());
    } catch (const data::DatabaseError& e) {
        erro = motivo(e);
    }
    for (const ParametroNls& n : parametrosNls())
        p.linha(QStringLiteral("Parâmetro %1").arg(n.nome),
                erro.isEmpty() ? conferirNls(n, valores.value(n.nome)) : Resultado::falhou(erro));
}

// Each privilege the module's statements need, tried as Oracle checks it:
// a table's by parsing a statement that uses it (never run), a routine's
// by whether the session may see it at all (EXECUTE is all there is to
// grant on one).
void privilegios(Passos& p)
{
    QList<Objeto> objetos;
    for (const QString& nome : instrucoesDoModulo())
        juntar(objetos, objetosDoTexto(data::Statement::load(nome).oracle));
    std::sort(objetos.begin(), objetos.end(), [](const Objeto& a, const Objeto& b) { return a.nome < b.nome; });
    for (const Objeto& o : objetos) {
        for (const QString& privilegio : o.privilegios) {
            p.passo(QStringLiteral("Privilégio %1 em %2").arg(privilegio, o.nome), [&] {
                if (o.tipo == Objeto::Rotina) {
                    const QStringList tipos = p.lerTextos(
                        QStringLiteral("select object_type from all_objects where owner = '%1' and object_name = '%2' "
                                       "and object_type in ('PACKAGE','FUNCTION','PROCEDURE')")
                            .arg(o.nome.section(QLatin1Char('.'), 0, 0), o.nome.section(QLatin1Char('.'), 1)));
                    if (tipos.isEmpty())
                        return Resultado::falhou(QStringLiteral("a sessão não vê %1: falta EXECUTE (ou não existe)").arg(o.nome));
                    return Resultado::ok(tipos.value(0));
                }
                if (privilegio == QLatin1String("SELECT"))
                    p.executar(blocoDeAnalise(QStringLiteral("select 1 from %1 where 1 = 0").arg(o.nome)));
                else if (privilegio == QLatin1String("DELETE"))
                    p.executar(blocoDeAnalise(QStringLiteral("delete from %1 where 1 = 0").arg(o.nome)));
                else
                    return Resultado::ignorado(QStringLiteral("visto na análise da instrução que o usa"));
                return Resultado::ok();
            });
        }
    }
}

} // namespace

void papelEParametros(Passos& p)
{
    if (!p.oracle()) {
        p.linha(QStringLiteral("Papel do banco de dados (SET ROLE)"), Resultado::ignorado(SemPapeis));
        p.linha(QStringLiteral("Parâmetros da sessão"),
                Resultado::ignorado(QStringLiteral("fixos na versão SQLite do banco (datas dd/mm/aaaa, dias da semana em português)")));
        p.linha(QStringLiteral("Privilégios"),
                Resultado::ignorado(QStringLiteral("a versão SQLite do banco não tem privilégios: valem as permissões dos arquivos")));
        return;
    }
    const QString papel = nomeDoPapel();
    // The login ran these steps in this order and stopped at the first that
    // failed; each runs again here on its own, so that its line carries its
    // own error and the steps after it see the session they expect.
    p.passo(QStringLiteral("Papel do banco de dados (SET ROLE %1)").arg(papel), [&] {
        host_interface::setRole(p.conexao);
        return Resultado::ok();
    });
    p.passo(QStringLiteral("Papéis ativos na sessão"), [&] {
        const QStringList papeis = p.lerTextos(QStringLiteral("select role from session_roles order by role"));
        if (!papeis.contains(papel, Qt::CaseInsensitive))
            return Resultado::falhou(QStringLiteral("%1 não está entre eles (%2)")
                                         .arg(papel, papeis.isEmpty() ? QStringLiteral("nenhum") : papeis.join(QStringLiteral(", "))));
        return Resultado::ok(papeis.join(QStringLiteral(", ")));
    });
    p.passo(QStringLiteral("Parâmetros da sessão (KALDO.SET_NLS_PARAMETERS)"), [&] {
        data::execStatement(data::Statement::load(QStringLiteral("host_interface/SetNlsParameters")), {},
                            p.conexao.databaseName());
        return Resultado::ok();
    });
    parametros(p);
    p.passo(QStringLiteral("Empresa da sessão (KALDO.PKG_KALDO.SET_EMPRESA)"), [&] {
        host_interface::setCompany(p.conexao, double(p.opcoes.empresa));
        const qint32 atual = EmpresaAtual();
        if (atual != p.opcoes.empresa)
            return Resultado::falhou(QStringLiteral("depois de SET_EMPRESA(%1), GET_EMPRESA devolve %2").arg(p.opcoes.empresa).arg(atual));
        return Resultado::ok(QString::number(atual));
    });
    privilegios(p);
}

Resultado analisarEscrita(Passos& p, const QString& texto)
{
    static const QRegularExpression papel(QStringLiteral("^\\s*set\\s+role\\b"), QRegularExpression::CaseInsensitiveOption);
    if (papel.match(texto).hasMatch())
        return Resultado::ok(QStringLiteral("grava no banco: é o SET ROLE do passo do papel, executado lá"));
    // Oracle's driver sends nothing to the server to prepare a statement:
    // only the server's parse proves its syntax, objects and privileges.
    p.executar(blocoDeAnalise(texto));
    return Resultado::ok(QStringLiteral("grava no banco: analisada no Oracle (DBMS_SQL.PARSE: sintaxe, objetos e "
                                        "privilégios), não executada"));
}

} // namespace site_check
