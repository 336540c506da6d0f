#pragma once
// What the invoker needs of a transport: send one request, get the response
// bytes back. Implementations raise soap::TransportError when no response
// arrives; a SOAP fault comes back as bytes for the invoker to read.
#include <QByteArray>
#include <QString>

namespace soap {

struct Request {
    QByteArray body;
    QString soapAction;  // sent as given, quoted; may be empty
    QString contentType; // e.g. "text/xml; charset=utf-8"
};

class Transport {
public:
    virtual ~Transport() = default;
    virtual QByteArray send(const Request& request) = 0;
};

} // namespace soap
