#pragma once
// The SQLite rendition reached through ODBC (Debian's SQLite ODBC driver):
// the connection's main database is one schema file, and the other schema
// files of its folder are attached under their schema names, exactly as a
// native connection has them, so every statement runs unchanged.
#include "platform/data/Connection.h"
#include "platform/data/Odbc.h"

namespace kaldo {

// The folder of the main database file of an ODBC connection to SQLite.
QString folderOf(data::odbc::Handle dbc);

// Prepares an ODBC connection to the rendition as openDatabase and
// startSession prepare a native one: the schema files of the main
// database's folder attached (each must exist), the page cache of the
// analytic statements, and the session of `user` (company 0 or less: none
// yet). A connection without Oracle's comparison rules (the driver was not
// told LoadExt=<extension>) is refused. Throws DatabaseFileError or
// data::DatabaseError.
void prepareOdbcSession(data::odbc::Handle dbc, const QString& user, qint64 company = 0);

// The login of a connection of its own over ODBC: SERVER NAME is the data
// source name or a full connection string, USER NAME and PASSWORD the
// database login. On Oracle nothing more happens here (the after-connect
// handler sets the role, the formats and the company); on the rendition
// the session is prepared as above for USER NAME.
data::Connection::Login odbcLogin(const data::Connection& connection);

} // namespace kaldo
