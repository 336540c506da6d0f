/*
 * Formats a registration record by probing the alternatives of its variant one after another and
 * filling a fixed template from the one that matches. The entry point for tests walks a registry's
 * records in stored order, keeps those whose owner belongs to the wanted unit and hands them to
 * the overload for their variant. Arguments appear as they were registered, so an empty one leaves
 * a gap in the line instead of dropping its label.
 */
#pragma once
// Registration records as one line of text each, so tests compare whole
// sequences at once.
#include "platform/soap/InvokableRegistry.h"
#include "platform/soap/RemotableTypeRegistry.h"

#include <QStringList>

namespace recordtext {

inline QString text(const soap::InvokableRecord& r)
{
    using namespace soap;
    if (const auto* i = std::get_if<InterfaceRegistration>(&r))
        return QStringLiteral("RegisterInterface %1 %2 ns=%3 enc=%4 doc=%5 ext=%6")
            .arg(i->intf->name, i->intf->guid, i->ns, i->wsdlEncoding, i->documentation, i->externalName);
    if (const auto* a = std::get_if<DefaultActionRegistration>(&r))
        return QStringLiteral("RegisterDefaultSOAPAction %1 %2").arg(a->intf->name, a->action);
    // Any option other than ioDocument prints as "?", so it shows up as a difference in the
    // compared lines.
    if (const auto* o = std::get_if<InvokeOptionsRegistration>(&r))
        return QStringLiteral("RegisterInvokeOptions %1 %2")
            .arg(o->intf->name, o->option == ioDocument ? QStringLiteral("ioDocument") : QStringLiteral("?"));
    // The texts go in through one multi-string arg call, which does not rescan what it has
    // inserted. The number needs a call of its own, which fills the marker left over, %5.
    if (const auto* m = std::get_if<MethodInfoRegistration>(&r))
        return QStringLiteral("RegisterMethodInfo %1.%2 ext=%3 %4 %5")
            .arg(m->intf->name, m->operation, m->externalName, m->attribute)
            .arg(m->flags);
    // The last alternative is taken without a test: a new kind of record without its own branch
    // would throw std::bad_variant_access here.
    const auto& p = std::get<ParamInfoRegistration>(r);
    return QStringLiteral("RegisterParamInfo %1.%2.%3 ext=%4 %5 %6")
        .arg(p.intf->name, p.operation, p.param, p.externalName, p.attribute)
        .arg(p.flags);
}

inline QString text(const soap::RemotableRecord& r)
{
    using namespace soap;
    if (const auto* c = std::get_if<XSClassRegistration>(&r))
        return QStringLiteral("RegisterXSClass %1 ns=%2 %3 ext=%4 scalar=%5")
            .arg(c->cls->name, c->ns, c->internalName, c->externalName)
            .arg(c->scalar);
    if (const auto* i = std::get_if<XSInfoRegistration>(&r))
        return QStringLiteral("RegisterXSInfo %1 ns=%2 %3 ext=%4").arg(i->type->name, i->ns, i->internalName, i->externalName);
    const auto& e = std::get<ExternalPropNameRegistration>(r);
    return QStringLiteral("RegisterExternalPropName %1.%2 %3").arg(e.cls->name, e.member, e.attribute);
}

// Records of one unit (by the unit of the registered interface or type).
template <class Records>
QStringList texts(const Records& records, const QString& unit)
{
    QStringList out;
    for (const auto& r : records) {
        const QString owner = std::visit(
            [](const auto& rec) -> QString {
                // Records name their owner intf, cls or type, and the branch is chosen at compile
                // time by the member that exists.
                if constexpr (requires { rec.intf; })
                    return rec.intf->unit;
                else if constexpr (requires { rec.cls; })
                    return rec.cls->unit;
                else
                    return rec.type->unit;
            },
            r);
        if (owner == unit)
            out << text(r);
    }
    return out;
}

} // namespace recordtext
