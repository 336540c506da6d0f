#include "platform/soap/HttpTransport.h"

#include "platform/soap/Errors.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

namespace soap {

HttpTransport::HttpTransport(const QUrl& address)
    : address_(address), network_(std::make_unique<QNetworkAccessManager>())
{
}

HttpTransport::~HttpTransport() = default;

QByteArray HttpTransport::send(const Request& request)
{
    if (!address_.isValid() || (address_.scheme() != QLatin1String("http") && address_.scheme() != QLatin1String("https")))
        throw TransportError(QStringLiteral("Endereço de serviço inválido: \"%1\"").arg(address_.toString()));

    QNetworkRequest http(address_);
    http.setHeader(QNetworkRequest::ContentTypeHeader,
                   request.contentType.isEmpty() ? QStringLiteral("text/xml; charset=utf-8") : request.contentType);
    http.setRawHeader("SOAPAction", '"' + request.soapAction.toUtf8() + '"');
    http.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);

    std::unique_ptr<QNetworkReply> reply(network_->post(http, request.body));
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    bool timedOut = false;
    bool tooLarge = false;
    QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
        timedOut = true;
        reply->abort();
    });
    QObject::connect(reply.get(), &QNetworkReply::downloadProgress, &loop, [&](qint64 received, qint64) {
        if (received > maxBytes_ && !tooLarge) {
            tooLarge = true;
            reply->abort();
        }
    });
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    timer.start(timeoutMs_);
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    timer.stop();

    if (timedOut)
        throw TransportError(QStringLiteral("O serviço não respondeu em %1 ms").arg(timeoutMs_));
    if (tooLarge)
        throw TransportError(QStringLiteral("Resposta do serviço acima do limite de %1 bytes").arg(maxBytes_));
    const QByteArray body = reply->readAll();
    if (body.size() > maxBytes_)
        throw TransportError(QStringLiteral("Resposta do serviço acima do limite de %1 bytes").arg(maxBytes_));
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->error() != QNetworkReply::NoError && (status != 500 || body.isEmpty()))
        throw TransportError(QStringLiteral("Falha de comunicação com o serviço: %1").arg(reply->errorString()));
    // Redirects are not followed: the request carries the caller's
    // credentials and goes only where the caller sent it.
    if (status != 500 && (status < 200 || status > 299))
        throw TransportError(QStringLiteral("Falha de comunicação com o serviço: resposta HTTP %1").arg(status));
    return body;
}

} // namespace soap
