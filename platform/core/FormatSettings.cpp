/*
 * Holds the short date format and the number locale, and translates date notations.
 * setShortDateFormat passes its text through qtDateTimeFormat before storing it, so
 * shortDateFormat returns Qt's notation without converting again. Numbers do not depend on that
 * stored state.
 */
#include "platform/core/FormatSettings.h"

namespace core {

namespace {
QString g_shortDate = QStringLiteral("dd/MM/yyyy");
}

QString qtDateTimeFormat(const QString& format)
{
    QString out;
    bool afterHour = false;
    for (int i = 0; i < format.size();) {
        const QChar c = format[i];
        int n = 1;
        while (i + n < format.size() && format[i + n].toLower() == c.toLower())
            ++n;
        const QString run = format.mid(i, n);
        switch (c.toLower().unicode()) {
        // In "hh:mm:ss" the hour sets afterHour and ':' leaves it set, so "mm" stays minutes; in
        // "dd/mm/yyyy" it is unset and "mm" becomes "MM".
        case 'm':
            // Minutes right after an hour, as the system's formats do.
            out += afterHour ? run.toLower() : QString(n, QLatin1Char('M'));
            afterHour = false;
            break;
        case 'n': out += QString(n, QLatin1Char('m')); afterHour = false; break;
        case 'h': out += run.toLower(); afterHour = true; break;
        case 'd': out += run.toLower(); afterHour = false; break;
        case 'y': out += run.toLower(); afterHour = false; break;
        case 's': out += run.toLower(); break;
        case '\'': case '"': {
            // Quoted literal text passes unchanged.
            int j = format.indexOf(c, i + 1);
            if (j < 0) j = format.size() - 1;
            out += QLatin1Char('\'') + format.mid(i + 1, j - i - 1) + QLatin1Char('\'');
            i = j + 1;
            continue;
        }
        default:
            // Other letters are quoted so that Qt prints them instead of reading them as codes of
            // its own, as it would 'z' or 't'.
            if (c.isLetter())
                out += QLatin1Char('\'') + run + QLatin1Char('\'');
            else
                out += run;
        }
        i += n;
    }
    return out;
}

void setShortDateFormat(const QString& format) { g_shortDate = qtDateTimeFormat(format); }

const QLocale& numberLocale()
{
    static const QLocale brasil(QLocale::Portuguese, QLocale::Brazil);
    return brasil;
}
QString shortDateFormat() { return g_shortDate; }

} // namespace core

namespace core {

QString generalNumber(double value, const QLocale& locale)
{
    QLocale plain = locale;
    // Set on a copy, leaving the caller's locale as it was. With numberLocale(), 1234567.5 gives
    // "1234567,5", and 0.1 + 0.2 gives "0,3" because 15 digits hide the binary rounding.
    plain.setNumberOptions(QLocale::OmitGroupSeparator);
    return plain.toString(value, 'g', 15);
}

} // namespace core
