#include "host_interface/OwnLogin.h"

#include "db/KaldoDatabase.h"
#include "db/KaldoOdbc.h"
#include "db/KaldoRules.h"
#include "platform/data/Connection.h"
#include "platform/data/DatabaseError.h"
#include "platform/data/Query.h"

#include <QLocale>
#include <QRegularExpression>

namespace host_interface {

namespace {

// The role's password is spliced into the statement (a role cannot take a
// bound value). Written double-quoted, as Oracle takes a password that
// starts with a digit; only plain word characters are let in, so nothing
// can end the quotes.
QString roleStatement(const QString& prefix)
{
    const QString password = DeploymentSettings::load().rolePassword;
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_]+$"));
    if (!plain.match(password).hasMatch())
        throw data::DatabaseError(
            QStringLiteral("A senha do papel do banco de dados não foi configurada ou não é uma palavra simples"));
    return prefix.trimmed() + QStringLiteral(" \"") + password + QLatin1Char('"');
}

} // namespace

void useOwnLogin(data::Connection& c, DeploymentSettings::Engine engine, int busyTimeoutMs)
{
    if (engine == DeploymentSettings::Engine::Odbc)
        c.login = &kaldo::odbcLogin;
    else
        c.login = [busyTimeoutMs](const data::Connection& own) { return kaldo::login(own, busyTimeoutMs); };
    c.afterConnect = &afterConnect;
}

void setRole(data::Connection& c)
{
    data::Statement role = data::Statement::load(QStringLiteral("host_interface/SetRole"));
    if (c.dialect() == data::Dialect::Oracle)
        role.oracle = roleStatement(role.oracle);
    data::execStatement(role, {}, c.databaseName());
}

void afterConnect(data::Connection& c)
{
    setRole(c);
    data::execStatement(data::Statement::load(QStringLiteral("host_interface/SetNlsParameters")), {}, c.databaseName());

    bool ok = false;
    double empresa = QLocale().toDouble(c.paramValue(QStringLiteral("DEFAULT COMPANY")).trimmed(), &ok);
    if (!ok)
        empresa = 1;
    setCompany(c, empresa);
}

void setCompany(data::Connection& c, double company)
{
    data::execStatement(data::Statement::load(QStringLiteral("host_interface/SetEmpresa")),
                        [&](data::Query& q) { q.paramByName(QStringLiteral("empresa")).setAsFloat(company); },
                        c.databaseName());
}

void openOwnSession(data::Connection& c, const OwnSession& session)
{
    const DeploymentSettings site = DeploymentSettings::load();
    c.close();
    // Parameter values are not parsed: a connection text may hold "=" and ";".
    // A connection text to the rendition without LoadExt gets the extension
    // of Oracle's comparison rules.
    const QString server = session.engine == DeploymentSettings::Engine::Odbc ? kaldo::withOracleRules(session.serverName)
                                                                              : session.serverName;
    c.setParams({QStringLiteral("SERVER NAME=") + server, QStringLiteral("USER NAME=") + session.user,
                 QStringLiteral("PASSWORD=") + site.password,
                 QStringLiteral("DEFAULT COMPANY=") + QString::number(session.company)});
    useOwnLogin(c, session.engine, session.busyTimeoutMs < 0 ? site.busyTimeoutMs : session.busyTimeoutMs);
    c.open();
}

} // namespace host_interface
