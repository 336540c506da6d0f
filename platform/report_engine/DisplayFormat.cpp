/*
 * Turns report values into the text that gets printed. formatValue looks at the type held by the
 * variant and hands numbers to formatFloat and dates to formatDateTime. A number format is split
 * at its semicolons, each section is parsed into a NumberPattern, and the result is kept in a
 * cache per thread. formatFloat then picks a section by the sign of the value, lets digits()
 * round, pad and group the absolute value, and puts literals and sign around it.
 */
#include "platform/report_engine/DisplayFormat.h"

#include "platform/core/FormatSettings.h"

#include <QHash>

#include <algorithm>
#include <cmath>
#include <vector>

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
    // The last section has no ';' after it, so even an empty format yields one section; "0;;"
    // yields three, two of them empty.
    out << cur;
    return out;
}

// One parsed section. "#,##0.0#" gives minInt 1, minDec 1, maxDec 2 and thousands set.
struct NumberPattern {
    QString prefix;
    QString suffix;
    int minInt = 0;
    int minDec = 0;
    int maxDec = 0;
    bool thousands = false;
    bool hasDigits = false;
};

// Literals before the first digit or point collect in the prefix, later ones in the suffix.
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
                // A '0' makes every decimal up to its own place mandatory, so "0.#0" has minDec 2.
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

// Rounds to maxDec places, drops trailing zeros down to minDec, then pads and groups the integer
// part. 1234.5 under "#,##0.00" becomes "1234.50"; with four integer digits a separator goes in
// where three remain, giving "1.234,50" in a locale with those separators.
QString digits(double absValue, const NumberPattern& p, const QLocale& locale, bool* isZero)
{
    const QString fixed = QString::number(absValue, 'f', p.maxDec);
    const qsizetype dot = fixed.indexOf(u'.');
    QStringView intPart = dot < 0 ? QStringView(fixed) : QStringView(fixed).left(dot);
    QStringView decPart = dot < 0 ? QStringView() : QStringView(fixed).mid(dot + 1);
    while (decPart.size() > p.minDec && decPart.endsWith(u'0'))
        decPart.chop(1);
    const auto allZeros = [](QStringView v) {
        return std::all_of(v.begin(), v.end(), [](QChar c) { return c == u'0'; });
    };
    *isZero = allZeros(intPart) && allZeros(decPart);
    // Without a '0' before the point a zero integer part is dropped: 0.5 under "#.##" prints as
    // the decimal point and 5, and 0 under "#" as an empty string.
    if (intPart == u"0" && p.minInt == 0)
        intPart = QStringView();
    // Padded with zeros to the digits the format asks for, then grouped.
    const qsizetype pad = std::max<qsizetype>(0, p.minInt - intPart.size());
    // 7 under "000" has a pad of 2 and prints "007"; the padding counts as digits when grouping.
    const qsizetype n = intPart.size() + pad;
    const bool group = p.thousands && n > 3;
    const QString sep = group ? locale.groupSeparator() : QString();
    QString out;
    out.reserve(n + n / 3 * sep.size() + 2 + decPart.size());
    for (qsizetype i = 0; i < n; ++i) {
        if (group && i > 0 && (n - i) % 3 == 0)
            out += sep;
        out += i < pad ? QChar(u'0') : intPart[i - pad];
    }
    if (!decPart.isEmpty()) {
        out += locale.decimalPoint();
        out += decPart;
    }
    return out;
}

// A number format's sections, parsed once: a report formats thousands of
// values with a handful of formats.
struct ParsedFormat {
    std::vector<NumberPattern> patterns;   // one per section
    // Same length as patterns; an empty section hands its case back to the first one.
    std::vector<bool> empty;
};

// The reference points into the cache, so it holds only until a later call on this thread inserts
// or clears. thread_local spares the lookups a lock.
const ParsedFormat& parsedFormat(const QString& format)
{
    thread_local QHash<QString, ParsedFormat> cache;
    if (auto it = cache.constFind(format); it != cache.constEnd())
        return *it;
    if (cache.size() >= 64)   // formats made on the fly must not pile up
        cache.clear();
    ParsedFormat f;
    for (const QString& section : sections(format)) {
        f.patterns.push_back(parse(section));
        f.empty.push_back(section.isEmpty());
    }
    return *cache.insert(format, std::move(f));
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
    const ParsedFormat& sec = parsedFormat(format);
    const bool negative = value < 0;
    // The negative section writes its own sign; the zero section replaces
    // the first for a value of zero.
    size_t section = 0;
    // The case is chosen from the unrounded value, and a missing or empty section leaves the first
    // in force: -5 under "0;;" prints with the locale's minus sign.
    bool ownSign = false;
    if (value == 0 && sec.patterns.size() >= 3 && !sec.empty[2]) {
        section = 2;
    } else if (negative && sec.patterns.size() >= 2 && !sec.empty[1]) {
        section = 1;
        ownSign = true;
    }
    const NumberPattern& p = sec.patterns[section];
    if (!p.hasDigits)
        return p.prefix + p.suffix;
    bool zero = false;
    const QString d = digits(std::fabs(value), p, locale, &zero);
    // A value that rounds to zero prints without a sign.
    const bool sign = negative && !ownSign && !zero;
    if (!sign && p.prefix.isEmpty() && p.suffix.isEmpty())
        return d;
    // The sign stands between prefix and digits: -5 under "R$ 0" prints "R$ -5".
    return p.prefix + (sign ? locale.negativeSign() : QString()) + d + p.suffix;
}

QString formatDateTime(const QDateTime& value, const QString& format)
{
    if (!value.isValid())
        return {};
    if (format.isEmpty()) {
        const QString date = value.date().toString(core::shortDateFormat());
        // A time of exactly midnight counts as no time, so a plain date, which formatValue passes
        // on as midnight, prints without one.
        if (value.time() == QTime(0, 0))
            return date;
        return date + u' ' + value.time().toString(QStringLiteral("hh:mm:ss"));
    }
    return value.toString(core::qtDateTimeFormat(format));
}

// invalid is set to true on failure and left alone otherwise, so the caller starts it at false.
QString formatValue(const QVariant& value, const QString& format, const QLocale& locale, bool* invalid)
{
    // Values under a number format are checked here first; a type that has no conversion to
    // double, such as a date, ends as InvalidNumberMark too.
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
        // Text is read with '.' as the decimal point whatever the locale, so "12.5" passes, while
        // "12,5" and blank text print the mark.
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
            // Dashes at positions 4 and 7 are a quick test for yyyy-mm-dd before parsing. When the
            // whole text does not parse, its first ten characters are tried as a date at midnight
            // and the rest is dropped.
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
