#pragma once
// Life of the module inside the host: start-up, the hand-over of the host's
// database (DBSync), and release (LibExit). The exported C functions in
// Exports.cpp are thin doors into these.
#include <QString>

namespace module {

// Runs the load-time steps once per load, on the first entry-point call:
// Qt needs its application object before any window can be made.
void ensureStarted();

// handle: the host's open database, a sqlite3* or an ODBC SQLHDBC as the
// site's deployment settings say; the module never closes it.
void DBSync(void* handle);
// Reads and deletes the host's "*BDE*" rows; one "name=value" line each.
QString LerParametrosSessao();
void LibExit();

// When the library is unloaded: windows still owned by the module go, and
// the application object with them.
void unload();

} // namespace module
