/*
 * Produces the catalog tool's text: counts of what each binding unit registered, the size of each
 * field map, and the XML of an empty object. Both entry points run the module's registrations
 * first, since the units and the global registries they read are filled from there. Counting
 * itself works only on the registries it is handed.
 */
#include "tools/soap_catalog/Catalog.h"

#include "platform/core/CommandLine.h"
#include "platform/soap/Errors.h"
#include "platform/soap/InvokableRegistry.h"
#include "platform/soap/RemotableTypeRegistry.h"
#include "platform/soap/Serializer.h"
#include "webservices/Registrations.h"
#include "webservices/UDeDadosParaJSON.h"

#include <sstream>

namespace catalog {

// Walks each registry once and adds the comparison's result, 0 or 1, to the counter of the
// record's kind. A record belongs to the unit of its interface, class or type; a kind not named
// here is passed over.
UnitCounts countUnit(const QString& unit, const soap::InvokableRegistry& invokables,
                     const soap::RemotableTypeRegistry& remotables)
{
    UnitCounts c;
    for (const soap::InvokableRecord& r : invokables.records()) {
        if (const auto* i = std::get_if<soap::InterfaceRegistration>(&r))
            c.interfaces += i->intf->unit == unit;
        else if (const auto* m = std::get_if<soap::MethodInfoRegistration>(&r))
            c.operations += m->intf->unit == unit;
        else if (const auto* p = std::get_if<soap::ParamInfoRegistration>(&r))
            c.parameters += p->intf->unit == unit;
    }
    for (const soap::RemotableRecord& r : remotables.records()) {
        if (const auto* k = std::get_if<soap::XSClassRegistration>(&r))
            c.classes += k->cls->unit == unit;
        else if (const auto* t = std::get_if<soap::XSInfoRegistration>(&r))
            c.types += t->type->unit == unit;
        else if (const auto* n = std::get_if<soap::ExternalPropNameRegistration>(&r))
            c.itemNames += n->cls->unit == unit;
    }
    return c;
}

QStringList summary()
{
    // Has to precede the loops, which would otherwise count whatever happened to be registered
    // before.
    webservices::registerAll();
    QStringList lines;
    for (const auto& u : webservices::bindingUnits()) {
        const UnitCounts c = countUnit(u->name(), soap::invRegistry(), soap::remTypeRegistry());
        lines << QStringLiteral("%1 interfaces=%2 operations=%3 parameters=%4 classes=%5 types=%6 itemnames=%7")
                     .arg(u->name())
                     .arg(c.interfaces)
                     .arg(c.operations)
                     .arg(c.parameters)
                     .arg(c.classes)
                     .arg(c.types)
                     .arg(c.itemNames);
    }
    for (const auto& [name, mapa] : webservices::UDeDadosParaJSON::mapas()) {
        int emptyKeys = 0;
        // A map pointer may be null: the test in the condition skips the loop, and the line then
        // says entries=0 emptykeys=0. Three entries, one with an empty key, give entries=3
        // emptykeys=1.
        for (qsizetype i = 0; mapa && i < mapa->size(); ++i)
            emptyKeys += mapa->key(i).isEmpty();
        lines << QStringLiteral("MAP %1 entries=%2 emptykeys=%3").arg(name).arg(mapa ? mapa->size() : 0).arg(emptyKeys);
    }
    return lines;
}

QString emptyObjectXml(const QString& unit, const QString& type)
{
    webservices::registerAll();
    for (const auto& u : webservices::bindingUnits()) {
        if (u->name() != unit)
            continue;
        const soap::Binding& binding = u->binding();
        const soap::TypeInfo* t = binding.type(type);
        // An unknown name and a type that is no class are refused alike, as only a class can be
        // created below.
        if (!t || !t->isClass())
            throw core::BadArguments(QStringLiteral("--xml: a unidade %1 não declara a classe '%2'").arg(unit, type));
        const auto& interfaces = binding.definition().interfaces;
        // The first interface's style is taken for the whole unit; a unit with no interfaces is
        // written in Document style.
        const soap::Style style = interfaces.empty() ? soap::Style::Document : interfaces.front().style;
        const auto object = soap::Remotable::create(*t);
        pugi::xml_document doc;
        soap::Serializer(soap::remTypeRegistry(), style).writeDocument(doc, *object);
        std::ostringstream out;
        // Two spaces a level and no XML declaration, so the text starts at the object's own
        // element.
        doc.save(out, "  ", pugi::format_indent | pugi::format_no_declaration);
        return QString::fromStdString(out.str());
    }
    // Reached only when no unit has the name, since a matching one has returned or thrown inside
    // the loop.
    throw core::BadArguments(QStringLiteral("--unit: unidade desconhecida '%1'").arg(unit));
}

} // namespace catalog
