/*
 * Begins and ends the read transaction that the queries of a run share, on a SQLite or an ODBC
 * handle. Connection::readOneState() opens the connection, begins the transaction unless one is
 * already open there, and returns a shared token. The connection's reading_ only observes that
 * token, so the last holder to let go runs the destructor and with it end().
 * Connection::endReading() ends the transaction earlier, while tokens may still be held. The begin
 * functions report whether they began anything, and end() touches the handle only if they did.
 */
#include "platform/data/ReadTransaction.h"

#include "platform/data/Connection.h"
#include "platform/data/DatabaseError.h"
#include "platform/data/Odbc.h"
#include "platform/data/Sqlite.h"

#include <sql.h>
#include <sqlext.h>
#include <sqlite3.h>

namespace data {

namespace {

// Quotes inside the name are doubled, so a"b becomes "a""b" and stays one identifier.
QString quotedName(const QString& name)
{
    QString q = name;
    q.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

// A statement that reads a file's schema table: its first read fixes the
// file's state for the rest of the transaction.
QString touchSchema(const QString& schema)
{
    return QStringLiteral("SELECT 1 FROM %1.sqlite_master LIMIT 1").arg(quotedName(schema));
}

bool beginSqlite(sqlite3* db)
{
    if (!sqlite3_get_autocommit(db))
        return false;
    // A plain BEGIN is deferred and fixes no state by itself; the reads below do that, file by
    // file.
    sqlite::exec(db, QStringLiteral("BEGIN"));
    try {
        QStringList schemas;
        {
            // The enclosing block finalizes this listing before the files are read; column 1 of
            // its rows is the schema name.
            const sqlite::StatementPtr list = sqlite::prepare(db, QStringLiteral("PRAGMA database_list"));
            while (sqlite3_step(list.get()) == SQLITE_ROW)
                schemas << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(list.get(), 1)));
        }
        for (const QString& schema : schemas)
            if (schema != QLatin1String("temp"))
                sqlite::exec(db, touchSchema(schema));
    } catch (...) {
        // The result is ignored, so that the caller gets the error that stopped the reads.
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
    return true;
}

void endSqlite(sqlite3* db) noexcept
{
    if (sqlite3_get_autocommit(db))
        return;   // ended already (an error rolled it back)
    // COMMIT, not ROLLBACK: whatever was written on the handle meanwhile was
    // written expecting autocommit. Of a transaction that only read,
    // rolling back loses nothing, so a COMMIT refused still ends it.
    if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK
        && sqlite3_txn_state(db, nullptr) != SQLITE_TXN_WRITE)
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
}

void setAutocommit(odbc::Handle dbc, bool on)
{
    const SQLRETURN rc = SQLSetConnectAttr(
        dbc, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQLULEN(on ? SQL_AUTOCOMMIT_ON : SQL_AUTOCOMMIT_OFF)),
        SQL_IS_UINTEGER);
    if (!SQL_SUCCEEDED(rc))
        odbc::fail(SQL_HANDLE_DBC, dbc);
}

bool beginOdbc(odbc::Handle dbc, Dialect dialect)
{
    SQLUINTEGER autocommit = SQL_AUTOCOMMIT_ON;
    if (!SQL_SUCCEEDED(SQLGetConnectAttr(dbc, SQL_ATTR_AUTOCOMMIT, &autocommit, SQL_IS_UINTEGER, nullptr)))
        odbc::fail(SQL_HANDLE_DBC, dbc);
    if (autocommit == SQL_AUTOCOMMIT_OFF)
        return false;
    // Stands outside the try: if it throws, no transaction has begun and there is none to roll
    // back.
    setAutocommit(dbc, false);
    try {
        if (dialect == Dialect::Oracle) {
            // Must be the transaction's first statement.
            odbc::execute(dbc, dialect, QStringLiteral("SET TRANSACTION READ ONLY"));
        } else {
            Columns columns;
            RowStore rows;
            odbc::select(dbc, dialect, QStringLiteral("PRAGMA database_list"), {}, columns, rows);
            for (int r = 0; r < rows.rowCount(); ++r) {
                const QString schema = rows.value(r, 1).toString();
                if (schema == QLatin1String("temp"))
                    continue;
                Columns c;
                RowStore one;
                odbc::select(dbc, dialect, touchSchema(schema), {}, c, one);
            }
        }
    } catch (...) {
        // The rollback comes before autocommit returns, since switching that on would commit a
        // transaction still open.
        SQLEndTran(SQL_HANDLE_DBC, dbc, SQL_ROLLBACK);
        SQLSetConnectAttr(dbc, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQLULEN(SQL_AUTOCOMMIT_ON)),
                          SQL_IS_UINTEGER);
        throw;
    }
    return true;
}

void endOdbc(odbc::Handle dbc) noexcept
{
    // A read-only transaction: COMMIT only ends it.
    if (!SQL_SUCCEEDED(SQLEndTran(SQL_HANDLE_DBC, dbc, SQL_COMMIT)))
        SQLEndTran(SQL_HANDLE_DBC, dbc, SQL_ROLLBACK);
    SQLSetConnectAttr(dbc, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQLULEN(SQL_AUTOCOMMIT_ON)),
                      SQL_IS_UINTEGER);
}

} // namespace

ReadTransaction::~ReadTransaction() { end(); }

void ReadTransaction::end() noexcept
{
    Connection* c = connection_;
    // Cleared first, so that a second call, such as the destructor's after endReading(), returns
    // without touching the handle.
    connection_ = nullptr;
    if (!c || !began_)
        return;
    if (c->handle())
        endSqlite(c->handle());
    else if (c->odbcHandle())
        endOdbc(c->odbcHandle());
}

ReadTransactionPtr Connection::readOneState()
{
    // A second caller during a run joins it: both hold the same token, and the first to let go
    // ends nothing.
    if (ReadTransactionPtr t = reading_.lock())
        return t;
    open();
    const bool began = db_ ? beginSqlite(db_) : beginOdbc(hdbc_, dialect_);
    ReadTransactionPtr t(new ReadTransaction(*this, began));
    reading_ = t;
    return t;
}

ReadTransactionPtr Connection::readOneState(const QString& alias)
{
    Connection* c = findByAlias(alias);
    if (!c)
        throw DatabaseError(QStringLiteral("Banco de dados desconhecido: %1").arg(alias));
    return c->readOneState();
}

void Connection::endReading() noexcept
{
    if (ReadTransactionPtr t = reading_.lock())
        t->end();
    // Holders keep their token, now with isOpen() false; the next readOneState() begins anew
    // rather than returning the ended one.
    reading_.reset();
}

} // namespace data
