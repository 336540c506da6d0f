// The HTTP transport's size limit against a service on the loopback
// interface that sends a body far over it, framed each way HTTP allows.
// The body is made as it is sent, a piece at a time: the test never holds it.
#include "platform/soap/Errors.h"
#include "platform/soap/HttpTransport.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

using namespace soap;

namespace {

enum class Framing { ContentLength, Chunked, UntilClose };

// Answers the first request with `total` bytes of body, written only as
// the client takes them, and notes how much went out before the client
// dropped the connection.
class HugeResponder : public QObject {
public:
    Framing framing = Framing::Chunked;
    qint64 total = 0;

    qint64 sent = 0;
    bool dropped = false; // the client closed before the whole body went

    HugeResponder()
    {
        connect(&server_, &QTcpServer::newConnection, this, &HugeResponder::accept);
        server_.listen(QHostAddress::LocalHost, 0);
    }

    QUrl url() const { return QUrl(QStringLiteral("http://127.0.0.1:%1/soap").arg(server_.serverPort())); }

private:
    void accept()
    {
        while (QTcpSocket* socket = server_.nextPendingConnection()) {
            auto request = std::make_shared<QByteArray>();
            auto answered = std::make_shared<bool>(false);
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QTcpSocket::disconnected, this, [this] {
                if (sent < total)
                    dropped = true;
            });
            connect(socket, &QTcpSocket::bytesWritten, this, [this, socket] { pump(socket); });
            connect(socket, &QTcpSocket::readyRead, this, [this, socket, request, answered] {
                *request += socket->readAll();
                // The request's own body is small: its head is enough to answer.
                if (*answered || !request->contains("\r\n\r\n"))
                    return;
                *answered = true;
                QByteArray head = "HTTP/1.1 200 OK\r\nContent-Type: text/xml; charset=utf-8\r\n";
                if (framing == Framing::ContentLength)
                    head += "Content-Length: " + QByteArray::number(total) + "\r\n";
                else if (framing == Framing::Chunked)
                    head += "Transfer-Encoding: chunked\r\n";
                head += "Connection: close\r\n\r\n";
                socket->write(head);
                pump(socket);
            });
        }
    }

    void pump(QTcpSocket* socket)
    {
        static const QByteArray piece(64 * 1024, 'x');
        // A little ahead of the kernel's buffers, never the whole body.
        while (sent < total && socket->state() == QAbstractSocket::ConnectedState && socket->bytesToWrite() < 256 * 1024) {
            const QByteArray data = piece.left(int(qMin<qint64>(piece.size(), total - sent)));
            if (framing == Framing::Chunked)
                socket->write(QByteArray::number(data.size(), 16) + "\r\n" + data + "\r\n");
            else
                socket->write(data);
            sent += data.size();
            if (sent == total) {
                if (framing == Framing::Chunked)
                    socket->write("0\r\n\r\n");
                socket->disconnectFromHost();
            }
        }
    }

    QTcpServer server_;
};

} // namespace

Q_DECLARE_METATYPE(Framing)

class TestSoapHttp : public QObject {
    Q_OBJECT

private slots:
    // However the body is framed, the call ends with the limit's message
    // soon after the limit, and the connection is dropped rather than
    // read to its end.
    void responseOverTheLimitIsCutShort_data()
    {
        QTest::addColumn<Framing>("framing");
        QTest::addColumn<qint64>("total");
        const qint64 gib = qint64(1) << 30;
        QTest::newRow("chunked") << Framing::Chunked << gib;
        QTest::newRow("until the connection closes") << Framing::UntilClose << gib;
        QTest::newRow("Content-Length") << Framing::ContentLength << gib;
    }
    void responseOverTheLimitIsCutShort()
    {
        QFETCH(Framing, framing);
        QFETCH(qint64, total);
        const qsizetype limit = 1 << 20;
        HugeResponder service;
        service.framing = framing;
        service.total = total;
        HttpTransport http(service.url());
        http.setTimeout(120000);
        http.setMaxResponseBytes(limit);
        try {
            http.send(Request{"<r/>", QString(), QString()});
            QFAIL("accepted");
        } catch (const TransportError& e) {
            QCOMPARE(e.message(), QStringLiteral("Resposta do serviço acima do limite de 1048576 bytes"));
        }
        QTRY_VERIFY(service.dropped);
        // What went out is the limit and what the sockets' buffers hold
        // between the two ends, not the body.
        QVERIFY2(service.sent < limit + 32 * 1024 * 1024, qPrintable(QString::number(service.sent)));
    }

    // Under the limit the body comes back whole, whichever the framing.
    void responseWithinTheLimitComesBackWhole_data()
    {
        QTest::addColumn<Framing>("framing");
        QTest::newRow("chunked") << Framing::Chunked;
        QTest::newRow("until the connection closes") << Framing::UntilClose;
        QTest::newRow("Content-Length") << Framing::ContentLength;
    }
    void responseWithinTheLimitComesBackWhole()
    {
        QFETCH(Framing, framing);
        HugeResponder service;
        service.framing = framing;
        service.total = 300 * 1024 + 17;
        HttpTransport http(service.url());
        http.setTimeout(20000);
        http.setMaxResponseBytes(service.total);
        // A refusal fails this row with its message; the other rows still run.
        QByteArray body;
        QVERIFY_THROWS_NO_EXCEPTION(body = http.send(Request{"<r/>", QString(), QString()}));
        QCOMPARE(body.size(), service.total);
        QVERIFY(body.count('x') == body.size());
    }
};

QTEST_GUILESS_MAIN(TestSoapHttp)
#include "tst_soap_http.moc"
