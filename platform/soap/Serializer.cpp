/*
 * Builds a pugixml tree from data objects and turns it into bytes. writeDocument() makes the root
 * and calls writeObject(), which goes through the members; writeValue() lays out arrays according
 * to the style and hands single values to writeScalar(), which returns to writeObject() for nested
 * objects. The prefixes xsi and xsd must be declared above whatever writeValue() adds, as
 * writeDocument() does on its root. Elements are appended before their content is checked, so
 * after an Error the tree is incomplete and must be discarded.
 */
#include "platform/soap/Serializer.h"

#include "platform/soap/Errors.h"
#include "platform/soap/RemotableTypeRegistry.h"
#include "platform/soap/XmlNames.h"

#include <cmath>

namespace soap {

using xml::utf8;

namespace {

QString doubleText(double v)
{
    if (std::isnan(v))
        return QStringLiteral("NaN");
    if (std::isinf(v))
        return v > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    // The shortest form that reads back as the same double: 0.1 gives "0.1", not a long run of
    // digits.
    return QString::number(v, 'g', QLocale::FloatingPointShortest);
}

QString anyTypeName(const QVariant& v)
{
    switch (v.metaType().id()) {
    case QMetaType::Bool: return QStringLiteral("boolean");
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::SChar: return QStringLiteral("int");
    case QMetaType::LongLong:
    case QMetaType::Long:
    // An unsigned 32-bit value can reach 4294967295, beyond the range of xsd:int, so it is
    // declared as long.
    case QMetaType::UInt: return QStringLiteral("long");
    case QMetaType::Double:
    case QMetaType::Float: return QStringLiteral("double");
    case QMetaType::QDateTime: return QStringLiteral("dateTime");
    default: return QStringLiteral("string");
    }
}

bool isNullScalar(const Scalar& value)
{
    if (const auto* o = std::get_if<ObjectPtr>(&value))
        return !*o;
    if (const auto* d = std::get_if<XSDecimal>(&value))
        return d->isNull();
    if (const auto* t = std::get_if<XSDateTime>(&value))
        return t->isNull();
    if (const auto* x = std::get_if<XmlFragment>(&value))
        return x->isNull();
    if (const auto* a = std::get_if<QVariant>(&value))
        return !a->isValid();
    // Texts, integers, booleans and enumerations have no null state here: even a null QString is
    // written as an empty element, not as nil.
    return false;
}

// Position of the first character that XML 1.0 cannot carry, even as a
// character reference: control characters other than tab, LF and CR,
// U+FFFE, U+FFFF and a surrogate without its pair. -1 when there is none.
qsizetype forbiddenChar(QStringView s, char32_t* code)
{
    for (qsizetype i = 0; i < s.size(); ++i) {
        const char16_t c = s[i].unicode();
        // A valid pair is stepped over as a whole. A high surrogate at the end of the text, or
        // without a low one after it, falls through to the test below and is reported.
        if (QChar::isHighSurrogate(c) && i + 1 < s.size() && QChar::isLowSurrogate(s[i + 1].unicode())) {
            ++i;
            continue;
        }
        if ((c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r') || c == 0xFFFE || c == 0xFFFF
            || QChar::isSurrogate(c)) {
            *code = c;
            return i;
        }
    }
    return -1;
}

void requireXmlText(QStringView text, const QString& member)
{
    char32_t code = 0;
    const qsizetype at = forbiddenChar(text, &code);
    // The index counts UTF-16 units from zero and the message counts from one: for "ab" followed
    // by U+0001 the index is 2 and the message says U+0001 at position 3.
    if (at >= 0)
        throw Error(QStringLiteral("O texto do membro \"%1\" contém um caractere que o XML não admite "
                                   "(U+%2 na posição %3); nada foi enviado")
                        .arg(member)
                        .arg(QString::number(uint(code), 16).toUpper().rightJustified(4, QLatin1Char('0')))
                        .arg(at + 1));
}

// Texts and attribute values of a copied fragment: character references in
// it may stand for what XML cannot carry.
void requireXmlFragment(pugi::xml_document& fragment, const QString& member)
{
    struct Walker : pugi::xml_tree_walker {
        const QString* member;
        bool for_each(pugi::xml_node& node) override
        {
            for (const pugi::xml_attribute& a : node.attributes())
                requireXmlText(xml::qstr(a.value()), *member);
            // An element has no value of its own in pugixml; its text sits in child nodes, which
            // the walk visits separately.
            if (node.type() != pugi::node_element)
                requireXmlText(xml::qstr(node.value()), *member);
            return true;
        }
    } walker;
    // Must be set before traverse(), because for_each() dereferences it.
    walker.member = &member;
    fragment.traverse(walker);
}

// Writes the saved document as it goes, with every CR as a character
// reference: a raw CR would reach the receiver as LF. Attributes already
// come escaped, and the saver writes no line ends of its own in raw form.
struct CrEscapingWriter : pugi::xml_writer {
    std::string out;
    void write(const void* data, size_t size) override
    {
        const char* p = static_cast<const char*>(data);
        // Working byte by byte is sound however the saver splits its output: in UTF-8 the byte of
        // CR is not part of any longer sequence.
        for (size_t i = 0; i < size; ++i) {
            if (p[i] == '\r')
                out += "&#13;";
            else
                out += p[i];
        }
    }
};

} // namespace

QByteArray wireBytes(const pugi::xml_document& doc)
{
    CrEscapingWriter writer;
    // The saver puts an XML declaration in front when the document has none, and writes UTF-8 by
    // default.
    doc.save(writer, "", pugi::format_raw);
    return QByteArray::fromStdString(writer.out);
}

// The kind selects the alternative to read, so the value must hold the matching one; otherwise
// std::get throws std::bad_variant_access. The integer kinds all share qint64.
QString scalarText(const TypeInfo& type, const Scalar& value)
{
    switch (type.kind) {
    case Kind::Text: return std::get<QString>(value);
    case Kind::Int8:
    case Kind::UInt8:
    case Kind::Int16:
    case Kind::Int32:
    case Kind::Int64: return QString::number(std::get<qint64>(value));
    case Kind::Boolean: return std::get<bool>(value) ? QStringLiteral("true") : QStringLiteral("false");
    case Kind::Double: return doubleText(std::get<double>(value));
    case Kind::Decimal: return std::get<XSDecimal>(value).toString();
    case Kind::DateTime: return std::get<XSDateTime>(value).toString();
    // With values "Red" and "Green", ordinal 1 gives "Green"; an ordinal outside the list gives an
    // empty text.
    case Kind::Enumeration: return type.values.value(std::get<EnumValue>(value).ordinal);
    // Booleans, floating-point numbers and date-times are formatted here so that the text fits the
    // type that anyTypeName() declares for the same variant. Keep the two in step.
    case Kind::Any: {
        const QVariant& v = std::get<QVariant>(value);
        if (v.metaType().id() == QMetaType::Bool)
            return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
        if (v.metaType().id() == QMetaType::Double || v.metaType().id() == QMetaType::Float)
            return doubleText(v.toDouble());
        if (v.metaType().id() == QMetaType::QDateTime)
            return v.toDateTime().toString(Qt::ISODateWithMs);
        return v.toString();
    }
    case Kind::Object:
    case Kind::XmlDocument:
    case Kind::Array: break;
    }
    return {};
}

pugi::xml_node Serializer::element(pugi::xml_node parent, const Place& place) const
{
    pugi::xml_node n = parent.append_child(utf8(place.name).c_str());
    // The declaration is written only where the namespace changes. An unqualified element below a
    // parent in "urn:a" gets xmlns="", which cancels the inherited default; one in "urn:a" itself
    // gets nothing. This relies on scopeNs being what is really in force at the parent.
    if (place.ns != place.scopeNs)
        n.append_attribute("xmlns") = utf8(place.ns).c_str();
    return n;
}

QString Serializer::wireNs(const TypeInfo& cls) const
{
    const auto name = types_.xmlName(cls);
    if (!name)
        throw Error(QStringLiteral("Classe \"%1\" não registrada no registro de tipos").arg(cls.name));
    return name->ns;
}

void Serializer::setXsiType(pugi::xml_node node, const TypeInfo& type) const
{
    // Document style carries no type attributes from here.
    if (style_ != Style::Rpc)
        return;
    const auto name = types_.xmlName(type);
    if (type.kind == Kind::Object || type.kind == Kind::Enumeration) {
        if (!name)
            throw Error(QStringLiteral("Tipo \"%1\" não registrado no registro de tipos").arg(type.name));
        // The prefix is declared on the very element that uses it, so nested elements can each
        // bind NS2 to another namespace.
        node.append_attribute("xmlns:NS2") = utf8(name->ns).c_str();
        node.append_attribute("xsi:type") = utf8(QStringLiteral("NS2:") + name->name).c_str();
    } else {
        node.append_attribute("xsi:type") = utf8(QStringLiteral("xsd:") + schemaTypeName(type.kind)).c_str();
    }
}

void Serializer::writeValue(pugi::xml_node parent, const Place& place, const TypeInfo& type,
                            const Slot& slot, const QString& itemName) const
{
    if (type.kind != Kind::Array) {
        writeScalar(parent, place, type, slot.value);
        return;
    }
    const TypeInfo& item = *type.item;
    // An item name takes precedence in both styles. Two items of member "names" with item name
    // "name" become one "names" element holding two "name" elements; an empty array still leaves
    // its wrapper. The wrapper has put place.ns in scope, so the items pass it as their scope too.
    if (!itemName.isEmpty()) {
        pugi::xml_node wrapper = element(parent, place);
        for (const Scalar& s : slot.items)
            writeScalar(wrapper, {itemName, place.ns, place.ns}, item, s);
    } else if (style_ == Style::Rpc) {
        pugi::xml_node wrapper = element(parent, place);
        wrapper.append_attribute("xmlns:SOAP-ENC") = xml::kEncodingNs;
        wrapper.append_attribute("xsi:type") = "SOAP-ENC:Array";
        QString itemType = QStringLiteral("xsd:") + schemaTypeName(item.kind);
        // The array states the declared item type, while each object in it states its own class in
        // writeScalar(). Three Int32 items give "xsd:int[3]".
        if (item.kind == Kind::Object || item.kind == Kind::Enumeration) {
            const auto name = types_.xmlName(item);
            if (!name)
                throw Error(QStringLiteral("Tipo \"%1\" não registrado no registro de tipos").arg(item.name));
            wrapper.append_attribute("xmlns:NS3") = utf8(name->ns).c_str();
            itemType = QStringLiteral("NS3:") + name->name;
        }
        wrapper.append_attribute("SOAP-ENC:arrayType") =
            utf8(QStringLiteral("%1[%2]").arg(itemType).arg(slot.items.size())).c_str();
        for (const Scalar& s : slot.items)
            writeScalar(wrapper, {QStringLiteral("item"), place.ns, place.ns}, item, s);
    } else {
        // Without a wrapper, an empty array leaves no trace in the output.
        for (const Scalar& s : slot.items)
            writeScalar(parent, place, item, s);
    }
}

void Serializer::writeScalar(pugi::xml_node parent, const Place& place, const TypeInfo& type,
                             const Scalar& value) const
{
    pugi::xml_node node = element(parent, place);
    // Must come before the switch, which dereferences the object pointer.
    if (isNullScalar(value)) {
        node.append_attribute("xsi:nil") = "true";
        return;
    }
    switch (type.kind) {
    case Kind::Object: {
        const Remotable& object = *std::get<ObjectPtr>(value);
        // Uses the object's own class rather than the declared one, so a derived object held by a
        // base-class member is announced, and written, as the derived class.
        setXsiType(node, object.typeInfo());
        writeObject(node, object, place.ns);
        return;
    }
    case Kind::XmlDocument: {
        pugi::xml_document fragment;
        const std::string text = utf8(std::get<XmlFragment>(value).xml);
        // parse_fragment admits bare text and several top-level elements, as element content may
        // have. parse_default does not keep comments or processing instructions.
        if (!fragment.load_buffer(text.data(), text.size(), pugi::parse_default | pugi::parse_fragment))
            throw Error(QStringLiteral("O membro \"%1\" contém XML inválido").arg(place.name));
        requireXmlFragment(fragment, place.name);
        // append_copy() makes deep copies, so the local fragment can go away afterwards.
        for (const pugi::xml_node& child : fragment.children())
            node.append_copy(child);
        return;
    }
    case Kind::Any:
        // Written in both styles, because the declared type says nothing about what the variant
        // holds.
        node.append_attribute("xsi:type") =
            utf8(QStringLiteral("xsd:") + anyTypeName(std::get<QVariant>(value))).c_str();
        break;
    default:
        setXsiType(node, type);
        break;
    }
    const QString text = scalarText(type, value);
    // Has to run before the text is set through c_str(), which would cut it at a U+0000; the check
    // refuses that character.
    requireXmlText(text, place.name);
    if (!text.isEmpty())
        node.text().set(utf8(text).c_str());
}

void Serializer::writeObject(pugi::xml_node node, const Remotable& object, const QString& scopeNs) const
{
    const TypeInfo& cls = object.typeInfo();
    // In document style one namespace, that of the object's own class, covers its inherited
    // members as well, and an unbound class raises an Error even when nested.
    const QString ns = style_ == Style::Document ? wireNs(cls) : QString();
    for (size_t i = 0; i < cls.members.size(); ++i) {
        const MemberInfo& m = cls.members[i];
        // Slots and member descriptions share the same index.
        const Slot& slot = object.slot(int(i));
        if (m.optional && !slot.specified)
            continue;
        writeValue(node, {m.name, ns, scopeNs}, *m.type, slot, types_.arrayItemName(cls, m.name));
    }
}

void Serializer::writeDocument(pugi::xml_document& doc, const Remotable& object) const
{
    const auto name = types_.xmlName(object.typeInfo());
    if (!name)
        throw Error(QStringLiteral("Classe \"%1\" não registrada no registro de tipos").arg(object.typeInfo().name));
    pugi::xml_node root = doc.append_child(utf8(name->name).c_str());
    root.append_attribute("xmlns") = utf8(name->ns).c_str();
    root.append_attribute("xmlns:xsi") = xml::kXsiNs;
    root.append_attribute("xmlns:xsd") = xml::kXsdNs;
    // The root has just made this namespace the default, so in document style its members need no
    // xmlns of their own.
    writeObject(root, object, name->ns);
}

} // namespace soap
