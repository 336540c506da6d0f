#pragma once
// The module's own format settings. Dates shown or parsed with the default
// settings use the short date format set at load ("dd/mm/yyyy"); numbers
// are shown, typed and read in the module's number format.
#include <QLocale>
#include <QString>

namespace core {

// Converts a format in the enterprise system's notation ("dd/mm/yyyy
// hh:nn:ss": "mm" is the month unless it follows an hour, "nn" the minutes)
// into Qt's notation ("dd/MM/yyyy hh:mm:ss").
QString qtDateTimeFormat(const QString& format);

void setShortDateFormat(const QString& format);   // in the system's notation
QString shortDateFormat();                          // in Qt's notation

// The module's number format, Brazilian ("1.234,56"): the system's users
// read their amounts so whatever the desktop's locale is (a session with
// no LANG, a machine set up in English). Every number a user sees, types
// or exports as text goes through it, never through the default QLocale.
const QLocale& numberLocale();

// A number in the "general" form of a locale: up to 15 significant
// digits, no group separators (how fields, formats and the page field show
// a plain number).
QString generalNumber(double value, const QLocale& locale);

} // namespace core
