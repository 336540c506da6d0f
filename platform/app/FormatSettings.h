#pragma once
// The module's own format settings. Dates shown or parsed with the default
// settings use the short date format set at load ("dd/mm/yyyy"); numbers
// follow the user's locale.
#include <QString>

namespace app {

// Converts a format in the enterprise system's notation ("dd/mm/yyyy
// hh:nn:ss": "mm" is the month unless it follows an hour, "nn" the minutes)
// into Qt's notation ("dd/MM/yyyy hh:mm:ss").
QString qtDateTimeFormat(const QString& format);

void setShortDateFormat(const QString& format);   // in the system's notation
QString shortDateFormat();                          // in Qt's notation

} // namespace app
