#pragma once
// SOAP over HTTP with libcurl. The address is the caller's: the module
// carries none. The transfer runs on a thread of its own while the calling
// thread waits in a local event loop, until the response is complete, the
// timeout expires or the response outgrows a limit.
#include "platform/soap/Transport.h"

#include <QUrl>

namespace soap {

class HttpTransport : public Transport {
public:
    explicit HttpTransport(const QUrl& address);
    ~HttpTransport() override;

    void setTimeout(int milliseconds) { timeoutMs_ = milliseconds; }
    // Bytes of the response body, counted as they arrive whatever its
    // framing (Content-Length, chunked, or until the connection closes).
    void setMaxResponseBytes(qsizetype bytes) { maxBytes_ = bytes; }
    // Bytes of the header lines and of a chunked body's trailer lines
    // together, counted as they arrive: neither is part of the body.
    void setMaxHeaderBytes(qsizetype bytes) { maxHeaderBytes_ = bytes; }

    // Raises TransportError on connection failure, timeout, an oversized
    // body or headers, or an HTTP error without a body. HTTP 500 with a body is
    // returned: that is how a SOAP fault arrives.
    QByteArray send(const Request& request) override;

private:
    QUrl address_;
    int timeoutMs_ = 60000;
    qsizetype maxBytes_ = 8 * 1024 * 1024;
    qsizetype maxHeaderBytes_ = 256 * 1024;
};

} // namespace soap
