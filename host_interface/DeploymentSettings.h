#pragma once
// Settings of a site that the module needs only for a login of its own:
// server name, login name, login password and the database role's password.
// They come from the environment (ABT050_SERVER_NAME, ABT050_USER_NAME,
// ABT050_PASSWORD, ABT050_ROLE_PASSWORD) or from the INI file that
// ABT050_SETTINGS names (section [login]: server_name, user_name, password,
// role_password); the environment wins. Nothing here is ever logged or shown.
#include <QString>

struct DeploymentSettings {
    QString serverName;
    QString userName;
    QString password;
    QString rolePassword;

    static DeploymentSettings load();
};
