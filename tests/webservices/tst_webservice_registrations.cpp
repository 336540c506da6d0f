// The registrations the module's binding units make at start-up, and what
// the catalog tool reports of them.
#include "tests/soap/RecordText.h"
#include "tools/soap_catalog/Catalogo.h"
#include "XmlChildNames.h"

#include "platform/soap/Remotable.h"
#include "platform/soap/Serializer.h"
#include "webservices/Registrations.h"
#include "webservices/WSIntegracaoRavex.h"
#include "webservices/WS_MDE.h"
#include "webservices/WS_PamCard.h"

#include <QRegularExpression>
#include <QtTest>
#include <sstream>

using namespace soap;

namespace {

// Searches the binding units in their listed order and returns the first interface with this name,
// or null if none has it. It spares the tests from naming the unit, which webservices::binding()
// needs.
const InterfaceInfo* findInterface(const QString& name)
{
    for (const auto& u : webservices::bindingUnits()) {
        if (const InterfaceInfo* i = u->binding().interfaceInfo(name))
            return i;
    }
    return nullptr;
}

} // namespace

// The tests look at the same two process-wide registries, one for interfaces and one for types. A
// function with a _data partner runs once for each row of that partner.
class TestWebserviceRegistrations : public QObject {
    Q_OBJECT

private slots:
    // Runs once before the tests, so the record counts and lists below start from a completed
    // registration.
    void initTestCase() { webservices::registerAll(); }

    void secondRegistrationDoesNothing()
    {
        // The counts are taken after the first registration in initTestCase. Two further calls
        // must leave both as they were; a repeat that appended records would show as a larger
        // size.
        const size_t invokables = invRegistry().records().size();
        const size_t remotables = remTypeRegistry().records().size();
        webservices::registerAll();
        webservices::registerAll();
        QCOMPARE(invRegistry().records().size(), invokables);
        QCOMPARE(remTypeRegistry().records().size(), remotables);
    }

    void catalogSummary()
    {
        // The whole list is compared, so the order of units and maps counts as well as the
        // numbers. The figures count registration records, not declared operations: WS_CEP shows
        // operations=0 though its interface has 9. WS_PamCard can be traced in
        // pamcardExecuteRegistrations: one method record, two parameter records (arg0 and return),
        // two classes, one array type and one item name.
        QCOMPARE(catalogo::resumo(),
                 QStringList({
                     "WS_CEP interfaces=1 operations=0 parameters=0 classes=1 types=1 itemnames=0",
                     "WSIntegracaoRavex interfaces=3 operations=0 parameters=0 classes=35 types=16 itemnames=6",
                     "WSIntegracaoSafeTrace interfaces=1 operations=0 parameters=0 classes=0 types=0 itemnames=0",
                     // Operations count the results among the parameters; classes count both classes of
                     // each element/type pair; types are the enumerations and the arrays.
                     "WSCargas interfaces=1 operations=101 parameters=187 classes=468 types=180 itemnames=117",
                     "WSNFe interfaces=1 operations=34 parameters=82 classes=174 types=80 itemnames=32",
                     "WSCTe interfaces=1 operations=42 parameters=110 classes=238 types=111 itemnames=53",
                     "WSMDFe interfaces=1 operations=11 parameters=28 classes=94 types=49 itemnames=21",
                     "InvoiceCareServices1 interfaces=1 operations=0 parameters=0 classes=0 types=2 itemnames=0",
                     "WS_MDE interfaces=1 operations=0 parameters=0 classes=1 types=1 itemnames=0",
                     "U_RoterizacaoVisilogWS interfaces=1 operations=0 parameters=0 classes=0 types=0 itemnames=0",
                     "WS_PamCard interfaces=1 operations=1 parameters=2 classes=2 types=1 itemnames=1",
                     "U_AverbacaoSeguroATM interfaces=1 operations=0 parameters=0 classes=0 types=0 itemnames=0",
                     "MAP MapaCamposTitulo entries=58 emptykeys=26",
                     "MAP MapaTipoImpressao entries=1 emptykeys=0",
                     "MAP MapaCamposCedente entries=11 emptykeys=0",
                     "MAP MapaCamposConta entries=10 emptykeys=0",
                     "MAP MapaCamposConvenio entries=15 emptykeys=0",
                 }));
    }

    // Two columns are not plain values. The namespace is a regular expression because some hosts
    // may vary, and the action is completed at run time with the namespace actually registered, so
    // a row need not fix the host.
    void interfaces_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("guid");
        QTest::addColumn<QString>("ns");       // a pattern
        QTest::addColumn<QString>("encoding");
        QTest::addColumn<QString>("action");   // "{ns}" stands for the namespace
        QTest::addColumn<bool>("document");
        QTest::addColumn<int>("operations");
        const QString dotnet = "^http://tempuri\\.org/$";
        // Accepts either scheme and any host but fixes the path. There is no final slash, which is
        // why the SOAP row's action has one after {ns}.
        const QString ravex = "^https?://[^/]+/sivirafull/Service\\.asmx$";
        QTest::newRow("ISDMCep") << "ISDMCep" << "WS_CEP" << "{FBC15975-7967-BAC4-3087-4AD43087F34B}"
                                 << "^urn:U_SDM-ISDMCep$" << "utf-8" << "urn:U_SDM-ISDMCep#%operationName%" << false << 9;
        QTest::newRow("SOAP") << "SiviraFullWebServiceSoap" << "WSIntegracaoRavex"
                              << "{E24CA0A5-92F0-51BF-1AA6-0E95E3A55D99}" << ravex << "utf-8" << "{ns}/%operationName%"
                              << true << 27;
        // The HttpGet and HttpPost interfaces have an empty default action and are not document
        // style, and each offers 11 operations against the 27 of the SOAP interface.
        QTest::newRow("HttpGet") << "SiviraFullWebServiceHttpGet" << "WSIntegracaoRavex"
                                 << "{B967EE7D-5068-8102-A688-E873E4CF59D9}" << ravex << "utf-8" << "" << false << 11;
        QTest::newRow("HttpPost") << "SiviraFullWebServiceHttpPost" << "WSIntegracaoRavex"
                                  << "{6C49A10C-1583-6431-6EDC-3E776CC236E0}" << ravex << "utf-8" << "" << false << 11;
        QTest::newRow("LeitorCarnesWS") << "LeitorCarnesWS" << "WSIntegracaoSafeTrace"
                                        << "{A48CE8A4-A109-2C0F-7C19-6F8A7CD753CD}" << "^https?://[^/]+/$" << "UTF-8"
                                        << "" << true << 1;
        // For the four freight interfaces the operation count equals the operations figure in
        // catalogSummary (101, 34, 42 and 11), since each operation there has a method record. A
        // new operation changes both places.
        QTest::newRow("ICargas") << "ICargas" << "WSCargas" << "{84AE44A1-D31A-3469-0250-07F89224BC94}" << dotnet
                                 << "utf-8" << "{ns}ICargas/%operationName%" << true << 101;
        QTest::newRow("INFe") << "INFe" << "WSNFe" << "{962A44B6-80C1-3A54-84D7-09A893F36BCC}" << dotnet << "utf-8"
                              << "{ns}INFe/%operationName%" << true << 34;
        QTest::newRow("ICTe") << "ICTe" << "WSCTe" << "{34419398-8DEB-8BCA-3692-08ABF2F5E622}" << dotnet << "utf-8"
                              << "{ns}ICTe/%operationName%" << true << 42;
        QTest::newRow("IMDFe") << "IMDFe" << "WSMDFe" << "{5C66A51F-2581-396D-29FE-2EF0CA825275}" << dotnet
                               << "utf-8" << "{ns}IMDFe/%operationName%" << true << 11;
        QTest::newRow("InvoiceCare") << "InvoiceCareServicesSoap" << "InvoiceCareServices1"
                                     << "{FD8528D2-28B5-6B58-DB7B-2B480F856475}" << dotnet << "utf-8"
                                     << "{ns}%operationName%" << true << 2;
        QTest::newRow("ISDM") << "ISDM" << "WS_MDE" << "{6607CE3B-B9F4-6F4A-23F9-A2B5F01AC181}" << "^urn:U_SDM-ISDM$"
                              << "utf-8" << "urn:U_SDM-ISDM#%operationName%" << false << 9;
        QTest::newRow("VisiLog") << "VisiLog_Rotas_PRO_WSSoap" << "U_RoterizacaoVisilogWS"
                                 << "{9077118E-58D1-808B-0617-66BCB229FBDB}" << dotnet << "utf-8"
                                 << "{ns}%operationName%" << true << 3;
        // Here both the encoding and the action are registered as empty strings, and the namespace
        // pattern allows no path, not even a final slash.
        QTest::newRow("WSTransacional") << "WSTransacional" << "WS_PamCard" << "{A6A849BF-5D18-B19D-674A-39B261FB9539}"
                                        << "^https?://[^/]+$" << "" << "" << true << 1;
        // The one row with ISO-8859-1; the others name UTF-8, in either case, or nothing. The
        // comparison is exact, so "utf-8" and "UTF-8" are different values here.
        QTest::newRow("ATM") << "ATMWebSvrPortType" << "U_AverbacaoSeguroATM" << "{7B838219-78E4-EEC2-9CDB-E58C0CBE8435}"
                             << "^urn:ATMWebSvr$" << "ISO-8859-1" << "urn:ATMWebSvr#%operationName%" << false << 7;
    }
    void interfaces()
    {
        QFETCH(QString, name);
        QFETCH(QString, unit);
        QFETCH(QString, guid);
        QFETCH(QString, ns);
        QFETCH(QString, encoding);
        QFETCH(QString, action);
        QFETCH(bool, document);
        QFETCH(int, operations);
        // The entry is looked up by GUID and then checked against name and unit, so two interfaces
        // with swapped GUIDs would fail.
        const InvokableRegistry::Entry* e = invRegistry().findByGuid(guid);
        QVERIFY(e);
        QCOMPARE(e->info->name, name);
        QCOMPARE(e->info->unit, unit);
        // match() accepts a hit anywhere in the text; the ^ and $ in the patterns are what make
        // this a test of the whole namespace.
        QVERIFY2(QRegularExpression(ns).match(e->ns).hasMatch(), qPrintable(e->ns));
        QCOMPARE(e->wsdlEncoding, encoding);
        // replace() changes a string in place, so it works on a copy of action. %operationName%
        // stays in the expected text because the registry keeps the pattern and fills it in per
        // operation, as soapActions checks.
        QCOMPARE(e->defaultAction, QString(action).replace("{ns}", e->ns));
        QCOMPARE(e->isDocument(), document);
        // The cast is needed because QCOMPARE wants both sides of the same type and size() is
        // unsigned.
        QCOMPARE(int(e->info->operations.size()), operations);
        // Documentation and external name are always empty.
        for (const InvokableRecord& r : invRegistry().records()) {
            // A record is a variant of several registration kinds. get_if gives null for the other
            // kinds, and comparing addresses keeps the check to the interface of this row.
            if (const auto* i = std::get_if<InterfaceRegistration>(&r); i && i->intf == e->info) {
                QVERIFY(i->documentation.isEmpty());
                QVERIFY(i->externalName.isEmpty());
            }
        }
    }

    void soapActions_data()
    {
        QTest::addColumn<QString>("interface");
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("expected"); // "{ns}" stands for the namespace
        QTest::newRow("ISDMCep") << "ISDMCep" << "ConsultaEndereco" << "urn:U_SDM-ISDMCep#ConsultaEndereco";
        QTest::newRow("ISDM") << "ISDM" << "AS_GetRecords" << "urn:U_SDM-ISDM#AS_GetRecords";
        QTest::newRow("ATM") << "ATMWebSvrPortType" << "averbaNFe20" << "urn:ATMWebSvr#averbaNFe20";
        QTest::newRow("Ravex SOAP") << "SiviraFullWebServiceSoap" << "sgrImportarProgramacao"
                                    << "{ns}/sgrImportarProgramacao";
        QTest::newRow("InvoiceCare") << "InvoiceCareServicesSoap" << "ObterDadosNFe" << "{ns}ObterDadosNFe";
        QTest::newRow("ICargas") << "ICargas" << "GerarEncaixeRetira" << "{ns}ICargas/GerarEncaixeRetira";
        QTest::newRow("ICTe") << "ICTe" << "BuscarCTesTk" << "{ns}ICTe/BuscarCTesTk";
        QTest::newRow("VisiLog") << "VisiLog_Rotas_PRO_WSSoap" << "getRotasPer" << "{ns}getRotasPer";
        // An empty default action stays empty; the operation name is not used in its place.
        QTest::newRow("empty: HttpGet") << "SiviraFullWebServiceHttpGet" << "Autenticar" << "";
        QTest::newRow("empty: SafeTrace") << "LeitorCarnesWS" << "xml" << "";
        QTest::newRow("empty: Pamcard") << "WSTransacional" << "execute" << "";
    }
    void soapActions()
    {
        QFETCH(QString, interface);
        QFETCH(QString, operation);
        QFETCH(QString, expected);
        const InterfaceInfo* intf = findInterface(interface);
        QVERIFY(intf);
        // The expected text takes the namespace from the registry entry, so this compares how the
        // action is put together and leaves the namespace itself to the interfaces test.
        QCOMPARE(invRegistry().soapAction(*intf, operation), expected.replace("{ns}", invRegistry().find(*intf)->ns));
    }

    void pamcardExecuteRegistrations()
    {
        // mid(3) drops records 0 to 2, which concern the interface as a whole, and leaves the
        // method and its parameters. The method record precedes its parameter records, and the
        // result is registered as a parameter named return.
        const QStringList records = recordtext::texts(invRegistry().records(), "WS_PamCard");
        QCOMPARE(records.mid(3), QStringList({
                                     "RegisterMethodInfo WSTransacional.execute ext= [ReturnName=\"return\"] 9",
                                     "RegisterParamInfo WSTransacional.execute.arg0 ext=  8",
                                     "RegisterParamInfo WSTransacional.execute.return ext= [ArrayItemName=\"fields\"] 8",
                                 }));
        // Index 2 is in range here: the comparison above passes only with six records, and a
        // failed QCOMPARE leaves the function.
        QVERIFY(records[2].startsWith("RegisterInvokeOptions WSTransacional ioDocument"));
        const QStringList types = recordtext::texts(remTypeRegistry().records(), "WS_PamCard");
        // The size is checked first because the lines below index up to 3.
        QCOMPARE(types.size(), 4);
        QVERIFY(types[0].startsWith("RegisterXSClass requestTO"));
        // The item name record follows its class directly and makes each item of requestTO.fields
        // an element that is also called fields.
        QCOMPARE(types[1], QStringLiteral("RegisterExternalPropName requestTO.fields [ArrayItemName=\"fields\"]"));
        QVERIFY(types[2].startsWith("RegisterXSClass fieldTO"));
        // responseTO is registered as an array type and not as a class, which is why the result of
        // execute is read as a list of items.
        QVERIFY(types[3].startsWith("RegisterXSInfo responseTO"));
    }

    void ravexRegistrationOrder()
    {
        const QStringList records = recordtext::texts(invRegistry().records(), "WSIntegracaoRavex");
        // Guards the indexing in the loop below, which runs over seven expected beginnings.
        QCOMPARE(records.size(), 7);
        // Only the SOAP interface has an invoke options record. The Get and Post interfaces go
        // without one, in line with their not being document style in the interfaces test.
        const QStringList kinds{"RegisterInterface SiviraFullWebServiceSoap",
                                "RegisterDefaultSOAPAction SiviraFullWebServiceSoap",
                                "RegisterInvokeOptions SiviraFullWebServiceSoap",
                                "RegisterInterface SiviraFullWebServiceHttpGet",
                                "RegisterDefaultSOAPAction SiviraFullWebServiceHttpGet",
                                "RegisterInterface SiviraFullWebServiceHttpPost",
                                "RegisterDefaultSOAPAction SiviraFullWebServiceHttpPost"};
        for (int i = 0; i < kinds.size(); ++i)
            QVERIFY2(records[i].startsWith(kinds[i]), qPrintable(records[i]));

        // The item name records are filtered out of the unit's type records with their order kept,
        // and the kind prefix is cut off, leaving class.member and the option. The six entries
        // match itemnames=6 in catalogSummary.
        QStringList itemNames;
        for (const QString& r : recordtext::texts(remTypeRegistry().records(), "WSIntegracaoRavex")) {
            if (r.startsWith("RegisterExternalPropName"))
                itemNames << r.mid(QStringLiteral("RegisterExternalPropName ").size());
        }
        QCOMPARE(itemNames, QStringList({
                                "sgrRetornaReservasCliente.Table [ArrayItemName=\"Table1\"]",
                                "programacao.destinatarios [ArrayItemName=\"DestinatarioProgramacao\"]",
                                "Anomalia.ItensDevolvidos [ArrayItemName=\"ItemAnomalia\"]",
                                "RetornoDevolucao.ItensDevolvidos [ArrayItemName=\"ItemDevolucao\"]",
                                "RoteiroViagem.Coordenadas [ArrayItemName=\"CoordenadaRoteiro\"]",
                                "ViagemPlanejada.Entregas [ArrayItemName=\"EntregaPlanejada\"]",
                            }));
    }

    // Names are given without suffix; the test derives the second form. isClass chooses between
    // the rule for classes and the one for arrays.
    void ravexElementTypePairs_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("isClass");
        QTest::newRow("Retorno") << "Retorno" << true;
        QTest::newRow("StatusVeiculo") << "StatusVeiculo" << true;
        QTest::newRow("sgrCancelaProgramacaoResult") << "sgrCancelaProgramacaoResult" << true;
        QTest::newRow("sgrRetornaReservasClienteResult") << "sgrRetornaReservasClienteResult" << true;
        QTest::newRow("ArrayOfAnomalia") << "ArrayOfAnomalia" << false;
        QTest::newRow("ArrayOfNotaEntregue") << "ArrayOfNotaEntregue" << false;
        QTest::newRow("ArrayOfRetornoDevolucao") << "ArrayOfRetornoDevolucao" << false;
    }
    void ravexElementTypePairs()
    {
        QFETCH(QString, name);
        QFETCH(bool, isClass);
        const Binding& b = webservices::binding(u"WSIntegracaoRavex");
        // Both forms stand for the same XML name, so the type form takes a 2 to keep the binding
        // names apart: Retorno is the element form and Retorno2 the type form.
        const TypeInfo* typeForm = b.type(name + "2");
        const TypeInfo* elementForm = b.type(name);
        QVERIFY(typeForm && elementForm);
        // The wire name has no suffix, whichever form is written. Its namespace is that of the
        // SOAP interface.
        const XmlName wire{invRegistry().find(*b.interfaceInfo(u"SiviraFullWebServiceSoap"))->ns, name};
        QCOMPARE(remTypeRegistry().xmlName(*typeForm), wire);
        QCOMPARE(remTypeRegistry().xmlName(*elementForm), wire);
        if (isClass) {
            // For a class, the element form derives from the type form and has the same number of
            // members, so it can stand where the type form is expected.
            QCOMPARE(elementForm->base, typeForm);
            QCOMPARE(elementForm->members.size(), typeForm->members.size());
        } else {
            // Array forms are not checked for derivation; what ties them together is the shared
            // item type.
            QCOMPARE(elementForm->item, typeForm->item);
        }
    }

    // One XML name, two unrelated classes with the same member; each result
    // class holds its own.
    void returnDatasetBoundThroughTwoClasses()
    {
        // The suffix 2 does not mark an element and type pair here. Neither class derives from the
        // other, so an object of one cannot stand in for the other.
        const Binding& b = webservices::binding(u"WSIntegracaoRavex");
        const TypeInfo* first = b.type(u"ReturnDataset");
        const TypeInfo* second = b.type(u"ReturnDataset2");
        QVERIFY(first && second && first != second);
        QVERIFY(!first->derivesFrom(second) && !second->derivesFrom(first));
        QCOMPARE(first->members.size(), size_t(1));
        QCOMPARE(second->members[0].name, QStringLiteral("schema"));
        QCOMPARE(second->members[0].type->kind, Kind::XmlDocument);
        QVERIFY(!second->members[0].optional);
        QCOMPARE(remTypeRegistry().xmlName(*first), remTypeRegistry().xmlName(*second));
        QCOMPARE(remTypeRegistry().xmlName(*first)->name, QStringLiteral("ReturnDataset"));
        const auto both = remTypeRegistry().lookup(*remTypeRegistry().xmlName(*first));
        // Lookup by XML name returns both classes in a fixed order, so the name alone does not
        // settle which one is meant. The extra parentheses keep the comma in the braces from
        // splitting the macro's arguments.
        QCOMPARE(both, (std::vector<const TypeInfo*>{first, second}));
        // The declared type of the third member decides: the result of adding holds the first
        // class and the result of editing the second.
        QCOMPARE(b.type(u"sgrAdicionarProgramacaoResult")->members[2].type, first);
        QCOMPARE(b.type(u"sgrEditarProgramacaoResult")->members[2].type, second);
    }

    void operationSignatures()
    {
        const InterfaceInfo& atm = *findInterface("ATMWebSvrPortType");
        const OperationInfo& averba = *atm.operation(u"averbaATM");
        // With 49 parameters, index 48 is the last. Checking one name near the start and the last
        // one shows up a parameter dropped or inserted between them.
        QCOMPARE(averba.params.size(), size_t(49));
        QCOMPARE(averba.params[3].name, QStringLiteral("Serie"));
        QCOMPARE(averba.params[48].name, QStringLiteral("TipoDeViagem"));

        const OperationInfo& records = *findInterface("ISDM")->operation(u"AS_GetRecords");
        // Request and response lists are derived from the direction of each parameter. The result
        // counts as a response member, so only three of the four come from parameters.
        QCOMPARE(records.request.members.size(), size_t(6)); // RecsOut is out only
        QCOMPARE(records.response.members.size(), size_t(4)); // return, Params, OwnerData, RecsOut
        QCOMPARE(findInterface("ISDM")->operation(u"XmlArmazenado")->result->kind, Kind::UInt8);

        // The same operation is compared through two interfaces of one unit: SOAP carries typed
        // parameters and the type form of the result, HttpGet carries text and the element form.
        const OperationInfo& soapOp = *findInterface("SiviraFullWebServiceSoap")->operation(u"RetornarAnomalias");
        const OperationInfo& getOp = *findInterface("SiviraFullWebServiceHttpGet")->operation(u"RetornarAnomalias");
        QCOMPARE(soapOp.params[0].name, QStringLiteral("Login"));
        QCOMPARE(soapOp.params[3].type->kind, Kind::Boolean);
        QCOMPARE(soapOp.result->name, QStringLiteral("ArrayOfAnomalia2")); // the type form
        QCOMPARE(getOp.result->name, QStringLiteral("ArrayOfAnomalia"));  // the element form
        // Includes the fourth parameter, which is Boolean in the SOAP interface.
        for (const ParamInfo& p : getOp.params)
            QCOMPARE(p.type->kind, Kind::Text);
        // Shows the same split for a class result: HttpPost gives the element form Retorno, SOAP
        // the type form Retorno2.
        QCOMPARE(findInterface("SiviraFullWebServiceHttpPost")->operation(u"Autenticar")->result->name,
                 QStringLiteral("Retorno"));
        QCOMPARE(findInterface("SiviraFullWebServiceSoap")->operation(u"Autenticar")->result->name,
                 QStringLiteral("Retorno2"));
        // A null result means the operation returns nothing; it is not the same as a result of an
        // empty type.
        QVERIFY(!findInterface("SiviraFullWebServiceSoap")->operation(u"GravarLog")->result);
        QCOMPARE(findInterface("InvoiceCareServicesSoap")->operation(u"ObterDadosNFe")->result->kind, Kind::Text);
    }

    // Each row lists the child elements written for an untouched object, in output order. An empty
    // list means that the type has no required member, not that it has no members: requestTO has
    // context and fields, yet writes neither.
    void newObjectWritesRequiredMembersOnly_data()
    {
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QStringList>("elements");
        QTest::newRow("CepStruct") << "WS_CEP" << "CepStruct"
                                   << QStringList{"cod_munic", "cep", "endereco", "uf", "nome_munic", "bairro"};
        QTest::newRow("NFeStruct") << "WS_MDE" << "NFeStruct"
                                   << QStringList{"chave", "situacao", "serie", "dtautorizacao", "dtemissao",
                                                  "dtcancelamento", "docdestinatario", "nomedestinatario", "cnpj",
                                                  "nnf", "codnf", "xmldestinatario", "eventos", "email"};
        QTest::newRow("Retorno") << "WSIntegracaoRavex" << "Retorno" << QStringList{"Id"};
        QTest::newRow("Item") << "WSIntegracaoRavex" << "Item"
                              << QStringList{"Sequencia", "Quantidade", "ValorUnitario", "PesoUnitario",
                                             "PesoTotalBruto", "PesoTotalLiquido", "PesoLiquidoUnitario",
                                             "CubagemUnitaria", "ValidoAte", "FabricadoEm", "DiasValidade"};
        QTest::newRow("Transportadora") << "WSIntegracaoRavex" << "Transportadora"
                                        << QStringList{"Unidade", "Cooperativa"};
        // The row's label differs from the type it asks for: ReturnDataset2 is the class whose
        // schema member is checked as not optional in returnDatasetBoundThroughTwoClasses.
        QTest::newRow("ReturnDataset") << "WSIntegracaoRavex" << "ReturnDataset2" << QStringList{"schema"};
        QTest::newRow("Pessoa") << "WSIntegracaoRavex" << "Pessoa" << QStringList{};
        QTest::newRow("sgrRetornaReservasCliente") << "WSIntegracaoRavex" << "sgrRetornaReservasCliente"
                                                   << QStringList{};
        QTest::newRow("requestTO") << "WS_PamCard" << "requestTO" << QStringList{};
        // The freight platform's members are all optional, but for the bookings.
        QTest::newRow("RetornoOfboolean") << "WSMDFe" << "RetornoOfboolean" << QStringList{};
        QTest::newRow("Pedido_Unilever") << "WSCargas" << "Pedido_Unilever" << QStringList{};
        QTest::newRow("BookingStatus") << "WSCargas" << "BookingStatus"
                                       << QStringList{"ShipmentStatus", "StatusMaritme", "StatusAir"};
    }
    void newObjectWritesRequiredMembersOnly()
    {
        QFETCH(QString, unit);
        QFETCH(QString, type);
        QFETCH(QStringList, elements);
        // Lists are compared element by element, so a wrong order fails just like a missing or
        // surplus name.
        QCOMPARE(childNames(catalogo::xmlObjetoVazio(unit, type)), elements);
    }

    void emptyTextOnOptionalMemberWritesAnEmptyElement()
    {
        auto pessoa = Remotable::create(*webservices::binding(u"WSIntegracaoRavex").type(u"Pessoa"));
        // Assigning a value, even a null string, is what marks the optional member as present.
        // Left alone, Pessoa writes no elements at all, as its row in the test above shows.
        pessoa->set<QString>(u"Nome", QString());
        pugi::xml_document doc;
        Serializer(remTypeRegistry(), Style::Document).writeDocument(doc, *pessoa);
        const pugi::xml_node nome = doc.document_element().child("Nome");
        // Two separate conditions: the element exists, and it has no child, not even a text node.
        QVERIFY(nome);
        QVERIFY(!nome.first_child());
        // childNames takes XML text, so the document is saved to a string first; pugixml writes
        // UTF-8 by default, which is what fromStdString expects. The result shows that Nome is the
        // sole element and that setting it brought in no other optional member.
        QCOMPARE(childNames([&] {
                     std::ostringstream out;
                     doc.save(out);
                     return QString::fromStdString(out.str());
                 }()),
                 QStringList{"Nome"});
    }
};

// No window system is needed to run these tests. The .moc include comes after the class because
// Q_OBJECT is used in a .cpp file.
QTEST_GUILESS_MAIN(TestWebserviceRegistrations)
#include "tst_webservice_registrations.moc"
