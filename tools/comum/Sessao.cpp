/*
 * Settles the session's user and opens the tool's connection through the module's login. The
 * constructor only stores its inputs and names the connection's alias; nothing is opened until
 * abrir runs.
 */
#include "tools/comum/Sessao.h"

#include "host_interface/DeploymentSettings.h"
#include "host_interface/OwnLogin.h"
#include "platform/data/Query.h"

namespace ferramentas {

QString usuarioDaSessao(const QString& informado)
{
    if (!informado.isEmpty())
        return informado;
    const QString site = DeploymentSettings::load().userName;
    return site.isEmpty() ? UsuarioDemonstracao : site;
}

Sessao::Sessao(const Banco& banco, const QString& usuario, qint64 empresa)
    : banco_(banco), usuario_(usuario), empresa_(empresa)
{
    conexao_.setDatabaseName(data::DefaultAlias);
}

void Sessao::abrir()
{
    host_interface::OwnSession sessao;
    // An empty odbc selects SQLite, and serverName then carries the folder instead of the
    // connection text.
    sessao.engine = banco_.odbc.isEmpty() ? DeploymentSettings::Engine::Sqlite : DeploymentSettings::Engine::Odbc;
    sessao.serverName = banco_.odbc.isEmpty() ? banco_.pasta : banco_.odbc;
    sessao.user = usuario_;
    sessao.company = empresa_;
    host_interface::openOwnSession(conexao_, sessao);
}

QString Sessao::falhaAoAbrir(const QString& motivo) const
{
    // Both values go into one arg call, so a folder named "dados%2" is not mistaken for the second
    // placeholder.
    if (banco_.odbc.isEmpty())
        return QStringLiteral("não foi possível abrir o banco de dados em '%1': %2").arg(banco_.pasta, motivo);
    return QStringLiteral("não foi possível abrir o banco de dados por ODBC: %1").arg(motivo);
}

} // namespace ferramentas
