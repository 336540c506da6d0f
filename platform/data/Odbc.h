#pragma once
#include <functional>
// The ODBC engine: guards of the driver manager's handles, the module's own
// ODBC connections, the engine a connection speaks (from its driver's
// database-system name) and statements with the same typed parameters and
// compact row store as on SQLite. Handles are unixODBC's SQLHANDLE (a plain
// pointer), kept opaque here so that callers need no ODBC header.
#include "platform/data/DatabaseError.h"
#include "platform/data/Param.h"
#include "platform/data/RowStore.h"
#include "platform/data/Statement.h"

#include <memory>
#include <vector>

namespace data::odbc {

using Handle = void*;

struct FreeStatement {
    void operator()(Handle st) const noexcept;
};
using StatementPtr = std::unique_ptr<void, FreeStatement>;

// An environment and a connection that the module made: ending it
// disconnects, then frees the connection and the environment. A handle the
// host opened is never held in one.
class Link {
public:
    Link() = default;
    Link(Link&& other) noexcept;
    Link& operator=(Link&& other) noexcept;
    ~Link();
    Link(const Link&) = delete;
    Link& operator=(const Link&) = delete;

    Handle connection() const { return dbc_; }
    explicit operator bool() const { return dbc_ != nullptr; }

private:
    friend Link connect(const QString&, const QString&, const QString&);
    void release() noexcept;

    Handle env_ = nullptr;
    Handle dbc_ = nullptr;
    bool connected_ = false;
};

// Connects to a data source name, or through a full connection string (a
// text holding '='). User and password go to the driver as they are given
// and never into an error message.
Link connect(const QString& source, const QString& user, const QString& password);

// The diagnostics of a handle (SQL_HANDLE_ENV = 1, DBC = 2, STMT = 3) as a
// DatabaseError with the driver's native code; `context` goes first.
[[noreturn]] void fail(short handleType, Handle handle, const QString& context = {});

// The database-system name its driver reports for a connection.
QString systemName(Handle dbc);
// The dialect of a system: "Oracle" speaks Oracle, "SQLite" SQLite; any
// other system is refused, named in the message.
Dialect dialectOfSystem(const QString& name);
inline Dialect dialectOf(Handle dbc) { return dialectOfSystem(systemName(dbc)); }

// Runs a statement that returns rows and reads them all, in one forward
// pass, into `rows`. ":name" parameters bind by name; dates go to Oracle as
// dates and to SQLite as the text the native engine binds.
// `onProgress` (rows read so far) returning false stops the reading with
// core::Cancelled.
void select(Handle dbc, Dialect dialect, const QString& text, const std::vector<Param>& params, Columns& columns,
            RowStore& rows, const std::function<bool(int)>& onProgress = {});
// The same statement run and left open to be read a row at a time
// (RowCursor::fetch); `columns` is filled at once. The cursor must not
// outlive the connection.
std::unique_ptr<RowCursor> openCursor(Handle dbc, Dialect dialect, const QString& text, const std::vector<Param>& params,
                                      Columns& columns, const std::function<bool(int)>& onProgress = {});
// Runs one statement that returns no rows; a text of only comments runs
// nothing.
void execute(Handle dbc, Dialect dialect, const QString& text, const std::vector<Param>& params = {});

// A text the driver reports about itself or its database system, by
// SQLGetInfo type (SQL_DBMS_NAME = 17, SQL_DBMS_VER = 18, SQL_DRIVER_NAME =
// 6, SQL_DRIVER_VER = 7, ...).
QString info(Handle dbc, unsigned short type);

// A result column as the driver describes it: its name and ODBC SQL type
// (SQL_VARCHAR, SQL_TYPE_DATE...).
struct ColumnType {
    QString name;
    short sqlType = 0;
};
// Prepares a statement and binds its parameters as select and execute do,
// without running it, and tells the columns its result would have (none
// for a statement that returns no rows, or a text of only comments).
std::vector<ColumnType> describe(Handle dbc, Dialect dialect, const QString& text, const std::vector<Param>& params);
// The name of an ODBC SQL type ("VARCHAR", "TYPE_DATE"), or its number.
QString sqlTypeName(short sqlType);

} // namespace data::odbc
