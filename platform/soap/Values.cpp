/*
 * Parses the text of decimals and date-times into value objects, ignoring surrounding white space
 * and raising an Error for what does not fit.
 */
#include "platform/soap/Values.h"

#include "platform/soap/Errors.h"

#include <QRegularExpression>

namespace soap {

XSDecimal XSDecimal::fromString(QStringView text)
{
    // Accepts "+1.50", "5." and ".5", but neither an exponent such as "1e3" nor an empty text.
    static const QRegularExpression pattern(QStringLiteral("^[+-]?(\\d+(\\.\\d*)?|\\.\\d+)$"));
    const QString trimmed = text.trimmed().toString();
    if (trimmed.size() > 64 || !pattern.match(trimmed).hasMatch())
        throw Error(QStringLiteral("Valor decimal inválido: \"%1\"").arg(text.left(64)));
    XSDecimal d;
    d.text_ = trimmed;
    return d;
}

XSDateTime XSDateTime::fromString(QStringView text)
{
    const QString trimmed = text.trimmed().toString();
    QDateTime dt = QDateTime::fromString(trimmed, Qt::ISODateWithMs);
    // Falls back from the strictest need to the loosest: a date alone becomes the start of that
    // day in local time.
    if (!dt.isValid())
        dt = QDateTime::fromString(trimmed, Qt::ISODate);
    if (!dt.isValid()) {
        const QDate date = QDate::fromString(trimmed, Qt::ISODate);
        if (date.isValid())
            dt = date.startOfDay();
    }
    if (!dt.isValid())
        throw Error(QStringLiteral("Data e hora inválida: \"%1\"").arg(text.left(64)));
    return XSDateTime(dt);
}

QString XSDateTime::toString() const
{
    return isNull() ? QString() : value_.toString(Qt::ISODateWithMs);
}

} // namespace soap
