#include "host_interface/DeploymentSettings.h"

#include <QSettings>

DeploymentSettings DeploymentSettings::load()
{
    DeploymentSettings s;
    const QString file = qEnvironmentVariable("ABT050_SETTINGS");
    if (!file.isEmpty()) {
        QSettings ini(file, QSettings::IniFormat);
        ini.beginGroup(QStringLiteral("login"));
        s.serverName = ini.value(QStringLiteral("server_name")).toString();
        s.userName = ini.value(QStringLiteral("user_name")).toString();
        s.password = ini.value(QStringLiteral("password")).toString();
        s.rolePassword = ini.value(QStringLiteral("role_password")).toString();
        ini.endGroup();
        bool ok = false;
        const int ms = ini.value(QStringLiteral("database/busy_timeout_ms")).toInt(&ok);
        if (ok && ms >= 0)
            s.busyTimeoutMs = ms;
    }
    auto take = [](const char* name, QString& into) {
        if (qEnvironmentVariableIsSet(name))
            into = qEnvironmentVariable(name);
    };
    take("ABT050_SERVER_NAME", s.serverName);
    take("ABT050_USER_NAME", s.userName);
    take("ABT050_PASSWORD", s.password);
    take("ABT050_ROLE_PASSWORD", s.rolePassword);
    bool ok = false;
    const int ms = qEnvironmentVariableIntValue("ABT050_BUSY_TIMEOUT_MS", &ok);
    if (ok && ms >= 0)
        s.busyTimeoutMs = ms;
    return s;
}
