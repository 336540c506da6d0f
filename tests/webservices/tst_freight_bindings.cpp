// The four bindings of the freight platform: their counts, the operation and
// parameter registrations, the data contracts (wrappers, item names,
// bookings, same-name types, shared contracts), and one call of each
// interface through a SOAP responder on the loopback interface.
#include "LoopbackResponder.h"
#include "tests/soap/RecordText.h"

#include "platform/soap/Errors.h"
#include "platform/soap/HttpTransport.h"
#include "platform/soap/Invoker.h"
#include "platform/soap/Reader.h"
#include "platform/soap/Serializer.h"
#include "webservices/Registrations.h"

#include <QtTest>
#include <set>
#include <sstream>

using namespace soap;

namespace {

// The common start of the contract namespaces. The two constants below are built from it, which
// works because objects within one source file are initialised from top to bottom.
const QString kDc = QStringLiteral("http://schemas.datacontract.org/2004/07/");
const QString kVuv = kDc + QStringLiteral("VUV.WebService");
const QString kWsCarga = kDc + QStringLiteral("Dominio.ObjetosDeValor.WebService.Carga");

// Looks a type up by its class name within one binding. A name the binding lacks throws with unit
// and name in the text, instead of handing a null pointer to the test. The result is the
// registered TypeInfo itself, so tests can compare addresses to tell classes apart.
const TypeInfo& typeOf(QStringView unit, QStringView name)
{
    const TypeInfo* t = webservices::binding(unit).type(name);
    if (!t)
        throw Error(QStringLiteral("%1 não declara %2").arg(unit, name));
    return *t;
}

// A new object of the named class with nothing set by the test yet; the caller owns it.
ObjectPtr make(QStringView unit, QStringView name)
{
    return Remotable::create(typeOf(unit, name));
}

// The tests use the first interface of a binding. front() needs a list that is not empty, so a
// binding without an interface must not be passed here.
const InterfaceInfo& interfaceOf(QStringView unit)
{
    return *webservices::binding(unit).interfaces().front();
}

// Serialises the object as the root of a document. format_raw adds no line breaks or indentation,
// so the text holds what the serializer wrote and can go straight to readBack or childNames. Both
// pugixml's output and fromStdString use UTF-8, so accented text survives.
QString xmlOf(const Remotable& object)
{
    pugi::xml_document doc;
    Serializer(remTypeRegistry(), Style::Document).writeDocument(doc, object);
    std::ostringstream out;
    doc.save(out, "", pugi::format_raw);
    return QString::fromStdString(out.str());
}

// The opposite of xmlOf. The caller names the class to read into, and the root element is handed
// over without comparing its name here, so a class such as RetornoOfCargaVQbIXuKl2 can be read
// from an element without the trailing 2. Text that is not well-formed XML throws.
ObjectPtr readBack(QStringView unit, QStringView type, const QString& xml)
{
    pugi::xml_document doc;
    const QByteArray bytes = xml.toUtf8();
    if (!doc.load_buffer(bytes.constData(), size_t(bytes.size())))
        throw Error(QStringLiteral("XML inválido"));
    return Reader(remTypeRegistry(), Style::Document).readObject(doc.document_element(), typeOf(unit, type));
}

// Takes elements only, since pugixml also lists text and comments as children and gives them no
// name.
QStringList childNames(const pugi::xml_node& node)
{
    QStringList names;
    for (const pugi::xml_node& c : node.children())
        if (c.type() == pugi::node_element)
            names << QString::fromUtf8(c.name());
    return names;
}

// The same for the root of an XML text. If the text does not parse, the root is a null node and
// the list is empty, which then shows up as a difference in the comparison.
QStringList childNames(const QString& xml)
{
    pugi::xml_document doc;
    doc.load_string(xml.toUtf8().constData());
    return childNames(doc.document_element());
}

// The SOAP body's first element of a request as sent.
struct SentRequest {
    // operation is only a handle into doc, so the two are kept together and the handle stays valid
    // as long as the SentRequest does.
    pugi::xml_document doc;
    pugi::xml_node operation;
    explicit SentRequest(const QByteArray& body)
    {
        doc.load_buffer(body.constData(), size_t(body.size()));
        // pugixml does not resolve namespaces, so the prefix is matched literally. With another
        // prefix in the request, operation would be a null node: its name and texts come back
        // empty and the comparisons fail without a crash.
        operation = doc.document_element().child("SOAP-ENV:Body").first_child();
    }
    // A parameter that is absent and one that is empty give the same empty text; use childNames to
    // tell them apart.
    QString text(const char* param) const { return QString::fromUtf8(operation.child(param).text().get()); }
};

// Wraps a result in the layout the tests expect of the service: for BuscarCTesTk, a
// BuscarCTesTkResponse element that holds a BuscarCTesTkResult. resultContent is inserted as it
// is, so it must be well-formed UTF-8 XML. It can use the prefixes a and i declared here and has
// to declare others, such as b, itself.
QByteArray dotnetResponse(const QByteArray& operation, const QByteArray& resultContent)
{
    return "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body><" + operation
           + "Response xmlns=\"http://tempuri.org/\"><" + operation
           + "Result xmlns:a=\"http://schemas.datacontract.org/2004/07/VUV.WebService\" "
             "xmlns:i=\"http://www.w3.org/2001/XMLSchema-instance\">"
           + resultContent + "</" + operation + "Result></" + operation + "Response></s:Body></s:Envelope>";
}

// The order matters: sharedContractBoundOncePerBinding collects classes in this order and compares
// the list with the registry's.
const char* const kUnits[] = {"WSCargas", "WSNFe", "WSCTe", "WSMDFe"};

bool isBooking(const QString& xmlName)
{
    return xmlName.startsWith(QLatin1String("Booking"));
}

} // namespace

// The tests read two global registries: the type registry, with classes, enumerations, arrays and
// item names, and the invocation registry, with interfaces, methods and parameters. Some compare
// the records themselves; others build objects from them, write and read them as XML, or send them
// through an Invoker.
class TestFreightBindings : public QObject {
    Q_OBJECT

private slots:
    // Fills the registries once, before the data functions and tests look anything up. The tests
    // add nothing to them, so they do not depend on each other's order.
    void initTestCase() { webservices::registerAll(); }

    void perBindingCounts_data()
    {
        QTest::addColumn<QString>("unit");
        QTest::addColumn<int>("complexTypes");
        QTest::addColumn<int>("enumerations");
        QTest::addColumn<int>("arrays");
        QTest::addColumn<int>("itemNames");
        // For WSCargas the 234 complex types stand for 468 class records, because a type class and
        // an element class are registered for each; the test counts the two halves separately.
        QTest::newRow("WSCargas") << "WSCargas" << 234 << 91 << 89 << 117;
        QTest::newRow("WSNFe") << "WSNFe" << 87 << 50 << 30 << 32;
        QTest::newRow("WSCTe") << "WSCTe" << 119 << 62 << 49 << 53;
        QTest::newRow("WSMDFe") << "WSMDFe" << 47 << 32 << 17 << 21;
    }
    void perBindingCounts()
    {
        QFETCH(QString, unit);
        QFETCH(int, complexTypes);
        QFETCH(int, enumerations);
        QFETCH(int, arrays);
        QFETCH(int, itemNames);
        int typeClasses = 0, elementClasses = 0, enums = 0, arrs = 0, items = 0;
        // The registry holds the records of the four bindings together, so each branch also checks
        // the unit. get_if gives null for the other record kinds, and a record that matches no
        // branch is not counted.
        for (const RemotableRecord& r : remTypeRegistry().records()) {
            if (const auto* c = std::get_if<XSClassRegistration>(&r); c && c->cls->unit == unit) {
                // The type class is bound under the XML name as its external
                // name, the element class derives from it.
                (c->cls->base ? elementClasses : typeClasses)++;
            } else if (const auto* i = std::get_if<XSInfoRegistration>(&r); i && i->type->unit == unit) {
                (i->type->kind == Kind::Enumeration ? enums : arrs)++;
            } else if (const auto* n = std::get_if<ExternalPropNameRegistration>(&r); n && n->cls->unit == unit) {
                ++items;
            }
        }
        QCOMPARE(typeClasses, complexTypes);
        // The same figure as for the type classes: a complex type registered without its element
        // class, or the reverse, makes the two counts differ.
        QCOMPARE(elementClasses, complexTypes);
        QCOMPARE(enums, enumerations);
        QCOMPARE(arrs, arrays);
        QCOMPARE(items, itemNames);
    }

    // Together the four bindings bind every contract of the platform, each
    // (namespace, name) pair being a type of its own.
    void contractsOfThePlatform()
    {
        // Sets, because a contract bound by several bindings must count once. The complex types of
        // the bindings add up to 234 + 87 + 119 + 47 = 487, of which 295 pairs are distinct. The
        // type class and element class of a contract have the same XML name and so fall together
        // too.
        std::set<std::pair<QString, QString>> complexTypes, enums, arrays;
        std::set<QString> namespaces;
        for (const char* unit : kUnits) {
            for (const auto& t : webservices::binding(QString::fromLatin1(unit)).types()) {
                // The registry is asked for the name, since the XML name can differ from the class
                // name: Pedido_WsCarga2 is Pedido in XML.
                const XmlName name = *remTypeRegistry().xmlName(*t);
                namespaces.insert(name.ns);
                auto& set = t->kind == Kind::Object ? complexTypes : t->kind == Kind::Enumeration ? enums : arrays;
                set.insert({name.ns, name.name});
            }
        }
        // size_t on both sides, because QCOMPARE wants operands of one type.
        QCOMPARE(complexTypes.size(), size_t(295));
        QCOMPARE(enums.size(), size_t(105));
        QCOMPARE(arrays.size(), size_t(109));
        QCOMPARE(namespaces.size(), size_t(42));
        // Five namespaces each have a Pedido of their own. A key made of the name alone would
        // merge them and lower the number of complex types.
        int pedidos = 0;
        for (const auto& [ns, name] : complexTypes)
            pedidos += name == QLatin1String("Pedido");
        QCOMPARE(pedidos, 5);
    }

    // Each row lists the complete records of one operation in registry order: the method first,
    // then those parameters that have a record, then the result. A parameter that needs nothing
    // registered has no line, so a record too many fails as surely as one too few.
    void operationRegistrations_data()
    {
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QStringList>("records");
        const QString enums = QStringLiteral("[Namespace=\"%1Dominio.Enumeradores\"]").arg(kDc);
        // The end of the result's record, which is the same in all rows because the results are
        // contracts of one namespace.
        const QString result = QStringLiteral("[Namespace=\"%1\"] 4").arg(kVuv);
        QTest::newRow("no parameters") << "WSCargas" << "ICargas.BuscarCargasPorTransportador"
                                       << QStringList{"RegisterMethodInfo ICargas.BuscarCargasPorTransportador ext= "
                                                      "[ReturnName=\"BuscarCargasPorTransportadorResult\"] 5",
                                                      "RegisterParamInfo ICargas.BuscarCargasPorTransportador."
                                                      "BuscarCargasPorTransportadorResult ext= "
                                                          + result};
        // An array parameter carries the name of its items besides the namespace. Here the items
        // are plain integers, so both come from the serialization namespace for arrays and not
        // from a contract.
        QTest::newRow("array of int") << "WSCargas" << "ICargas.AgruparCargas"
                                      << QStringList{"RegisterMethodInfo ICargas.AgruparCargas ext= "
                                                     "[ReturnName=\"AgruparCargasResult\"] 5",
                                                     "RegisterParamInfo ICargas.AgruparCargas.ProtocoloCargas ext= "
                                                     "[Namespace=\"http://schemas.microsoft.com/2003/10/"
                                                     "Serialization/Arrays\", ArrayItemName=\"int\"] 4",
                                                     "RegisterParamInfo ICargas.AgruparCargas.AgruparCargasResult ext= "
                                                         + result};
        QTest::newRow("array of contracts")
            << "WSCargas" << "ICargas.VincularCargas"
            << QStringList{"RegisterMethodInfo ICargas.VincularCargas ext= [ReturnName=\"VincularCargasResult\"] 5",
                           "RegisterParamInfo ICargas.VincularCargas.protocolos ext= [Namespace=\"" + kWsCarga
                               + "\", ArrayItemName=\"Protocolos\"] 4",
                           "RegisterParamInfo ICargas.VincularCargas.VincularCargasResult ext= " + result};
        // The integer and bool parameters leave no record, so only the method and its result are
        // listed. The next row shows the contrast: a bool that may be null does get one.
        QTest::newRow("integers and a plain bool") << "WSCargas" << "ICargas.InformarSeparacaoMercadoria"
                                                   << QStringList{"RegisterMethodInfo ICargas.InformarSeparacaoMercadoria "
                                                                  "ext= [ReturnName=\"InformarSeparacaoMercadoriaResult\"] 5",
                                                                  "RegisterParamInfo ICargas.InformarSeparacaoMercadoria."
                                                                  "InformarSeparacaoMercadoriaResult ext= "
                                                                      + result};
        QTest::newRow("nullable bool") << "WSCargas" << "ICargas.BuscarCargasPorTransportadorV2"
                                       << QStringList{"RegisterMethodInfo ICargas.BuscarCargasPorTransportadorV2 ext= "
                                                      "[ReturnName=\"BuscarCargasPorTransportadorV2Result\"] 5",
                                                      "RegisterParamInfo ICargas.BuscarCargasPorTransportadorV2."
                                                      "naoRetornarCargasComplementares ext=  4",
                                                      "RegisterParamInfo ICargas.BuscarCargasPorTransportadorV2."
                                                      "BuscarCargasPorTransportadorV2Result ext= "
                                                          + result};
        // The decimal parameter has no record, while the enumeration has one with its namespace.
        // Its closing number also differs from that of the optional parameters around it.
        QTest::newRow("enumeration, plain decimal")
            << "WSCargas" << "ICargas.AverbarCarga"
            << QStringList{"RegisterMethodInfo ICargas.AverbarCarga ext= [ReturnName=\"AverbarCargaResult\"] 5",
                           "RegisterParamInfo ICargas.AverbarCarga.numeroBooking ext=  4",
                           "RegisterParamInfo ICargas.AverbarCarga.numeroOrgemServico ext=  4",
                           "RegisterParamInfo ICargas.AverbarCarga.forma ext= " + enums + " 0",
                           "RegisterParamInfo ICargas.AverbarCarga.AverbarCargaResult ext= " + result};
        QTest::newRow("byte stream") << "WSNFe" << "INFe.EnviarArquivoXMLNFe"
                                     << QStringList{"RegisterMethodInfo INFe.EnviarArquivoXMLNFe ext= "
                                                    "[ReturnName=\"EnviarArquivoXMLNFeResult\"] 5",
                                                    "RegisterParamInfo INFe.EnviarArquivoXMLNFe.arquivo ext= "
                                                    "[Namespace=\"http://schemas.microsoft.com/Message\"] 0",
                                                    "RegisterParamInfo INFe.EnviarArquivoXMLNFe."
                                                    "EnviarArquivoXMLNFeResult ext= "
                                                        + result};
        QTest::newRow("nullable date-time")
            << "WSNFe" << "INFe.EnviarImagemCanhoto"
            << QStringList{"RegisterMethodInfo INFe.EnviarImagemCanhoto ext= [ReturnName=\"EnviarImagemCanhotoResult\"] 5",
                           "RegisterParamInfo INFe.EnviarImagemCanhoto.latitude ext=  4",
                           "RegisterParamInfo INFe.EnviarImagemCanhoto.longitude ext=  4",
                           "RegisterParamInfo INFe.EnviarImagemCanhoto.tokenImagem ext=  4",
                           "RegisterParamInfo INFe.EnviarImagemCanhoto.dataEntregaNotaCliente ext=  4",
                           "RegisterParamInfo INFe.EnviarImagemCanhoto.chaveNFe ext=  4",
                           "RegisterParamInfo INFe.EnviarImagemCanhoto.cnpjCpfEmissor ext=  4",
                           "RegisterParamInfo INFe.EnviarImagemCanhoto.EnviarImagemCanhotoResult ext= " + result};
        // protocolo and Ctes come from different contract namespaces, so the namespace has to be
        // registered per parameter and cannot be taken from the interface.
        QTest::newRow("contracts of two namespaces")
            << "WSCTe" << "ICTe.IntegrarDadosCTesAnteriores"
            << QStringList{"RegisterMethodInfo ICTe.IntegrarDadosCTesAnteriores ext= "
                           "[ReturnName=\"IntegrarDadosCTesAnterioresResult\"] 5",
                           "RegisterParamInfo ICTe.IntegrarDadosCTesAnteriores.protocolo ext= [Namespace=\"" + kWsCarga
                               + "\"] 4",
                           "RegisterParamInfo ICTe.IntegrarDadosCTesAnteriores.Ctes ext= [Namespace=\"" + kDc
                               + "Dominio.ObjetosDeValor.Embarcador.CTe\", ArrayItemName=\"CTe\"] 4",
                           "RegisterParamInfo ICTe.IntegrarDadosCTesAnteriores.IntegrarDadosCTesAnterioresResult ext= "
                               + result};
        // The operation also takes dataEvento, which mdfeRoundTrip sets. It is a plain date-time
        // and therefore missing here, unlike the nullable date-time of the row before the last.
        QTest::newRow("enumeration, plain date-time")
            << "WSMDFe" << "IMDFe.AtualizarSituacaoMDFeAquaviario"
            << QStringList{"RegisterMethodInfo IMDFe.AtualizarSituacaoMDFeAquaviario ext= "
                           "[ReturnName=\"AtualizarSituacaoMDFeAquaviarioResult\"] 5",
                           "RegisterParamInfo IMDFe.AtualizarSituacaoMDFeAquaviario.chaveMDFe ext=  4",
                           "RegisterParamInfo IMDFe.AtualizarSituacaoMDFeAquaviario.statusMDFe ext= " + enums + " 0",
                           "RegisterParamInfo IMDFe.AtualizarSituacaoMDFeAquaviario.protocolo ext=  4",
                           "RegisterParamInfo IMDFe.AtualizarSituacaoMDFeAquaviario.mensagemRetornoSefaz ext=  4",
                           "RegisterParamInfo IMDFe.AtualizarSituacaoMDFeAquaviario.motivo ext=  4",
                           "RegisterParamInfo IMDFe.AtualizarSituacaoMDFeAquaviario."
                           "AtualizarSituacaoMDFeAquaviarioResult ext= "
                               + result};
    }
    void operationRegistrations()
    {
        QFETCH(QString, unit);
        QFETCH(QString, operation);
        QFETCH(QStringList, records);
        QStringList made;
        for (const QString& r : recordtext::texts(invRegistry().records(), unit)) {
            // The character after the name matters: a blank follows it in the method's record and
            // a dot in those of its parameters. Matching the bare name would let
            // ICargas.BuscarCargasPorTransportador also collect the records of
            // ICargas.BuscarCargasPorTransportadorV2.
            if (r.contains(QLatin1Char(' ') + operation + QLatin1Char(' '))
                || r.contains(QLatin1Char(' ') + operation + QLatin1Char('.')))
                made << r;
        }
        QCOMPARE(made, records);
    }

    // Same parameters, different registrations: the platform declares the
    // decimals of the update nullable.
    void temperatureRangeOperations()
    {
        QStringList criar, atualizar;
        for (const QString& r : recordtext::texts(invRegistry().records(), "WSCargas")) {
            // section('.', 2) drops the first two dotted fields, "RegisterParamInfo ICargas" and
            // the operation's name, and keeps the rest whole. What remains starts with the
            // parameter's name, and the dots inside a namespace are left alone.
            if (r.startsWith("RegisterParamInfo ICargas.CriarFaixaTemperatura."))
                criar << r.section(QLatin1Char('.'), 2);
            if (r.startsWith("RegisterParamInfo ICargas.AtualizarFaixaTemperatura."))
                atualizar << r.section(QLatin1Char('.'), 2);
        }
        const InterfaceInfo& cargas = interfaceOf(u"WSCargas");
        const auto* create = cargas.operation(u"CriarFaixaTemperatura");
        const auto* update = cargas.operation(u"AtualizarFaixaTemperatura");
        // Compared first, so that the loop can use one index for both lists.
        QCOMPARE(create->params.size(), update->params.size());
        for (size_t i = 0; i < create->params.size(); ++i) {
            QCOMPARE(create->params[i].name, update->params[i].name);
            // Type pointers are compared, so both operations must use the very same TypeInfo. The
            // nullable decimals are thus no difference in type; they show only in the registration
            // records below.
            QCOMPARE(create->params[i].type, update->params[i].type);
        }
        QCOMPARE(criar, QStringList({"codigoIntegracao ext=  4", "descricao ext=  4",
                                     "CriarFaixaTemperaturaResult ext= [Namespace=\"" + kVuv + "\"] 4"}));
        // faixaInicial and faixaFinal appear here and not in the list above, although the loop has
        // just shown that both operations have the same parameters.
        QCOMPARE(atualizar, QStringList({"codigoIntegracao ext=  4", "descricao ext=  4", "faixaInicial ext=  4",
                                         "faixaFinal ext=  4",
                                         "AtualizarFaixaTemperaturaResult ext= [Namespace=\"" + kVuv + "\"] 4"}));
    }

    // Interface, action and options first, then the operations in interface
    // order; among the types each class is followed by its item names and
    // each type class by its element class.
    void registrationOrder_data()
    {
        QTest::addColumn<QString>("unit");
        for (const char* unit : kUnits)
            QTest::newRow(unit) << QString::fromLatin1(unit);
    }
    void registrationOrder()
    {
        QFETCH(QString, unit);
        const InterfaceInfo& intf = interfaceOf(unit);
        // Only this unit's records, still in registry order, so the fixed positions 0 to 2 can be
        // used although the registry is shared.
        const QStringList records = recordtext::texts(invRegistry().records(), unit);
        QVERIFY(records[0].startsWith("RegisterInterface " + intf.name));
        QVERIFY(records[1].startsWith("RegisterDefaultSOAPAction " + intf.name));
        QCOMPARE(records[2], "RegisterInvokeOptions " + intf.name + " ioDocument");
        QStringList methods, expected;
        for (const QString& r : records.mid(3)) {
            QVERIFY(r.startsWith("RegisterMethodInfo") || r.startsWith("RegisterParamInfo"));
            // The second word of the record, for example ICargas.AgruparCargas. Parameter records
            // are only checked for their kind here; operationRegistrations looks at their content.
            if (r.startsWith("RegisterMethodInfo"))
                methods << r.section(QLatin1Char(' '), 1, 1);
        }
        for (const OperationInfo& op : intf.operations)
            expected << intf.name + QLatin1Char('.') + op.name;
        QCOMPARE(methods, expected);

        // The class registered last in this unit. The records are walked once, and each is checked
        // against this one pointer. Records of other units are passed over and leave it unchanged.
        const TypeInfo* lastClass = nullptr;
        for (const RemotableRecord& r : remTypeRegistry().records()) {
            if (const auto* c = std::get_if<XSClassRegistration>(&r); c && c->cls->unit == unit) {
                // A class with a base is an element class, and the class before it must be that
                // base. Item names in between do not move the pointer, so they may stand between a
                // type class and its element class.
                if (c->cls->base)
                    QCOMPARE(c->cls->base, lastClass);
                lastClass = c->cls;
            } else if (const auto* n = std::get_if<ExternalPropNameRegistration>(&r); n && n->cls->unit == unit) {
                QCOMPARE(n->cls, lastClass);
            } else if (const auto* i = std::get_if<XSInfoRegistration>(&r); i && i->type->unit == unit) {
                // An enumeration or array ends the run of classes. An item name or element class
                // that came after it would be compared with null and fail.
                lastClass = nullptr;
            }
        }
    }

    void resultWrapperWithOnlyStatus()
    {
        // One member is set and one element is written: optional members nobody set are left out
        // altogether, not sent empty.
        auto wrapper = make(u"WSCargas", u"RetornoOfCargaVQbIXuKl2");
        wrapper->set<bool>(u"Status", true);
        QCOMPARE(childNames(xmlOf(*wrapper)), QStringList{"Status"});

        const auto read = readBack(u"WSCargas", u"RetornoOfCargaVQbIXuKl2",
                                   "<RetornoOfCargaVQbIXuKl xmlns=\"" + kVuv
                                       + "\"><CodigoMensagem>300</CodigoMensagem><Mensagem>Carga não encontrada"
                                         "</Mensagem><Status>false</Status></RetornoOfCargaVQbIXuKl>");
        // An object member that was not in the XML is both unspecified and null, so a caller can
        // test either before using it.
        QVERIFY(!read->isSpecified(u"Objeto"));
        QVERIFY(!read->object(u"Objeto"));
        QVERIFY(!read->isSpecified(u"DataRetorno"));
        // Status was sent as false, and still counts as specified: the flag records that the
        // element was there, not what it said.
        QVERIFY(read->isSpecified(u"Status"));
        QCOMPARE(read->get<qint32>(u"CodigoMensagem"), 300);
        QCOMPARE(read->get<QString>(u"Mensagem"), QStringLiteral("Carga não encontrada"));

        const auto plain = readBack(u"WSNFe", u"RetornoOfint2",
                                    "<RetornoOfint xmlns=\"" + kVuv + "\"><Status>true</Status></RetornoOfint>");
        // A member of a value type has no null to return. Objeto reads as 0 when absent, so
        // isSpecified is what tells a missing number from a 0 that was sent.
        QVERIFY(!plain->isSpecified(u"Objeto"));
        QCOMPARE(plain->get<qint32>(u"Objeto"), 0);
    }

    // The item name follows the type of the items and not the member: Itens holds Protocolos
    // elements in one wrapper and int elements in another.
    void arrayItemsNamedAfterTheItemType_data()
    {
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("member");
        QTest::addColumn<QString>("item");
        QTest::newRow("paging of contracts") << "WSCargas" << "PaginacaoOfProtocolosVQbIXuKl2" << "Itens" << "Protocolos";
        QTest::newRow("paging of int") << "WSCTe" << "PaginacaoOfint2" << "Itens" << "int";
        QTest::newRow("result of contracts") << "WSCargas" << "RetornoOfArrayOfCargaVQbIXuKl2" << "Objeto" << "Carga";
        QTest::newRow("result of string") << "WSCargas" << "RetornoOfArrayOfstringuHEDJ7Dj2" << "Objeto" << "string";
        QTest::newRow("contract member") << "WSMDFe" << "MDFe2" << "ProtocolosDeCTe" << "int";
    }
    void arrayItemsNamedAfterTheItemType()
    {
        QFETCH(QString, unit);
        QFETCH(QString, type);
        QFETCH(QString, member);
        QFETCH(QString, item);
        auto object = make(unit, type);
        // From the member's name to its index, then to its array type, and from there to the type
        // of one item. The kind of that type decides how the array is filled below.
        const TypeInfo& itemType = *object->typeInfo().members[size_t(object->typeInfo().memberIndex(member))].type->item;
        switch (itemType.kind) {
        case Kind::Int32: object->setArray<qint32>(member, {7, 8}); break;
        case Kind::Text: object->setArray<QString>(member, {"a", "b"}); break;
        default: {
            std::vector<ObjectPtr> items;
            // Two objects with nothing set are enough, because the test looks at the element names
            // and at the class read back, not at the content.
            items.push_back(Remotable::create(itemType));
            items.push_back(Remotable::create(itemType));
            (void)object->setObjects(member, std::move(items));
        }
        }
        const QString xml = xmlOf(*object);
        pugi::xml_document doc;
        doc.load_string(xml.toUtf8().constData());
        // The items are not written directly under the object: an element named after the member
        // encloses them, and their own name repeats inside it.
        const pugi::xml_node wrapper = doc.document_element().child(member.toUtf8().constData());
        QVERIFY(wrapper);
        QCOMPARE(childNames(wrapper), QStringList({item, item}));

        const auto read = readBack(unit, type, xml);
        QCOMPARE(read->count(member), 2);
        if (itemType.kind == Kind::Int32)
            QCOMPARE(read->array<qint32>(member), (std::vector<qint32>{7, 8}));
        else if (itemType.kind == Kind::Object)
            QCOMPARE(&read->objectAt(member, 1)->typeInfo(), &itemType);
    }

    void bookingWrittenWhole_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QStringList>("members");
        // The members stand in the order of the contract, which is not alphabetical:
        // ProtocolReferenceIntegration comes before ClientReference. The comparison covers order
        // as well as presence.
        QTest::newRow("Booking") << "Booking"
                                 << QStringList{"ProtocolReferenceIntegration", "ClientReference", "Reference",
                                                "ModeOfTransport", "TypeOfTransport", "Status", "Portage", "Container"};
        QTest::newRow("BookingStatus") << "BookingStatus" << QStringList{"ShipmentStatus", "StatusMaritme", "StatusAir"};
        QTest::newRow("BookingStatusMaritme")
            << "BookingStatusMaritme"
            << QStringList{"StatusCode", "StatusDateTime", "UTCTimeDifference", "StatusLocation", "StatusRemarks"};
        QTest::newRow("BookingStatusAir") << "BookingStatusAir"
                                          << QStringList{"StatusCode", "StatusDateTime", "UTCTimeDifference",
                                                         "StatusLocation"};
        QTest::newRow("BookingPortage") << "BookingPortage"
                                        << QStringList{"Freight", "RoutingInformation", "CargoDetails"};
        QTest::newRow("BookingPortageFreight")
            << "BookingPortageFreight"
            << QStringList{"BookingDate", "BookingNumber", "Despachante", "PortOfLoading", "PortOfLoadingETS",
                           "PortOfDischargeETA", "RevisionOfDeparture", "Departure", "RevisionArrival", "FinalArrival",
                           "GateOutDestination", "ShippingLineSCACCode", "OceanBLNo", "VoyageNo", "VesselName",
                           "ShipmentMovement", "CargoDeadline", "DraftDeadline"};
        QTest::newRow("BookingPortageRoutingInformation")
            << "BookingPortageRoutingInformation"
            << QStringList{"RoutingCode", "VoyageNo", "VesselName", "PortOfoadingLocation", "PortOfLoading",
                           "PortOfDischargLocation", "PortOfDischarge"};
        QTest::newRow("BookingPortageCargoDetails") << "BookingPortageCargoDetails"
                                                    << QStringList{"TotalNumberOfPackages"};
        QTest::newRow("BookingContainer") << "BookingContainer" << QStringList{"ContainerDetails"};
        QTest::newRow("BookingContainerDetails")
            << "BookingContainerDetails"
            << QStringList{"EmptyGate", "TerminalName", "ContainerAtCY", "ContainerNumber", "SealNumber",
                           "EmptyGateInDestination"};
    }
    void bookingWrittenWhole()
    {
        QFETCH(QString, type);
        QFETCH(QStringList, members);
        // Nothing is set on the object, yet each listed member must appear. Booking members are
        // not optional (see memberRules), so they are written without a value too, where
        // resultWrapperWithOnlyStatus gets one element.
        const auto booking = make(u"WSCargas", type);
        QCOMPARE(childNames(xmlOf(*booking)), members);
    }

    void pedidoTypesKeptApart()
    {
        const TypeInfo& carga = typeOf(u"WSCargas", u"Pedido_WsCarga2");
        const TypeInfo& unilever = typeOf(u"WSCargas", u"Pedido_Unilever2");
        QVERIFY(&carga != &unilever);
        // Without this, a derived class could pass where its base is expected, and the refusals
        // below would not hold.
        QVERIFY(!carga.derivesFrom(&unilever) && !unilever.derivesFrom(&carga));
        // Both are Pedido in XML and differ by namespace alone. The class names carry a suffix
        // because one unit cannot have two classes of the same name.
        QCOMPARE(remTypeRegistry().xmlName(carga)->name, QStringLiteral("Pedido"));
        QCOMPARE(remTypeRegistry().xmlName(unilever)->name, QStringLiteral("Pedido"));
        QCOMPARE(remTypeRegistry().xmlName(carga)->ns, kWsCarga);
        QCOMPARE(remTypeRegistry().xmlName(unilever)->ns, kDc + "Dominio.ObjetosDeValor.WebService.Rest.Unilever");

        // A load's orders take only the load namespace's order...
        auto load = make(u"WSCargas", u"Carga_WsCarga2");
        // setObjects takes the vector by move, so each attempt needs one of its own.
        std::vector<ObjectPtr> wrong;
        wrong.push_back(Remotable::create(unilever));
        // The wrong class is refused when the member is set, long before anything is serialised,
        // so the error arises where the object was assigned.
        QVERIFY_THROWS_EXCEPTION(Error, (void)load->setObjects(u"Pedidos", std::move(wrong)));
        std::vector<ObjectPtr> right;
        right.push_back(Remotable::create(carga));
        right.back()->set<QString>(u"NumeroPedidoEmbarcador", "P-1");
        (void)load->setObjects(u"Pedidos", std::move(right));
        // ...and a transport document only the other.
        auto document = make(u"WSCargas", u"DocumentoTransporte2");
        std::vector<ObjectPtr> other;
        other.push_back(Remotable::create(carga));
        QVERIFY_THROWS_EXCEPTION(Error, (void)document->setObjects(u"Pedido", std::move(other)));

        // Read back, the load's order is the load namespace's class again.
        const auto read = readBack(u"WSCargas", u"Carga_WsCarga2", xmlOf(*load));
        // The XML says only Pedido. The reader has to arrive at the load's class and not at the
        // other class with that name.
        QCOMPARE(&read->objectAt(u"Pedidos", 0)->typeInfo(), &carga);
        QCOMPARE(read->objectAt(u"Pedidos", 0)->get<QString>(u"NumeroPedidoEmbarcador"), QStringLiteral("P-1"));
    }

    // Endereco of the locality namespace is bound by all four bindings, each
    // with classes of its own; an interface takes only its own binding's.
    void sharedContractBoundOncePerBinding()
    {
        // Two entries per unit, first the type class Endereco2, then the element class Endereco,
        // which is the order in which a binding registers them.
        std::vector<const TypeInfo*> classes;
        for (const char* unit : kUnits) {
            const TypeInfo& t = typeOf(QString::fromLatin1(unit), u"Endereco2");
            QCOMPARE(t.unit, QString::fromLatin1(unit));
            classes.push_back(&t);
            classes.push_back(&typeOf(QString::fromLatin1(unit), u"Endereco"));
        }
        const XmlName name{kDc + "Dominio.ObjetosDeValor.Embarcador.Localidade", "Endereco"};
        for (const TypeInfo* t : classes)
            QCOMPARE(*remTypeRegistry().xmlName(*t), name);
        // The name alone does not identify a class: the lookup returns eight, two for each of the
        // four bindings, and the order must match as well. Code that needs one of them has to
        // narrow the result down by unit.
        QCOMPARE(remTypeRegistry().lookup(name), classes);

        auto person = make(u"WSMDFe", u"Pessoa2");
        // The refused object has the right XML name and namespace but belongs to another binding.
        // In the next line the element class of the person's own binding is accepted.
        QVERIFY_THROWS_EXCEPTION(Error, (void)person->setObject(u"Endereco", make(u"WSCargas", u"Endereco2")));
        QVERIFY(!person->setObject(u"Endereco", make(u"WSMDFe", u"Endereco")));
    }

    // The same enumeration has the same values in every binding that binds it.
    void enumerationValues()
    {
        // Counts the bindings that have the enumeration. type() gives null in the others and the
        // comparison is skipped, so without this count the loop could pass having compared
        // nothing.
        int bound = 0;
        for (const char* unit : kUnits) {
            const Binding& b = webservices::binding(QString::fromLatin1(unit));
            if (const TypeInfo* t = b.type(u"TipoDocumentoRetorno")) {
                // The position in the list is the numeric value: cteRoundTrip sends EnumValue{2}
                // and expects "XML". A changed order would send the wrong name without an error.
                QCOMPARE(t->values, QStringList({"Nenhum", "PDF", "XML", "Todos"}));
                ++bound;
            }
            if (const TypeInfo* t = b.type(u"StatusMDFe"))
                QCOMPARE(t->values.size(), 13);
        }
        QCOMPARE(bound, 2); // the CT-e and MDF-e interfaces take it
        // Position 6 is pinned by name, so a value inserted before it is noticed even if another
        // one is removed and the size stays at 13.
        QCOMPARE(typeOf(u"WSMDFe", u"StatusMDFe").values.at(6), QStringLiteral("Encerrado"));
        QCOMPARE(typeOf(u"WSCargas", u"TipoContaBanco").values,
                 QStringList({"Nenhum", "Corrente", QStringLiteral("Poupança"), "Salario"}));
    }

    void membersInDeclarationOrder_data()
    {
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QStringList>("members");
        // Kinds are kept as int, which Qt Test can store in a column and print when a comparison
        // fails.
        QTest::addColumn<QList<int>>("kinds");
        // Capital letters come before small ones in ordinal order, so Remetente precedes
        // protocoloIntegracaoCarga. Sorting without regard to case would put the two protocolo
        // members in front of it.
        QTest::newRow("Protocolos of the load service")
            << "WSCargas" << "Protocolos_WsCarga2"
            << QStringList{"Destinatario", "ParametroIdentificacaoCliente", "RastreamentoPedido", "Remetente",
                           "protocoloIntegracaoCarga", "protocoloIntegracaoPedido"}
            << QList<int>{int(Kind::Object), int(Kind::Text), int(Kind::Text), int(Kind::Object), int(Kind::Int32),
                          int(Kind::Int32)};
        // Another contract called Protocolos in the same unit, with a single 64-bit number. It
        // shares only the name with the one above.
        QTest::newRow("Protocolos of the documents") << "WSCargas" << "Protocolos_Documentos2"
                                                     << QStringList{"Protocolo"} << QList<int>{int(Kind::Int64)};
        QTest::newRow("TokenNF") << "WSNFe" << "TokenNF2" << QStringList{"AverbacaoNF", "TipoNotaFiscalIntegrada", "Token"}
                                 << QList<int>{int(Kind::Object), int(Kind::Enumeration), int(Kind::Text)};
        QTest::newRow("CTeSubstituicao")
            << "WSCTe" << "CTeSubstituicao2"
            << QStringList{"Chave", "ChaveCTeSubstituido", "ContribuinteICMS", "DataEmissao", "Emitente",
                           "ModeloDocumentoFiscal", "Numero", "Serie", "Subserie", "Tipo", "Valor"}
            << QList<int>{int(Kind::Text),     int(Kind::Text),   int(Kind::Enumeration), int(Kind::DateTime),
                          int(Kind::Double),   int(Kind::Int32),  int(Kind::Text),        int(Kind::Text),
                          int(Kind::Text),     int(Kind::Enumeration), int(Kind::Decimal)};
    }
    void membersInDeclarationOrder()
    {
        QFETCH(QString, unit);
        QFETCH(QString, type);
        QFETCH(QStringList, members);
        QFETCH(QList<int>, kinds);
        const TypeInfo& t = typeOf(unit, type);
        for (int i = 0; i < members.size(); ++i) {
            // Names and kinds are checked position by position, because the order of this list is
            // also the order in which the members are written.
            QCOMPARE(t.members[size_t(i)].name, members[i]);
            QCOMPARE(int(t.members[size_t(i)].type->kind), kinds[i]);
        }
        QCOMPARE(int(t.members.size()), members.size());
    }

    // Outside the bookings every member is optional and the members are
    // written in ordinal order of their names.
    void memberRules()
    {
        for (const char* unit : kUnits) {
            for (const auto& t : webservices::binding(QString::fromLatin1(unit)).types()) {
                // Enumerations and arrays have no members to check, and an element class is
                // skipped because its type class, which has no base, is examined itself.
                if (!t->isClass() || t->base)
                    continue;
                const bool booking = isBooking(remTypeRegistry().xmlName(*t)->name);
                for (size_t i = 0; i < t->members.size(); ++i) {
                    // The inequality covers both rules at once: a booking's member must not be
                    // optional, and a member of another class must be.
                    QVERIFY2(t->members[i].optional != booking, qPrintable(t->name + "." + t->members[i].name));
                    // QString compares by code unit, which gives the ordinal order. Strictly less
                    // also rules out two members with the same name. Bookings are left out because
                    // they keep the order of their contract.
                    if (!booking && i > 0)
                        QVERIFY2(t->members[i - 1].name < t->members[i].name, qPrintable(t->name));
                }
            }
        }
    }

    // An empty request element, the action of the interface, and the
    // result read from the element named after the operation.
    void cargasRoundTrip()
    {
        // Declared before the transport and the invoker, which therefore are destroyed first,
        // while the responder still exists. The other round trips keep the same order.
        LoopbackResponder responder;
        // The first load has an order and the second has none, and Mensagem is sent as nil, so one
        // reply covers a filled list, a missing list and an explicit null. Prefix b is declared on
        // Objeto for the load namespace.
        responder.body = dotnetResponse(
            "BuscarCargasPorTransportador",
            "<a:CodigoMensagem>0</a:CodigoMensagem><a:DataRetorno>15/12/2026 08:30:00</a:DataRetorno>"
            "<a:Mensagem i:nil=\"true\"/><a:Objeto xmlns:b=\"" + kWsCarga.toUtf8() + "\">"
            "<b:Carga><b:NumeroCarga>C-1001</b:NumeroCarga><b:Pedidos><b:Pedido><b:NumeroPedidoEmbarcador>P-1"
            "</b:NumeroPedidoEmbarcador></b:Pedido></b:Pedidos><b:Protocolo>77</b:Protocolo></b:Carga>"
            "<b:Carga><b:NumeroCarga>C-1002</b:NumeroCarga><b:Protocolo>78</b:Protocolo></b:Carga>"
            "</a:Objeto><a:Status>true</a:Status>");
        HttpTransport http(responder.url());
        // Bounds the wait: a reply that never comes ends the call after 20 seconds instead of
        // hanging the test.
        http.setTimeout(20000);
        Invoker ws(interfaceOf(u"WSCargas"), http);
        const auto response = ws.call(u"BuscarCargasPorTransportador", *ws.newRequest(u"BuscarCargasPorTransportador"));

        // The quotation marks are part of the header's value. The action is made of the service
        // namespace, the interface and the operation.
        QCOMPARE(responder.header("SOAPAction"), QByteArray("\"http://tempuri.org/ICargas/BuscarCargasPorTransportador\""));
        const SentRequest sent(responder.lastBody);
        QCOMPARE(QByteArray(sent.operation.name()), QByteArray("BuscarCargasPorTransportador"));
        // The namespace is declared on the operation element itself, as the default one, so the
        // element has no prefix and can be found by its plain name.
        QCOMPARE(QByteArray(sent.operation.attribute("xmlns").value()), QByteArray("http://tempuri.org/"));
        QVERIFY(!sent.operation.first_child());

        // The result is found under "return", whatever the element is called in XML; here it was
        // BuscarCargasPorTransportadorResult. The pointer belongs to response, which must outlive
        // it.
        const Remotable* result = response->object(u"return");
        QVERIFY(result);
        QCOMPARE(result->typeInfo().name, QStringLiteral("RetornoOfArrayOfCargaVQbIXuKl2"));
        QVERIFY(result->get<bool>(u"Status"));
        // DataRetorno is a text member, so the day-first date comes through as it was sent and is
        // not parsed.
        QCOMPARE(result->get<QString>(u"DataRetorno"), QStringLiteral("15/12/2026 08:30:00"));
        QCOMPARE(result->count(u"Objeto"), 2);
        QCOMPARE(result->objectAt(u"Objeto", 0)->get<QString>(u"NumeroCarga"), QStringLiteral("C-1001"));
        // Two arrays deep: the first load, then its first order. This also shows that the nested
        // Pedido was read as the load namespace's class, the one that has this member.
        QCOMPARE(result->objectAt(u"Objeto", 0)->objectAt(u"Pedidos", 0)->get<QString>(u"NumeroPedidoEmbarcador"),
                 QStringLiteral("P-1"));
        QCOMPARE(result->objectAt(u"Objeto", 1)->get<qint32>(u"Protocolo"), 78);
    }

    void nfeRoundTrip()
    {
        LoopbackResponder responder;
        responder.body = dotnetResponse("IntegrarNotaFiscal",
                                        "<a:CodigoMensagem>0</a:CodigoMensagem><a:Objeto>4321</a:Objeto>"
                                        "<a:Status>true</a:Status>");
        HttpTransport http(responder.url());
        http.setTimeout(20000);
        Invoker ws(interfaceOf(u"WSNFe"), http);
        // newRequest gives the request object of the operation; its members are the parameters and
        // are set by name.
        auto request = ws.newRequest(u"IntegrarNotaFiscal");
        auto token = make(u"WSNFe", u"TokenNF2");
        token->set<QString>(u"Token", "tok-1");
        // Set by the name of the value, where cteRoundTrip gives the number. The token is moved
        // into the request next and must not be used afterwards.
        token->setEnum(u"TipoNotaFiscalIntegrada", u"RemessaPallet");
        (void)request->setObject(u"tokenXML", std::move(token));
        const auto response = ws.call(u"IntegrarNotaFiscal", *request);

        QCOMPARE(responder.header("SOAPAction"), QByteArray("\"http://tempuri.org/INFe/IntegrarNotaFiscal\""));
        const SentRequest sent(responder.lastBody);
        const pugi::xml_node tokenXml = sent.operation.child("tokenXML");
        // Token was set first but is written second: the order is that of the class, not of the
        // calls. AverbacaoNF was never set and is missing.
        QCOMPARE(childNames(tokenXml), QStringList({"TipoNotaFiscalIntegrada", "Token"}));
        QCOMPARE(QByteArray(tokenXml.child("TipoNotaFiscalIntegrada").text().get()), QByteArray("RemessaPallet"));
        QCOMPARE(QByteArray(tokenXml.child("Token").text().get()), QByteArray("tok-1"));

        QCOMPARE(response->object(u"return")->get<qint32>(u"Objeto"), 4321);
    }

    // An enumeration goes as its value name; integers go in every call.
    void cteRoundTrip()
    {
        LoopbackResponder responder;
        responder.body = dotnetResponse(
            "BuscarCTesTk",
            "<a:CodigoMensagem>0</a:CodigoMensagem><a:Objeto><a:Itens xmlns:b=\"" + kDc.toUtf8()
                + "Dominio.ObjetosDeValor.WebService.CTe\"><b:CTe><b:Chave>3526</b:Chave><b:Numero>10</b:Numero></b:CTe>"
                  "<b:CTe><b:Chave>3527</b:Chave><b:Numero>11</b:Numero></b:CTe></a:Itens>"
                  "<a:NumeroTotalDeRegistro>2</a:NumeroTotalDeRegistro></a:Objeto><a:Status>true</a:Status>");
        HttpTransport http(responder.url());
        http.setTimeout(20000);
        Invoker ws(interfaceOf(u"WSCTe"), http);
        auto request = ws.newRequest(u"BuscarCTesTk");
        auto protocolo = make(u"WSCTe", u"Protocolos_WsCarga2");
        protocolo->set<qint32>(u"protocoloIntegracaoCarga", 55);
        (void)request->setObject(u"protocolo", std::move(protocolo));
        request->set<EnumValue>(u"tipoDocumentoRetorno", EnumValue{2});
        request->set<QString>(u"token", "tk");
        request->set<qint32>(u"limite", 50);
        const auto response = ws.call(u"BuscarCTesTk", *request);

        QCOMPARE(responder.header("SOAPAction"), QByteArray("\"http://tempuri.org/ICTe/BuscarCTesTk\""));
        const SentRequest sent(responder.lastBody);
        // inicio was not set and is still sent, with the value 0, because a plain integer
        // parameter is not optional. protocolo's second number was not set either, but as an
        // optional member of a contract it stays out.
        QCOMPARE(childNames(sent.operation), QStringList({"protocolo", "tipoDocumentoRetorno", "token", "inicio", "limite"}));
        QCOMPARE(sent.text("tipoDocumentoRetorno"), QStringLiteral("XML"));
        QCOMPARE(sent.text("inicio"), QStringLiteral("0"));
        QCOMPARE(sent.text("limite"), QStringLiteral("50"));
        QCOMPARE(childNames(sent.operation.child("protocolo")), QStringList{"protocoloIntegracaoCarga"});

        // Here Objeto is a page and not the list itself: the records are in Itens, and
        // NumeroTotalDeRegistro is a separate number sent by the service.
        const Remotable* page = response->object(u"return")->object(u"Objeto");
        QVERIFY(page);
        QCOMPARE(page->get<qint32>(u"NumeroTotalDeRegistro"), 2);
        QCOMPARE(page->count(u"Itens"), 2);
        // The second record is read, so the test would notice if the reader repeated the first or
        // stopped after it.
        QCOMPARE(page->objectAt(u"Itens", 1)->get<QString>(u"Chave"), QStringLiteral("3527"));
        QCOMPARE(page->objectAt(u"Itens", 1)->get<qint32>(u"Numero"), 11);
    }

    void mdfeRoundTrip()
    {
        LoopbackResponder responder;
        responder.body = dotnetResponse("AtualizarSituacaoMDFeAquaviario",
                                        "<a:CodigoMensagem>0</a:CodigoMensagem><a:Objeto>true</a:Objeto>"
                                        "<a:Status>true</a:Status>");
        HttpTransport http(responder.url());
        http.setTimeout(20000);
        Invoker ws(interfaceOf(u"WSMDFe"), http);
        auto request = ws.newRequest(u"AtualizarSituacaoMDFeAquaviario");
        request->set<QString>(u"chaveMDFe", "3526121234");
        request->setEnum(u"statusMDFe", u"Encerrado");
        request->set<QString>(u"protocolo", "135");
        // Given in UTC, so the text does not depend on the time zone of the machine. It is sent as
        // 2026-12-15T08:30:00.000Z, with milliseconds and the Z for UTC.
        request->set<XSDateTime>(u"dataEvento", XSDateTime(QDateTime(QDate(2026, 12, 15), QTime(8, 30), Qt::UTC)));
        const auto response = ws.call(u"AtualizarSituacaoMDFeAquaviario", *request);

        QCOMPARE(responder.header("SOAPAction"),
                 QByteArray("\"http://tempuri.org/IMDFe/AtualizarSituacaoMDFeAquaviario\""));
        const SentRequest sent(responder.lastBody);
        QCOMPARE(sent.text("statusMDFe"), QStringLiteral("Encerrado"));
        QCOMPARE(sent.text("dataEvento"), QStringLiteral("2026-12-15T08:30:00.000Z"));
        // In this operation Objeto is a bool, while in nfeRoundTrip it is a number: each
        // operation's result has a wrapper class of its own.
        QVERIFY(response->object(u"return")->get<bool>(u"Objeto"));
        // The reply had no Mensagem element, so the member must be reported as unspecified.
        QVERIFY(!response->object(u"return")->isSpecified(u"Mensagem"));
    }
};

// The responder and transport need an event loop but no window system, so a core application is
// enough. The moc output follows because the test class is defined in this source file.
QTEST_GUILESS_MAIN(TestFreightBindings)
#include "tst_freight_bindings.moc"
