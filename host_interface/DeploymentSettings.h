#pragma once
// Settings of a site: how it reaches its database (the engine: the SQLite
// rendition by default, or ODBC, which is how a site reaches Oracle), and
// what a login of the module's own needs: server name, login name, login
// password and the database role's password. They come from the
// environment (ABT050_ENGINE, ABT050_SERVER_NAME, ABT050_USER_NAME,
// ABT050_PASSWORD, ABT050_ROLE_PASSWORD) or from the INI file that
// ABT050_SETTINGS names (section [database]: engine; section [login]:
// server_name, user_name, password, role_password); the environment wins.
// Nothing here is ever logged or shown.
// Connections the module or its tools open themselves on SQLite wait for
// another program's lock at most busyTimeoutMs (ABT050_BUSY_TIMEOUT_MS, or
// [database] busy_timeout_ms; 5 s by default).
#include <QString>

struct DeploymentSettings {
    // The kind of handle the host hands to DBSync (sqlite3* or an ODBC
    // SQLHDBC), and how a login of the module's own reaches the database:
    // SERVER NAME is then the folder of the schema files, or the ODBC data
    // source name (or a full connection string).
    enum class Engine { Sqlite, Odbc };
    Engine engine = Engine::Sqlite;
    QString serverName;
    QString userName;
    QString password;
    QString rolePassword;
    int busyTimeoutMs = 5000;

    static DeploymentSettings load();
};
