/*
 * Turns the generated freight tables into a binding for one unit. definition() finds the unit's
 * interface row, operation() converts each of its operations, and addContract() converts each
 * contract the unit uses. Rows refer to one another by index and count, and their names are slices
 * of one text block, so the tables have to stay consistent with each other.
 */
#include "webservices/freight/FreightBinding.h"

#include "platform/soap/Errors.h"
#include "platform/soap/InvokableRegistry.h"
#include "webservices/freight/FreightTables.h"

#include <span>

namespace webservices::freight {

namespace {

// The texts are one string literal that lives as long as the process: the
// binding refers to it instead of copying names.
QString text(Text t)
{
    // Offset and size count 16-bit units: offset 10 with size 4 covers units 10 to 13. The result
    // is not zero-terminated there, so it must be used with its length.
    return t.size == 0 ? QString() : QString::fromRawData(reinterpret_cast<const QChar*>(kText + t.offset), t.size);
}

void addContract(std::vector<soap::TypeDef>& types, const ContractRow& c)
{
    const QString ns = text(kNamespaces[c.ns]);
    const QString name = text(c.name);
    // Left empty when the class already bears its XML name. Pedido_WsCarga differs from Pedido, so
    // there the XML name is recorded.
    const QString external = view(c.name) == view(c.xmlName) ? QString() : text(c.xmlName);
    switch (c.form) {
    // Both forms take the same path; the only difference is that members of a Class are optional
    // and those of a Record are required.
    case Form::Class:
    case Form::Record: {
        std::vector<soap::MemberDef> members;
        members.reserve(c.count);
        // first and count select a run of the shared member table: first 40 with count 3 reads
        // rows 40 to 42.
        for (const MemberRow& m : std::span(kMembers + c.first, c.count))
            members.push_back({text(m.name), text(m.type), c.form == Form::Class, text(m.itemName)});
        // Type class first, bound under the XML name; then the element class,
        // which derives from it and adds nothing.
        soap::TypeDef type;
        type.name = text(c.typeClass);
        type.ns = ns;
        type.externalName = text(c.xmlName);
        type.members = std::move(members);
        types.push_back(std::move(type));
        soap::TypeDef element;
        element.name = name;
        element.ns = ns;
        element.externalName = external;
        // Must equal the name given to the type class above, since the link is by name.
        element.base = text(c.typeClass);
        types.push_back(std::move(element));
        break;
    }
    case Form::Array: {
        soap::TypeDef array;
        array.form = soap::TypeDef::Form::Array;
        array.name = name;
        array.ns = ns;
        array.externalName = external;
        array.item = text(c.item);
        types.push_back(std::move(array));
        break;
    }
    case Form::Enumeration: {
        soap::TypeDef e;
        e.form = soap::TypeDef::Form::Enumeration;
        e.name = name;
        e.ns = ns;
        e.externalName = external;
        e.values.reserve(c.count);
        for (Text v : std::span(kValues + c.first, c.count))
            e.values.append(text(v));
        types.push_back(std::move(e));
        break;
    }
    }
}

// Converts one operation row. Every parameter is an input, and the result is described separately
// by its type, attribute and registration.
soap::OperationDef operation(const OperationRow& row)
{
    soap::OperationDef o;
    o.name = text(row.name);
    o.result = text(row.result);
    o.registered = true;
    o.returnAttribute = text(row.returnAttribute);
    o.flags = kOperationFlags;
    o.params.reserve(row.paramCount);
    // One extra place for the result, which is registered after the parameters.
    o.paramRegs.reserve(row.paramCount + 1);
    for (const ParamRow& p : std::span(kParams + row.firstParam, row.paramCount)) {
        o.params.push_back({text(p.name), text(p.type), soap::Direction::In});
        // A parameter without a registration still belongs to the signature. With three parameters
        // of which one is registered, params has three entries and paramRegs two.
        if (p.registered)
            o.paramRegs.push_back({text(p.name), text(p.attribute), p.flags});
    }
    o.paramRegs.push_back({text(row.resultName), text(row.resultAttribute), soap::flags::Nillable});
    return o;
}

} // namespace

soap::BindingDef definition(QStringView unit)
{
    // Unit names are compared exactly, and the first matching row is the one used.
    for (const InterfaceRow& i : std::span(kInterfaces, kInterfaceCount)) {
        if (view(i.unit) != unit)
            continue;
        soap::BindingDef d;
        d.unit = text(i.unit);

        soap::InterfaceDef intf;
        intf.name = text(i.name);
        intf.guid = text(i.guid);
        // The interface namespace is the same for all units, while each contract brings its own
        // through its row.
        intf.ns = text(kServiceNamespace);
        intf.wsdlEncoding = text(kWsdlEncoding);
        intf.defaultAction = text(i.defaultAction);
        intf.style = soap::Style::Document;
        intf.operations.reserve(i.operationCount);
        for (const OperationRow& o : std::span(kOperations + i.firstOperation, i.operationCount))
            intf.operations.push_back(operation(o));
        d.interfaces.push_back(std::move(intf));

        // Room for the largest case, two types per contract. Arrays and enumerations add only one,
        // so ten contracts with three arrays fill 17 of 20 places.
        d.types.reserve(size_t(i.contractCount) * 2);
        // The unit's list holds indexes into kContracts, so several units can share a row while
        // each gets its own type definitions.
        for (quint16 k : std::span(kUnitContracts + i.firstContract, i.contractCount))
            addContract(d.types, kContracts[k]);
        return d;
    }
    // Reached only when no row matched; an unknown unit never yields an empty binding.
    throw soap::Error(QStringLiteral("Unidade de serviço de frete desconhecida: %1").arg(unit));
}

} // namespace webservices::freight
