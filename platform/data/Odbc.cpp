// The ODBC engine's statements run for their effect or only described,
// and the guard of a statement handle.
#include "platform/data/Odbc_p.h"

#include "platform/data/SqlParams.h"

namespace data::odbc {

using namespace detail;

void FreeStatement::operator()(Handle st) const noexcept
{
    // The return code is dropped, since a deleter that may not throw has no way to report it. The
    // smart pointer does not call this for a null handle.
    SQLFreeHandle(SQL_HANDLE_STMT, st);
}

StatementPtr detail::newStatement(Handle dbc)
{
    SQLHANDLE st = SQL_NULL_HANDLE;
    // A failed allocation leaves no statement to ask, so the diagnostics are read from the
    // connection. The check precedes the guard, which therefore takes over only a handle that was
    // really allocated.
    check(SQLAllocHandle(SQL_HANDLE_STMT, dbc, &st), SQL_HANDLE_DBC, dbc);
    return StatementPtr(st);
}

Described detail::describeColumn(SQLHSTMT st, Dialect dialect, SQLUSMALLINT column)
{
    Described d;
    SQLSMALLINT nameLength = 0, digits = 0, nullable = 0;
    SQLULEN size = 0;
    if (dialect == Dialect::Sqlite) {
        // UTF-8 from the driver's narrow entry point, as the text went.
        SQLCHAR name[512] = {};
        check(SQLDescribeCol(st, column, name, SQLSMALLINT(sizeof name), &nameLength, &d.type, &size, &digits, &nullable),
              SQL_HANDLE_STMT, st);
        // The driver reports the full length of a name even when it had to cut it to fit. The cap
        // keeps the read inside the buffer: a name of 600 bytes reports 600, but only 511 are
        // read, the last byte being the terminator.
        d.name = QString::fromUtf8(reinterpret_cast<const char*>(name), qMin<qsizetype>(nameLength, qsizetype(sizeof name) - 1));
    } else {
        SQLWCHAR name[256] = {};
        check(SQLDescribeColW(st, column, name, SQLSMALLINT(std::size(name)), &nameLength, &d.type, &size, &digits,
                              &nullable),
              SQL_HANDLE_STMT, st);
        // Here both the buffer size and the reported length count characters, not bytes, hence
        // std::size and not sizeof. At most 255 characters are read.
        d.name = fromWide(name, qMin<qsizetype>(nameLength, qsizetype(std::size(name)) - 1));
    }
    d.size = size;
    d.digits = digits;
    return d;
}

void execute(Handle dbc, Dialect dialect, const QString& text, const std::vector<Param>& params)
{
    // SQLite's ODBC driver takes one statement a text; the rendition's texts
    // may hold several, which run in turn as the native engine runs them.
    if (dialect == Dialect::Sqlite) {
        const QStringList pieces = splitStatements(text);
        // Each piece goes through this function again with the whole parameter list, from which
        // binding picks by name. An error stops the loop, and the pieces before it have already
        // run, since no transaction is begun here. A single piece falls through with the original
        // text.
        if (pieces.size() > 1) {
            for (const QString& piece : pieces)
                execute(dbc, dialect, piece, params);
            return;
        }
    }
    if (isBlankSql(text))
        return;
    // ODBC binds by position, so the named parameters are rewritten first, and sql.names tells
    // bindParams which values to look up.
    const PositionalSql sql = toPositional(text, dialect == Dialect::Sqlite);
    const StatementPtr owned = newStatement(dbc);
    SQLHSTMT st = owned.get();
    // Must outlive the execution: ODBC keeps the addresses of bound buffers and reads the values
    // only when the statement runs.
    std::vector<Bound> bound;
    bindParams(st, dialect, sql.names, params, bound);
    const SQLRETURN rc = execDirect(st, dialect, sql.text);
    // A searched update or delete that touched no row gives SQL_NO_DATA.
    if (rc != SQL_NO_DATA)
        check(rc, SQL_HANDLE_STMT, st);
}

std::vector<ColumnType> describe(Handle dbc, Dialect dialect, const QString& text, const std::vector<Param>& params)
{
    // A rendition text of several statements: each is prepared, the last
    // one's columns are the text's (as execute runs them in turn).
    if (dialect == Dialect::Sqlite) {
        const QStringList pieces = splitStatements(text);
        if (pieces.size() > 1) {
            std::vector<ColumnType> last;
            // Each turn replaces the previous columns, so a text whose last statement returns no
            // rows describes as having none. Preparing the earlier pieces still brings out their
            // errors.
            for (const QString& piece : pieces)
                last = describe(dbc, dialect, piece, params);
            return last;
        }
    }
    std::vector<ColumnType> columns;
    if (isBlankSql(text))
        return columns;
    const PositionalSql sql = toPositional(text, dialect == Dialect::Sqlite);
    const StatementPtr owned = newStatement(dbc);
    SQLHSTMT st = owned.get();
    check(prepareText(st, dialect, sql.text), SQL_HANDLE_STMT, st);
    std::vector<Bound> bound;
    bindParams(st, dialect, sql.names, params, bound);
    SQLSMALLINT count = 0;
    // The count is zero for a statement without a result set; the loop below is then skipped and
    // the list stays empty.
    check(SQLNumResultCols(st, &count), SQL_HANDLE_STMT, st);
    for (SQLSMALLINT c = 0; c < count; ++c) {
        // ODBC numbers result columns from 1, while the loop counts from 0.
        const Described d = describeColumn(st, dialect, SQLUSMALLINT(c + 1));
        ColumnType column;
        column.name = d.name;
        column.sqlType = d.type;
        columns.push_back(column);
    }
    return columns;
}

QString sqlTypeName(short sqlType)
{
    switch (sqlType) {
    case SQL_CHAR: return QStringLiteral("CHAR");
    case SQL_VARCHAR: return QStringLiteral("VARCHAR");
    case SQL_LONGVARCHAR: return QStringLiteral("LONGVARCHAR");
    case SQL_WCHAR: return QStringLiteral("WCHAR");
    case SQL_WVARCHAR: return QStringLiteral("WVARCHAR");
    case SQL_WLONGVARCHAR: return QStringLiteral("WLONGVARCHAR");
    case SQL_DECIMAL: return QStringLiteral("DECIMAL");
    case SQL_NUMERIC: return QStringLiteral("NUMERIC");
    case SQL_SMALLINT: return QStringLiteral("SMALLINT");
    case SQL_INTEGER: return QStringLiteral("INTEGER");
    case SQL_REAL: return QStringLiteral("REAL");
    case SQL_FLOAT: return QStringLiteral("FLOAT");
    case SQL_DOUBLE: return QStringLiteral("DOUBLE");
    case SQL_BIT: return QStringLiteral("BIT");
    case SQL_TINYINT: return QStringLiteral("TINYINT");
    case SQL_BIGINT: return QStringLiteral("BIGINT");
    case SQL_BINARY: return QStringLiteral("BINARY");
    case SQL_VARBINARY: return QStringLiteral("VARBINARY");
    case SQL_LONGVARBINARY: return QStringLiteral("LONGVARBINARY");
    // ODBC has two sets of date and time codes, and a driver may report either. Their values
    // differ, so both can stand in one switch and keep separate names.
    case SQL_DATE: return QStringLiteral("DATE");
    case SQL_TIME: return QStringLiteral("TIME");
    case SQL_TIMESTAMP: return QStringLiteral("TIMESTAMP");
    case SQL_TYPE_DATE: return QStringLiteral("TYPE_DATE");
    case SQL_TYPE_TIME: return QStringLiteral("TYPE_TIME");
    case SQL_TYPE_TIMESTAMP: return QStringLiteral("TYPE_TIMESTAMP");
    case SQL_GUID: return QStringLiteral("GUID");
    // A type specific to a driver has no name here, so its number is given as text.
    default: return QString::number(sqlType);
    }
}

} // namespace data::odbc
