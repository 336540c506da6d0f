#include "tools/abt050_report/Sessao.h"

#include "db/KaldoDatabase.h"
#include "db/KaldoOdbc.h"
#include "db/KaldoRules.h"
#include "host_interface/DeploymentSettings.h"
#include "platform/data/Query.h"

namespace abt050_report {

Sessao::Sessao(const Opcoes& opcoes)
{
    if (opcoes.odbc.isEmpty()) {
        try {
            db_ = kaldo::openDatabase(opcoes.pasta, false, DeploymentSettings::load().busyTimeoutMs);
            kaldo::startSession(db_.get(), opcoes.usuario, opcoes.empresa);
        } catch (const data::DatabaseError& e) {
            throw Falha(QStringLiteral("não foi possível abrir o banco de dados em '%1': %2").arg(opcoes.pasta, e.message()), Erro);
        }
        conexao_.setDatabaseName(data::DefaultAlias);
        conexao_.attachHandle(db_.get());
        return;
    }

    // The connection text may hold a password: it is not repeated here.
    try {
        const DeploymentSettings site = DeploymentSettings::load();
        // A connection text without LoadExt gets the extension of the rules.
        link_ = data::odbc::connect(kaldo::withOracleRules(opcoes.odbc), site.userName, site.password);
        conexao_.setDatabaseName(data::DefaultAlias);
        conexao_.attachOdbcHandle(link_.connection());
        if (conexao_.dialect() == data::Dialect::Sqlite) {
            kaldo::prepareOdbcSession(link_.connection(), opcoes.usuario, opcoes.empresa);
        } else {
            // The login's user is the session's; formats and company as the
            // data module's after-connect handler sets them.
            data::execStatement(data::Statement::load(QStringLiteral("host_interface/SetNlsParameters")));
            data::execStatement(data::Statement::load(QStringLiteral("host_interface/SetEmpresa")), [&](data::Query& q) {
                q.paramByName(QStringLiteral("empresa")).setAsFloat(double(opcoes.empresa));
            });
        }
    } catch (const data::DatabaseError& e) {
        throw Falha(QStringLiteral("não foi possível abrir o banco de dados por ODBC: %1").arg(e.message()), Erro);
    }
}

} // namespace abt050_report
