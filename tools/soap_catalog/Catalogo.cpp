/*
 * Gives the same three results as the functions of namespace catalog in Catalog.cpp, under
 * Portuguese names, so a change to the output of one has to be made in the other if they are to
 * agree. The registrations run first, the global registries are then counted unit by unit, and the
 * field maps follow. The XML of an empty object takes the same start but looks at a single unit.
 */
#include "tools/soap_catalog/Catalogo.h"

#include "platform/core/CommandLine.h"
#include "platform/soap/Errors.h"
#include "platform/soap/InvokableRegistry.h"
#include "platform/soap/RemotableTypeRegistry.h"
#include "platform/soap/Serializer.h"
#include "webservices/Registrations.h"
#include "webservices/UDeDadosParaJSON.h"

#include <sstream>

namespace catalogo {

// Both registries hold records of several kinds, told apart by get_if; each record raises at most
// one counter, and only if its unit's name equals `unidade` exactly, case included.
ContagemUnidade contarUnidade(const QString& unidade, const soap::InvokableRegistry& invocaveis,
                              const soap::RemotableTypeRegistry& remotaveis)
{
    ContagemUnidade c;
    for (const soap::InvokableRecord& r : invocaveis.records()) {
        if (const auto* i = std::get_if<soap::InterfaceRegistration>(&r))
            c.interfaces += i->intf->unit == unidade;
        else if (const auto* m = std::get_if<soap::MethodInfoRegistration>(&r))
            c.operacoes += m->intf->unit == unidade;
        else if (const auto* p = std::get_if<soap::ParamInfoRegistration>(&r))
            c.parametros += p->intf->unit == unidade;
    }
    for (const soap::RemotableRecord& r : remotaveis.records()) {
        if (const auto* k = std::get_if<soap::XSClassRegistration>(&r))
            c.classes += k->cls->unit == unidade;
        else if (const auto* t = std::get_if<soap::XSInfoRegistration>(&r))
            c.tipos += t->type->unit == unidade;
        else if (const auto* n = std::get_if<soap::ExternalPropNameRegistration>(&r))
            c.nomesItens += n->cls->unit == unidade;
    }
    return c;
}

// One line a unit, in the order of bindingUnits, then one a map. A unit with one interface and two
// methods reads "interfaces=1 operations=2"; the labels stay English although the fields are
// Portuguese.
QStringList resumo()
{
    webservices::registerAll();
    QStringList linhas;
    for (const auto& u : webservices::bindingUnits()) {
        const ContagemUnidade c = contarUnidade(u->name(), soap::invRegistry(), soap::remTypeRegistry());
        linhas << QStringLiteral("%1 interfaces=%2 operations=%3 parameters=%4 classes=%5 types=%6 itemnames=%7")
                      .arg(u->name())
                      .arg(c.interfaces)
                      .arg(c.operacoes)
                      .arg(c.parametros)
                      .arg(c.classes)
                      .arg(c.tipos)
                      .arg(c.nomesItens);
    }
    for (const auto& [nome, mapa] : webservices::UDeDadosParaJSON::mapas()) {
        int chavesVazias = 0;
        // The null test comes first in the condition, so that size() is not called on a missing
        // map; the line below repeats it and prints 0 entries.
        for (qsizetype i = 0; mapa && i < mapa->size(); ++i)
            chavesVazias += mapa->key(i).isEmpty();
        linhas << QStringLiteral("MAP %1 entries=%2 emptykeys=%3").arg(nome).arg(mapa ? mapa->size() : 0).arg(chavesVazias);
    }
    return linhas;
}

// Finds the unit, then the class in its binding, and lets the serializer write a newly created
// object to which no values are given. Either name failing to match ends in BadArguments, with the
// option at fault (--unit or --xml) in the message.
QString xmlObjetoVazio(const QString& unidade, const QString& tipo)
{
    webservices::registerAll();
    for (const auto& u : webservices::bindingUnits()) {
        if (u->name() != unidade)
            continue;
        const soap::Binding& binding = u->binding();
        const soap::TypeInfo* t = binding.type(tipo);
        // The pointer is tested before isClass(), because an unknown type name gives null.
        if (!t || !t->isClass())
            throw core::BadArguments(QStringLiteral("--xml: a unidade %1 não declara a classe '%2'").arg(unidade, tipo));
        const auto& interfaces = binding.definition().interfaces;
        // front() needs at least one interface, hence the test; without one the style is Document.
        const soap::Style estilo = interfaces.empty() ? soap::Style::Document : interfaces.front().style;
        const auto objeto = soap::Remotable::create(*t);
        pugi::xml_document doc;
        soap::Serializer(soap::remTypeRegistry(), estilo).writeDocument(doc, *objeto);
        std::ostringstream saida;
        // The document goes through a string stream because pugixml saves to a stream; the result
        // is then read as UTF-8, pugixml's default output encoding.
        doc.save(saida, "  ", pugi::format_indent | pugi::format_no_declaration);
        return QString::fromStdString(saida.str());
    }
    throw core::BadArguments(QStringLiteral("--unit: unidade desconhecida '%1'").arg(unidade));
}

} // namespace catalogo
