/*
 * Builds the settings in layers: the struct's defaults, then the INI file if one is named, then
 * the environment. The engine stays plain text until both sources are read, so only the winning
 * value is validated. Nothing is cached, and a later call sees changed variables.
 */
#include "host_interface/DeploymentSettings.h"

#include "platform/data/DatabaseError.h"

#include <QSettings>

DeploymentSettings DeploymentSettings::load()
{
    DeploymentSettings s;
    QString engine;
    const QString file = qEnvironmentVariable("ABT050_SETTINGS");
    if (!file.isEmpty()) {
        QSettings ini(file, QSettings::IniFormat);
        engine = ini.value(QStringLiteral("database/engine")).toString();
        ini.beginGroup(QStringLiteral("login"));
        s.serverName = ini.value(QStringLiteral("server_name")).toString();
        s.userName = ini.value(QStringLiteral("user_name")).toString();
        s.password = ini.value(QStringLiteral("password")).toString();
        s.rolePassword = ini.value(QStringLiteral("role_password")).toString();
        // The group must end first, or the next key would be looked up under login.
        ini.endGroup();
        bool ok = false;
        const int ms = ini.value(QStringLiteral("database/busy_timeout_ms")).toInt(&ok);
        // A missing, non-numeric or negative value keeps the default; 0 is accepted.
        if (ok && ms >= 0)
            s.busyTimeoutMs = ms;
    }
    auto take = [](const char* name, QString& into) {
        // A variable that is set but empty still wins, blanking the file's value.
        if (qEnvironmentVariableIsSet(name))
            into = qEnvironmentVariable(name);
    };
    take("ABT050_SERVER_NAME", s.serverName);
    take("ABT050_USER_NAME", s.userName);
    take("ABT050_PASSWORD", s.password);
    take("ABT050_ROLE_PASSWORD", s.rolePassword);
    take("ABT050_ENGINE", engine);
    engine = engine.trimmed();
    // Case and outer spaces are ignored, so " ODBC " selects Odbc; empty text keeps Sqlite.
    if (engine.compare(QLatin1String("odbc"), Qt::CaseInsensitive) == 0)
        s.engine = Engine::Odbc;
    else if (!engine.isEmpty() && engine.compare(QLatin1String("sqlite"), Qt::CaseInsensitive) != 0)
        throw data::DatabaseError(
            QStringLiteral("Configuração inválida do motor de banco de dados: \"%1\" (use sqlite ou odbc)").arg(engine));
    bool ok = false;
    const int ms = qEnvironmentVariableIntValue("ABT050_BUSY_TIMEOUT_MS", &ok);
    if (ok && ms >= 0)
        s.busyTimeoutMs = ms;
    return s;
}
