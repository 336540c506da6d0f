#pragma once
// Guards of SQLite's native handles, so that every way out of a scope lets
// go of them: the owning database pointer, the statement pointer and the
// transaction that rolls back unless committed. Failures raise
// DatabaseError with SQLite's extended result code.
#include "platform/data/DatabaseError.h"
#include "platform/data/Param.h"
#include "platform/data/RowStore.h"

#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace data::sqlite {

struct CloseDatabase {
    void operator()(sqlite3* db) const noexcept;
};
using DatabasePtr = std::unique_ptr<sqlite3, CloseDatabase>;

struct FinalizeStatement {
    void operator()(sqlite3_stmt* st) const noexcept;
};
using StatementPtr = std::unique_ptr<sqlite3_stmt, FinalizeStatement>;

// The last error of db as a DatabaseError; `context` goes before SQLite's text.
[[noreturn]] void fail(sqlite3* db, const QString& context = {});

// Opens a database file or URI (sqlite3_open_v2 flags).
DatabasePtr open(const QString& name, int flags);
StatementPtr prepare(sqlite3* db, const QString& sql);
// Runs SQL text of one or more statements.
void exec(sqlite3* db, const QString& sql);

// Runs a statement that returns rows and reads them all into `rows`, with
// the columns' names and declared types. Parameters bind by name.
// `onProgress` (rows read so far), asked now and then, returning false
// interrupts the statement with core::Cancelled.
void select(sqlite3* db, const QString& text, const std::vector<Param>& params, Columns& columns, RowStore& rows,
            const std::function<bool(int)>& onProgress = {});
// The same statement opened to be read a row at a time (RowCursor::fetch);
// `columns` is filled at once. The cursor must not outlive `db`.
std::unique_ptr<RowCursor> openCursor(sqlite3* db, const QString& text, const std::vector<Param>& params,
                                      Columns& columns, const std::function<bool(int)>& onProgress = {});
// The declared types of the result columns of a text's first statement,
// prepared and not run ("" for a column that is an expression).
QStringList declaredTypes(sqlite3* db, const QString& text);
// Runs every statement of a text; each takes its parameters by name.
void execute(sqlite3* db, const QString& text, const std::vector<Param>& params);

// BEGIN on construction; ROLLBACK in the destructor unless commit() ran.
class Transaction {
public:
    explicit Transaction(sqlite3* db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void commit();

private:
    sqlite3* db_;
    bool done_ = false;
};

} // namespace data::sqlite
