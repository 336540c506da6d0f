#pragma once
// Calls any operation of a registered interface: builds the request
// envelope from the registrations (namespace, style, action, operation and
// parameter attributes and flags), sends it through a Transport and reads
// the response into the operation's response message.
//
//   soap::HttpTransport http(address);             // address from the caller
//   soap::Invoker ws(*binding.interfaceInfo("ISDMCep"), http);
//   auto req = ws.newRequest("ConsultaCep");
//   req->set<QString>("cep", "01001000");
//   auto resp = ws.call("ConsultaCep", *req);
//   resp->objectAt("return", 0)->get<QString>("endereco");
#include "platform/soap/Envelope.h"
#include "platform/soap/InterfaceInfo.h"
#include "platform/soap/Reader.h"
#include "platform/soap/Remotable.h"

#include <QByteArray>

namespace soap {

class InvokableRegistry;
class RemotableTypeRegistry;
class Transport;

class Invoker {
public:
    // Raises soap::Error when `intf` was never registered. The registries
    // default to the process-wide ones; `transport` must outlive the invoker.
    Invoker(const InterfaceInfo& intf, Transport& transport);
    Invoker(const InterfaceInfo& intf, Transport& transport, const InvokableRegistry& invokables,
            const RemotableTypeRegistry& remotables);

    void setLimits(const ResponseLimits& limits) { limits_ = limits; }

    // An empty request message of `operation` (its by-value and var parameters).
    ObjectPtr newRequest(QStringView operation) const;

    // The SOAP action sent with `operation`.
    QString soapAction(QStringView operation) const;

    // The request envelope, as sent.
    QByteArray buildRequest(QStringView operation, const Remotable& request) const;

    // The response message (member "return", then var and out parameters)
    // read from a response envelope. Raises ResponseError or FaultError;
    // a member whose registration does not flag it optional must be there.
    ObjectPtr readResponse(QStringView operation, const QByteArray& envelope) const;

    ObjectPtr call(QStringView operation, const Remotable& request);

private:
    const OperationInfo& operation(QStringView name) const;
    bool isDocument() const;
    QString resultElementName(const OperationInfo& op) const;
    QString paramNamespace(const OperationInfo& op, QStringView param, int* flags, QString* itemName) const;

    const InterfaceInfo& intf_;
    Transport& transport_;
    const InvokableRegistry& invokables_;
    const RemotableTypeRegistry& remotables_;
    ResponseLimits limits_;
};

} // namespace soap
