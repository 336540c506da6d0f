#pragma once
// Oracle's comparison and sort rules on every connection to the rendition
// (OracleRules.h): registered where native connections are opened, loaded
// by the SQLite ODBC driver from the extension file (LoadExt=), and
// required of any connection the module is handed. A connection without
// them would search and sort differently without saying so; it is refused.
#include "platform/data/Odbc.h"

#include <QString>

struct sqlite3;

namespace kaldo {

// Registers the rules on a native connection; kaldo::openDatabase does so on
// every connection it opens. Throws data::DatabaseError.
void registerOracleRules(sqlite3* db);

// Throws data::DatabaseError (in Portuguese, naming the extension to load)
// when the connection lacks the rules.
void requireOracleRules(sqlite3* db);
void requireOracleRules(data::odbc::Handle dbc);

// The loadable extension: the file ABT050_SQLITE_EXTENSION names; else the
// one in the installed module's folder, found from the running program's
// folder; else the one in the build tree, in a folder above the program.
// Empty when there is none.
QString oracleRulesExtension();

// A connection string (text with '=') without LoadExt gets
// ";LoadExt=<extension>" added, when the extension is found; a data
// source name alone is left as it is (the data source must name it).
QString withOracleRules(const QString& connection);

} // namespace kaldo
