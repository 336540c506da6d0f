/*
 * Writes and reads the bracketed attribute texts of registrations. The two writers put their
 * values between quotes unchanged, and parseAttributes walks the same form pair by pair, so the
 * text paramAttribute makes from "urn:x" and "fields" reads back as those two values.
 */
#include "platform/soap/Attributes.h"

#include <QStringList>


namespace soap {

QString returnNameAttribute(const QString& name)
{
    return QStringLiteral("[ReturnName=\"%1\"]").arg(name);
}

QString paramAttribute(const QString& ns, const QString& arrayItemName)
{
    QStringList parts;
    if (!ns.isEmpty())
        parts << QStringLiteral("Namespace=\"%1\"").arg(ns);
    if (!arrayItemName.isEmpty())
        parts << QStringLiteral("ArrayItemName=\"%1\"").arg(arrayItemName);
    return parts.isEmpty() ? QString() : QLatin1Char('[') + parts.join(QLatin1String(", ")) + QLatin1Char(']');
}

Attributes parseAttributes(QStringView text)
{
    // Registrations parse these at start-up by the thousand: a plain scan,
    // no regular expression.
    Attributes a;
    QStringView t = text.trimmed();
    if (!t.startsWith(u'[') || !t.endsWith(u']'))
        return a;
    t = t.mid(1, t.size() - 2);
    while (!t.isEmpty()) {
        const qsizetype eq = t.indexOf(u'=');
        if (eq < 0)
            break;
        const QStringView key = t.left(eq).trimmed();
        QStringView rest = t.mid(eq + 1).trimmed();
        // A value that does not open with a quote ends the scan; the pairs read before it stay in
        // the result.
        if (!rest.startsWith(u'"'))
            break;
        const qsizetype close = rest.indexOf(u'"', 1);
        if (close < 0)
            break;
        // With rest as "urn:x", quotes included, close is 6 and the five characters from index 1
        // are the value.
        const QString value = rest.mid(1, close - 1).toString();
        if (key == u"ReturnName")
            a.returnName = value;
        else if (key == u"Namespace")
            a.ns = value;
        else if (key == u"ArrayItemName")
            a.arrayItemName = value;
        rest = rest.mid(close + 1).trimmed();
        if (rest.startsWith(u','))
            rest = rest.mid(1);
        t = rest;
    }
    return a;
}

} // namespace soap
