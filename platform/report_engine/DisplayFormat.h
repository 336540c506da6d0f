#pragma once
// Display formats of report values, written in the module's number format
// unless a locale is given: "#,##0.00" prints 1234.5 as "1.234,50".
#include "platform/core/FormatSettings.h"

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QVariant>

namespace rpt {

// What an amount that is no finite number prints as under a number format
// (a text in a numeric column, an infinity): visible, never garbage.
inline const QString InvalidNumberMark = QStringLiteral("#ERRO");

// Numbers through a format of digit placeholders: "0" (always a digit),
// "#" (a digit when significant), "," anywhere in the integer part (group
// thousands), "." (the decimal separator); text in quotes is copied; up to
// three sections "positive;negative;zero". An empty format prints the
// number in the locale's general notation; a value that is not finite
// prints InvalidNumberMark under a format.
QString formatFloat(double value, const QString& format, const QLocale& locale = core::numberLocale());

// Dates and times through a format in the system's notation
// ("dd/mm/yyyy hh:nn"); an empty format prints the module's short date,
// followed by the time when there is one.
QString formatDateTime(const QDateTime& value, const QString& format);

// Any value: numbers and dates as above, text as it is; null as "", or
// as zero under a number format (a missing amount is no amount). A value
// that is no finite number under a number format prints InvalidNumberMark
// and sets *invalid.
QString formatValue(const QVariant& value, const QString& format, const QLocale& locale = core::numberLocale(),
                    bool* invalid = nullptr);

} // namespace rpt
