/*
 * Builds a fresh binding definition on each call, so a test may spoil its copy without touching
 * another's. The fixture turns one into a binding and registers it at once in two registries that
 * it owns. Types and interfaces are handed out as references into that binding, so tests can
 * compare them by address, and only while the fixture lives.
 */
#pragma once
// A small binding with every member kind, one document-style and one
// RPC-style interface, registered into registries of the test's own.
#include "platform/soap/Binding.h"
#include "platform/soap/InvokableRegistry.h"
#include "platform/soap/RemotableTypeRegistry.h"

#include <memory>

namespace testbinding {

inline const QString kNs = QStringLiteral("urn:teste");
inline const QString kIfaceNs = QStringLiteral("urn:teste-servico");

inline soap::BindingDef definition()
{
    using namespace soap::def;
    soap::BindingDef d;
    d.unit = QStringLiteral("Teste");
    d.types = {
        cls("Endereco", kNs, {opt("Rua", "string"), req("Numero", "int")}),
        enm("Cor", kNs, {"Azul", "Verde", "Amarelo"}),
        cls("Pedido", kNs,
            {req("Id", "int"), opt("Nome", "string"), opt("Valor", "decimal"), req("Quando", "dateTime"),
             opt("Cor", "Cor"), opt("Endereco", "Endereco"), opt("Itens", "ArrayOfItem", "Item"),
             opt("Tags", "ArrayOfstring"), opt("Ativo", "boolean"), opt("Peso", "double"), opt("Grande", "long"),
             opt("Curto", "short"), opt("Octeto", "unsignedByte"), opt("Esquema", "xml"), opt("Livre", "anyType")}),
        cls("Item", kNs, {opt("Codigo", "string"), req("Qtd", "int")}),
        arr("ArrayOfItem", kNs, "Item"),
        arr("ArrayOfstring", kNs, "string"),
    };
    // Yields two classes, Resumo2 and Resumo, that share the XML name Resumo. Enviar returns the
    // first.
    addPair(d.types, "Resumo", kNs, {opt("Texto", "string"), req("Total", "int")});

    soap::OperationDef enviar = op("Enviar", {in("pedido", "Pedido"), in("lista", "ArrayOfItem")}, "Resumo2");
    enviar.registered = true;
    enviar.returnAttribute = QStringLiteral("[ReturnName=\"resumo\"]");
    enviar.flags = soap::flags::Optional | soap::flags::Nillable;
    // The entry resumo is no parameter of Enviar: it is the name that ReturnName above gives the
    // result, so the two have to change together.
    enviar.paramRegs = {{"pedido", QString(), soap::flags::Unqualified},
                        {"lista", QStringLiteral("[Namespace=\"urn:outro\", ArrayItemName=\"elem\"]"), 0},
                        {"resumo", QString(), 0}};
    // IDoc has an action template and an encoding, while IRpc leaves both empty, which covers the
    // case of no SOAP action.
    d.interfaces = {
        iface("IDoc", "{00000000-0000-0000-0000-000000000001}", kIfaceNs, "utf-8",
              kIfaceNs + QStringLiteral("/IDoc/%operationName%"), soap::Style::Document,
              {enviar, op("Ping", {}, {})}),
        iface("IRpc", "{00000000-0000-0000-0000-000000000002}", kIfaceNs, "", QString(), soap::Style::Rpc,
              {op("Somar", {in("a", "int"), in("b", "int"), var("c", "string"), out("d", "int")}, "int"),
               op("Buscar", {in("cor", "Cor")}, "ArrayOfItem")}),
    };
    return d;
}

// Binding and registries of one test.
struct Fixture {
    // Declared ahead of the registries, which keep pointers into it: members are destroyed in
    // reverse order, so the binding goes last.
    soap::Binding binding{definition()};
    soap::InvokableRegistry invokables;
    soap::RemotableTypeRegistry remotables;
    Fixture() { binding.registerWith(invokables, remotables); }
    // The name has to be one from definition(), since the pointer found is dereferenced directly.
    const soap::TypeInfo& type(const char* name) const { return *binding.type(QString::fromLatin1(name)); }
    const soap::InterfaceInfo& iface(const char* name) const
    {
        return *binding.interfaceInfo(QString::fromLatin1(name));
    }
};

} // namespace testbinding
