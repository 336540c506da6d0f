/*
 * Keeps the values of one data object in slots that run parallel to the members of its class.
 * Access by name goes through indexOf, and a kind check comes before a slot's variant is read or
 * written, so that a typed read finds the alternative it expects. Setters finish their checks
 * before they touch the slot, so a failed call leaves the old value in place. The raw slot access
 * in the header does none of this checking.
 */
#include "platform/soap/Remotable.h"

#include "platform/soap/Errors.h"

#include <atomic>

namespace soap {

namespace {

std::atomic<qsizetype> g_live{0};

QString kindName(Kind kind)
{
    switch (kind) {
    case Kind::Object: return QStringLiteral("objeto");
    case Kind::Enumeration: return QStringLiteral("enumeração");
    case Kind::Array: return QStringLiteral("array");
    case Kind::XmlDocument: return QStringLiteral("documento XML");
    default: return schemaTypeName(kind);
    }
}

} // namespace

// The alternative chosen has to be the one the kind's ValueTraits loads, or reading a member that
// was never set would throw from std::get. That is why integers of each width start as qint64. An
// array keeps its content in items, so its own value is just an empty string.
Scalar defaultScalar(Kind kind)
{
    switch (kind) {
    case Kind::Int8:
    case Kind::UInt8:
    case Kind::Int16:
    case Kind::Int32:
    case Kind::Int64: return qint64(0);
    case Kind::Boolean: return false;
    case Kind::Double: return 0.0;
    case Kind::Decimal: return XSDecimal();
    case Kind::DateTime: return XSDateTime();
    case Kind::Enumeration: return EnumValue();
    case Kind::XmlDocument: return XmlFragment();
    case Kind::Any: return QVariant();
    case Kind::Object: return ObjectPtr();
    case Kind::Text:
    case Kind::Array: break;
    }
    return QString();
}

// The throw for a type that is not a class comes before the count is raised, and the destructor
// does not run then, so g_live stays in balance.
Remotable::Remotable(const TypeInfo& cls) : type_(&cls)
{
    if (!cls.isClass())
        throw Error(QStringLiteral("O tipo \"%1\" não é uma classe de dados").arg(cls.name));
    slots_.resize(cls.members.size());
    for (size_t i = 0; i < cls.members.size(); ++i)
        slots_[i].value = defaultScalar(cls.members[i].type->kind);
    ++g_live;
}

Remotable::~Remotable()
{
    // Object arrays first, then single objects, each in declaration order:
    // the order in which the members were declared is the order they die in.
    for (Slot& s : slots_) {
        for (Scalar& item : s.items) {
            // Arrays of plain scalars use the same vector, and get_if gives null for their items.
            // Objects are reset one by one because the standard does not fix the order in which
            // clear() destroys elements.
            if (auto* p = std::get_if<ObjectPtr>(&item))
                p->reset();
        }
        s.items.clear();
    }
    for (Slot& s : slots_) {
        if (auto* p = std::get_if<ObjectPtr>(&s.value))
            p->reset();
    }
    --g_live;
}

qsizetype Remotable::liveObjects()
{
    return g_live.load();
}

int Remotable::indexOf(QStringView member) const
{
    const int i = type_->memberIndex(member);
    if (i < 0)
        throw Error(QStringLiteral("A classe \"%1\" não tem o membro \"%2\"").arg(type_->name, member));
    return i;
}

// The kinds must be equal, not just stored alike: setting a qint32 on an Int64 member is refused
// although both are held as qint64. The array test comes first, so item is read only for array
// types.
const MemberInfo& Remotable::checked(int index, Kind kind, bool array) const
{
    const MemberInfo& m = type_->members[size_t(index)];
    const TypeInfo* t = m.type;
    if (array != (t->kind == Kind::Array) || (array ? t->item->kind : t->kind) != kind) {
        const Kind actual = t->kind == Kind::Array ? t->item->kind : t->kind;
        throw Error(QStringLiteral("O membro \"%1\" da classe \"%2\" é do tipo %3%4, não %5%6")
                        .arg(m.name, type_->name, kindName(actual),
                             t->kind == Kind::Array ? QStringLiteral(" (array)") : QString(),
                             kindName(kind), array ? QStringLiteral(" (array)") : QString()));
    }
    return m;
}

bool Remotable::isSpecified(QStringView member) const
{
    const int i = indexOf(member);
    return !type_->members[size_t(i)].optional || slots_[size_t(i)].specified;
}

void Remotable::assign(QStringView member, Kind kind, Scalar value)
{
    const int i = indexOf(member);
    const MemberInfo& m = checked(i, kind, false);
    if (kind == Kind::Enumeration) {
        const int ordinal = std::get<EnumValue>(value).ordinal;
        if (ordinal < 0 || ordinal >= m.type->values.size())
            throw Error(QStringLiteral("Valor %1 fora da enumeração \"%2\"").arg(ordinal).arg(m.type->name));
    }
    Slot& s = slots_[size_t(i)];
    s.value = std::move(value);
    s.specified = true;
}

const Scalar& Remotable::value(QStringView member, Kind kind) const
{
    const int i = indexOf(member);
    checked(i, kind, false);
    return slots_[size_t(i)].value;
}

void Remotable::setEnum(QStringView member, QStringView valueName)
{
    const int i = indexOf(member);
    const MemberInfo& m = checked(i, Kind::Enumeration, false);
    const int ordinal = m.type->values.indexOf(valueName);
    if (ordinal < 0)
        throw Error(QStringLiteral("\"%1\" não é valor da enumeração \"%2\"").arg(valueName, m.type->name));
    assign(member, Kind::Enumeration, EnumValue{ordinal});
}

QString Remotable::enumName(QStringView member) const
{
    const int i = indexOf(member);
    const MemberInfo& m = checked(i, Kind::Enumeration, false);
    return m.type->values.value(std::get<EnumValue>(slots_[size_t(i)].value).ordinal);
}

// The parameter owns the new object, so if a check throws, that object is freed and the caller
// does not get it back. Null is accepted and still marks the member as specified.
ObjectPtr Remotable::setObject(QStringView member, ObjectPtr object)
{
    const int i = indexOf(member);
    const MemberInfo& m = checked(i, Kind::Object, false);
    if (object && !object->typeInfo().derivesFrom(m.type))
        throw Error(QStringLiteral("O membro \"%1\" espera \"%2\", não \"%3\"")
                        .arg(m.name, m.type->name, object->typeInfo().name));
    Slot& s = slots_[size_t(i)];
    // Taken out before the slot is overwritten, since the assignment would otherwise free the
    // object the caller is to receive.
    ObjectPtr previous = std::move(std::get<ObjectPtr>(s.value));
    s.value = std::move(object);
    s.specified = true;
    return previous;
}

Remotable* Remotable::object(QStringView member) const
{
    return std::get<ObjectPtr>(value(member, Kind::Object)).get();
}

// Ordinals are checked before the move, so one bad item leaves the whole previous array in place.
void Remotable::assignItems(QStringView member, Kind kind, std::vector<Scalar> items)
{
    const int i = indexOf(member);
    const MemberInfo& m = checked(i, kind, true);
    if (kind == Kind::Enumeration) {
        for (const Scalar& item : items) {
            const int ordinal = std::get<EnumValue>(item).ordinal;
            if (ordinal < 0 || ordinal >= m.type->item->values.size())
                throw Error(QStringLiteral("Valor %1 fora da enumeração \"%2\"").arg(ordinal).arg(m.type->item->name));
        }
    }
    Slot& s = slots_[size_t(i)];
    s.items = std::move(items);
    s.specified = true;
}

const std::vector<Scalar>& Remotable::items(QStringView member, Kind kind) const
{
    const int i = indexOf(member);
    checked(i, kind, true);
    return slots_[size_t(i)].items;
}

// Types are checked in a pass of their own: if the second of three objects does not fit, the old
// items stay and the three new ones are freed with the parameter.
std::vector<ObjectPtr> Remotable::setObjects(QStringView member, std::vector<ObjectPtr> objects)
{
    const int i = indexOf(member);
    const MemberInfo& m = checked(i, Kind::Object, true);
    for (const ObjectPtr& o : objects) {
        if (o && !o->typeInfo().derivesFrom(m.type->item))
            throw Error(QStringLiteral("O membro \"%1\" espera itens \"%2\", não \"%3\"")
                            .arg(m.name, m.type->item->name, o->typeInfo().name));
    }
    Slot& s = slots_[size_t(i)];
    std::vector<ObjectPtr> previous;
    for (Scalar& item : s.items)
        previous.push_back(std::move(std::get<ObjectPtr>(item)));
    s.items.clear();
    for (ObjectPtr& o : objects)
        s.items.emplace_back(std::move(o));
    s.specified = true;
    return previous;
}

// The item kind does not matter for a count, so this tests only for an array instead of calling
// checked.
qsizetype Remotable::count(QStringView member) const
{
    const int i = indexOf(member);
    if (type_->members[size_t(i)].type->kind != Kind::Array)
        throw Error(QStringLiteral("O membro \"%1\" não é um array").arg(member));
    return qsizetype(slots_[size_t(i)].items.size());
}

// The object keeps ownership of what the pointer refers to. A null entry gives null, while an
// index outside the array throws.
Remotable* Remotable::objectAt(QStringView member, qsizetype index) const
{
    const std::vector<Scalar>& list = items(member, Kind::Object);
    if (index < 0 || size_t(index) >= list.size())
        throw Error(QStringLiteral("Índice %1 fora do array \"%2\"").arg(index).arg(member));
    return std::get<ObjectPtr>(list[size_t(index)]).get();
}

} // namespace soap
