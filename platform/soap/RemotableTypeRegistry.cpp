/*
 * Keeps bindings twice over: each goes into one ordered record list, and what the serialiser asks
 * for most is also put in two hashes keyed by the address of a TypeInfo. Because of those keys, a
 * TypeInfo must outlive the registry, and a copy of one is not found. The queries first settle:
 * the process-wide instance runs the queued registrations that could affect the answer, while a
 * plain instance answers from what it was given directly.
 */
#include "platform/soap/RemotableTypeRegistry.h"

#include "platform/soap/Attributes.h"
#include "platform/soap/Errors.h"
#include "platform/soap/QueuedRegistrations.h"

namespace soap {

RemotableTypeRegistry& remTypeRegistry()
{
    // The object is built on the first call, but the registrations of no unit are run on each
    // call, before the reference is handed out.
    static RemotableTypeRegistry registry{RemotableTypeRegistry::ProcessWide{}};
    runUnitlessRegistrations();
    return registry;
}

void RemotableTypeRegistry::settle(const TypeInfo& type) const
{
    // The built-in scalars belong to no unit: nothing queued binds them.
    if (processWide_ && !type.unit.isEmpty())
        runQueuedRegistrations(type.unit);
}

void RemotableTypeRegistry::settleAll() const
{
    if (processWide_)
        runQueuedRegistrations();
}

const std::vector<RemotableRecord>& RemotableTypeRegistry::records() const
{
    settleAll();
    return records_.all();
}

void RemotableTypeRegistry::registerXSClass(const TypeInfo& cls, const QString& ns,
                                            const QString& internalName, const QString& externalName,
                                            bool scalar, MultiRefOption multiRef)
{
    // Checked before anything is stored, so a refused call leaves both the hash and the records as
    // they were.
    if (!cls.isClass())
        throw Error(QStringLiteral("RegisterXSClass: \"%1\" não é uma classe").arg(cls.name));
    // The first binding decides xmlName(), while later ones still reach the records. A class bound
    // as "A" and then as "B" is written as "A", yet lookup() finds it under both names.
    if (!names_.contains(&cls))
        names_.insert(&cls, {ns, externalName.isEmpty() ? internalName : externalName});
    records_.add(XSClassRegistration{&cls, ns, internalName, externalName, scalar, multiRef});
}

void RemotableTypeRegistry::registerXSInfo(const TypeInfo& type, const QString& ns,
                                           const QString& internalName, const QString& externalName)
{
    if (type.isClass())
        throw Error(QStringLiteral("RegisterXSInfo: \"%1\" é uma classe").arg(type.name));
    if (!names_.contains(&type))
        names_.insert(&type, {ns, externalName.isEmpty() ? internalName : externalName});
    records_.add(XSInfoRegistration{&type, ns, internalName, externalName});
}

void RemotableTypeRegistry::registerExternalPropName(const TypeInfo& cls, const QString& member,
                                                     const QString& attribute)
{
    const int i = cls.memberIndex(member);
    if (i < 0)
        throw Error(QStringLiteral("RegisterExternalPropName: \"%1\" não tem o membro \"%2\"").arg(cls.name, member));
    const QString item = parseAttributes(attribute).arrayItemName;
    // Unlike the type names, a second item name for the same class and member replaces the first.
    if (!item.isEmpty())
        itemNames_.insert({&cls, member}, item);
    records_.add(ExternalPropNameRegistration{&cls, member, attribute});
}

std::optional<XmlName> RemotableTypeRegistry::xmlName(const TypeInfo& type) const
{
    settle(type);
    const auto it = names_.constFind(&type);
    if (it == names_.cend())
        return std::nullopt;
    return *it;
}

std::vector<const TypeInfo*> RemotableTypeRegistry::lookup(const XmlName& name) const
{
    // Only the effective wire name counts: a type with internal name "TOrder" and external name
    // "Order" is found as "Order", not as "TOrder".
    auto matches = [&](const QString& ns, const QString& internal, const QString& external) {
        return ns == name.ns && (external.isEmpty() ? internal : external) == name.name;
    };
    // A wire name does not tell which unit binds it, so the whole queue has to run.
    settleAll();
    std::vector<const TypeInfo*> found;
    records_.forEach([&](const RemotableRecord& r) {
        if (const auto* c = std::get_if<XSClassRegistration>(&r)) {
            if (matches(c->ns, c->internalName, c->externalName))
                found.push_back(c->cls);
        } else if (const auto* i = std::get_if<XSInfoRegistration>(&r)) {
            if (matches(i->ns, i->internalName, i->externalName))
                found.push_back(i->type);
        }
    });
    return found;
}

QString RemotableTypeRegistry::arrayItemName(const TypeInfo& cls, QStringView member) const
{
    // A class and its bases come from one binding, one unit.
    settle(cls);
    // Tested after settling, since the table may be empty just because the unit's queue has not
    // run yet. It saves building the key.
    if (itemNames_.isEmpty())
        return {};
    const QString key = member.toString();
    // Goes from the class towards its bases, so a name registered on a derived class wins over one
    // its base gives the same member.
    for (const TypeInfo* t = &cls; t; t = t->base) {
        const auto it = itemNames_.constFind({t, key});
        if (it != itemNames_.cend())
            return *it;
    }
    return {};
}

} // namespace soap
