#include "platform/data/Odbc.h"

#include "platform/core/Errors.h"
#include "platform/core/ScopeExit.h"

#include "platform/data/Binding_p.h"
#include "platform/data/SqlParams.h"

#include <sql.h>
#include <sqlext.h>
#include <sqlucode.h>

#include <QElapsedTimer>
#include <QLocale>

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <optional>
#include <thread>
#include <tuple>
#include <utility>

namespace data::odbc {

static_assert(sizeof(SQLWCHAR) == sizeof(char16_t), "the driver manager's wide characters are UTF-16");

namespace {

SQLWCHAR* wide(const QString& s) { return reinterpret_cast<SQLWCHAR*>(const_cast<ushort*>(s.utf16())); }

QString fromWide(const SQLWCHAR* p, qsizetype n) { return QString::fromUtf16(reinterpret_cast<const char16_t*>(p), n); }

void check(SQLRETURN rc, short type, Handle h)
{
    if (!SQL_SUCCEEDED(rc))
        fail(type, h);
}

StatementPtr newStatement(Handle dbc)
{
    SQLHANDLE st = SQL_NULL_HANDLE;
    check(SQLAllocHandle(SQL_HANDLE_STMT, dbc, &st), SQL_HANDLE_DBC, dbc);
    return StatementPtr(st);
}

// One parameter's value, where the driver reads it at execution. The
// vector holding them is sized once, so these addresses stay put.
struct Bound {
    SQLLEN indicator = 0;
    double number = 0;
    qint64 integer = 0;
    SQL_DATE_STRUCT date{};
    SQL_TIMESTAMP_STRUCT stamp{};
    QString text;
    QByteArray bytes;
};

// Beyond Oracle's usual VARCHAR2 and RAW sizes, values go as long data.
constexpr SQLULEN LongText = 4000;
constexpr SQLULEN LongBinary = 2000;

void bindParams(SQLHSTMT st, Dialect dialect, const QStringList& names, const std::vector<Param>& params,
                std::vector<Bound>& bound)
{
    bound.assign(size_t(names.size()), Bound());
    for (int i = 0; i < names.size(); ++i) {
        const Param& p = detail::boundParam(params, names[i]);
        const QVariant& v = p.value();
        Bound& b = bound[size_t(i)];
        const bool null = v.isNull();
        b.indicator = null ? SQL_NULL_DATA : 0;
        SQLSMALLINT cType = SQL_C_WCHAR;
        SQLSMALLINT sqlType = SQL_WVARCHAR;
        SQLULEN size = 0;
        SQLSMALLINT digits = 0;
        SQLPOINTER value = nullptr;
        SQLLEN length = 0;

        ParamType type = p.dataType();
        // The SQLite rendition keeps dates as text: they go as the native
        // engine writes them.
        if (dialect == Dialect::Sqlite && (type == ParamType::Date || type == ParamType::DateTime)) {
            if (!null)
                b.text = type == ParamType::Date ? v.toDate().toString(Qt::ISODate) : detail::dateTimeText(v.toDateTime());
            type = ParamType::String;
        } else if (type == ParamType::String && !null) {
            b.text = v.toString();
        }

        // Oracle compares a binary double with a NUMBER column by converting
        // the column, which keeps its index out; an exact decimal does not.
        const bool exact = dialect == Dialect::Oracle && !null
            && (type == ParamType::Integer || (type == ParamType::Float && std::isfinite(v.toDouble())));
        if (exact) {
            b.bytes = type == ParamType::Integer
                ? QByteArray::number(v.toLongLong())
                : QLocale::c().toString(v.toDouble(), 'f', QLocale::FloatingPointShortest).toLatin1();
            const qsizetype point = b.bytes.indexOf('.');
            digits = point < 0 ? 0 : SQLSMALLINT(b.bytes.size() - point - 1);
            const qsizetype sign = b.bytes.startsWith('-') ? 1 : 0;
            size = SQLULEN(qMax<qsizetype>(b.bytes.size() - sign - (point < 0 ? 0 : 1), 1));
            cType = SQL_C_CHAR;
            sqlType = SQL_DECIMAL;
            value = b.bytes.data();
            length = SQLLEN(b.bytes.size());
            b.indicator = length;
        }

        if (!exact) switch (type) {
        case ParamType::Float:
            b.number = v.toDouble();
            cType = SQL_C_DOUBLE;
            sqlType = SQL_DOUBLE;
            size = 15;
            value = &b.number;
            break;
        case ParamType::Integer:
            b.integer = v.toLongLong();
            cType = SQL_C_SBIGINT;
            sqlType = SQL_BIGINT;
            size = 19;
            value = &b.integer;
            break;
        case ParamType::Date: {
            const QDate d = v.toDate();
            b.date = {SQLSMALLINT(d.year()), SQLUSMALLINT(d.month()), SQLUSMALLINT(d.day())};
            cType = SQL_C_TYPE_DATE;
            sqlType = SQL_TYPE_DATE;
            size = 10;
            value = &b.date;
            break;
        }
        case ParamType::DateTime: {
            const QDateTime dt = v.toDateTime();
            const QDate d = dt.date();
            const QTime t = dt.time();
            b.stamp = {SQLSMALLINT(d.year()), SQLUSMALLINT(d.month()), SQLUSMALLINT(d.day()),
                       SQLUSMALLINT(t.hour()), SQLUSMALLINT(t.minute()), SQLUSMALLINT(t.second()), 0};
            cType = SQL_C_TYPE_TIMESTAMP;
            sqlType = SQL_TYPE_TIMESTAMP;
            size = 19;
            value = &b.stamp;
            break;
        }
        case ParamType::Blob:
            b.bytes = null ? QByteArray() : v.toByteArray();
            cType = SQL_C_BINARY;
            size = SQLULEN(qMax<qsizetype>(b.bytes.size(), 1));
            sqlType = size > LongBinary ? SQL_LONGVARBINARY : SQL_VARBINARY;
            value = b.bytes.data();
            length = SQLLEN(b.bytes.size());
            if (!null)
                b.indicator = length;
            break;
        default:
            size = SQLULEN(qMax<qsizetype>(b.text.size(), 1));
            sqlType = size > LongText ? SQL_WLONGVARCHAR : SQL_WVARCHAR;
            value = wide(b.text);
            length = SQLLEN(b.text.size() * qsizetype(sizeof(SQLWCHAR)));
            if (!null)
                b.indicator = length;
            break;
        }
        check(SQLBindParameter(st, SQLUSMALLINT(i + 1), SQL_PARAM_INPUT, cType, sqlType, size, digits, value, length,
                               &b.indicator),
              SQL_HANDLE_STMT, st);
    }
}

// SQLite's ODBC driver has no wide entry points: the driver manager would
// narrow a wide text to ASCII, while the driver's own entry points take
// UTF-8. Oracle's driver takes the wide text.
SQLRETURN execDirect(SQLHSTMT st, Dialect dialect, const QString& text)
{
    if (dialect == Dialect::Sqlite) {
        QByteArray utf8 = text.toUtf8();
        return SQLExecDirect(st, reinterpret_cast<SQLCHAR*>(utf8.data()), SQLINTEGER(utf8.size()));
    }
    return SQLExecDirectW(st, wide(text), SQLINTEGER(text.size()));
}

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

SQLRETURN prepareText(SQLHSTMT st, Dialect dialect, const QString& text)
{
    if (dialect == Dialect::Sqlite) {
        QByteArray utf8 = text.toUtf8();
        return SQLPrepare(st, reinterpret_cast<SQLCHAR*>(utf8.data()), SQLINTEGER(utf8.size()));
    }
    return SQLPrepareW(st, wide(text), SQLINTEGER(text.size()));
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

} // namespace

void FreeStatement::operator()(Handle st) const noexcept
{
    SQLFreeHandle(SQL_HANDLE_STMT, st);
}

Link::Link(Link&& other) noexcept
    : env_(std::exchange(other.env_, nullptr)), dbc_(std::exchange(other.dbc_, nullptr)),
      connected_(std::exchange(other.connected_, false))
{
}

Link& Link::operator=(Link&& other) noexcept
{
    if (this != &other) {
        release();
        env_ = std::exchange(other.env_, nullptr);
        dbc_ = std::exchange(other.dbc_, nullptr);
        connected_ = std::exchange(other.connected_, false);
    }
    return *this;
}

Link::~Link() { release(); }

void Link::release() noexcept
{
    if (dbc_) {
        if (connected_)
            SQLDisconnect(dbc_);
        SQLFreeHandle(SQL_HANDLE_DBC, dbc_);
    }
    if (env_)
        SQLFreeHandle(SQL_HANDLE_ENV, env_);
    env_ = dbc_ = nullptr;
    connected_ = false;
}

void fail(short handleType, Handle handle, const QString& context)
{
    // The first record is the error itself; its SQLSTATE and native code
    // go beside the text, which keeps the driver's words alone.
    QStringList texts;
    QString firstState;
    SQLINTEGER firstCode = 0;
    for (SQLSMALLINT record = 1; handle && record <= 3; ++record) {
        SQLWCHAR state[6] = {};
        SQLWCHAR text[1024] = {};
        SQLINTEGER code = 0;
        SQLSMALLINT length = 0;
        const SQLRETURN rc = SQLGetDiagRecW(handleType, handle, record, state, &code, text,
                                            SQLSMALLINT(std::size(text)), &length);
        if (!SQL_SUCCEEDED(rc))
            break;
        if (record == 1) {
            firstState = fromWide(state, 5);
            firstCode = code;
        }
        texts << fromWide(text, qMin<qsizetype>(length, qsizetype(std::size(text)) - 1));
    }
    QString message = texts.isEmpty() ? QStringLiteral("erro do ODBC sem diagnóstico") : texts.join(QLatin1Char(' '));
    if (!context.isEmpty())
        message = context + QStringLiteral(": ") + message;
    throw DatabaseError(message, int(firstCode), firstState);
}

namespace {

// The values of PWD and PASSWORD in a connection text ("KEY=value" or
// "KEY={value}" with "}}" for a brace inside, ";" between attributes).
QStringList passwordsIn(const QString& text)
{
    QStringList found;
    qsizetype i = 0;
    while (i < text.size()) {
        const qsizetype eq = text.indexOf(QLatin1Char('='), i);
        if (eq < 0)
            break;
        const QString key = text.mid(i, eq - i).trimmed();
        QString value;
        qsizetype j = eq + 1;
        if (j < text.size() && text[j] == QLatin1Char('{')) {
            for (++j; j < text.size(); ++j) {
                if (text[j] == QLatin1Char('}')) {
                    if (j + 1 < text.size() && text[j + 1] == QLatin1Char('}')) {
                        value += QLatin1Char('}');
                        ++j;
                        continue;
                    }
                    ++j;
                    break;
                }
                value += text[j];
            }
            const qsizetype semi = text.indexOf(QLatin1Char(';'), j);
            j = semi < 0 ? text.size() : semi;
        } else {
            const qsizetype semi = text.indexOf(QLatin1Char(';'), j);
            value = text.mid(j, (semi < 0 ? text.size() : semi) - j);
            j = semi < 0 ? text.size() : semi;
        }
        if (!value.isEmpty()
            && (key.compare(QLatin1String("PWD"), Qt::CaseInsensitive) == 0
                || key.compare(QLatin1String("PASSWORD"), Qt::CaseInsensitive) == 0))
            found << value;
        i = j + 1;
    }
    return found;
}

} // namespace

Link connect(const QString& source, const QString& user, const QString& password)
{
    Link link;
    check(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &link.env_), SQL_HANDLE_ENV, nullptr);
    check(SQLSetEnvAttr(link.env_, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0),
          SQL_HANDLE_ENV, link.env_);
    check(SQLAllocHandle(SQL_HANDLE_DBC, link.env_, &link.dbc_), SQL_HANDLE_ENV, link.env_);

    SQLRETURN rc;
    QString what;
    if (source.contains(QLatin1Char('='))) {
        // Values in braces keep ';' and '=' literal; a '}' inside is doubled.
        auto braced = [](QString v) { return QLatin1Char('{') + v.replace(QLatin1Char('}'), QStringLiteral("}}")) + QLatin1Char('}'); };
        QString text = source;
        if (!user.isEmpty())
            text += QStringLiteral(";UID=") + braced(user) + QStringLiteral(";PWD=") + braced(password);
        SQLWCHAR out[1024];
        SQLSMALLINT outLength = 0;
        rc = SQLDriverConnectW(link.dbc_, nullptr, wide(text), SQLSMALLINT(text.size()), out, SQLSMALLINT(std::size(out)),
                               &outLength, SQL_DRIVER_NOPROMPT);
        what = QStringLiteral("Não foi possível conectar ao banco de dados");
    } else {
        rc = SQLConnectW(link.dbc_, wide(source), SQLSMALLINT(source.size()), wide(user), SQLSMALLINT(user.size()),
                         wide(password), SQLSMALLINT(password.size()));
        what = QStringLiteral("Não foi possível conectar à fonte de dados '%1'").arg(source);
    }
    if (!SQL_SUCCEEDED(rc)) {
        try {
            fail(SQL_HANDLE_DBC, link.dbc_, what);
        } catch (const DatabaseError& e) {
            // A driver may echo what it was given; the passwords stay out,
            // the site's and any the connection text holds.
            QString message = e.message();
            QStringList secrets = source.contains(QLatin1Char('=')) ? passwordsIn(source) : QStringList();
            if (!password.isEmpty())
                secrets << password;
            for (const QString& secret : secrets)
                message.replace(secret, QStringLiteral("****"));
            throw DatabaseError(message, e);
        }
    }
    link.connected_ = true;
    return link;
}

QString systemName(Handle dbc)
{
    SQLWCHAR name[256] = {};
    SQLSMALLINT length = 0;
    check(SQLGetInfoW(dbc, SQL_DBMS_NAME, name, SQLSMALLINT(sizeof name), &length), SQL_HANDLE_DBC, dbc);
    return fromWide(name, qMin<qsizetype>(length / qsizetype(sizeof(SQLWCHAR)), qsizetype(std::size(name)) - 1));
}

Dialect dialectOfSystem(const QString& name)
{
    if (name.trimmed().compare(QLatin1String("Oracle"), Qt::CaseInsensitive) == 0)
        return Dialect::Oracle;
    if (name.trimmed().compare(QLatin1String("SQLite"), Qt::CaseInsensitive) == 0)
        return Dialect::Sqlite;
    throw DatabaseError(
        QStringLiteral("Sistema de banco de dados não suportado: \"%1\". O módulo trabalha com Oracle ou SQLite.").arg(name));
}

namespace {

// A result column as the driver describes it: its name, SQL type, size and
// decimal digits.
struct Described {
    QString name;
    SQLSMALLINT type = 0;
    SQLULEN size = 0;
    SQLSMALLINT digits = 0;
};

Described describeColumn(SQLHSTMT st, Dialect dialect, SQLUSMALLINT column)
{
    Described d;
    SQLSMALLINT nameLength = 0, digits = 0, nullable = 0;
    SQLULEN size = 0;
    if (dialect == Dialect::Sqlite) {
        // UTF-8 from the driver's narrow entry point, as the text went.
        SQLCHAR name[512] = {};
        check(SQLDescribeCol(st, column, name, SQLSMALLINT(sizeof name), &nameLength, &d.type, &size, &digits, &nullable),
              SQL_HANDLE_STMT, st);
        d.name = QString::fromUtf8(reinterpret_cast<const char*>(name), qMin<qsizetype>(nameLength, qsizetype(sizeof name) - 1));
    } else {
        SQLWCHAR name[256] = {};
        check(SQLDescribeColW(st, column, name, SQLSMALLINT(std::size(name)), &nameLength, &d.type, &size, &digits,
                              &nullable),
              SQL_HANDLE_STMT, st);
        d.name = fromWide(name, qMin<qsizetype>(nameLength, qsizetype(std::size(name)) - 1));
    }
    d.size = size;
    d.digits = digits;
    return d;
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

void execute(Handle dbc, Dialect dialect, const QString& text, const std::vector<Param>& params)
{
    // SQLite's ODBC driver takes one statement a text; the rendition's texts
    // may hold several, which run in turn as the native engine runs them.
    if (dialect == Dialect::Sqlite) {
        const QStringList pieces = splitStatements(text);
        if (pieces.size() > 1) {
            for (const QString& piece : pieces)
                execute(dbc, dialect, piece, params);
            return;
        }
    }
    if (isBlankSql(text))
        return;
    const PositionalSql sql = toPositional(text, dialect == Dialect::Sqlite);
    const StatementPtr owned = newStatement(dbc);
    SQLHSTMT st = owned.get();
    std::vector<Bound> bound;
    bindParams(st, dialect, sql.names, params, bound);
    const SQLRETURN rc = execDirect(st, dialect, sql.text);
    // A searched update or delete that touched no row gives SQL_NO_DATA.
    if (rc != SQL_NO_DATA)
        check(rc, SQL_HANDLE_STMT, st);
}

QString info(Handle dbc, unsigned short type)
{
    SQLWCHAR text[256] = {};
    SQLSMALLINT length = 0;
    check(SQLGetInfoW(dbc, type, text, SQLSMALLINT(sizeof text), &length), SQL_HANDLE_DBC, dbc);
    return fromWide(text, qMin<qsizetype>(length / qsizetype(sizeof(SQLWCHAR)), qsizetype(std::size(text)) - 1));
}

std::vector<ColumnType> describe(Handle dbc, Dialect dialect, const QString& text, const std::vector<Param>& params)
{
    // A rendition text of several statements: each is prepared, the last
    // one's columns are the text's (as execute runs them in turn).
    if (dialect == Dialect::Sqlite) {
        const QStringList pieces = splitStatements(text);
        if (pieces.size() > 1) {
            std::vector<ColumnType> last;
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
    check(SQLNumResultCols(st, &count), SQL_HANDLE_STMT, st);
    for (SQLSMALLINT c = 0; c < count; ++c) {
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
    case SQL_DATE: return QStringLiteral("DATE");
    case SQL_TIME: return QStringLiteral("TIME");
    case SQL_TIMESTAMP: return QStringLiteral("TIMESTAMP");
    case SQL_TYPE_DATE: return QStringLiteral("TYPE_DATE");
    case SQL_TYPE_TIME: return QStringLiteral("TYPE_TIME");
    case SQL_TYPE_TIMESTAMP: return QStringLiteral("TYPE_TIMESTAMP");
    case SQL_GUID: return QStringLiteral("GUID");
    default: return QString::number(sqlType);
    }
}

} // namespace data::odbc
