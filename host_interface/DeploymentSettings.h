#pragma once
// Settings of a site that the module needs only for a login of its own:
// server name, login name, login password and the database role's password.
// They come from the environment (ABT050_SERVER_NAME, ABT050_USER_NAME,
// ABT050_PASSWORD, ABT050_ROLE_PASSWORD) or from the INI file that
// ABT050_SETTINGS names (section [login]: server_name, user_name, password,
// role_password); the environment wins. Nothing here is ever logged or shown.
// Connections the module or its tools open themselves wait for another
// program's lock at most busyTimeoutMs (ABT050_BUSY_TIMEOUT_MS, or
// [database] busy_timeout_ms; 5 s by default).
#include <QString>

struct DeploymentSettings {
    QString serverName;
    QString userName;
    QString password;
    QString rolePassword;
    int busyTimeoutMs = 5000;

    static DeploymentSettings load();
};
