// The ODBC engine's rows: a statement run to its first row (on a thread of
// its own while a progress hook watches), its columns read into the
// compact row store a row at a time.
#include "platform/data/Odbc_p.h"

#include "platform/core/Errors.h"
#include "platform/core/ScopeExit.h"
#include "platform/data/SqlParams.h"

#include <QElapsedTimer>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <optional>
#include <thread>
#include <tuple>
#include <utility>

namespace data::odbc {

using namespace detail;

namespace {

// What the driver answered to the statement's execution and to the fetch
// of its first row (SQL_NO_DATA when it returns no rows).
struct Started {
    SQLRETURN executed = SQL_ERROR;
    SQLRETURN first = SQL_NO_DATA;
};

// Until its first row a statement may keep the server busy for a long
// while, with no hook inside the driver to paint or to stop it, and
// SQLite's ODBC driver has no asynchronous mode (it answers "option value
// changed" and keeps it off). So, with a progress hook, the execution and
// the first fetch run on a thread of their own while the caller's thread
// asks the hook with no row read yet, which keeps the windows painting and
// takes the user's cancel. A cancel reaches the driver through SQLCancel,
// the call ODBC allows from another thread while a statement runs, and
// ends in core::Cancelled once the driver has stopped.
Started executeToFirstRow(SQLHSTMT st, Dialect dialect, const QString& text,
                          const std::function<bool(int)>& onProgress)
{
    const auto run = [st, dialect, &text] {
        Started s;
        s.executed = execDirect(st, dialect, text);
        SQLSMALLINT count = 0;
        if (SQL_SUCCEEDED(s.executed) && SQL_SUCCEEDED(SQLNumResultCols(st, &count)) && count > 0)
            s.first = SQLFetch(st);
        return s;
    };
    if (!onProgress)
        return run();

    std::mutex mutex;
    std::condition_variable finished;
    std::optional<Started> started;
    bool cancelled = false;
    std::thread worker([&] {
        const Started s = run();
        const std::lock_guard lock(mutex);
        started = s;
        finished.notify_one();
    });
    // Every way out, a throwing hook included, waits for the driver: the
    // statement and the parameters' buffers must outlive its work.
    const core::ScopeExit joined([&] {
        bool running = false;
        {
            const std::lock_guard lock(mutex);
            running = !started;
        }
        if (running && !cancelled)
            SQLCancel(st);
        worker.join();
    });
    std::unique_lock lock(mutex);
    // As often as the progress window paints.
    while (!finished.wait_for(lock, std::chrono::milliseconds(40), [&] { return started.has_value(); })) {
        if (cancelled)
            continue;
        lock.unlock();
        const bool goOn = onProgress(0);
        lock.lock();
        if (!goOn) {
            cancelled = true;
            if (!started)
                SQLCancel(st);
        }
    }
    if (cancelled)
        throw core::Cancelled();
    return *started;
}

enum class Read { Integer, Number, Float, Stamp, Text, Binary };

// Reads one column of the current row in pieces, for values longer than
// the buffer. Returns false for null.
template <class Ch>
bool readLong(SQLHSTMT st, SQLUSMALLINT column, SQLSMALLINT cType, std::vector<Ch>& buffer, std::basic_string<Ch>& out)
{
    // Character data ends with a terminator that the length leaves out.
    const qsizetype terminator = cType == SQL_C_BINARY ? 0 : 1;
    out.clear();
    for (;;) {
        SQLLEN indicator = 0;
        const SQLLEN bytes = SQLLEN(buffer.size() * sizeof(Ch));
        const SQLRETURN rc = SQLGetData(st, column, cType, buffer.data(), bytes, &indicator);
        if (rc == SQL_NO_DATA)
            return true;
        check(rc, SQL_HANDLE_STMT, st);
        if (indicator == SQL_NULL_DATA)
            return false;
        const bool truncated = rc == SQL_SUCCESS_WITH_INFO && (indicator == SQL_NO_TOTAL || indicator >= bytes);
        const size_t n = truncated ? buffer.size() - size_t(terminator) : size_t(indicator) / sizeof(Ch);
        out.append(buffer.data(), n);
        if (!truncated)
            return true;
    }
}

// A column the driver describes without decimals: an integer type, or a
// NUMERIC or DECIMAL of scale 0 (Oracle's NUMBER(p) or NUMBER(p,0)). A
// precision of 0 or of 38, Oracle's whole range, is what drivers say of a
// NUMBER declared without one (a computed amount): no code.
bool isWholeColumn(SQLHSTMT st, Dialect dialect, SQLUSMALLINT column, const Described& d)
{
    switch (d.type) {
    case SQL_TINYINT:
    case SQL_SMALLINT:
    case SQL_INTEGER:
    case SQL_BIGINT: break;
    case SQL_NUMERIC:
    case SQL_DECIMAL:
        if (d.digits == 0 && d.size > 0 && d.size < 38)
            break;
        return false;
    default: return false;
    }
    if (dialect != Dialect::Sqlite)
        return true;
    // SQLite's driver names an expression's type after its first value (a
    // sum of whole amounts says integer); only a table's column carries its
    // declared type, and names its table.
    SQLCHAR table[256] = {};
    SQLSMALLINT length = 0;
    return SQL_SUCCEEDED(SQLColAttribute(st, column, SQL_DESC_BASE_TABLE_NAME, table, SQLSMALLINT(sizeof table), &length,
                                         nullptr))
        && length > 0 && table[0] != 0;
}

// How the values of a column of an SQL type are read, and the field type
// they make.
std::pair<Read, FieldType> readingOf(SQLSMALLINT type, Dialect dialect)
{
    switch (type) {
    case SQL_BIT:
    case SQL_TINYINT:
    case SQL_SMALLINT:
    case SQL_INTEGER:
    case SQL_BIGINT:
        // SQLite's driver names an expression's type after its first value:
        // a later row may hold a fraction. Read as text, each value keeps
        // what it is, exactly. Numbers are floating-point fields, as on the
        // native engine.
        return {dialect == Dialect::Sqlite ? Read::Number : Read::Integer, FieldType::Float};
    case SQL_REAL:
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_NUMERIC:
    case SQL_DECIMAL: return {Read::Float, FieldType::Float};
    case SQL_DATE:
    case SQL_TIMESTAMP:
    case SQL_TYPE_DATE:
    case SQL_TYPE_TIMESTAMP: return {Read::Stamp, FieldType::DateTime};
    case SQL_BINARY:
    case SQL_VARBINARY:
    case SQL_LONGVARBINARY: return {Read::Binary, FieldType::Blob};
    default:
        // SQLite's driver calls an expression's column text when its first
        // value is null or text: judge it by its values, as the native
        // engine does.
        return {Read::Text, dialect == Dialect::Sqlite ? FieldType::Unknown : FieldType::String};
    }
}

// Reads the cells of the current row into the store, column by column;
// its buffers serve every row.
class RowReader {
public:
    RowReader(SQLHSTMT st, std::vector<Read> reads) : st_(st), reads_(std::move(reads)) {}

    void read(RowStore& rows)
    {
        for (SQLUSMALLINT c = 1; c <= SQLUSMALLINT(reads_.size()); ++c) {
            switch (reads_[c - 1]) {
            case Read::Integer: integer(c, rows); break;
            case Read::Number: number(c, rows); break;
            case Read::Float: floating(c, rows); break;
            case Read::Stamp: stamp(c, rows); break;
            case Read::Text: text(c, rows); break;
            case Read::Binary: binary(c, rows); break;
            }
        }
    }

private:
    void integer(SQLUSMALLINT c, RowStore& rows)
    {
        SQLBIGINT v = 0;
        SQLLEN indicator = 0;
        check(SQLGetData(st_, c, SQL_C_SBIGINT, &v, 0, &indicator), SQL_HANDLE_STMT, st_);
        indicator == SQL_NULL_DATA ? rows.appendNull() : rows.appendInteger(v);
    }

    void number(SQLUSMALLINT c, RowStore& rows)
    {
        char v[64];
        SQLLEN indicator = 0;
        check(SQLGetData(st_, c, SQL_C_CHAR, v, sizeof v, &indicator), SQL_HANDLE_STMT, st_);
        if (indicator == SQL_NULL_DATA) {
            rows.appendNull();
            return;
        }
        const QByteArray text(v, qMin<qsizetype>(indicator, qsizetype(sizeof v) - 1));
        bool whole = false;
        const qint64 i = text.toLongLong(&whole);
        if (whole)
            rows.appendInteger(i);
        else
            rows.appendFloat(text.toDouble());
    }

    void floating(SQLUSMALLINT c, RowStore& rows)
    {
        double v = 0;
        SQLLEN indicator = 0;
        check(SQLGetData(st_, c, SQL_C_DOUBLE, &v, 0, &indicator), SQL_HANDLE_STMT, st_);
        indicator == SQL_NULL_DATA ? rows.appendNull() : rows.appendFloat(v);
    }

    void stamp(SQLUSMALLINT c, RowStore& rows)
    {
        SQL_TIMESTAMP_STRUCT v{};
        SQLLEN indicator = 0;
        check(SQLGetData(st_, c, SQL_C_TYPE_TIMESTAMP, &v, 0, &indicator), SQL_HANDLE_STMT, st_);
        if (indicator == SQL_NULL_DATA) {
            rows.appendNull();
            return;
        }
        // Kept as the SQLite rendition keeps dates: a date without a time of
        // day as 'YYYY-MM-DD'.
        char out[32];
        const int n = v.hour == 0 && v.minute == 0 && v.second == 0
                          ? std::snprintf(out, sizeof out, "%04d-%02u-%02u", int(v.year), v.month, v.day)
                          : std::snprintf(out, sizeof out, "%04d-%02u-%02u %02u:%02u:%02u", int(v.year), v.month, v.day,
                                          v.hour, v.minute, v.second);
        rows.appendText(out, n);
    }

    // A text that fits the buffer goes from it into the store in one copy;
    // a longer one is gathered first.
    void text(SQLUSMALLINT c, RowStore& rows)
    {
        SQLLEN indicator = 0;
        const SQLLEN bytes = SQLLEN(textBuffer_.size() * sizeof(char16_t));
        const SQLRETURN rc = SQLGetData(st_, c, SQL_C_WCHAR, textBuffer_.data(), bytes, &indicator);
        if (rc == SQL_NO_DATA) {
            rows.appendText(QStringView());
            return;
        }
        check(rc, SQL_HANDLE_STMT, st_);
        if (indicator == SQL_NULL_DATA) {
            rows.appendNull();
            return;
        }
        const bool truncated = rc == SQL_SUCCESS_WITH_INFO && (indicator == SQL_NO_TOTAL || indicator >= bytes);
        if (!truncated) {
            rows.appendText(QStringView(textBuffer_.data(), qsizetype(indicator) / qsizetype(sizeof(char16_t))));
            return;
        }
        long_.assign(textBuffer_.data(), textBuffer_.size() - 1);
        std::u16string rest;
        readLong(st_, c, SQL_C_WCHAR, textBuffer_, rest);
        long_ += rest;
        rows.appendText(QStringView(long_.data(), qsizetype(long_.size())));
    }

    void binary(SQLUSMALLINT c, RowStore& rows)
    {
        if (!readLong(st_, c, SQL_C_BINARY, binaryBuffer_, binary_))
            rows.appendNull();
        else
            rows.appendBlob(binary_.data(), qsizetype(binary_.size()));
    }

    SQLHSTMT st_;
    std::vector<Read> reads_;
    std::vector<char16_t> textBuffer_ = std::vector<char16_t>(2048);
    std::vector<char> binaryBuffer_ = std::vector<char>(8192);
    std::u16string long_;
    std::string binary_;
};

class Cursor final : public RowCursor {
public:
    // `first`: the driver's answer to the first fetch, made with the
    // execution.
    Cursor(StatementPtr st, std::vector<Bound> bound, std::vector<Read> reads, std::function<bool(int)> onProgress,
           SQLRETURN first)
        : st_(std::move(st)), bound_(std::move(bound)), reader_(st_.get(), std::move(reads)),
          onProgress_(std::move(onProgress)), first_(first)
    {
        sinceAsked_.start();
    }

    bool fetch(RowStore& rows) override
    {
        if (done_)
            return false;
        SQLHSTMT st = st_.get();
        const SQLRETURN rc = first_ ? *std::exchange(first_, std::nullopt) : SQLFetch(st);
        if (rc == SQL_NO_DATA) {
            done_ = true;
            return false;
        }
        check(rc, SQL_HANDLE_STMT, st);
        // Asked by time as much as by rows, so that a slow source still
        // moves the count and takes a cancel several times a second.
        ++read_;
        if (onProgress_ && read_ % 16 == 0 && (read_ % 1024 == 0 || sinceAsked_.elapsed() >= 100)) {
            sinceAsked_.restart();
            if (!onProgress_(read_)) {
                done_ = true;
                throw core::Cancelled();
            }
        }
        reader_.read(rows);
        return true;
    }

private:
    StatementPtr st_;
    // The parameters' buffers stay with the statement they were bound to.
    std::vector<Bound> bound_;
    RowReader reader_;
    std::function<bool(int)> onProgress_;
    QElapsedTimer sinceAsked_;
    std::optional<SQLRETURN> first_;
    int read_ = 0;
    bool done_ = false;
};

} // namespace

std::unique_ptr<RowCursor> openCursor(Handle dbc, Dialect dialect, const QString& text, const std::vector<Param>& params,
                                      Columns& columns, const std::function<bool(int)>& onProgress)
{
    if (isBlankSql(text))
        throw DatabaseError(QStringLiteral("Nenhuma instrução SQL informada"));
    // SQLite's ODBC driver takes a semicolon inside a comment for the end of
    // a statement, so comments go before the text reaches it; Oracle's hints
    // live in comments, so its texts go whole.
    const PositionalSql sql = toPositional(text, dialect == Dialect::Sqlite);
    StatementPtr owned = newStatement(dbc);
    SQLHSTMT st = owned.get();
    std::vector<Bound> bound;
    bindParams(st, dialect, sql.names, params, bound);
    const Started started = executeToFirstRow(st, dialect, sql.text, onProgress);
    check(started.executed, SQL_HANDLE_STMT, st);

    SQLSMALLINT count = 0;
    check(SQLNumResultCols(st, &count), SQL_HANDLE_STMT, st);
    columns.names.clear();
    columns.types.assign(size_t(count), FieldType::Unknown);
    columns.whole.assign(size_t(count), false);
    std::vector<Read> reads(static_cast<size_t>(count));
    for (SQLSMALLINT c = 0; c < count; ++c) {
        const Described d = describeColumn(st, dialect, SQLUSMALLINT(c + 1));
        columns.names << d.name;
        std::tie(reads[size_t(c)], columns.types[size_t(c)]) = readingOf(d.type, dialect);
        columns.whole[size_t(c)] = isWholeColumn(st, dialect, SQLUSMALLINT(c + 1), d);
    }
    return std::make_unique<Cursor>(std::move(owned), std::move(bound), std::move(reads), onProgress, started.first);
}

void select(Handle dbc, Dialect dialect, const QString& text, const std::vector<Param>& params, Columns& columns,
            RowStore& rows, const std::function<bool(int)>& onProgress)
{
    const std::unique_ptr<RowCursor> cursor = openCursor(dbc, dialect, text, params, columns, onProgress);
    readAll(*cursor, rows, int(columns.names.size()));
}

} // namespace data::odbc
