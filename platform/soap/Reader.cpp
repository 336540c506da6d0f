/*
 * Turns the elements of a SOAP response into Remotable objects. readMembers matches child elements
 * to members and hands them on to be read as scalars, arrays or nested objects, so the recursion
 * follows the document. A Scope stays open while the value it resolved is being read; closing it
 * undoes the nesting depth and the ids followed. The size in expanded_, by contrast, only grows,
 * over all calls on one reader. requireMembers relies on the flags that readMembers sets, so it
 * has to run after it.
 */
#include "platform/soap/Reader.h"

#include "platform/soap/Errors.h"
#include "platform/soap/RemotableTypeRegistry.h"
#include "platform/soap/XmlNames.h"

#include <cstring>
#include <limits>
#include <sstream>

namespace soap {

using xml::localName;
using xml::qstr;

namespace {

[[noreturn]] void wrongValue(const pugi::xml_node& node, const QString& expected, const QString& text)
{
    // A single arg call fills the three places in one pass, so a "%2" inside the response's own
    // text is not replaced in turn.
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

// Parses at 64 bits first and checks the range after: "300" for UInt8 parses well and is then
// refused because it is above 255. Int64 keeps the full limits. Empty text fails the parse and is
// refused too.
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

// One value being read: the element where it stands and the element that
// holds it (the same, or the target of its reference). The ids followed to
// get there count as being read until the scope ends, which is how a
// reference back into them is told from a value merely shared.
class Reader::Scope {
public:
    // mark_ is taken before resolve adds ids, so unwinding to it removes just the ids this value
    // added.
    Scope(Reader& reader, pugi::xml_node from) : reader_(reader), mark_(reader.following_.size()), from_(from)
    {
        // Tested before anything is changed, so a throw here leaves nothing to undo. With maxDepth
        // 3, scopes open at depths 0, 1 and 2, and a fourth nested one is refused.
        if (reader.depth_ >= reader.limits_.maxDepth)
            rejectResponse(QStringLiteral("aninhamento acima de %1 níveis").arg(reader.limits_.maxDepth));
        try {
            node_ = reader.resolve(from);
            // An opening and a closing tag take twice the name plus five characters for brackets
            // and slash: 13 for a four-letter name.
            reader.spend(qsizetype(2 * std::strlen(from.name()) + 5));
        } catch (...) {
            // The destructor does not run when the constructor throws, so ids that resolve already
            // added are taken out here. depth_ has not been raised yet.
            reader.unwind(mark_);
            throw;
        }
        ++reader.depth_;
    }
    ~Scope()
    {
        reader_.unwind(mark_);
        --reader_.depth_;
    }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

    pugi::xml_node from() const { return from_; }
    pugi::xml_node node() const { return node_; }

private:
    Reader& reader_;
    size_t mark_;
    pugi::xml_node from_;
    pugi::xml_node node_;
};

// The total is never lowered, so a text of 1000 characters reached through five references counts
// five times, as it would if written out in each place.
void Reader::spend(qsizetype bytes)
{
    expanded_ += bytes;
    if (expanded_ > limits_.maxBytes)
        rejectResponse(QStringLiteral("com as referências resolvidas, tamanho acima do limite de %1 bytes").arg(limits_.maxBytes));
}

// Walks the whole document from its root, whichever node it is given, and keeps the first element
// seen for each id. A repeated id is only noted here; resolve refuses it when a reference uses it.
void Reader::indexIds(const pugi::xml_node& anyNode)
{
    indexed_ = true;
    struct Walker : pugi::xml_tree_walker {
        Reader* reader;
        bool for_each(pugi::xml_node& node) override
        {
            if (node.type() != pugi::node_element)
                return true;
            const pugi::xml_attribute id = node.attribute("id");
            if (!id)
                return true;
            const QString key = qstr(id.value());
            if (reader->ids_.contains(key))
                reader->duplicateIds_.insert(key);
            else
                reader->ids_.insert(key, node);
            return true;
        }
    } walker;
    walker.reader = this;
    anyNode.root().traverse(walker);
}

// The list and the set change together. An id is in the list at most once, because resolve refuses
// one already there, so removing it from the set cannot hide an outer use.
void Reader::unwind(size_t mark)
{
    while (following_.size() > mark) {
        followingSet_.remove(following_.back());
        following_.pop_back();
    }
}

pugi::xml_node Reader::resolve(pugi::xml_node node)
{
    // A target may itself point on; every step is checked, and a chain
    // counts as nesting.
    for (int steps = 0;; ++steps) {
        const pugi::xml_attribute href = node.attribute("href");
        if (!href)
            return node;
        if (steps >= limits_.maxDepth)
            rejectResponse(QStringLiteral("aninhamento acima de %1 níveis").arg(limits_.maxDepth));
        // Scope charges the tags of the first element, so only the further links of a chain are
        // charged here.
        if (steps > 0)
            spend(qsizetype(2 * std::strlen(node.name()) + 5));
        const QString ref = qstr(href.value());
        if (!ref.startsWith(QLatin1Char('#')))
            rejectResponse(QStringLiteral("o elemento \"%1\" aponta para \"%2\", fora da resposta")
                       .arg(localName(node), ref.left(64)));
        const QString id = ref.mid(1);
        if (!indexed_)
            indexIds(node);
        // The set holds ids reached by reference, not those of elements read in place. If a child
        // points back to an element read in place, that element is read once more through the
        // reference, and the same child is refused on the second round.
        if (followingSet_.contains(id))
            rejectResponse(QStringLiteral("a referência \"%1\" do elemento \"%2\" forma um ciclo")
                       .arg(ref.left(64), localName(node)));
        const auto it = ids_.constFind(id);
        if (it == ids_.cend())
            rejectResponse(QStringLiteral("o elemento \"%1\" aponta para \"%2\", que não existe na resposta")
                       .arg(localName(node), ref.left(64)));
        if (duplicateIds_.contains(id))
            rejectResponse(QStringLiteral("o elemento \"%1\" aponta para \"%2\", identificador de mais de um elemento")
                       .arg(localName(node), ref.left(64)));
        // The id stays barred until the enclosing Scope unwinds, which is while its value is read;
        // a later sibling may then refer to it again.
        following_.push_back(id);
        followingSet_.insert(id);
        node = *it;
    }
}

ObjectPtr Reader::readObject(pugi::xml_node node, const TypeInfo& cls)
{
    const Scope scope(*this, node);
    return readObjectAt(scope.node(), cls);
}

// Expects a node already resolved, under a Scope the caller holds open. An error midway frees the
// half-filled object through its ObjectPtr.
ObjectPtr Reader::readObjectAt(pugi::xml_node node, const TypeInfo& cls)
{
    if (xml::isNil(node))
        return nullptr;
    auto object = Remotable::create(cls);
    std::vector<Wire> wires;
    wires.reserve(cls.members.size());
    for (const MemberInfo& m : cls.members)
        wires.push_back({m.name, types_.arrayItemName(cls, m.name), !m.optional});
    readMembers(node, *object, wires);
    requireMembers(node, *object, wires);
    return object;
}

// If the element of a scalar member is repeated, the last one stands, while repeated elements of
// an array member add to the same items.
void Reader::readMembers(pugi::xml_node parent, Remotable& target, const std::vector<Wire>& wires)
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
            const Scope scope(*this, child);
            // A wrapped array is one element holding the items. Without an item name, Rpc style or
            // an arrayType attribute, each child is itself one item: two children named "tag" give
            // two items.
            const bool wrapped = !wires[size_t(i)].itemName.isEmpty() || style_ == Style::Rpc
                                 || !xml::attributeByLocalName(scope.node(), u"arrayType").isNull();
            // The unwrapped branch calls readResolved because the child is resolved already;
            // readScalar would follow its reference again and take it for a cycle.
            if (wrapped)
                readItems(scope.node(), *m.type->item, slot.items);
            else
                slot.items.push_back(readResolved(scope.node(), child, *m.type->item));
        } else {
            slot.value = readScalar(child, *m.type);
        }
        // Set for a nil element as well, so a required member sent as nil counts as present.
        slot.specified = true;
    }
}

void Reader::requireMembers(pugi::xml_node parent, const Remotable& target, const std::vector<Wire>& wires) const
{
    const TypeInfo& cls = target.typeInfo();
    for (size_t i = 0; i < wires.size() && i < cls.members.size(); ++i) {
        const Wire& w = wires[i];
        if (!w.required || target.slot(int(i)).specified)
            continue;
        // In Rpc style, or with an item name, a wrapper element is expected and its absence shows,
        // so such an array is still reported missing.
        if (cls.members[i].type->kind == Kind::Array && w.itemName.isEmpty() && style_ == Style::Document)
            continue;
        rejectResponse(QStringLiteral("falta o membro obrigatório \"%1\" no elemento \"%2\"").arg(w.name, localName(parent)));
    }
}

void Reader::readItems(pugi::xml_node node, const TypeInfo& itemType, std::vector<Scalar>& items)
{
    if (xml::isNil(node))
        return;
    for (const pugi::xml_node& c : node.children()) {
        if (c.type() == pugi::node_element)
            items.push_back(readScalar(c, itemType));
    }
}

Scalar Reader::readScalar(pugi::xml_node node, const TypeInfo& type)
{
    const Scope scope(*this, node);
    return readResolved(scope.node(), scope.from(), type);
}

// `node` holds the value; `named` is where it stands, for the messages.
Scalar Reader::readResolved(pugi::xml_node node, pugi::xml_node named, const TypeInfo& type)
{
    if (type.kind == Kind::Object)
        return readObjectAt(node, type);
    if (xml::isNil(node))
        return defaultScalar(type.kind);
    if (type.kind == Kind::XmlDocument) {
        QString inner = innerXml(node);
        spend(inner.size());
        return XmlFragment{std::move(inner)};
    }

    // With elements inside, the text stays empty and costs nothing; the Any branch charges the
    // inner XML instead, and the simple kinds are refused below.
    const bool nested = hasElementChildren(node);
    const QString text = nested ? QString() : qstr(node.text().get());
    spend(text.size());
    if (type.kind == Kind::Any) {
        if (nested) {
            QString inner = innerXml(node);
            spend(inner.size());
            return QVariant(std::move(inner));
        }
        const QString xsiType = xml::attributeByLocalName(node, u"type");
        // "xsd:int" has its colon at index 3, so mid(4) gives "int". Without a colon indexOf gives
        // -1, and mid(0) keeps the whole name.
        const QString local = xsiType.mid(xsiType.indexOf(QLatin1Char(':')) + 1);
        if (local == QLatin1String("int") || local == QLatin1String("long") || local == QLatin1String("short")
            || local == QLatin1String("byte"))
            return QVariant(readInteger(named, text, Kind::Int64));
        if (local == QLatin1String("boolean"))
            return QVariant(text.trimmed() == QLatin1String("true") || text.trimmed() == QLatin1String("1"));
        if (local == QLatin1String("double") || local == QLatin1String("float"))
            return QVariant(readDouble(named, text));
        return QVariant(text);
    }
    if (nested)
        wrongValue(named, QStringLiteral("um valor simples"), QStringLiteral("<...>"));

    switch (type.kind) {
    case Kind::Text: return text;
    case Kind::Int8:
    case Kind::UInt8:
    case Kind::Int16:
    case Kind::Int32:
    case Kind::Int64: return readInteger(named, text, type.kind);
    case Kind::Boolean: {
        const QString t = text.trimmed();
        if (t == QLatin1String("true") || t == QLatin1String("1"))
            return true;
        if (t == QLatin1String("false") || t == QLatin1String("0"))
            return false;
        wrongValue(named, QStringLiteral("um valor lógico"), text);
    }
    case Kind::Double: return readDouble(named, text);
    case Kind::Decimal:
        // Empty text is accepted for decimals and dates, where the integer and double readers
        // refuse it.
        if (text.trimmed().isEmpty())
            return XSDecimal();
        try {
            return XSDecimal::fromString(text);
        } catch (const Error&) {
            wrongValue(named, QStringLiteral("um número decimal"), text);
        }
    case Kind::DateTime:
        if (text.trimmed().isEmpty())
            return XSDateTime();
        try {
            return XSDateTime::fromString(text);
        } catch (const Error&) {
            wrongValue(named, QStringLiteral("uma data e hora"), text);
        }
    case Kind::Enumeration: {
        const int ordinal = type.values.indexOf(text.trimmed());
        if (ordinal < 0)
            wrongValue(named, QStringLiteral("um valor de \"%1\"").arg(type.name), text);
        return EnumValue{ordinal};
    }
    default: break;
    }
    return defaultScalar(type.kind);
}

} // namespace soap
