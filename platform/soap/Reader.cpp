#include "platform/soap/Reader.h"

#include "platform/soap/Errors.h"
#include "platform/soap/RemotableTypeRegistry.h"
#include "platform/soap/XmlNames.h"

#include <QHash>
#include <limits>
#include <sstream>

namespace soap {

using xml::localName;
using xml::qstr;

namespace {

[[noreturn]] void wrongValue(const pugi::xml_node& node, const QString& expected, const QString& text)
{
    throw ResponseError(QStringLiteral("Resposta do serviço inválida: o elemento \"%1\" deveria conter %2, "
                                       "mas contém \"%3\"")
                            .arg(localName(node), expected, text.left(64)));
}

bool hasElementChildren(const pugi::xml_node& node)
{
    for (const pugi::xml_node& c : node.children()) {
        if (c.type() == pugi::node_element)
            return true;
    }
    return false;
}

QString innerXml(const pugi::xml_node& node)
{
    std::ostringstream out;
    for (const pugi::xml_node& c : node.children())
        c.print(out, "", pugi::format_raw);
    return QString::fromStdString(out.str());
}

qint64 readInteger(const pugi::xml_node& node, const QString& text, Kind kind)
{
    bool ok = false;
    const qint64 v = text.trimmed().toLongLong(&ok);
    qint64 lo = std::numeric_limits<qint64>::min();
    qint64 hi = std::numeric_limits<qint64>::max();
    switch (kind) {
    case Kind::Int8: lo = -128; hi = 127; break;
    case Kind::UInt8: lo = 0; hi = 255; break;
    case Kind::Int16: lo = -32768; hi = 32767; break;
    case Kind::Int32: lo = std::numeric_limits<qint32>::min(); hi = std::numeric_limits<qint32>::max(); break;
    default: break;
    }
    if (!ok || v < lo || v > hi)
        wrongValue(node, QStringLiteral("um número inteiro (%1)").arg(schemaTypeName(kind)), text);
    return v;
}

double readDouble(const pugi::xml_node& node, const QString& text)
{
    const QString t = text.trimmed();
    if (t == QLatin1String("INF"))
        return std::numeric_limits<double>::infinity();
    if (t == QLatin1String("-INF"))
        return -std::numeric_limits<double>::infinity();
    if (t == QLatin1String("NaN"))
        return std::numeric_limits<double>::quiet_NaN();
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok)
        wrongValue(node, QStringLiteral("um número"), text);
    return v;
}

} // namespace

ObjectPtr Reader::readObject(pugi::xml_node node, const TypeInfo& cls) const
{
    if (xml::isNil(node))
        return nullptr;
    auto object = Remotable::create(cls);
    std::vector<Wire> wires;
    wires.reserve(cls.members.size());
    for (const MemberInfo& m : cls.members)
        wires.push_back({m.name, types_.arrayItemName(cls, m.name)});
    readMembers(node, *object, wires);
    return object;
}

void Reader::readMembers(pugi::xml_node parent, Remotable& target, const std::vector<Wire>& wires) const
{
    const TypeInfo& cls = target.typeInfo();
    QHash<QString, int> byName;
    for (size_t i = 0; i < wires.size() && i < cls.members.size(); ++i)
        byName.insert(wires[i].name, int(i));

    for (const pugi::xml_node& child : parent.children()) {
        if (child.type() != pugi::node_element)
            continue;
        const auto it = byName.constFind(localName(child));
        if (it == byName.cend())
            continue;
        const int i = *it;
        const MemberInfo& m = cls.members[size_t(i)];
        Slot& slot = target.slot(i);
        if (m.type->kind == Kind::Array) {
            const bool wrapped = !wires[size_t(i)].itemName.isEmpty() || style_ == Style::Rpc
                                 || !xml::attributeByLocalName(child, u"arrayType").isNull();
            if (wrapped)
                readItems(child, *m.type->item, slot.items);
            else
                slot.items.push_back(readScalar(child, *m.type->item));
        } else {
            slot.value = readScalar(child, *m.type);
        }
        slot.specified = true;
    }
}

void Reader::readItems(pugi::xml_node node, const TypeInfo& itemType, std::vector<Scalar>& items) const
{
    if (xml::isNil(node))
        return;
    for (const pugi::xml_node& c : node.children()) {
        if (c.type() == pugi::node_element)
            items.push_back(readScalar(c, itemType));
    }
}

Scalar Reader::readScalar(pugi::xml_node node, const TypeInfo& type) const
{
    if (type.kind == Kind::Object)
        return readObject(node, type);
    if (xml::isNil(node))
        return defaultScalar(type.kind);
    if (type.kind == Kind::XmlDocument)
        return XmlFragment{innerXml(node)};

    const bool nested = hasElementChildren(node);
    if (type.kind == Kind::Any) {
        if (nested)
            return QVariant(innerXml(node));
        const QString text = qstr(node.text().get());
        const QString xsiType = xml::attributeByLocalName(node, u"type");
        const QString local = xsiType.mid(xsiType.indexOf(QLatin1Char(':')) + 1);
        if (local == QLatin1String("int") || local == QLatin1String("long") || local == QLatin1String("short")
            || local == QLatin1String("byte"))
            return QVariant(readInteger(node, text, Kind::Int64));
        if (local == QLatin1String("boolean"))
            return QVariant(text.trimmed() == QLatin1String("true") || text.trimmed() == QLatin1String("1"));
        if (local == QLatin1String("double") || local == QLatin1String("float"))
            return QVariant(readDouble(node, text));
        return QVariant(text);
    }
    if (nested)
        wrongValue(node, QStringLiteral("um valor simples"), QStringLiteral("<...>"));

    const QString text = qstr(node.text().get());
    switch (type.kind) {
    case Kind::Text: return text;
    case Kind::Int8:
    case Kind::UInt8:
    case Kind::Int16:
    case Kind::Int32:
    case Kind::Int64: return readInteger(node, text, type.kind);
    case Kind::Boolean: {
        const QString t = text.trimmed();
        if (t == QLatin1String("true") || t == QLatin1String("1"))
            return true;
        if (t == QLatin1String("false") || t == QLatin1String("0"))
            return false;
        wrongValue(node, QStringLiteral("um valor lógico"), text);
    }
    case Kind::Double: return readDouble(node, text);
    case Kind::Decimal:
        if (text.trimmed().isEmpty())
            return XSDecimal();
        try {
            return XSDecimal::fromString(text);
        } catch (const Error&) {
            wrongValue(node, QStringLiteral("um número decimal"), text);
        }
    case Kind::DateTime:
        if (text.trimmed().isEmpty())
            return XSDateTime();
        try {
            return XSDateTime::fromString(text);
        } catch (const Error&) {
            wrongValue(node, QStringLiteral("uma data e hora"), text);
        }
    case Kind::Enumeration: {
        const int ordinal = type.values.indexOf(text.trimmed());
        if (ordinal < 0)
            wrongValue(node, QStringLiteral("um valor de \"%1\"").arg(type.name), text);
        return EnumValue{ordinal};
    }
    default: break;
    }
    return defaultScalar(type.kind);
}

} // namespace soap
