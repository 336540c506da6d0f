#include "platform/soap/HttpTransport.h"

#include "platform/soap/Errors.h"

#include <QEventLoop>
#include <curl/curl.h>
#include <memory>
#include <mutex>
#include <thread>

namespace soap {

namespace {

struct CleanupCurl {
    void operator()(CURL* curl) const noexcept { curl_easy_cleanup(curl); }
};
struct FreeHeaders {
    void operator()(curl_slist* list) const noexcept { curl_slist_free_all(list); }
};
using CurlPtr = std::unique_ptr<CURL, CleanupCurl>;
using HeadersPtr = std::unique_ptr<curl_slist, FreeHeaders>;

// The body as it arrives, on the transfer's thread; read once it ended.
struct Received {
    QByteArray body;
    qsizetype maxBytes = 0;
    bool tooLarge = false;
    // Only counted: curl keeps the lines itself, so a service that never
    // ends its trailers would grow the call without this.
    qsizetype headerBytes = 0;
    qsizetype maxHeaderBytes = 0;
    bool headersTooLarge = false;
};

size_t receive(char* data, size_t size, size_t count, void* user)
{
    auto* r = static_cast<Received*>(user);
    const size_t n = size * count;
    if (n > size_t(r->maxBytes - r->body.size())) {
        // Taking less than was given ends the transfer and closes the
        // connection: what the service still sends is never read.
        r->tooLarge = true;
        return 0;
    }
    r->body.append(data, qsizetype(n));
    return n;
}

// Called once a line, for the header lines and for a chunked body's trailer
// lines alike.
size_t receiveHeader(char*, size_t size, size_t count, void* user)
{
    auto* r = static_cast<Received*>(user);
    const size_t n = size * count;
    if (n > size_t(r->maxHeaderBytes - r->headerBytes)) {
        r->headersTooLarge = true;
        return 0;
    }
    r->headerBytes += qsizetype(n);
    return n;
}

void append(HeadersPtr& headers, const QByteArray& line)
{
    curl_slist* grown = curl_slist_append(headers.get(), line.constData());
    if (!grown)
        throw TransportError(QStringLiteral("Falha de comunicação com o serviço: memória insuficiente"));
    (void)headers.release();
    headers.reset(grown);
}

} // namespace

HttpTransport::HttpTransport(const QUrl& address) : address_(address) {}

HttpTransport::~HttpTransport() = default;

QByteArray HttpTransport::send(const Request& request)
{
    if (!address_.isValid() || (address_.scheme() != QLatin1String("http") && address_.scheme() != QLatin1String("https")))
        throw TransportError(QStringLiteral("Endereço de serviço inválido: \"%1\"").arg(address_.toString()));

    static std::once_flag initialised;
    std::call_once(initialised, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    CurlPtr curl(curl_easy_init());
    if (!curl)
        throw TransportError(QStringLiteral("Falha de comunicação com o serviço: memória insuficiente"));
    CURL* c = curl.get();

    HeadersPtr headers;
    const QString contentType = request.contentType.isEmpty() ? QStringLiteral("text/xml; charset=utf-8") : request.contentType;
    append(headers, "Content-Type: " + contentType.toUtf8());
    append(headers, "SOAPAction: \"" + request.soapAction.toUtf8() + '"');
    // The body goes at once, without waiting for "100 Continue".
    append(headers, "Expect:");

    const QByteArray url = address_.toEncoded();
    Received received;
    received.maxBytes = maxBytes_;
    received.maxHeaderBytes = maxHeaderBytes_;
    char error[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(c, CURLOPT_URL, url.constData());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    // Redirects are not followed (curl's default): the request carries the
    // caller's credentials and goes only where the caller sent it.
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());
    curl_easy_setopt(c, CURLOPT_POST, 1L);
    curl_easy_setopt(c, CURLOPT_POSTFIELDS, request.body.constData());
    curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(request.body.size()));
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, long(timeoutMs_));
    // A declared length over the limit is refused before its body is read.
    curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(maxBytes_));
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &receive);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &received);
    curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, &receiveHeader);
    curl_easy_setopt(c, CURLOPT_HEADERDATA, &received);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, error);

    // The caller's thread keeps its events (a responder in the same
    // process, the windows' painting) while the transfer runs.
    CURLcode rc = CURLE_OK;
    QEventLoop loop;
    std::thread transfer([&] {
        rc = curl_easy_perform(c);
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    transfer.join();

    if (received.tooLarge || rc == CURLE_FILESIZE_EXCEEDED)
        throw TransportError(QStringLiteral("Resposta do serviço acima do limite de %1 bytes").arg(maxBytes_));
    if (received.headersTooLarge)
        throw TransportError(QStringLiteral("Cabeçalhos da resposta do serviço acima do limite de %1 bytes").arg(maxHeaderBytes_));
    if (rc == CURLE_OPERATION_TIMEDOUT)
        throw TransportError(QStringLiteral("O serviço não respondeu em %1 ms").arg(timeoutMs_));
    if (rc != CURLE_OK)
        throw TransportError(QStringLiteral("Falha de comunicação com o serviço: %1")
                                 .arg(QString::fromUtf8(error[0] ? error : curl_easy_strerror(rc))));
    long status = 0;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
    if (status == 500 && !received.body.isEmpty())
        return received.body;
    if (status < 200 || status > 299)
        throw TransportError(QStringLiteral("Falha de comunicação com o serviço: resposta HTTP %1").arg(status));
    return received.body;
}

} // namespace soap
