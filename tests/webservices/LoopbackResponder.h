/*
 * Plays the server's side of an HTTP exchange inside the test's own thread, so replies go out only
 * while that thread's event loop runs, as it must during the client's call. Bytes gather per
 * connection until head and body are complete; the request is then stored and answered from the
 * public fields as they stand at that moment. Set those fields before the call and read the last
 * request after it.
 */
#pragma once
// A small SOAP responder on 127.0.0.1 for transport tests: answers every
// POST with the configured status and body and keeps the last request.
#include <QByteArray>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

class LoopbackResponder : public QObject {
    Q_OBJECT

public:
    int status = 200;
    QByteArray body;
    bool answer = true; // false: accept the request and never answer

    QByteArray lastHead;
    QByteArray lastBody;

    LoopbackResponder()
    {
        connect(&server_, &QTcpServer::newConnection, this, &LoopbackResponder::accept);
        // Port 0 lets the system pick a free port; url() reports it.
        server_.listen(QHostAddress::LocalHost, 0);
    }

    QUrl url() const { return QUrl(QStringLiteral("http://127.0.0.1:%1/soap").arg(server_.serverPort())); }

    QByteArray header(const QByteArray& name) const
    {
        for (const QByteArray& line : lastHead.split('\n')) {
            const qsizetype colon = line.indexOf(':');
            if (colon > 0 && line.left(colon).trimmed().compare(name, Qt::CaseInsensitive) == 0)
                return line.mid(colon + 1).trimmed();
        }
        return {};
    }

private:
    void accept()
    {
        while (QTcpSocket* socket = server_.nextPendingConnection()) {
            // Shared with the lambda, so a request arriving in pieces keeps its bytes between
            // signals.
            auto buffer = std::make_shared<QByteArray>();
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QTcpSocket::readyRead, this, [this, socket, buffer] {
                *buffer += socket->readAll();
                const qsizetype end = buffer->indexOf("\r\n\r\n");
                if (end < 0)
                    return;
                lastHead = buffer->left(end);
                const qsizetype length = header("Content-Length").toLongLong();
                // The 4 is the blank line's CR LF CR LF. A missing Content-Length counts as 0.
                if (buffer->size() < end + 4 + length)
                    return;
                lastBody = buffer->mid(end + 4, length);
                if (!answer)
                    return;
                socket->write("HTTP/1.1 " + QByteArray::number(status) + " X\r\nContent-Type: text/xml; charset=utf-8\r\n"
                              "Content-Length: " + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
                socket->disconnectFromHost();
            });
        }
    }

    QTcpServer server_;
};
