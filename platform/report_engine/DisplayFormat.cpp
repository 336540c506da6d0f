#include "platform/report_engine/DisplayFormat.h"

#include "platform/core/FormatSettings.h"

#include <cmath>

namespace rpt {

namespace {

// Splits a number format into its sections at ';' outside quotes.
QStringList sections(const QString& format)
{
    QStringList out;
    QString cur;
    QChar quote;
    for (QChar c : format) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            cur += c;
        } else if (c == u'"' || c == u'\'') {
            quote = c;
            cur += c;
        } else if (c == u';') {
            out << cur;
            cur.clear();
        } else {
            cur += c;
        }
    }
    out << cur;
    return out;
}

struct NumberPattern {
    QString prefix;
    QString suffix;
    int minInt = 0;
    int minDec = 0;
    int maxDec = 0;
    bool thousands = false;
    bool hasDigits = false;
};

NumberPattern parse(const QString& section)
{
    NumberPattern p;
    bool inDecimals = false;
    bool seenDigit = false;
    QChar quote;
    for (QChar c : section) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            else
                (seenDigit ? p.suffix : p.prefix) += c;
            continue;
        }
        if (c == u'"' || c == u'\'') {
            quote = c;
        } else if (c == u'0' || c == u'#') {
            seenDigit = true;
            p.hasDigits = true;
            if (inDecimals) {
                ++p.maxDec;
                if (c == u'0')
                    p.minDec = p.maxDec;
            } else if (c == u'0') {
                ++p.minInt;
            }
            if (!p.suffix.isEmpty()) {   // digits after a literal: keep the literal in front
                p.prefix += p.suffix;
                p.suffix.clear();
            }
        } else if (c == u',') {
            p.thousands = true;
        } else if (c == u'.' && !inDecimals) {
            inDecimals = true;
            seenDigit = true;
        } else {
            (seenDigit ? p.suffix : p.prefix) += c;
        }
    }
    return p;
}

QString digits(double absValue, const NumberPattern& p, const QLocale& locale, bool* isZero)
{
    const QString fixed = QString::number(absValue, 'f', p.maxDec);
    const qsizetype dot = fixed.indexOf(u'.');
    QString intPart = dot < 0 ? fixed : fixed.left(dot);
    QString decPart = dot < 0 ? QString() : fixed.mid(dot + 1);
    while (decPart.size() > p.minDec && decPart.endsWith(u'0'))
        decPart.chop(1);
    *isZero = intPart.count(u'0') == intPart.size() && decPart.count(u'0') == decPart.size();
    if (intPart == QLatin1String("0") && p.minInt == 0)
        intPart.clear();
    while (intPart.size() < p.minInt)
        intPart.prepend(u'0');
    if (p.thousands && intPart.size() > 3) {
        const QString sep = locale.groupSeparator();
        QString grouped;
        const qsizetype n = intPart.size();
        for (qsizetype i = 0; i < n; ++i) {
            if (i > 0 && (n - i) % 3 == 0)
                grouped += sep;
            grouped += intPart[i];
        }
        intPart = grouped;
    }
    if (decPart.isEmpty())
        return intPart;
    return intPart + locale.decimalPoint() + decPart;
}

// A format with digit placeholders outside quotes is a number format.
bool isNumberFormat(const QString& format)
{
    QChar quote;
    for (QChar c : format) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'"' || c == u'\'') {
            quote = c;
        } else if (c == u'0' || c == u'#') {
            return true;
        }
    }
    return false;
}

} // namespace

QString formatFloat(double value, const QString& format, const QLocale& locale)
{
    if (format.isEmpty())
        return core::generalNumber(value, locale);
    if (!std::isfinite(value))
        return InvalidNumberMark;
    const QStringList sec = sections(format);
    const bool negative = value < 0;
    // The negative section writes its own sign; the zero section replaces
    // the first for a value of zero.
    QString section = sec[0];
    bool ownSign = false;
    if (value == 0 && sec.size() >= 3 && !sec[2].isEmpty()) {
        section = sec[2];
    } else if (negative && sec.size() >= 2 && !sec[1].isEmpty()) {
        section = sec[1];
        ownSign = true;
    }
    const NumberPattern p = parse(section);
    if (!p.hasDigits)
        return p.prefix + p.suffix;
    bool zero = false;
    const QString d = digits(std::fabs(value), p, locale, &zero);
    // A value that rounds to zero prints without a sign.
    const QString sign = negative && !ownSign && !zero ? locale.negativeSign() : QString();
    return p.prefix + sign + d + p.suffix;
}

QString formatDateTime(const QDateTime& value, const QString& format)
{
    if (!value.isValid())
        return {};
    if (format.isEmpty()) {
        const QString date = value.date().toString(core::shortDateFormat());
        if (value.time() == QTime(0, 0))
            return date;
        return date + u' ' + value.time().toString(QStringLiteral("hh:mm:ss"));
    }
    return value.toString(core::qtDateTimeFormat(format));
}

QString formatValue(const QVariant& value, const QString& format, const QLocale& locale, bool* invalid)
{
    if (isNumberFormat(format) && !value.isNull() && value.isValid()) {
        bool ok = true;
        double number = 0;
        switch (value.typeId()) {
        case QMetaType::QString:
        case QMetaType::QByteArray:
            // A numeric column that holds text.
            number = value.toString().trimmed().toDouble(&ok);
            break;
        default:
            number = value.toDouble(&ok);
        }
        if (!ok || !std::isfinite(number)) {
            if (invalid)
                *invalid = true;
            return InvalidNumberMark;
        }
        if (value.typeId() == QMetaType::QString || value.typeId() == QMetaType::QByteArray)
            return formatFloat(number, format, locale);
    }
    if (value.isNull() || !value.isValid()) {
        // Amounts: a null reads as 0, as everywhere in the enterprise system.
        if (isNumberFormat(format))
            return formatFloat(0.0, format, locale);
        return {};
    }
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return formatFloat(value.toDouble(), format, locale);
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::Short:
        if (format.isEmpty())
            return QString::number(value.toLongLong());
        return formatFloat(value.toDouble(), format, locale);
    case QMetaType::QDate:
        return formatDateTime(QDateTime(value.toDate(), QTime(0, 0)), format);
    case QMetaType::QDateTime:
        return formatDateTime(value.toDateTime(), format);
    case QMetaType::QString:
        // A date column of an engine that keeps dates as ISO text: the
        // format given for it applies as to a date.
        if (!format.isEmpty()) {
            const QString text = value.toString();
            if (text.size() >= 10 && text[4] == u'-' && text[7] == u'-') {
                QDateTime dt = QDateTime::fromString(text, Qt::ISODateWithMs);
                if (!dt.isValid())
                    dt = QDateTime(QDate::fromString(text.left(10), Qt::ISODate), QTime(0, 0));
                if (dt.isValid())
                    return formatDateTime(dt, format);
            }
        }
        return value.toString();
    default:
        return value.toString();
    }
}

} // namespace rpt
