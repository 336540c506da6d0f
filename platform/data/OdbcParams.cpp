// The ODBC engine's parameters: typed values bound by position for a
// text's ":name" parameters, and the text handed to the driver.
#include "platform/data/Odbc_p.h"

#include "platform/data/Binding_p.h"

#include <QLocale>

#include <cmath>

namespace data::odbc::detail {

namespace {

// Beyond Oracle's usual VARCHAR2 and RAW sizes, values go as long data.
constexpr SQLULEN LongText = 4000;
// Counted in bytes, while the text limit is in UTF-16 units. The limit itself is still short: 2000
// bytes go as SQL_VARBINARY, 2001 as SQL_LONGVARBINARY.
constexpr SQLULEN LongBinary = 2000;

} // namespace

void bindParams(SQLHSTMT st, Dialect dialect, const QStringList& names, const std::vector<Param>& params,
                std::vector<Bound>& bound)
{
    // One entry per position, so a name listed twice is looked up twice and gets two buffers. The
    // driver keeps pointers into these entries until execution, so the vector must not be resized
    // or refilled before then.
    bound.assign(size_t(names.size()), Bound());
    for (int i = 0; i < names.size(); ++i) {
        const Param& p = data::detail::boundParam(params, names[i]);
        const QVariant& v = p.value();
        Bound& b = bound[size_t(i)];
        const bool null = v.isNull();
        // The indicator is read at execution too: SQL_NULL_DATA makes the driver ignore the value,
        // and for text and bytes it is replaced below by the length. Fixed-size types leave it at
        // 0.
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
                b.text = type == ParamType::Date ? v.toDate().toString(Qt::ISODate) : data::detail::dateTimeText(v.toDateTime());
            // From here on a date is ordinary text and takes the default branch of the switch,
            // null ones included.
            type = ParamType::String;
        } else if (type == ParamType::String && !null) {
            b.text = v.toString();
        }

        // Oracle compares a binary double with a NUMBER column by converting
        // the column, which keeps its index out; an exact decimal does not.
        const bool exact = dialect == Dialect::Oracle && !null
            && (type == ParamType::Integer || (type == ParamType::Float && std::isfinite(v.toDouble())));
        if (exact) {
            // The shortest digits that give the same double back, without an exponent, which a
            // decimal's precision and scale could not describe.
            b.bytes = type == ParamType::Integer
                ? QByteArray::number(v.toLongLong())
                : QLocale::c().toString(v.toDouble(), 'f', QLocale::FloatingPointShortest).toLatin1();
            const qsizetype point = b.bytes.indexOf('.');
            // Scale is the digits after the point and precision all digits without sign or point:
            // -12.5 gives scale 1 and precision 3, 0.05 gives 2 and 3, and 40 gives 0 and 2.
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
            // The date and time go as the value shows them, with no zone conversion, and the
            // fraction is 0, so milliseconds are dropped.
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
            // At least 1, since drivers may refuse a column size of zero; the true length, 0 for
            // an empty value, travels in the indicator.
            size = SQLULEN(qMax<qsizetype>(b.bytes.size(), 1));
            sqlType = size > LongBinary ? SQL_LONGVARBINARY : SQL_VARBINARY;
            // The non-const data() gives this entry a buffer of its own if the bytes were shared
            // with the variant, so the address belongs to `bound`.
            value = b.bytes.data();
            length = SQLLEN(b.bytes.size());
            if (!null)
                b.indicator = length;
            break;
        default:
            // The size counts UTF-16 units, while the length below counts bytes: "abc" has size 3
            // and length 6.
            size = SQLULEN(qMax<qsizetype>(b.text.size(), 1));
            sqlType = size > LongText ? SQL_WLONGVARCHAR : SQL_WVARCHAR;
            value = wide(b.text);
            length = SQLLEN(b.text.size() * qsizetype(sizeof(SQLWCHAR)));
            if (!null)
                b.indicator = length;
            break;
        }
        // Positions start at 1 in ODBC. Only addresses are handed over here; the values are read
        // when the statement runs.
        check(SQLBindParameter(st, SQLUSMALLINT(i + 1), SQL_PARAM_INPUT, cType, sqlType, size, digits, value, length,
                               &b.indicator),
              SQL_HANDLE_STMT, st);
    }
}

SQLRETURN execDirect(SQLHSTMT st, Dialect dialect, const QString& text)
{
    if (dialect == Dialect::Sqlite) {
        // The local buffer is enough, because the driver needs the statement's text only during
        // this call, unlike the parameters' values. The length is in UTF-8 bytes here and in
        // UTF-16 units for the wide call.
        QByteArray utf8 = text.toUtf8();
        return SQLExecDirect(st, reinterpret_cast<SQLCHAR*>(utf8.data()), SQLINTEGER(utf8.size()));
    }
    return SQLExecDirectW(st, wide(text), SQLINTEGER(text.size()));
}

// Chooses the encoding as `execDirect` does, so a text reads the same whether prepared or run at
// once. The result goes back unchecked, for the caller to judge.
SQLRETURN prepareText(SQLHSTMT st, Dialect dialect, const QString& text)
{
    if (dialect == Dialect::Sqlite) {
        QByteArray utf8 = text.toUtf8();
        return SQLPrepare(st, reinterpret_cast<SQLCHAR*>(utf8.data()), SQLINTEGER(utf8.size()));
    }
    return SQLPrepareW(st, wide(text), SQLINTEGER(text.size()));
}

} // namespace data::odbc::detail
