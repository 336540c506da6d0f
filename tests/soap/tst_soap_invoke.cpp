// Registries, table-driven bindings, SOAP actions, request envelopes and
// the reading of (possibly hostile) responses.
#include "RecordText.h"
#include "TestBinding.h"

#include "platform/soap/Attributes.h"
#include "platform/soap/Errors.h"
#include "platform/soap/Invoker.h"
#include "platform/soap/QueuedRegistrations.h"
#include "platform/soap/Transport.h"
#include "platform/soap/XmlNames.h"

#include <QtTest>
#include <functional>

using namespace soap;

namespace {

// Answers every request with a fixed response and keeps what was sent.
class FakeTransport : public Transport {
public:
    // Set by a test before it makes a call; tests that hand bytes straight to readResponse leave
    // it empty.
    QByteArray response;
    // Stays empty until send runs, so an empty body here proves that a call was stopped before it
    // reached the transport.
    Request sent;
    QByteArray send(const Request& r) override
    {
        sent = r;
        return response;
    }
};

// The body is pasted in unescaped, so callers can pass broken or hostile markup. Only the soap
// prefix is bound here: a body that uses xsi or soapenc has to declare it itself.
QByteArray envelope(const QByteArray& body)
{
    return "<?xml version=\"1.0\"?><soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\">"
           "<soap:Body>" + body + "</soap:Body></soap:Envelope>";
}

// The returned node is a handle into doc, so the caller owns the document and must keep it alive
// while using the node. The bytes are copied by load_buffer and may go away.
pugi::xml_node bodyOf(pugi::xml_document& doc, const QByteArray& bytes)
{
    doc.load_buffer(bytes.constData(), size_t(bytes.size()));
    // pugixml matches names with their prefix as plain text, so this depends on the prefix the
    // request writer uses. With another prefix the result is a null node, whose children and
    // attributes all read as empty.
    return doc.document_element().child("SOAP-ENV:Body");
}

using BadTable = std::function<void(BindingDef&)>;
using Fill = std::function<void(const testbinding::Fixture&, Remotable&)>;

// Goes on the multiRef elements that use soapenc, because envelope() does not bind that prefix.
const QByteArray kEnc = "xmlns:soapenc=\"http://schemas.xmlsoap.org/soap/encoding/\"";

// "Codigo/Qtd" of each item of Buscar's result, "nil" for a null item.
QString items(const Remotable& response)
{
    QStringList out;
    for (qsizetype i = 0; i < response.count(u"return"); ++i) {
        // A nil item keeps its place in the list as a null pointer, so positions still match those
        // in the response.
        const Remotable* item = response.objectAt(u"return", i);
        out << (item ? item->get<QString>(u"Codigo") + QLatin1Char('/') + QString::number(item->get<qint32>(u"Qtd"))
                     : QStringLiteral("nil"));
    }
    return out.join(QLatin1Char(';'));
}

} // namespace

// Lets the function types be stored in data columns, so a row can carry code that QFETCH hands to
// the test.
Q_DECLARE_METATYPE(BadTable)
Q_DECLARE_METATYPE(Fill)

class TestSoapInvoke : public QObject {
    Q_OBJECT

private slots:
    // Pins both the text and the order of what a binding registers. Interfaces come first with
    // their action and options, then the method and parameter records. Types follow the order of
    // the definition, with a member's item name right after its class. Only Enviar is marked as
    // registered, so Ping, Somar and Buscar leave no method record.
    void registrationSequence()
    {
        testbinding::Fixture f;
        const QStringList invokables = recordtext::texts(f.invokables.records(), "Teste");
        // The 5 after Enviar is Optional | Nillable and the 8 after pedido is Unqualified, as set
        // in the definition. An empty attribute shows as two spaces in a row, as in "ext=  8".
        QCOMPARE(invokables,
                 QStringList({
                     "RegisterInterface IDoc {00000000-0000-0000-0000-000000000001} ns=urn:teste-servico enc=utf-8 doc= ext=",
                     "RegisterDefaultSOAPAction IDoc urn:teste-servico/IDoc/%operationName%",
                     "RegisterInvokeOptions IDoc ioDocument",
                     "RegisterInterface IRpc {00000000-0000-0000-0000-000000000002} ns=urn:teste-servico enc= doc= ext=",
                     "RegisterDefaultSOAPAction IRpc ",
                     "RegisterMethodInfo IDoc.Enviar ext= [ReturnName=\"resumo\"] 5",
                     "RegisterParamInfo IDoc.Enviar.pedido ext=  8",
                     "RegisterParamInfo IDoc.Enviar.lista ext= [Namespace=\"urn:outro\", ArrayItemName=\"elem\"] 0",
                     "RegisterParamInfo IDoc.Enviar.resumo ext=  0",
                 }));
        const QStringList remotables = recordtext::texts(f.remotables.records(), "Teste");
        // Classes appear as RegisterXSClass, while the enumeration and the arrays appear as
        // RegisterXSInfo. Pedido.Itens is the one member with an item name, hence the single
        // RegisterExternalPropName.
        QCOMPARE(remotables,
                 QStringList({
                     "RegisterXSClass Endereco ns=urn:teste Endereco ext= scalar=0",
                     "RegisterXSInfo Cor ns=urn:teste Cor ext=",
                     "RegisterXSClass Pedido ns=urn:teste Pedido ext= scalar=0",
                     "RegisterExternalPropName Pedido.Itens [ArrayItemName=\"Item\"]",
                     "RegisterXSClass Item ns=urn:teste Item ext= scalar=0",
                     "RegisterXSInfo ArrayOfItem ns=urn:teste ArrayOfItem ext=",
                     "RegisterXSInfo ArrayOfstring ns=urn:teste ArrayOfstring ext=",
                     "RegisterXSClass Resumo2 ns=urn:teste Resumo2 ext=Resumo scalar=0",
                     "RegisterXSClass Resumo ns=urn:teste Resumo ext= scalar=0",
                 }));
        // Both classes of the pair resolve to one XML name.
        QCOMPARE(f.remotables.xmlName(f.type("Resumo2")), (XmlName{testbinding::kNs, "Resumo"}));
        QCOMPARE(f.remotables.xmlName(f.type("Resumo")), (XmlName{testbinding::kNs, "Resumo"}));
        // Looking up by XML name therefore has two answers, and the registry gives both instead of
        // picking one.
        QCOMPARE(f.remotables.lookup({testbinding::kNs, "Resumo"}).size(), size_t(2));
        QCOMPARE(f.remotables.arrayItemName(f.type("Pedido"), u"Itens"), QStringLiteral("Item"));
        // Tags is an array too, but no item name was given for it, so the answer is an empty
        // string.
        QCOMPARE(f.remotables.arrayItemName(f.type("Pedido"), u"Tags"), QString());
    }

    void bindingRejectsBadTables_data()
    {
        // A row holds a function that breaks one thing in an otherwise valid definition. The
        // indexes rely on the order in definition(): types[0] is Endereco, types[1] is Cor, and
        // the first operation of interfaces[0] is Enviar with pedido as its first parameter.
        // Reordering those tables changes what the rows test.
        QTest::addColumn<BadTable>("spoil");
        QTest::newRow("unknown member type") << BadTable([](BindingDef& d) { d.types[0].members[0].type = "Nada"; });
        QTest::newRow("duplicate type") << BadTable([](BindingDef& d) { d.types.push_back(d.types[0]); });
        QTest::newRow("duplicate member") << BadTable([](BindingDef& d) {
            d.types[0].members.push_back(d.types[0].members[0]);
        });
        // Endereco is at index 0 and Item at index 3, so the base exists but comes after the class
        // that names it.
        QTest::newRow("base declared later") << BadTable([](BindingDef& d) { d.types[0].base = "Item"; });
        // The first member of Endereco is Rua, a string, and an item name has a meaning only for
        // an array.
        QTest::newRow("item name on a scalar") << BadTable([](BindingDef& d) { d.types[0].members[0].itemName = "x"; });
        QTest::newRow("empty enumeration") << BadTable([](BindingDef& d) { d.types[1].values.clear(); });
        QTest::newRow("unknown parameter type") << BadTable([](BindingDef& d) {
            d.interfaces[0].operations[0].params[0].type = "Nada";
        });
        // The name nada matches neither a parameter of Enviar nor the result name resumo.
        QTest::newRow("registration of an unknown parameter") << BadTable([](BindingDef& d) {
            d.interfaces[0].operations[0].paramRegs[0].name = "nada";
        });
    }
    void bindingRejectsBadTables()
    {
        QFETCH(BadTable, spoil);
        BindingDef d = testbinding::definition();
        spoil(d);
        InvokableRegistry invokables;
        RemotableTypeRegistry remotables;
        // Construction and registration share one expression, so a bad table may be refused at
        // either step. The registries are new for each row, which rules out a clash with earlier
        // registrations as the cause.
        QVERIFY_THROWS_EXCEPTION(soap::Error, Binding(d).registerWith(invokables, remotables));
    }

    void registryRejectsCallsOutOfOrder()
    {
        testbinding::Fixture f;
        InvokableRegistry fresh;
        // A default action can be set only for an interface that is already registered, and this
        // registry is still empty.
        QVERIFY_THROWS_EXCEPTION(soap::Error, fresh.registerDefaultSOAPAction(f.iface("IDoc"), "x"));
        // The fixture has already registered IDoc, so this second registration is a duplicate.
        QVERIFY_THROWS_EXCEPTION(soap::Error, f.invokables.registerInterface(f.iface("IDoc"), "x", "y"));
        QVERIFY_THROWS_EXCEPTION(soap::Error, f.invokables.registerMethodInfo(f.iface("IDoc"), "Nada", {}, {}, 0));
        // Item is a class, which goes through registerXSClass; registerXSInfo takes the
        // enumeration and the arrays.
        QVERIFY_THROWS_EXCEPTION(soap::Error, f.remotables.registerXSInfo(f.type("Item"), "x", "Item"));
        QVERIFY_THROWS_EXCEPTION(soap::Error, f.remotables.registerExternalPropName(f.type("Item"), "Nada", "[]"));
        // The refused calls have left the registry usable: the GUID still leads to the very object
        // in the binding, compared by address.
        QVERIFY(f.invokables.findByGuid(u"{00000000-0000-0000-0000-000000000002}")->info == &f.iface("IRpc"));
    }

    void queuedRegistrationsRunAtTheFirstLook()
    {
        // The process-wide registries keep pointers into the binding: it
        // lives as long as they do.
        static const Binding binding(testbinding::definition());
        // The queued functions capture this list by reference, so none of them may still be
        // waiting when the test returns. The last looks below make sure that the queue has been
        // emptied.
        QStringList ran;
        registerOnFirstLook([&] {
            ran << "a";
            binding.registerWith(invRegistry(), remTypeRegistry());
        });
        registerOnFirstLook([&] { ran << "b"; });
        // Queuing alone runs nothing.
        QVERIFY(ran.isEmpty());
        // The first look finds every registration queued before it, in order.
        QVERIFY(invRegistry().find(*binding.interfaceInfo(u"IDoc")));
        QCOMPARE(ran, QStringList({"a", "b"}));
        QCOMPARE(remTypeRegistry().xmlName(*binding.type(u"Item"))->name, QStringLiteral("Item"));
        // A second look finds the queue empty, so a and b are not run again.
        QCOMPARE(ran, QStringList({"a", "b"}));

        // A registration that fails reaches whoever looked; the next look
        // runs the ones queued after it, and not the failed one again.
        registerOnFirstLook([&] {
            ran << "c";
            throw Error(QStringLiteral("tabela errada"));
        });
        registerOnFirstLook([&] { ran << "d"; });
        // Merely getting a registry is a look, since these registrations name no unit. The run
        // stops at c, whose exception comes out here, and d stays queued.
        QVERIFY_THROWS_EXCEPTION(soap::Error, remTypeRegistry());
        QCOMPARE(ran, QStringList({"a", "b", "c"}));
        invRegistry();
        // The first of these two calls runs d, and the second shows that nothing is left to run
        // twice.
        invRegistry();
        QCOMPARE(ran, QStringList({"a", "b", "c", "d"}));
    }

    // Each unit's registrations wait for a look at one of its types or
    // interfaces, and a look makes that unit's alone; whoever reads the
    // registries whole finds every unit's, in the order queued, whatever
    // order the looks made them in.
    void queuedUnitWaitsForALookAtIt()
    {
        // The two bindings come from the same tables and differ only in their unit. Their types
        // therefore share XML names, and telling them apart depends on the unit and the address.
        auto definitionOf = [](const char* unit) {
            BindingDef d = testbinding::definition();
            d.unit = QString::fromLatin1(unit);
            return d;
        };
        static const Binding first(definitionOf("Primeira"));
        static const Binding second(definitionOf("Segunda"));
        QStringList ran;
        // The name given here equals the unit of the binding that the function registers.
        registerOnFirstLook(QStringLiteral("Primeira"), [&] {
            ran << "Primeira";
            first.registerWith(invRegistry(), remTypeRegistry());
        });
        registerOnFirstLook(QStringLiteral("Segunda"), [&] {
            ran << "Segunda";
            second.registerWith(invRegistry(), remTypeRegistry());
        });
        // Getting the registries is not a look at a unit. Unlike registrations queued without a
        // name, these two stay waiting.
        invRegistry();
        remTypeRegistry();
        QVERIFY(ran.isEmpty());

        // The type's XML name, the item name of a member and the SOAP action are three different
        // ways to look, all aimed at Segunda. It runs once for the three, and Primeira is not
        // touched.
        QCOMPARE(remTypeRegistry().xmlName(*second.type(u"Item"))->name, QStringLiteral("Item"));
        QCOMPARE(remTypeRegistry().arrayItemName(*second.type(u"Pedido"), u"Itens"), QStringLiteral("Item"));
        QCOMPARE(invRegistry().soapAction(*second.interfaceInfo(u"IDoc"), u"Enviar"),
                 testbinding::kIfaceNs + QStringLiteral("/IDoc/Enviar"));
        QCOMPARE(ran, QStringList({"Segunda"}));

        // Read whole, the first unit is made too, and stands first.
        QStringList units;
        // Calling records() reads the registry whole, which makes the registrations of Primeira as
        // well. Only the Item class is kept, to get one entry per unit, and Teste is skipped
        // because the preceding test leaves it in the same process-wide registry.
        for (const RemotableRecord& r : remTypeRegistry().records()) {
            const auto* c = std::get_if<XSClassRegistration>(&r);
            if (c && c->cls->name == QLatin1String("Item") && c->cls->unit != QLatin1String("Teste"))
                units << c->cls->unit;
        }
        // The run order is that of the looks, Segunda before Primeira, while the records below
        // stand in the order queued.
        QCOMPARE(ran, QStringList({"Segunda", "Primeira"}));
        QCOMPARE(units, QStringList({"Primeira", "Segunda"}));
        std::vector<const TypeInfo*> items;
        // A lookup by XML name has to gather the types of both units, again in queued order and
        // not in the order they were made.
        for (const TypeInfo* t : remTypeRegistry().lookup({testbinding::kNs, QStringLiteral("Item")}))
            if (t->unit != QLatin1String("Teste"))
                items.push_back(t);
        QCOMPARE(items, (std::vector<const TypeInfo*>{first.type(u"Item"), second.type(u"Item")}));
    }

    void soapAction_data()
    {
        QTest::addColumn<QString>("defaultAction");
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("expected");
        // The text %operationName% is replaced by the operation, so ".../ICargas/%operationName%"
        // becomes ".../ICargas/GerarEncaixeRetira".
        QTest::newRow("namespace + interface path") << "http://tempuri.org/ICargas/%operationName%"
                                                    << "GerarEncaixeRetira"
                                                    << "http://tempuri.org/ICargas/GerarEncaixeRetira";
        QTest::newRow("urn with hash") << "urn:U_SDM-ISDMCep#%operationName%" << "ConsultaCep"
                                       << "urn:U_SDM-ISDMCep#ConsultaCep";
        // An empty template gives an empty action: the operation name is not used in its place.
        QTest::newRow("empty default: no action") << "" << "GerarEncaixeRetira" << "";
        // With a capital O the placeholder is not recognised, so the text stays as it is, percent
        // signs included.
        QTest::newRow("placeholder is case-sensitive") << "urn:x#%OperationName%" << "Op" << "urn:x#%OperationName%";
        QTest::newRow("no placeholder") << "urn:fixo" << "Op" << "urn:fixo";
        QTest::newRow("every occurrence") << "%operationName%/%operationName%" << "Op" << "Op/Op";
    }
    void soapAction()
    {
        QFETCH(QString, defaultAction);
        QFETCH(QString, operation);
        QFETCH(QString, expected);
        // A hand-made interface with a name and one operation is enough here. It is declared
        // before the registry, which refers to it by address.
        InterfaceInfo intf;
        intf.name = "ICargas";
        intf.operations.push_back({});
        intf.operations.back().name = operation;
        InvokableRegistry registry;
        registry.registerInterface(intf, "http://tempuri.org/", "utf-8");
        registry.registerDefaultSOAPAction(intf, defaultAction);
        QCOMPARE(registry.soapAction(intf, operation), expected);
    }

    void attributes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("returnName");
        QTest::addColumn<QString>("ns");
        QTest::addColumn<QString>("itemName");
        // Rows built with returnNameAttribute or paramAttribute are round trips: the text written
        // by the helper has to be read back into the same fields, with the others left empty.
        QTest::newRow("return name") << returnNameAttribute("return") << "return" << "" << "";
        QTest::newRow("item name") << paramAttribute({}, "fields") << "" << "" << "fields";
        QTest::newRow("namespace") << paramAttribute("urn:a", {}) << "" << "urn:a" << "";
        QTest::newRow("both") << paramAttribute("urn:a", "Item") << "" << "urn:a" << "Item";
        QTest::newRow("empty") << paramAttribute({}, {}) << "" << "" << "";
        // Without the surrounding brackets the text is not taken as an attribute at all, and no
        // error is raised.
        QTest::newRow("no brackets") << "ReturnName=\"x\"" << "" << "" << "";
    }
    void attributes()
    {
        QFETCH(QString, text);
        const Attributes a = parseAttributes(text);
        // QTEST compares with the named column of the current row.
        QTEST(a.returnName, "returnName");
        QTEST(a.ns, "ns");
        QTEST(a.arrayItemName, "itemName");
        // The round trips would still pass if writer and parser changed together, so the exact
        // text is fixed here as well.
        QCOMPARE(paramAttribute("urn:a", "Item"), QStringLiteral("[Namespace=\"urn:a\", ArrayItemName=\"Item\"]"));
    }

    void documentRequestFollowsTheRegistrations()
    {
        testbinding::Fixture f;
        FakeTransport transport;
        // The result arrives under resumo, the name from Enviar's ReturnName attribute, yet the
        // caller reads it as return. Texto is left out, which is allowed because it is optional.
        transport.response = envelope("<EnviarResponse xmlns=\"urn:teste-servico\"><resumo><Total>9</Total></resumo></EnviarResponse>");
        Invoker ws(f.iface("IDoc"), transport, f.invokables, f.remotables);
        auto request = ws.newRequest(u"Enviar");
        auto pedido = Remotable::create(f.type("Pedido"));
        pedido->set(u"Id", 1);
        (void)request->setObject(u"pedido", std::move(pedido));
        std::vector<ObjectPtr> lista;
        // The item is sent without setting a member, to see what is written for required members.
        lista.push_back(Remotable::create(f.type("Item")));
        (void)request->setObjects(u"lista", std::move(lista));

        const auto response = ws.call(u"Enviar", *request);
        // The action comes from IDoc's template with %operationName% replaced by Enviar.
        QCOMPARE(transport.sent.soapAction, QStringLiteral("urn:teste-servico/IDoc/Enviar"));
        pugi::xml_document doc;
        const pugi::xml_node body = bodyOf(doc, transport.sent.body);
        const pugi::xml_node op = body.child("Enviar");
        QCOMPARE(QString::fromUtf8(op.attribute("xmlns").value()), testbinding::kIfaceNs);
        // Unqualified parameter; its members in the class binding's namespace.
        QCOMPARE(QString::fromUtf8(op.child("pedido").attribute("xmlns").value()), QString());
        // An attribute that is missing also reads as an empty string, so the comparison above
        // passes either way. This line proves that xmlns="" is really written; without it the
        // parameter would inherit the operation's namespace.
        QVERIFY(op.child("pedido").attribute("xmlns"));
        QCOMPARE(QString::fromUtf8(op.child("pedido").child("Id").attribute("xmlns").value()), testbinding::kNs);
        // Namespace and item name from the parameter's attribute.
        QCOMPARE(QString::fromUtf8(op.child("lista").attribute("xmlns").value()), QStringLiteral("urn:outro"));
        // Qtd is required, so it is written although the item was never filled. The name elem
        // replaces Item, the element type's own name.
        QVERIFY(op.child("lista").child("elem").child("Qtd"));
        // Result under its ReturnName, read into the type class.
        QCOMPARE(response->object(u"return")->get<qint32>(u"Total"), 9);
        // Resumo and Resumo2 share an XML name, so the address is what shows that the class
        // declared as the operation's result was created.
        QCOMPARE(&response->object(u"return")->typeInfo(), &f.type("Resumo2"));
    }

    void rpcRequestAndVarOutParameters()
    {
        testbinding::Fixture f;
        FakeTransport transport;
        // Only the wrapper element carries a namespace prefix here; the result and the parameters
        // are unqualified.
        transport.response = envelope(
            "<NS1:SomarResponse xmlns:NS1=\"urn:teste-servico\"><return>5</return><c>volta</c><d>7</d></NS1:SomarResponse>");
        Invoker ws(f.iface("IRpc"), transport, f.invokables, f.remotables);
        auto request = ws.newRequest(u"Somar");
        QCOMPARE(request->typeInfo().members.size(), size_t(3)); // a, b, var c; out d is not sent
        request->set(u"a", 2);
        request->set(u"b", 3);
        request->set<QString>(u"c", "vai");
        const auto response = ws.call(u"Somar", *request);

        // IRpc is registered with an empty default action, so the request carries none.
        QCOMPARE(transport.sent.soapAction, QString());
        pugi::xml_document doc;
        // The prefix is part of the name to pugixml, so the test depends on the writer using NS1.
        const pugi::xml_node op = bodyOf(doc, transport.sent.body).child("NS1:Somar");
        QCOMPARE(QString::fromUtf8(op.attribute("xmlns:NS1").value()), testbinding::kIfaceNs);
        QCOMPARE(QString::fromUtf8(op.child("a").attribute("xsi:type").value()), QStringLiteral("xsd:int"));
        QCOMPARE(QString::fromUtf8(op.child("c").text().get()), QStringLiteral("vai"));
        // An out parameter travels only in the response, where d is read as 7 below.
        QVERIFY(!op.child("d"));
        QCOMPARE(response->get<qint32>(u"return"), 5);
        // The var parameter c goes both ways: "vai" was sent and "volta" comes back in the
        // response object, while the request keeps its own value.
        QCOMPARE(response->get<QString>(u"c"), QStringLiteral("volta"));
        QCOMPARE(response->get<qint32>(u"d"), 7);
    }

    void resultUnderAnotherNameIsStillFound()
    {
        testbinding::Fixture f;
        FakeTransport transport;
        Invoker ws(f.iface("IRpc"), transport, f.invokables, f.remotables);
        // Calling readResponse directly leaves the transport out. Neither the wrapper's namespace
        // nor the name Resultado matches what was registered, and the value is still taken as the
        // result.
        const auto response = ws.readResponse(
            u"Buscar", envelope("<m:BuscarResponse xmlns:m=\"urn:x\"><Resultado><item><Qtd>4</Qtd></item><item xsi:nil=\"1\" "
                                "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"/></Resultado></m:BuscarResponse>"));
        QCOMPARE(response->count(u"return"), 2);
        QCOMPARE(response->objectAt(u"return", 0)->get<qint32>(u"Qtd"), 4);
        // The nil item counts towards the 2 above and is read as a null pointer, not as an empty
        // Item.
        QCOMPARE(response->objectAt(u"return", 1), nullptr);
    }

    // Encoded responses that carry a value once and point to it: a string
    // shared by two items, and every structure apart (the multiRef form),
    // references inside referenced values included.
    void multiReferenceValuesAreFollowed_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("expected");
        // Both items point to s1, whose text is A1, and have their own Qtd of 4 and 5, which gives
        // "A1/4;A1/5". A referenced value may be used more than once.
        QTest::newRow("shared string") << QByteArray(
            "<m:BuscarResponse xmlns:m=\"urn:x\"><return><item><Codigo href=\"#s1\"/><Qtd>4</Qtd></item>"
            "<item><Codigo href=\"#s1\"/><Qtd>5</Qtd></item></return></m:BuscarResponse>"
            "<multiRef id=\"s1\" soapenc:root=\"0\" " + kEnc + ">A1</multiRef>")
                                       << "A1/4;A1/5";
        // The result points to arr, whose items point on. In id0, Codigo leads to id3 (B2) and Qtd
        // is 1, giving B2/1. In id1, Qtd leads to id4 (2) and Codigo is C3, giving C3/2. The nil
        // is on id2, the target, not on the item that points to it, and still makes that item
        // null.
        const QByteArray apart =
            "<multiRef id=\"arr\" soapenc:root=\"0\" soapenc:arrayType=\"ns:Item[3]\" " + kEnc +
            "><item href=\"#id0\"/><item href=\"#id1\"/><item href=\"#id2\"/></multiRef>"
            "<multiRef id=\"id0\" soapenc:root=\"0\" " + kEnc + "><Codigo href=\"#id3\"/><Qtd>1</Qtd></multiRef>"
            "<multiRef id=\"id1\" soapenc:root=\"0\" " + kEnc + "><Qtd href=\"#id4\"/><Codigo>C3</Codigo></multiRef>"
            "<multiRef id=\"id2\" soapenc:root=\"0\" xsi:nil=\"true\" " + kEnc +
            " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"/>"
            "<multiRef id=\"id3\" soapenc:root=\"0\" " + kEnc + ">B2</multiRef>"
            "<multiRef id=\"id4\" soapenc:root=\"0\" " + kEnc + ">2</multiRef>";
        const QByteArray message =
            "<m:BuscarResponse xmlns:m=\"urn:x\"><return href=\"#arr\"/></m:BuscarResponse>";
        QTest::newRow("structures apart") << message + apart << "B2/1;C3/2;nil";
        // With the referenced values in front, the first child of the body is a multiRef, so the
        // reader cannot simply take the first element as the message.
        QTest::newRow("structures apart, ahead of the message") << apart + message << "B2/1;C3/2;nil";
    }
    void multiReferenceValuesAreFollowed()
    {
        QFETCH(QByteArray, body);
        testbinding::Fixture f;
        FakeTransport transport;
        Invoker ws(f.iface("IRpc"), transport, f.invokables, f.remotables);
        const auto response = ws.readResponse(u"Buscar", envelope(body));
        QTEST(items(*response), "expected");
    }

    // Responses come from outside: whatever arrives, the call ends with a
    // clear error and never crashes or hangs.
    void hostileResponsesAreRejected_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // Holds a fragment that the error text must contain, so a row checks that the response was
        // refused for the intended reason and not for another.
        QTest::addColumn<QString>("message");
        QTest::newRow("empty") << QByteArray() << "mal formado";
        QTest::newRow("not XML") << QByteArray("HTTP/1.1 200 OK") << "mal formado";
        // The XML declaration takes 21 characters, so a cut at 60 falls inside the value of
        // xmlns:soap and leaves the tag open.
        QTest::newRow("truncated") << envelope("<x>").left(60) << "mal formado";
        // Expanding lol3 would give 4 x 4 = 16 copies of lol. The message has to be about the
        // DOCTYPE, so the declaration itself is refused, however small the expansion.
        QTest::newRow("entity expansion") << QByteArray(
            "<?xml version=\"1.0\"?><!DOCTYPE lolz [<!ENTITY lol \"lol\"><!ENTITY lol2 \"&lol;&lol;&lol;&lol;\">"
            "<!ENTITY lol3 \"&lol2;&lol2;&lol2;&lol2;\">]><Envelope><Body><r>&lol3;</r></Body></Envelope>")
                                          << "DOCTYPE";
        QTest::newRow("external entity") << QByteArray(
            "<?xml version=\"1.0\"?><!DOCTYPE r [<!ENTITY xxe SYSTEM \"file:///etc/passwd\">]>"
            "<Envelope><Body><r>&xxe;</r></Body></Envelope>")
                                         << "DOCTYPE";
        // The tags are balanced, so the depth of 100000 against the limit of 64 set in the test is
        // the only reason to refuse it.
        QTest::newRow("deep nesting") << envelope(QByteArray("<a>").repeated(100000) + QByteArray("</a>").repeated(100000))
                                      << "aninhamento";
        // The text is 2 MiB and the limit set in the test is 1 MiB.
        QTest::newRow("oversized") << envelope("<r>" + QByteArray(2 * 1024 * 1024, 'x') + "</r>") << "limite";
        QTest::newRow("root is not an envelope") << QByteArray("<Body><r/></Body>") << "Envelope";
        QTest::newRow("envelope without body") << QByteArray("<Envelope><Header/></Envelope>") << "Body";
        QTest::newRow("empty body") << envelope("") << "sem conteúdo";
        // This row and the next two also lack d, which Somar requires. The expected message names
        // return, so the result is read before the missing parameter is noticed.
        QTest::newRow("text for an integer") << envelope("<R><return>cinco</return></R>") << "\"return\"";
        // The value is one more than 2147483647, the largest 32-bit signed integer, and must not
        // wrap round to a negative number.
        QTest::newRow("integer overflow") << envelope("<R><return>2147483648</return></R>") << "\"return\"";
        QTest::newRow("elements for an integer") << envelope("<R><return><x>1</x></return></R>") << "\"return\"";
        QTest::newRow("dangling reference")
            << envelope("<R><return href=\"#nada\"/><c>x</c><d>1</d></R><multiRef id=\"outro\">1</multiRef>")
            << "\"#nada\", que não existe";
        // Only a reference that starts with # points inside the message. Another address is
        // refused, not fetched.
        QTest::newRow("reference out of the response")
            << envelope("<R><return href=\"http://exemplo/v\"/><c>x</c><d>1</d></R>") << "fora da resposta";
        // Following return leads to a, then b, then a again. Neither element holds a value of its
        // own.
        QTest::newRow("reference cycle")
            << envelope("<R><return href=\"#a\"/><c>x</c><d>1</d></R><v id=\"a\" href=\"#b\"/><v id=\"b\" href=\"#a\"/>")
            << "ciclo";
        QTest::newRow("reference to itself") << envelope("<R><return id=\"r\" href=\"#r\"/><c>x</c><d>1</d></R>")
                                             << "ciclo";
        // Two elements carry the id a with different values, 1 and 2, and the reader refuses to
        // choose between them.
        QTest::newRow("ambiguous reference")
            << envelope("<R><return href=\"#a\"/><c>x</c><d>1</d></R><v id=\"a\">1</v><v id=\"a\">2</v>")
            << "mais de um elemento";
        // The loop links v0 to v1 and so on up to v100, which holds a plain 1. There is no cycle
        // and the value exists, but the more than 100 steps exceed the limit of 64, so references
        // count against the nesting limit too.
        QByteArray chain = "<R><return href=\"#v0\"/><c>x</c><d>1</d></R>";
        for (int i = 0; i < 100; ++i)
            chain += "<v id=\"v" + QByteArray::number(i) + "\" href=\"#v" + QByteArray::number(i + 1) + "\"/>";
        QTest::newRow("long chain of references") << envelope(chain + "<v id=\"v100\">1</v>") << "aninhamento";
        // Here c is present and only the out parameter d is absent, which separates this row from
        // the one without a result.
        QTest::newRow("missing out parameter") << envelope("<R><return>5</return><c>x</c></R>") << "obrigatório \"d\"";
        QTest::newRow("missing result") << envelope("<R><c>x</c><d>1</d></R>") << "obrigatório \"return\"";
    }
    void hostileResponsesAreRejected()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        testbinding::Fixture f;
        FakeTransport transport;
        Invoker ws(f.iface("IRpc"), transport, f.invokables, f.remotables);
        // Tight limits keep the oversized and deeply nested rows small: 1 MiB for the response and
        // 64 levels.
        ws.setLimits({1024 * 1024, 64});
        try {
            ws.readResponse(u"Somar", bytes);
            QFAIL("accepted");
        } catch (const ResponseError& e) {
            // Only a ResponseError is accepted as the refusal; another kind of exception is not
            // caught here. The actual message is printed when the fragment is not found in it.
            QVERIFY2(e.message().contains(message), qPrintable(e.message()));
        }
    }

    // A structure that points back into itself is refused, not read forever.
    void structuralCycleIsRefused()
    {
        testbinding::Fixture f;
        FakeTransport transport;
        Invoker ws(f.iface("IRpc"), transport, f.invokables, f.remotables);
        // Taken before the read, so that the comparison at the end counts only objects made by
        // this response.
        const qsizetype before = Remotable::liveObjects();
        try {
            // The path runs from return to arr, to its item i, and from there through Codigo back
            // to arr. No single chain of references closes on itself, so the reader has to
            // remember the references still open in the enclosing levels.
            ws.readResponse(u"Buscar", envelope("<m:BuscarResponse xmlns:m=\"urn:x\"><return href=\"#arr\"/></m:BuscarResponse>"
                                                "<multiRef id=\"arr\"><item href=\"#i\"/></multiRef>"
                                                "<multiRef id=\"i\"><Qtd>1</Qtd><Codigo href=\"#arr\"/></multiRef>"));
            QFAIL("accepted");
        } catch (const ResponseError& e) {
            QVERIFY2(e.message().contains(QLatin1String("ciclo")), qPrintable(e.message()));
        }
        // The array and its item were partly read when the error came, and whatever was created
        // for them has to be released again.
        QCOMPARE(Remotable::liveObjects(), before);
    }

    void missingRequiredMemberOfAResultIsRefused()
    {
        testbinding::Fixture f;
        FakeTransport transport;
        Invoker ws(f.iface("IRpc"), transport, f.invokables, f.remotables);
        try {
            // The first item lacks Codigo, which is optional, and passes. The second lacks the
            // required Qtd, so one bad element inside the array refuses the whole response, and
            // the error names the inner member.
            ws.readResponse(u"Buscar", envelope("<m:BuscarResponse xmlns:m=\"urn:x\"><return><item><Qtd>1</Qtd></item>"
                                                "<item><Codigo>A</Codigo></item></return></m:BuscarResponse>"));
            QFAIL("accepted");
        } catch (const ResponseError& e) {
            QVERIFY2(e.message().contains(QLatin1String("\"Qtd\"")), qPrintable(e.message()));
        }
    }

    // Texts go out as they are: a CR stays a CR at the other end, and a
    // character XML cannot carry stops the call before anything is sent.
    void requestTextsKeepTheirCharacters()
    {
        testbinding::Fixture f;
        FakeTransport transport;
        transport.response = envelope("<R><return>1</return><c>x</c><d>1</d></R>");
        Invoker ws(f.iface("IRpc"), transport, f.invokables, f.remotables);
        auto request = ws.newRequest(u"Somar");
        // Has a CR followed by LF, a CR alone and a tab, because an XML parser treats line ends
        // and other white space differently.
        const QString text = QStringLiteral("linha 1\r\nlinha 2\rfim\tcom tab");
        request->set<QString>(u"c", text);
        ws.call(u"Somar", *request);
        // A CR is written as &#13; since a parser turns a raw CR, or CR and LF together, into one
        // LF. LF and tab survive in element text and go out unchanged, so "1\r\nlinha" becomes
        // "1&#13;\nlinha".
        QVERIFY2(transport.sent.body.contains("linha 1&#13;\nlinha 2&#13;fim\tcom tab"), transport.sent.body.constData());
        // Covers the rest of the body too, so no raw CR comes from the markup around the texts.
        QVERIFY(!transport.sent.body.contains('\r'));
        pugi::xml_document doc;
        // Parsing the request again gives the original string, both kinds of CR included.
        QCOMPARE(QString::fromUtf8(bodyOf(doc, transport.sent.body).child("NS1:Somar").child("c").text().get()), text);
    }

    void textsXmlCannotCarryAreRefused_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<Fill>("fill");
        // Fills the request of the row's operation. It also gets the fixture, because the rows for
        // Enviar need its types to create a Pedido.
        QTest::addColumn<QString>("member");
        QTest::newRow("control character") << "Somar" << Fill([](const testbinding::Fixture&, Remotable& r) {
            r.set<QString>(u"c", QStringLiteral("a\x01b"));
        }) << "c";
        // Terminal colour codes start with this character, which XML 1.0 does not allow even as a
        // reference.
        QTest::newRow("escape character") << "Somar" << Fill([](const testbinding::Fixture&, Remotable& r) {
            r.set<QString>(u"c", QStringLiteral("\x1b[0m"));
        }) << "c";
        // U+FFFF is a valid QChar but lies outside the characters XML allows.
        QTest::newRow("not a character") << "Somar" << Fill([](const testbinding::Fixture&, Remotable& r) {
            r.set<QString>(u"c", QString(QChar(0xFFFF)));
        }) << "c";
        // U+D83D is the first half of a pair and nothing follows it, so there is no whole
        // character to encode.
        QTest::newRow("half a surrogate pair") << "Somar" << Fill([](const testbinding::Fixture&, Remotable& r) {
            r.set<QString>(u"c", QStringLiteral("x") + QChar(0xD83D));
        }) << "c";
        QTest::newRow("nested member") << "Enviar" << Fill([](const testbinding::Fixture& f, Remotable& r) {
            auto pedido = Remotable::create(f.type("Pedido"));
            // The literal is split so that the hex escape ends at 0b; written together, the
            // following b would be read as another hex digit.
            pedido->set<QString>(u"Nome", QStringLiteral("a\x0b" "b"));
            (void)r.setObject(u"pedido", std::move(pedido));
        }) << "Nome";
        // The fragment has only ordinary characters, but &#2; stands for one that XML forbids.
        // Markup handed over as an XML member therefore needs its references checked as well as
        // its text.
        QTest::newRow("reference in an XML member") << "Enviar" << Fill([](const testbinding::Fixture& f, Remotable& r) {
            auto pedido = Remotable::create(f.type("Pedido"));
            pedido->set(u"Esquema", XmlFragment{QStringLiteral("<a b=\"&#2;\">ok</a>")});
            (void)r.setObject(u"pedido", std::move(pedido));
        }) << "Esquema";
    }
    void textsXmlCannotCarryAreRefused()
    {
        QFETCH(QString, operation);
        QFETCH(Fill, fill);
        QFETCH(QString, member);
        testbinding::Fixture f;
        FakeTransport transport;
        // Enviar belongs to IDoc and Somar to IRpc, so the operation decides the interface and
        // with it the document or RPC writer.
        const bool document = operation == QLatin1String("Enviar");
        Invoker ws(f.iface(document ? "IDoc" : "IRpc"), transport, f.invokables, f.remotables);
        auto request = ws.newRequest(operation);
        fill(f, *request);
        try {
            ws.call(operation, *request);
            QFAIL("sent");
        } catch (const soap::Error& e) {
            // The quotes are part of the match: without them the one-letter name c would be found
            // in almost any message. For nested values the name is that of the inner member, Nome
            // or Esquema, not pedido.
            QVERIFY2(e.message().contains(QLatin1Char('"') + member + QLatin1Char('"')), qPrintable(e.message()));
        }
        // The transport keeps what it is given, so an empty body shows that the refusal came while
        // the request was being built.
        QVERIFY(transport.sent.body.isEmpty());
    }

    void faultBecomesAFaultError_data()
    {
        QTest::addColumn<QByteArray>("fault");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("text");
        // The code is kept with its prefix, as soap:Server, and the text comes from faultstring;
        // the detail is not part of the message.
        QTest::newRow("SOAP 1.1") << QByteArray("<soap:Fault><faultcode>soap:Server</faultcode><faultstring>CEP inexistente</faultstring>"
                                                "<detail>linha 1</detail></soap:Fault>")
                                  << "soap:Server" << "CEP inexistente";
        // The envelope around it still has the SOAP 1.1 namespace, so this form is recognised by
        // the children of the fault and not by the envelope.
        QTest::newRow("SOAP 1.2") << QByteArray("<soap:Fault><soap:Code><soap:Value>soap:Receiver</soap:Value></soap:Code>"
                                                "<soap:Reason><soap:Text>Falhou</soap:Text></soap:Reason></soap:Fault>")
                                  << "soap:Receiver" << "Falhou";
        // A fault without children still ends as a FaultError, with an empty code and a default
        // text, so the caller has something to show.
        QTest::newRow("no text") << QByteArray("<soap:Fault/>") << "" << "Falha SOAP sem descrição";
    }
    void faultBecomesAFaultError()
    {
        QFETCH(QByteArray, fault);
        testbinding::Fixture f;
        FakeTransport transport;
        Invoker ws(f.iface("IRpc"), transport, f.invokables, f.remotables);
        try {
            // Somar expects a result and parameters, but the fault is reported as such and not as
            // a missing return.
            ws.readResponse(u"Somar", envelope(fault));
            QFAIL("accepted");
        } catch (const FaultError& e) {
            QTEST(e.faultCode(), "code");
            QTEST(e.message(), "text");
        }
    }

    void invokerNeedsARegisteredInterfaceAndKnownOperation()
    {
        testbinding::Fixture f;
        FakeTransport transport;
        InvokableRegistry empty;
        // The interface is valid in itself; it is the empty registry that makes the constructor
        // refuse it.
        QVERIFY_THROWS_EXCEPTION(soap::Error, Invoker(f.iface("IDoc"), transport, empty, f.remotables));
        Invoker ws(f.iface("IDoc"), transport, f.invokables, f.remotables);
        QVERIFY_THROWS_EXCEPTION(soap::Error, ws.newRequest(u"Nada"));
        auto wrong = ws.newRequest(u"Ping");
        // A request belongs to the operation it was created for: one made for Ping is refused for
        // Enviar before it is written.
        QVERIFY_THROWS_EXCEPTION(soap::Error, ws.buildRequest(u"Enviar", *wrong));
        // An operation without result accepts an empty body.
        transport.response = envelope("");
        // The same request is fine for Ping. The empty body that Somar refuses is a complete
        // answer here, and the response object simply has no members.
        QCOMPARE(ws.call(u"Ping", *wrong)->typeInfo().members.size(), size_t(0));
    }
};

// Runs without a GUI application. The moc output is included after it because the test class is
// declared in this source file and not in a header.
QTEST_GUILESS_MAIN(TestSoapInvoke)
#include "tst_soap_invoke.moc"
