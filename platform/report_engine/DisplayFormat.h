#pragma once
// Display formats of report values, written as the user's locale writes
// numbers: "#,##0.00" prints 1234.5 as "1.234,50" in pt_BR.
#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QVariant>

namespace rpt {

// Numbers through a format of digit placeholders: "0" (always a digit),
// "#" (a digit when significant), "," anywhere in the integer part (group
// thousands), "." (the decimal separator); text in quotes is copied; up to
// three sections "positive;negative;zero". An empty format prints the
// number in the locale's general notation.
QString formatFloat(double value, const QString& format, const QLocale& locale = QLocale());

// Dates and times through a format in the system's notation
// ("dd/mm/yyyy hh:nn"); an empty format prints the module's short date,
// followed by the time when there is one.
QString formatDateTime(const QDateTime& value, const QString& format);

// Any value: numbers and dates as above, text as it is; null as "", or
// as zero under a number format (a missing amount is no amount).
QString formatValue(const QVariant& value, const QString& format, const QLocale& locale = QLocale());

} // namespace rpt
