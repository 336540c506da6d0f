#pragma once
// The SQLite rendition of the enterprise database: one file per schema,
// DIR/<schema>.sqlite, attached to one connection under the schema's name so
// that schema-qualified names work as the statements write them.
#include "platform/data/Connection.h"
#include "platform/data/Sqlite.h"

#include <QString>
#include <QStringList>

namespace kaldo {

// A missing or unreadable database folder or file.
class DatabaseFileError : public data::DatabaseError {
public:
    using data::DatabaseError::DatabaseError;
};

// kaldo, kaldo_fis, kaldo_pec, kaldo_fin, kaldo_ven.
const QStringList& schemaNames();

QString schemaFile(const QString& dir, const QString& schema);

// Opens a new connection with the schema files of dir attached. With
// create, missing files are made and the schema's tables created; otherwise
// every file must exist. Throws DatabaseFileError or data::DatabaseError.
// A connection that created the files does not sync them (they can be made
// again). Oracle's comparison rules are registered on it (KaldoRules.h).
// The connection waits up to busyTimeoutMs for a lock another
// program holds.
data::sqlite::DatabasePtr openDatabase(const QString& dir, bool create = false, int busyTimeoutMs = 5000);

// Creates the tables and indexes of every schema (idempotent).
void createSchema(sqlite3* db);

// Starts the session state of a connection: its user and current company
// (company 0 or less: none yet). Replaces any earlier state.
void startSession(sqlite3* db, const QString& user, qint64 company = 0);

// Pages the analytic statements want in memory (see the benchmarks).
void tuneConnection(sqlite3* db);

// The login of a connection of its own on the rendition: the schema files of
// the folder named by the parameter SERVER NAME, with USER NAME as the
// session's user. The data module sets it as its connection's login hook.
data::Connection::Login login(const data::Connection& connection, int busyTimeoutMs = 5000);

} // namespace kaldo
