#pragma once
// What the steps of the ODBC engine share (connecting, binding parameters,
// reading rows, running statements): wide texts, the check of a driver's
// answer, statements and their parameters' buffers, and the columns as the
// driver describes them.
#include "platform/data/Odbc.h"

#include <sql.h>
#include <sqlext.h>
#include <sqlucode.h>

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

namespace data::odbc::detail {

static_assert(sizeof(SQLWCHAR) == sizeof(char16_t), "the driver manager's wide characters are UTF-16");

inline SQLWCHAR* wide(const QString& s) { return reinterpret_cast<SQLWCHAR*>(const_cast<ushort*>(s.utf16())); }

inline QString fromWide(const SQLWCHAR* p, qsizetype n) { return QString::fromUtf16(reinterpret_cast<const char16_t*>(p), n); }

inline void check(SQLRETURN rc, short type, Handle h)
{
    if (!SQL_SUCCEEDED(rc))
        fail(type, h);
}

StatementPtr newStatement(Handle dbc);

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

// Binds the parameters named, in order, to the statement; `bound` holds
// their values while the statement runs.
void bindParams(SQLHSTMT st, Dialect dialect, const QStringList& names, const std::vector<Param>& params,
                std::vector<Bound>& bound);

// SQLite's ODBC driver has no wide entry points: the driver manager would
// narrow a wide text to ASCII, while the driver's own entry points take
// UTF-8. Oracle's driver takes the wide text.
SQLRETURN execDirect(SQLHSTMT st, Dialect dialect, const QString& text);
SQLRETURN prepareText(SQLHSTMT st, Dialect dialect, const QString& text);

// A result column as the driver describes it: its name, SQL type, size and
// decimal digits.
struct Described {
    QString name;
    SQLSMALLINT type = 0;
    SQLULEN size = 0;
    SQLSMALLINT digits = 0;
};

Described describeColumn(SQLHSTMT st, Dialect dialect, SQLUSMALLINT column);

} // namespace data::odbc::detail
