/*
 * Reports which database and which driver the site runs, as two steps. A native SQLite connection
 * answers both with queries; through ODBC the driver's own information comes first and the
 * server's fuller version text is added in parentheses where it can be read.
 */
#include "tools/site_check/Etapas.h"

#include "platform/data/DatabaseError.h"
#include "platform/data/Odbc.h"

#include <sql.h>
#include <sqlext.h>

namespace site_check {

namespace {

// The first statement of `textos` that gives rows, its rows joined; the
// last one's error when none does.
QString primeiraQueResponde(Passos& p, const QStringList& textos)
{
    // Overwritten by each failure and dropped as soon as one statement gives rows. If none does,
    // the last error comes back as ordinary text, so an unreadable banner does not by itself fail
    // the step; with no rows and no error the result is empty.
    QString erro;
    for (const QString& t : textos) {
        try {
            const QStringList linhas = p.lerTextos(t);
            if (!linhas.isEmpty())
                return linhas.join(QStringLiteral("; "));
        } catch (const data::DatabaseError& e) {
            erro = motivo(e);
        }
    }
    return erro.isEmpty() ? QString() : QStringLiteral("versão completa não lida: %1").arg(erro);
}

} // namespace

void versoes(Passos& p)
{
    // The native branch returns before the ODBC handle is asked for, as everything below works on
    // that handle.
    if (p.nativo()) {
        p.passo(QStringLiteral("Sistema do banco de dados"), [&] {
            return Resultado::ok(QStringLiteral("SQLite ") + p.lerTextos(QStringLiteral("select sqlite_version()")).value(0));
        });
        p.passo(QStringLiteral("Driver"), [&] {
            return Resultado::ok(QStringLiteral("SQLite (nativo), regras do Oracle versão ")
                                 + p.lerTextos(QStringLiteral("select kaldo_oracle_rules()")).value(0));
        });
        return;
    }
    const data::odbc::Handle dbc = p.conexao.odbcHandle();
    p.passo(QStringLiteral("Sistema do banco de dados"), [&] {
        QString texto = data::odbc::info(dbc, SQL_DBMS_NAME) + QLatin1Char(' ') + data::odbc::info(dbc, SQL_DBMS_VER);
        // The driver's version number drops the release update; the
        // server's own banner has it (v$version's banner_full from 18c on).
        const QString completa = p.oracle()
            ? primeiraQueResponde(p, {QStringLiteral("select banner_full from v$version"),
                                      QStringLiteral("select banner from v$version"),
                                      QStringLiteral("select product||' '||version||' '||status from product_component_version")})
            : primeiraQueResponde(p, {QStringLiteral("select 'SQLite '||sqlite_version()||', regras do Oracle versão '||kaldo_oracle_rules()")});
        // Empty when the queries ran but gave no rows; the driver's name and version then stand
        // alone, without empty parentheses.
        if (!completa.isEmpty())
            texto += QStringLiteral(" (") + completa + QLatin1Char(')');
        return Resultado::ok(texto);
    });
    p.passo(QStringLiteral("Driver"), [&] {
        // These four values come from the driver and the driver manager, not from a query, so they
        // need no privilege in the database.
        return Resultado::ok(QStringLiteral("%1 %2 (ODBC %3), gerenciador de drivers %4")
                                 .arg(data::odbc::info(dbc, SQL_DRIVER_NAME), data::odbc::info(dbc, SQL_DRIVER_VER),
                                      data::odbc::info(dbc, SQL_DRIVER_ODBC_VER), data::odbc::info(dbc, SQL_DM_VER)));
    });
}

} // namespace site_check
