#pragma once
// The SQLite rendition of the enterprise database: one file per schema,
// DIR/<schema>.sqlite, attached to one connection under the schema's name so
// that schema-qualified names work as the statements write them.
#include <QString>
#include <QStringList>
#include <stdexcept>

struct sqlite3;

namespace kaldo {

class DatabaseFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// kaldo, kaldo_fis, kaldo_pec, kaldo_fin, kaldo_ven.
const QStringList& schemaNames();

QString schemaFile(const QString& dir, const QString& schema);

// Opens a new connection with the schema files of dir attached. With
// create, missing files are made and the schema's tables created; otherwise
// every file must exist. Throws DatabaseFileError; the caller closes the
// returned handle with sqlite3_close. A connection that created the files
// does not sync them (they can be made again).
sqlite3* openDatabase(const QString& dir, bool create = false);

// Creates the tables and indexes of every schema (idempotent).
void createSchema(sqlite3* db);

// Starts the session state of a connection: its user and current company
// (company 0 or less: none yet). Replaces any earlier state.
void startSession(sqlite3* db, const QString& user, qint64 company = 0);

// Runs SQL text of one or more statements; throws DatabaseFileError.
void exec(sqlite3* db, const QString& sql);

// Pages the analytic statements want in memory (see the benchmarks).
void tuneConnection(sqlite3* db);

} // namespace kaldo
