/*
 * Turns a binding table into linked type and interface information, then replays the table's
 * registrations into the two registries. The constructor works in passes: an empty shell per type,
 * then the contents of each type, then the interfaces, whose parameters and results point at the
 * finished types. Names are turned into pointers by resolve, which raises an error for unknown
 * ones, so a Binding that was constructed has no dangling type name. registerWith runs afterwards
 * and relies on types_ and interfaces_ having the same order as the table.
 */
#include "platform/soap/Binding.h"

#include "platform/soap/Errors.h"
#include "platform/soap/InvokableRegistry.h"
#include "platform/soap/RemotableTypeRegistry.h"

namespace soap {

namespace {

// An alias has no structure of its own, so it leaves the switch and is treated as plain text.
Kind kindOf(TypeDef::Form form)
{
    switch (form) {
    case TypeDef::Form::Class: return Kind::Object;
    case TypeDef::Form::Array: return Kind::Array;
    case TypeDef::Form::Enumeration: return Kind::Enumeration;
    case TypeDef::Form::Alias: break;
    }
    return Kind::Text;
}

} // namespace

Binding::Binding(BindingDef definition) : def_(std::move(definition))
{
    // Shells first, so that members may name types declared further down.
    typeIndex_.reserve(qsizetype(def_.types.size()));
    types_.reserve(def_.types.size());
    for (const TypeDef& d : def_.types) {
        if (typeIndex_.contains(d.name))
            throw Error(QStringLiteral("%1: tipo \"%2\" declarado duas vezes").arg(def_.unit, d.name));
        // The index is taken before the push_back below, so it is the position the shell is about
        // to get. The same position finds the definition in def_.types.
        typeIndex_.insert(d.name, qsizetype(types_.size()));
        // Each type is allocated on its own, so pointers to it held by members, arrays and
        // parameters stay valid when the vector changes.
        auto t = std::make_unique<TypeInfo>();
        t->kind = kindOf(d.form);
        t->name = d.name;
        t->unit = def_.unit;
        types_.push_back(std::move(t));
    }
    for (size_t i = 0; i < def_.types.size(); ++i) {
        TypeDef& d = def_.types[i];
        TypeInfo& t = *types_[i];
        switch (d.form) {
        case TypeDef::Form::Class:
            if (!d.base.isEmpty()) {
                const TypeInfo* base = resolve(d.base, d.name, {});
                // The base's members are copied just below, so it must have been filled by an
                // earlier turn of this loop. A class at position 3 may name a base at 0 to 2;
                // position 3 (itself) or later is refused. A built-in name gives -1 and passes the
                // position test, which leaves isClass to turn it down.
                if (!base->isClass() || typeIndex_.value(d.base, -1) >= qsizetype(i))
                    throw Error(QStringLiteral("%1: a base \"%2\" de \"%3\" deve ser uma classe declarada antes")
                                    .arg(def_.unit, d.base, d.name));
                t.base = base;
                t.members = base->members;
            }
            t.members.reserve(t.members.size() + d.members.size());
            for (const MemberDef& m : d.members) {
                // The inherited members are already in t.members, so a name that repeats one of
                // the base's is refused as well.
                if (t.memberIndex(m.name) >= 0)
                    throw Error(QStringLiteral("%1: membro \"%2\" repetido em \"%3\"").arg(def_.unit, m.name, d.name));
                // The type found may still be a shell if it is declared further down. Only its
                // kind is read here, and the first pass has set that already.
                const TypeInfo* mt = resolve(m.type, d.name, m.name);
                if (!m.itemName.isEmpty() && mt->kind != Kind::Array)
                    throw Error(QStringLiteral("%1: \"%2.%3\" não é array").arg(def_.unit, d.name, m.name));
                t.members.push_back({m.name, mt, m.optional});
            }
            // The members live on in the type information; the table keeps
            // only those whose item names are still to be registered.
            std::erase_if(d.members, [](const MemberDef& m) { return m.itemName.isEmpty(); });
            d.members.shrink_to_fit();
            break;
        case TypeDef::Form::Array:
            // The item may also be declared later in the table; the check below needs just its
            // kind.
            t.item = resolve(d.item, d.name, {});
            if (t.item->kind == Kind::Array)
                throw Error(QStringLiteral("%1: array de arrays \"%2\"").arg(def_.unit, d.name));
            break;
        case TypeDef::Form::Enumeration:
            if (d.values.isEmpty())
                throw Error(QStringLiteral("%1: enumeração \"%2\" sem valores").arg(def_.unit, d.name));
            t.values = d.values;
            break;
        case TypeDef::Form::Alias: break;
        }
    }

    // Interfaces come after the types, and resolve looks parameter and result types up in the same
    // index. Here the owner in an error text is the operation, not a type.
    for (const InterfaceDef& d : def_.interfaces) {
        auto intf = std::make_unique<InterfaceInfo>();
        intf->name = d.name;
        intf->guid = d.guid;
        intf->unit = def_.unit;
        intf->operations.reserve(d.operations.size());
        for (const OperationDef& o : d.operations) {
            OperationInfo op;
            op.name = o.name;
            op.params.reserve(o.params.size());
            for (const ParamDef& p : o.params)
                op.params.push_back({p.name, resolve(p.type, o.name, p.name), p.direction});
            // An operation without a result keeps the default value of op.result, since resolving
            // an empty name would raise an error.
            if (!o.result.isEmpty())
                op.result = resolve(o.result, o.name, {});
            intf->operations.push_back(std::move(op));
        }
        // Message types point at their operation's storage: build them only
        // once the vector no longer moves.
        for (OperationInfo& op : intf->operations)
            buildMessageTypes(op, def_.unit);
        interfaces_.push_back(std::move(intf));
    }
}

Binding::~Binding() = default;

const TypeInfo* Binding::type(QStringView name) const
{
    // The index is keyed by QString, so the view has to be copied for the lookup; resolve avoids
    // this by taking a QString.
    const auto it = typeIndex_.constFind(name.toString());
    return it == typeIndex_.cend() ? nullptr : types_[size_t(*it)].get();
}

const InterfaceInfo* Binding::interfaceInfo(QStringView name) const
{
    for (const auto& i : interfaces_) {
        if (i->name == name)
            return i.get();
    }
    return nullptr;
}

// Bindings resolve thousands of names at start-up: the lookup copies no
// name, and the text of the error is only made when there is one.
const TypeInfo* Binding::resolve(const QString& name, const QString& owner, const QString& member) const
{
    // Declared types are looked up before the built-in ones, so a declared type with the name of a
    // built-in one hides it within this binding.
    const auto it = typeIndex_.constFind(name);
    if (it != typeIndex_.cend())
        return types_[size_t(*it)].get();
    if (const TypeInfo* t = builtinType(name))
        return t;
    const QString context = member.isEmpty() ? owner : owner + QLatin1Char('.') + member;
    throw Error(QStringLiteral("%1: tipo desconhecido \"%2\" em \"%3\"").arg(def_.unit, name, context));
}

// Position i means the same entry in the table and in the built information, because the
// constructor adds one object per definition and in the same order.
void Binding::registerWith(InvokableRegistry& invokables, RemotableTypeRegistry& remotables) const
{
    for (size_t i = 0; i < def_.interfaces.size(); ++i) {
        const InterfaceDef& d = def_.interfaces[i];
        const InterfaceInfo& intf = *interfaces_[i];
        invokables.registerInterface(intf, d.ns, d.wsdlEncoding, QString(), QString());
        invokables.registerDefaultSOAPAction(intf, d.defaultAction);
        if (d.style == Style::Document)
            invokables.registerInvokeOptions(intf, ioDocument);
    }
    // A second loop over the interfaces, so that the last of them is registered before the first
    // method is.
    for (size_t i = 0; i < def_.interfaces.size(); ++i) {
        const InterfaceInfo& intf = *interfaces_[i];
        for (const OperationDef& o : def_.interfaces[i].operations) {
            if (!o.registered)
                continue;
            invokables.registerMethodInfo(intf, o.name, QString(), o.returnAttribute, o.flags);
            for (const ParamRegDef& p : o.paramRegs)
                invokables.registerParamInfo(intf, o.name, p.name, QString(), p.attribute, p.flags);
        }
    }
    for (size_t i = 0; i < def_.types.size(); ++i) {
        const TypeDef& d = def_.types[i];
        const TypeInfo& t = *types_[i];
        if (d.form == TypeDef::Form::Class) {
            remotables.registerXSClass(t, d.ns, d.name, d.externalName);
            for (const MemberDef& m : d.members) {
                if (!m.itemName.isEmpty())
                    remotables.registerExternalPropName(
                        t, m.name, QStringLiteral("[ArrayItemName=\"%1\"]").arg(m.itemName));
            }
        } else {
            remotables.registerXSInfo(t, d.ns, d.name, d.externalName);
        }
    }
}

} // namespace soap
