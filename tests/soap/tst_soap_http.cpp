// The HTTP transport's size limits against a service on the loopback
// interface that sends a body far over them, framed each way HTTP allows,
// or a small chunked body followed by trailer lines that go on and on.
// What is sent is made as it is sent, a piece at a time: the test never
// holds it.
#include "platform/soap/Errors.h"
#include "platform/soap/HttpTransport.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

using namespace soap;

namespace {

enum class Framing { ContentLength, Chunked, UntilClose };

// Answers the first request with `total` bytes of body and, chunked,
// `trailers` bytes of trailer lines after it, written only as the client
// takes them, and notes how much went out before the client dropped the
// connection.
class HugeResponder : public QObject {
public:
    Framing framing = Framing::Chunked;
    qint64 total = 0;
    qint64 trailers = 0;

    qint64 sent = 0;      // of the body and the trailer lines
    bool dropped = false; // the client closed before the whole response went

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
                if (!finished_)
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
        // Each line well within what a client takes as one line.
        static const QByteArray trailerLines = QByteArray("X-Pad: " + QByteArray(1017, 'y') + "\r\n").repeated(64);
        // A little ahead of the kernel's buffers, never the whole response.
        while (!finished_ && socket->state() == QAbstractSocket::ConnectedState && socket->bytesToWrite() < 256 * 1024) {
            if (sent < total) {
                const QByteArray data = piece.left(int(qMin<qint64>(piece.size(), total - sent)));
                if (framing == Framing::Chunked)
                    socket->write(QByteArray::number(data.size(), 16) + "\r\n" + data + "\r\n");
                else
                    socket->write(data);
                sent += data.size();
                if (sent == total && framing == Framing::Chunked)
                    socket->write("0\r\n");
            } else if (sent < total + trailers) {
                socket->write(trailerLines);
                sent += trailerLines.size();
            } else {
                if (framing == Framing::Chunked)
                    socket->write("\r\n");
                finished_ = true;
                socket->disconnectFromHost();
            }
        }
    }

    QTcpServer server_;
    bool finished_ = false;
};

} // namespace

Q_DECLARE_METATYPE(Framing)

class TestSoapHttp : public QObject {
    Q_OBJECT

private slots:
    // However the body is framed, the call ends with the limit's message
    // soon after the limit, and the connection is dropped rather than
    // read to its end.
    // Trailer lines, which no body limit sees, count against the headers'
    // limit and end the call the same way.
    void responseOverTheLimitIsCutShort_data()
    {
        QTest::addColumn<Framing>("framing");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<qint64>("trailers");
        QTest::addColumn<QString>("message");
        const qint64 gib = qint64(1) << 30;
        const QString body = QStringLiteral("Resposta do serviço acima do limite de 1048576 bytes");
        QTest::newRow("chunked") << Framing::Chunked << gib << qint64(0) << body;
        QTest::newRow("until the connection closes") << Framing::UntilClose << gib << qint64(0) << body;
        QTest::newRow("Content-Length") << Framing::ContentLength << gib << qint64(0) << body;
        // Far more trailer lines than the sockets' buffers hold: the call
        // can only end early by refusing them.
        QTest::newRow("chunked, 4 bytes and endless trailers")
            << Framing::Chunked << qint64(4) << qint64(64) * 1024 * 1024
            << QStringLiteral("Cabeçalhos da resposta do serviço acima do limite de 65536 bytes");
    }
    void responseOverTheLimitIsCutShort()
    {
        QFETCH(Framing, framing);
        QFETCH(qint64, total);
        QFETCH(qint64, trailers);
        QFETCH(QString, message);
        const qsizetype limit = 1 << 20;
        HugeResponder service;
        service.framing = framing;
        service.total = total;
        service.trailers = trailers;
        HttpTransport http(service.url());
        http.setTimeout(120000);
        http.setMaxResponseBytes(limit);
        http.setMaxHeaderBytes(64 * 1024);
        try {
            http.send(Request{"<r/>", QString(), QString()});
            QFAIL("accepted");
        } catch (const TransportError& e) {
            QCOMPARE(e.message(), message);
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
