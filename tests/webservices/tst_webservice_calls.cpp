// Calls through the HTTP transport against a SOAP responder on the
// loopback interface: one document-style and one RPC-style operation, a
// fault, and the ways a call can fail.
#include "LoopbackResponder.h"

#include "platform/soap/Errors.h"
#include "platform/soap/HttpTransport.h"
#include "platform/soap/Invoker.h"
#include "webservices/Registrations.h"
#include "webservices/WS_CEP.h"
#include "webservices/WS_PamCard.h"

#include <QtTest>
#include <pugixml.hpp>

using namespace soap;

namespace {

// The two fields elements stand directly inside return, with no wrapper of their own, so the
// result decodes as an array of two. Only the response element carries the ns2 prefix; return and
// what lies below it are in no namespace.
const QByteArray kPamcardResponse =
    "<S:Envelope xmlns:S=\"http://schemas.xmlsoap.org/soap/envelope/\"><S:Body>"
    "<ns2:executeResponse xmlns:ns2=\"http://webservice.pamcard.com.br\"><return>"
    "<fields><key>viagem.id</key><value>123</value></fields>"
    "<fields><key>mensagem.codigo</key><value>0</value></fields>"
    "</return></ns2:executeResponse></S:Body></S:Envelope>";

// An RPC answer whose result is a SOAP-encoded array of one item. The XML declaration names no
// encoding, which means UTF-8, so this source has to stay saved as UTF-8 for the accented text to
// match later.
const QByteArray kCepResponse =
    "<?xml version=\"1.0\"?><SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\" "
    "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xmlns:SOAP-ENC=\"http://schemas.xmlsoap.org/soap/encoding/\">"
    "<SOAP-ENV:Body><NS1:ConsultaCepResponse xmlns:NS1=\"urn:U_SDM-ISDMCep\" xmlns:NS2=\"urn:ActionWebService\">"
    "<return xsi:type=\"SOAP-ENC:Array\" SOAP-ENC:arrayType=\"NS2:CepStruct[1]\"><item xsi:type=\"NS2:CepStruct\">"
    "<cod_munic>3550308</cod_munic><cep>01001000</cep><endereco>Praça da Sé</endereco><uf>SP</uf>"
    "<nome_munic>São Paulo</nome_munic><bairro>Sé</bairro></item></return>"
    "</NS1:ConsultaCepResponse></SOAP-ENV:Body></SOAP-ENV:Envelope>";

} // namespace

// The tests share the process-wide registrations, while each test function builds its own
// responder, transport and invoker, so a status, body or timeout set in one does not reach the
// next.
class TestWebserviceCalls : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs initTestCase once, ahead of the test functions.
    void initTestCase() { webservices::registerAll(); }

    void documentStyleRoundTrip()
    {
        // The responder comes first because the transport takes its address from it, and the body
        // has to be in place before the call asks for it.
        LoopbackResponder responder;
        responder.body = kPamcardResponse;
        HttpTransport http(responder.url());
        http.setTimeout(20000);
        const InterfaceInfo& intf = *webservices::binding(u"WS_PamCard").interfaceInfo(u"WSTransacional");
        Invoker ws(intf, http);
        auto request = ws.newRequest(u"execute");
        auto arg0 = Remotable::create(*webservices::binding(u"WS_PamCard").type(u"requestTO"));
        arg0->set<QString>(u"context", "InsertFreightContract");
        // Ownership moves inwards: the vector holds the field object until setObjects takes it,
        // then arg0 goes into the request. Neither local may be used after its move.
        std::vector<ObjectPtr> fields;
        fields.push_back(Remotable::create(*webservices::binding(u"WS_PamCard").type(u"fieldTO")));
        fields.back()->set<QString>(u"key", "viagem.contratante.documento.numero");
        fields.back()->set<QString>(u"value", "12345678000199");
        (void)arg0->setObjects(u"fields", std::move(fields));
        (void)request->setObject(u"arg0", std::move(arg0));

        const auto response = ws.call(u"execute", *request);

        // The interface registered the empty action: an empty quoted one goes.
        QCOMPARE(responder.header("SOAPAction"), QByteArray("\"\""));
        // Only the start is compared, which leaves room for a charset parameter after the media
        // type.
        QVERIFY(responder.header("Content-Type").startsWith("text/xml"));
        pugi::xml_document doc;
        QVERIFY(doc.load_buffer(responder.lastBody.constData(), size_t(responder.lastBody.size())));
        // pugixml does not resolve namespaces, so child() matches names with their prefix as
        // written. This ties the test to the literal SOAP-ENV prefix and to an execute element
        // without one.
        const pugi::xml_node execute = doc.document_element().child("SOAP-ENV:Body").child("execute");
        QCOMPARE(QByteArray(execute.attribute("xmlns").value()), QByteArray("http://webservice.pamcard.com.br"));
        const pugi::xml_node sentArg0 = execute.child("arg0");
        // The default namespace declared on execute would be inherited by arg0 unless arg0
        // declares its own xmlns. A pugixml attribute tests true when it exists, even with an
        // empty value, so xmlns="" passes here.
        QVERIFY(sentArg0.attribute("xmlns")); // unqualified
        QCOMPARE(QByteArray(sentArg0.child("context").text().get()), QByteArray("InsertFreightContract"));
        // The outer fields element is the array member and the inner one its item, since the item
        // name is also "fields".
        QCOMPARE(QByteArray(sentArg0.child("fields").child("fields").child("value").text().get()),
                 QByteArray("12345678000199"));

        // The response array is flat, unlike the one sent: two fields elements directly in return
        // give a count of 2, indexed in document order.
        QCOMPARE(response->count(u"return"), 2);
        QCOMPARE(response->objectAt(u"return", 0)->get<QString>(u"key"), QStringLiteral("viagem.id"));
        QCOMPARE(response->objectAt(u"return", 0)->get<QString>(u"value"), QStringLiteral("123"));
        QCOMPARE(response->objectAt(u"return", 1)->get<QString>(u"key"), QStringLiteral("mensagem.codigo"));
    }

    void rpcStyleRoundTrip()
    {
        LoopbackResponder responder;
        responder.body = kCepResponse;
        HttpTransport http(responder.url());
        http.setTimeout(20000);
        Invoker ws(*webservices::binding(u"WS_CEP").interfaceInfo(u"ISDMCep"), http);
        auto request = ws.newRequest(u"ConsultaCep");
        request->set<QString>(u"pHashAut", "h");
        request->set<QString>(u"cep", "01001000");
        request->set<QString>(u"pInfo", QString());

        const auto response = ws.call(u"ConsultaCep", *request);

        // The registered action is a pattern ending in #%operationName%; with ConsultaCep put in
        // and quotes added it becomes this header value.
        QCOMPARE(responder.header("SOAPAction"), QByteArray("\"urn:U_SDM-ISDMCep#ConsultaCep\""));
        pugi::xml_document doc;
        QVERIFY(doc.load_buffer(responder.lastBody.constData(), size_t(responder.lastBody.size())));
        // Here the operation element has a prefix, again matched literally, while its parameters
        // have none and carry an xsi:type instead.
        const pugi::xml_node op = doc.document_element().child("SOAP-ENV:Body").child("NS1:ConsultaCep");
        QCOMPARE(QByteArray(op.attribute("xmlns:NS1").value()), QByteArray("urn:U_SDM-ISDMCep"));
        QCOMPARE(QByteArray(op.child("cep").text().get()), QByteArray("01001000"));
        QCOMPARE(QByteArray(op.child("cep").attribute("xsi:type").value()), QByteArray("xsd:string"));

        QCOMPARE(response->count(u"return"), 1);
        const Remotable* cep = response->objectAt(u"return", 0);
        // Comparing with UTF-16 literals checks the decoding too: "ç" is two bytes in UTF-8, and
        // reading them as Latin-1 would give two characters.
        QCOMPARE(cep->get<QString>(u"endereco"), QStringLiteral("Praça da Sé"));
        QCOMPARE(cep->get<QString>(u"nome_munic"), QStringLiteral("São Paulo"));
    }

    void httpFaultBecomesAFaultError()
    {
        LoopbackResponder responder;
        // SOAP 1.1 sends faults over HTTP with status 500, so the body has to be read in spite of
        // the error status for the fault text to reach the caller.
        responder.status = 500;
        responder.body = "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body><soap:Fault>"
                         "<faultcode>soap:Client</faultcode><faultstring>Hash de autenticação inválido</faultstring>"
                         "</soap:Fault></soap:Body></soap:Envelope>";
        HttpTransport http(responder.url());
        http.setTimeout(20000);
        Invoker ws(*webservices::binding(u"WS_CEP").interfaceInfo(u"ISDMCep"), http);
        auto request = ws.newRequest(u"ConsultaCep");
        try {
            ws.call(u"ConsultaCep", *request);
            // Reached only when the call returns normally. An exception of a type other than
            // FaultError is not caught here and so fails the test as well.
            QFAIL("no fault");
        } catch (const FaultError& e) {
            QCOMPARE(e.message(), QStringLiteral("Hash de autenticação inválido"));
            QCOMPARE(e.faultCode(), QStringLiteral("soap:Client"));
        }
    }

    // A call makes the registrations of its own unit alone: the freight
    // platform's hundreds of classes wait for a look at them.
    void callMakesItsOwnUnitsRegistrationsAlone()
    {
        LoopbackResponder responder;
        responder.body = kCepResponse;
        HttpTransport http(responder.url());
        http.setTimeout(20000);
        Invoker ws(*webservices::binding(u"WS_CEP").interfaceInfo(u"ISDMCep"), http);
        // The temporary request lives until the end of the full expression, so it outlasts the
        // call. No parameter is set, as only the registrations matter here.
        const auto response = ws.call(u"ConsultaCep", *ws.newRequest(u"ConsultaCep"));
        QCOMPARE(response->count(u"return"), 1);

        // registered() reflects what the whole process has done so far, and Qt Test runs the
        // functions in the order declared. A test placed above this one must therefore not touch
        // the freight units listed below.
        QStringList registered;
        for (const auto& u : webservices::bindingUnits())
            if (u->registered())
                registered << u->name();
        QVERIFY2(registered.contains(QStringLiteral("WS_CEP")), qPrintable(registered.join(QLatin1Char(' '))));
        for (const char* freight : {"WSIntegracaoRavex", "WSCargas", "WSNFe", "WSCTe", "WSMDFe"})
            QVERIFY2(!registered.contains(QLatin1String(freight)), freight);
    }

    // Each row gives the status and body to answer with, the transport's byte limit and a fragment
    // the error text must contain. The limit of 1 << 20 is 1048576 bytes, far above the bodies in
    // those rows, so it is not what ends them.
    void failedCallsEndWithAClearError_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<qsizetype>("maxBytes");
        QTest::addColumn<QString>("message");
        QTest::newRow("HTTP error without body") << 404 << QByteArray() << qsizetype(1 << 20) << "Falha de comunicação";
        QTest::newRow("redirect not followed") << 302 << QByteArray() << qsizetype(1 << 20) << "HTTP 302";
        // 200000 bytes against a limit of 1000. The body is not XML either, so the expected text
        // also shows that the limit is applied before parsing.
        QTest::newRow("response over the transport limit")
            << 200 << QByteArray(200000, 'x') << qsizetype(1000) << "acima do limite";
        // The error has to name the DOCTYPE, so the body is refused for its declaration and not
        // for what the entity would expand to.
        QTest::newRow("hostile body") << 200
                                      << QByteArray("<!DOCTYPE r [<!ENTITY e SYSTEM \"file:///etc/passwd\">]><r>&e;</r>")
                                      << qsizetype(1 << 20) << "DOCTYPE";
    }
    void failedCallsEndWithAClearError()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(qsizetype, maxBytes);
        QFETCH(QString, message);
        LoopbackResponder responder;
        responder.status = status;
        responder.body = body;
        HttpTransport http(responder.url());
        http.setTimeout(20000);
        http.setMaxResponseBytes(maxBytes);
        Invoker ws(*webservices::binding(u"WS_CEP").interfaceInfo(u"ISDMCep"), http);
        auto request = ws.newRequest(u"AS_GetProviderNames");
        try {
            ws.call(u"AS_GetProviderNames", *request);
            QFAIL("accepted");
        } catch (const soap::Error& e) {
            // The rows fail at different stages, so the common base type is caught and the message
            // fragment tells the causes apart.
            QVERIFY2(e.message().contains(message), qPrintable(e.message()));
        }
    }

    void unreachableOrSilentServiceGivesATransportError()
    {
        const InterfaceInfo& intf = *webservices::binding(u"WS_CEP").interfaceInfo(u"ISDMCep");
        quint16 closedPort = 0;
        {
            // Port 0 lets the system choose a free port. The probe closes at the end of the block,
            // which leaves a port number with no listener, so connecting to it is refused.
            QTcpServer probe;
            probe.listen(QHostAddress::LocalHost, 0);
            closedPort = probe.serverPort();
        }
        HttpTransport refused(QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(closedPort)));
        Invoker a(intf, refused);
        QVERIFY_THROWS_EXCEPTION(TransportError, a.call(u"AS_GetProviderNames", *a.newRequest(u"AS_GetProviderNames")));

        LoopbackResponder silent;
        // This responder takes the request but never replies, so the 300 ms timeout set below is
        // what ends the call; the short value keeps the test quick.
        silent.answer = false;
        HttpTransport waiting(silent.url());
        waiting.setTimeout(300);
        Invoker b(intf, waiting);
        QVERIFY_THROWS_EXCEPTION(TransportError, b.call(u"AS_GetProviderNames", *b.newRequest(u"AS_GetProviderNames")));

        // The braces matter: with parentheses, noAddress(QUrl()) would declare a function instead
        // of a transport.
        HttpTransport noAddress{QUrl()};
        Invoker c(intf, noAddress);
        QVERIFY_THROWS_EXCEPTION(TransportError, c.call(u"AS_GetProviderNames", *c.newRequest(u"AS_GetProviderNames")));
    }
};

QTEST_GUILESS_MAIN(TestWebserviceCalls)
#include "tst_webservice_calls.moc"
