/*
 * Turns a call into a SOAP envelope and the answer back into a message object. call() runs the
 * whole path: buildRequest writes the request members in order, the transport sends the bytes, and
 * readResponse fills a new response message. Both directions look up style, element names and
 * flags in the registry at each call. The interface, transport and registries are held by
 * reference and must outlive the invoker.
 */
#include "platform/soap/Invoker.h"

#include "platform/soap/Attributes.h"
#include "platform/soap/Errors.h"
#include "platform/soap/InvokableRegistry.h"
#include "platform/soap/RemotableTypeRegistry.h"
#include "platform/soap/Serializer.h"
#include "platform/soap/Transport.h"
#include "platform/soap/XmlNames.h"

namespace soap {

using xml::utf8;

Invoker::Invoker(const InterfaceInfo& intf, Transport& transport)
    : Invoker(intf, transport, invRegistry(), remTypeRegistry())
{
}

Invoker::Invoker(const InterfaceInfo& intf, Transport& transport, const InvokableRegistry& invokables,
                 const RemotableTypeRegistry& remotables)
    : intf_(intf), transport_(transport), invokables_(invokables), remotables_(remotables)
{
    // find() also runs the registrations queued for the interface's unit. This check is why the
    // other methods dereference find() without testing for null.
    if (!invokables_.find(intf_))
        throw Error(QStringLiteral("Interface \"%1\" não registrada").arg(intf_.name));
}

const OperationInfo& Invoker::operation(QStringView name) const
{
    const OperationInfo* op = intf_.operation(name);
    if (!op)
        throw Error(QStringLiteral("A interface \"%1\" não tem a operação \"%2\"").arg(intf_.name, name));
    return *op;
}

bool Invoker::isDocument() const
{
    return invokables_.find(intf_)->isDocument();
}

ObjectPtr Invoker::newRequest(QStringView name) const
{
    return Remotable::create(operation(name).request);
}

QString Invoker::soapAction(QStringView name) const
{
    return invokables_.soapAction(intf_, operation(name).name);
}

// A registered ReturnName wins; without one, the result of ConsultaCep is expected in
// "ConsultaCepResult" in document style and in "return" in RPC style.
QString Invoker::resultElementName(const OperationInfo& op) const
{
    if (const MethodInfoRegistration* m = invokables_.methodInfo(intf_, op.name)) {
        const QString name = parseAttributes(m->attribute).returnName;
        if (!name.isEmpty())
            return name;
    }
    // What .NET services answer in document style; RPC services say "return".
    return isDocument() ? op.name + QStringLiteral("Result") : QStringLiteral("return");
}

// Leaves `itemName` alone when the parameter has no registration, so callers pass an empty one. In
// RPC style the returned namespace is empty and a registered one is ignored. Unqualified is tested
// last and so overrides both the interface's and the parameter's namespace.
QString Invoker::paramNamespace(const OperationInfo& op, QStringView param, int* flags, QString* itemName) const
{
    QString ns = isDocument() ? invokables_.find(intf_)->ns : QString();
    *flags = 0;
    if (const ParamInfoRegistration* p = invokables_.paramInfo(intf_, op.name, param)) {
        const Attributes a = parseAttributes(p->attribute);
        if (!a.ns.isEmpty() && isDocument())
            ns = a.ns;
        *itemName = a.arrayItemName;
        *flags = p->flags;
    }
    if (*flags & flags::Unqualified)
        ns.clear();
    return ns;
}

QByteArray Invoker::buildRequest(QStringView name, const Remotable& request) const
{
    const OperationInfo& op = operation(name);
    // Types are compared by address: the message has to be made from this operation's own request
    // type, as newRequest does. The slot indexes used below rely on it.
    if (&request.typeInfo() != &op.request)
        throw Error(QStringLiteral("A mensagem não é a requisição de \"%1\"").arg(op.name));
    const QString ns = invokables_.find(intf_)->ns;
    const bool document = isDocument();

    pugi::xml_document doc;
    pugi::xml_node decl = doc.append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = "utf-8";
    pugi::xml_node envelope = doc.append_child("SOAP-ENV:Envelope");
    envelope.append_attribute("xmlns:SOAP-ENV") = xml::kEnvelopeNs;
    envelope.append_attribute("xmlns:xsd") = xml::kXsdNs;
    envelope.append_attribute("xmlns:xsi") = xml::kXsiNs;
    pugi::xml_node body = envelope.append_child("SOAP-ENV:Body");

    pugi::xml_node wrapper;
    QString scope;
    // Document style declares a default namespace on the wrapper, which unprefixed children
    // inherit, so `scope` tells the writer what is in force. RPC style binds the NS1 prefix
    // instead, which children do not take on, and `scope` stays empty.
    if (document) {
        wrapper = body.append_child(utf8(op.name).c_str());
        wrapper.append_attribute("xmlns") = utf8(ns).c_str();
        scope = ns;
    } else {
        envelope.append_attribute("xmlns:SOAP-ENC") = xml::kEncodingNs;
        body.append_attribute("SOAP-ENV:encodingStyle") = xml::kEncodingNs;
        wrapper = body.append_child(utf8(QStringLiteral("NS1:") + op.name).c_str());
        wrapper.append_attribute("xmlns:NS1") = utf8(ns).c_str();
    }

    const Serializer writer(remotables_, document ? Style::Document : Style::Rpc);
    for (size_t i = 0; i < op.request.members.size(); ++i) {
        const MemberInfo& m = op.request.members[i];
        int paramFlags = 0;
        QString itemName;
        const QString paramNs = paramNamespace(op, m.name, &paramFlags, &itemName);
        writer.writeValue(wrapper, {m.name, paramNs, scope}, *m.type, request.slot(int(i)), itemName);
    }

    return wireBytes(doc);
}

ObjectPtr Invoker::readResponse(QStringView name, const QByteArray& bytes) const
{
    const OperationInfo& op = operation(name);
    const ResponseEnvelope envelope(bytes, limits_);
    auto response = Remotable::create(op.response);
    const pugi::xml_node payload = envelope.payload();
    if (!payload) {
        if (op.response.members.empty())
            return response;
        throw ResponseError(QStringLiteral("Resposta do serviço sem conteúdo para \"%1\"").arg(op.name));
    }

    std::vector<Reader::Wire> wires;
    for (const MemberInfo& m : op.response.members) {
        int paramFlags = 0;
        QString itemName;
        // buildMessageTypes puts the result first, so an empty `wires` marks the result's turn.
        const bool isResult = op.result && wires.empty();
        const QString wire = isResult ? resultElementName(op) : m.name;
        // Called for the flags and item name; the returned namespace is not used. The result is
        // looked up under its wire name, as registerParamInfo stores it.
        paramNamespace(op, wire, &paramFlags, &itemName);
        wires.push_back({wire, itemName, !(paramFlags & flags::Optional)});
    }
    Reader reader(remotables_, isDocument() ? Style::Document : Style::Rpc, limits_);
    reader.readMembers(payload, *response, wires);

    // Services differ in how they name the result element; when the
    // expected name is absent, the first element that is not a parameter is
    // the result.
    if (op.result && !response->slot(0).specified) {
        for (const pugi::xml_node& c : payload.children()) {
            if (c.type() != pugi::node_element)
                continue;
            const QString local = xml::localName(c);
            // Index 0 is the result itself, so when "ConsultaCepResult" was expected an element
            // named "return" is still taken, while var and out parameters are skipped.
            if (op.response.memberIndex(local) > 0)
                continue;
            // The first pass has dealt with the parameters; blank names keep them out of this one.
            std::vector<Reader::Wire> resultOnly = wires;
            resultOnly[0].name = local;
            for (size_t i = 1; i < resultOnly.size(); ++i)
                resultOnly[i].name.clear();
            reader.readMembers(payload, *response, resultOnly);
            break;
        }
    }
    // Checked after both passes, because the result may turn up only in the second.
    reader.requireMembers(payload, *response, wires);
    return response;
}

// An unknown operation or a message of the wrong type raises before the transport is used.
ObjectPtr Invoker::call(QStringView name, const Remotable& request)
{
    Request r;
    r.body = buildRequest(name, request);
    r.soapAction = soapAction(name);
    r.contentType = QStringLiteral("text/xml; charset=utf-8");
    return readResponse(name, transport_.send(r));
}

} // namespace soap
