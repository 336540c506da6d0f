#pragma once
// The login of a connection of the module's own and the steps after it. The
// data module logs in this way, and so do our programs that open a session
// by themselves (the report tool, the demo host, the benchmarks, the site
// check), so the role, the session formats and the company are set in one
// place only.
#include "host_interface/DeploymentSettings.h"

#include <QString>

namespace data { class Connection; }

namespace host_interface {

// Sets c's login hook for the engine: the rendition's files in the folder
// SERVER NAME names, or an ODBC data source (Oracle, or the rendition
// through SQLite's ODBC driver) with USER NAME and PASSWORD; and its
// after-connect handler (afterConnect below).
void useOwnLogin(data::Connection& c, DeploymentSettings::Engine engine, int busyTimeoutMs);

// After a login of c's own: the role (on Oracle with the site's role
// password), the session formats, and the current company from the
// parameter DEFAULT COMPANY (1 when it is no number).
void afterConnect(data::Connection& c);

// The first of those steps: the role (on Oracle with the site's role
// password). The site check runs it again as a step of its own.
void setRole(data::Connection& c);

// The session's current company.
void setCompany(data::Connection& c, double company);

// What a program of ours says to open a session of its own.
struct OwnSession {
    // The rendition's folder, or (engine Odbc) the data source name or a full
    // connection text.
    QString serverName;
    DeploymentSettings::Engine engine = DeploymentSettings::Engine::Sqlite;
    // The session's user; on ODBC also the database login, whose password
    // comes from the site's settings.
    QString user;
    qint64 company = 0;
    // How long a login on the rendition waits for another program's lock;
    // negative: the site's setting.
    int busyTimeoutMs = -1;
};

// Sets c's parameters and login for `session` and opens it; throws
// data::DatabaseError. c keeps the alias its caller gave it.
void openOwnSession(data::Connection& c, const OwnSession& session);

} // namespace host_interface
