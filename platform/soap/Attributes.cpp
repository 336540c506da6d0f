#include "platform/soap/Attributes.h"

#include <QRegularExpression>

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
    static const QRegularExpression pair(QStringLiteral("(\\w+)\\s*=\\s*\"([^\"]*)\""));
    Attributes a;
    const QString t = text.trimmed().toString();
    if (!t.startsWith(QLatin1Char('[')) || !t.endsWith(QLatin1Char(']')))
        return a;
    auto it = pair.globalMatch(t);
    while (it.hasNext()) {
        const auto m = it.next();
        const QString key = m.captured(1);
        if (key == QLatin1String("ReturnName"))
            a.returnName = m.captured(2);
        else if (key == QLatin1String("Namespace"))
            a.ns = m.captured(2);
        else if (key == QLatin1String("ArrayItemName"))
            a.arrayItemName = m.captured(2);
    }
    return a;
}

} // namespace soap
