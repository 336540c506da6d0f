#include "tools/abt050_report/Sessao.h"

#include "host_interface/OwnLogin.h"
#include "platform/data/DatabaseError.h"
#include "platform/data/Query.h"

namespace abt050_report {

Sessao::Sessao(const Opcoes& opcoes)
{
    host_interface::OwnSession sessao;
    sessao.engine = opcoes.odbc.isEmpty() ? DeploymentSettings::Engine::Sqlite : DeploymentSettings::Engine::Odbc;
    sessao.serverName = opcoes.odbc.isEmpty() ? opcoes.pasta : opcoes.odbc;
    sessao.user = opcoes.usuario;
    sessao.company = opcoes.empresa;
    conexao_.setDatabaseName(data::DefaultAlias);
    try {
        host_interface::openOwnSession(conexao_, sessao);
    } catch (const data::DatabaseError& e) {
        // The connection text may hold a password: it is not repeated here.
        if (opcoes.odbc.isEmpty())
            throw Falha(QStringLiteral("não foi possível abrir o banco de dados em '%1': %2").arg(opcoes.pasta, e.message()), Erro);
        throw Falha(QStringLiteral("não foi possível abrir o banco de dados por ODBC: %1").arg(e.message()), Erro);
    }
}

} // namespace abt050_report
