#pragma once
// A print server (Debian's cupsd) of the test's own (or the benchmark's):
// its configuration, spool and socket in a temporary folder, so that the
// test sees only the queues it adds and touches no printer of the machine. Queues print into
// PDF files of that folder (a file: device, the server's pdftopdf filter). libcups, and Qt's printing on
// it, are pointed at the server through CUPS_SERVER before their first use.
//
// A server that will not start is a failure with cupsd's own words, never a
// skipped test.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <cups/cups.h>
#include <sys/stat.h>

class CupsServer {
public:
    CupsServer()
    {
        // The scheduler runs filters as its own user (lp), who must reach
        // the spool and the output folder.
        ::chmod(QFile::encodeName(dir_.path()).constData(), 0755);
        for (const char* sub : {"conf", "spool", "cache", "state", "tmp", "log", "out"}) {
            QDir(dir_.path()).mkpath(QString::fromLatin1(sub));
            ::chmod(QFile::encodeName(path(QString::fromLatin1(sub))).constData(), 01777);
        }
    }
    ~CupsServer()
    {
        if (cupsd_.state() != QProcess::NotRunning) {
            cupsd_.terminate();
            if (!cupsd_.waitForFinished(5000))
                cupsd_.kill();
            cupsd_.waitForFinished(5000);
        }
    }
    CupsServer(const CupsServer&) = delete;
    CupsServer& operator=(const CupsServer&) = delete;

    QString path(const QString& name) const { return dir_.filePath(name); }
    QString socket() const { return path(QStringLiteral("cupsd.sock")); }
    // Where a queue added by addQueue() prints.
    QString output(const QString& queue) const { return path(QStringLiteral("out/%1.pdf").arg(queue)); }

    // Starts cupsd and waits until it answers; false (see error()) when it
    // does not.
    bool start()
    {
        const auto write = [&](const char* name, const QString& text) {
            QFile f(path(QStringLiteral("conf/%1").arg(QString::fromLatin1(name))));
            return f.open(QIODevice::WriteOnly) && f.write(text.toUtf8()) == text.toUtf8().size();
        };
        const QString files = QStringLiteral(
                                  "FileDevice Yes\n"
                                  "ServerRoot %1/conf\nRequestRoot %1/spool\nCacheDir %1/cache\nStateDir %1/state\n"
                                  "TempDir %1/tmp\nErrorLog %1/log/error_log\nAccessLog %1/log/access_log\n"
                                  "PageLog %1/log/page_log\nServerBin /usr/lib/cups\nDataDir /usr/share/cups\n"
                                  "SystemGroup root\n")
                                  .arg(dir_.path());
        const QString main = QStringLiteral(
                                 "Listen %1\nLogLevel info\nBrowsing No\nWebInterface No\nMaxJobs 0\n"
                                 "PreserveJobHistory Yes\nDefaultAuthType None\n"
                                 "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                                 "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n")
                                 .arg(socket());
        // A printer that takes PDF and prints PDF: the print server's own
        // filter (pdftopdf) applies the job's options, copies included.
        const QString driver = QStringLiteral(
            "*PPD-Adobe: \"4.3\"\n*FormatVersion: \"4.3\"\n*FileVersion: \"1.0\"\n*LanguageVersion: English\n"
            "*LanguageEncoding: ISOLatin1\n*PCFileName: \"ABTPDF.PPD\"\n*Manufacturer: \"ABT050\"\n"
            "*Product: \"(PDF)\"\n*ModelName: \"ABT050 PDF\"\n*ShortNickName: \"ABT050 PDF\"\n"
            "*NickName: \"ABT050 PDF\"\n*PSVersion: \"(3010.000) 0\"\n*LanguageLevel: \"3\"\n*ColorDevice: True\n"
            "*DefaultColorSpace: RGB\n*FileSystem: False\n*Throughput: \"1\"\n*LandscapeOrientation: Plus90\n"
            "*TTRasterizer: Type42\n*cupsManualCopies: True\n"
            "*cupsFilter2: \"application/pdf application/vnd.cups-pdf 0 pdftopdf\"\n"
            "*OpenUI *PageSize/Page Size: PickOne\n*OrderDependency: 10 AnySetup *PageSize\n*DefaultPageSize: A4\n"
            "*PageSize A4/A4: \"<</PageSize[595 842]>>setpagedevice\"\n*CloseUI: *PageSize\n"
            "*DefaultImageableArea: A4\n*ImageableArea A4/A4: \"0 0 595 842\"\n*DefaultPaperDimension: A4\n"
            "*PaperDimension A4/A4: \"595 842\"\n");
        if (!write("cups-files.conf", files) || !write("cupsd.conf", main) || !write("pdf.ppd", driver)) {
            error_ = QStringLiteral("could not write cupsd's configuration in %1").arg(dir_.path());
            return false;
        }
        qputenv("CUPS_SERVER", QFile::encodeName(socket()));
        cupsSetServer(QFile::encodeName(socket()).constData());
        cupsd_.setProcessChannelMode(QProcess::MergedChannels);
        cupsd_.start(QStringLiteral("/usr/sbin/cupsd"),
                     {QStringLiteral("-f"), QStringLiteral("-c"), path(QStringLiteral("conf/cupsd.conf")),
                      QStringLiteral("-s"), path(QStringLiteral("conf/cups-files.conf"))});
        if (!cupsd_.waitForStarted(5000)) {
            error_ = QStringLiteral("cupsd did not start: %1 (is Debian's cups installed?)").arg(cupsd_.errorString());
            return false;
        }
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 10000) {
            if (cupsd_.state() == QProcess::NotRunning)
                break;
            if (run(QStringLiteral("lpstat"), {QStringLiteral("-r")}).contains(QLatin1String("is running")))
                return true;
            QThread::msleep(50);
        }
        error_ = QStringLiteral("cupsd does not answer on %1: %2 %3")
                     .arg(socket(), QString::fromLocal8Bit(cupsd_.readAll()), log());
        return false;
    }
    const QString& error() const { return error_; }
    QString log() const
    {
        QFile f(path(QStringLiteral("log/error_log")));
        return f.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(f.readAll()) : QString();
    }

    // A queue printing PDF into output(queue), enabled and taking jobs, made
    // the server's default when asked.
    bool addQueue(const QString& queue, bool byDefault = false)
    {
        QStringList args{QStringLiteral("-p"), queue, QStringLiteral("-E"), QStringLiteral("-v"),
                         QStringLiteral("file://") + output(queue), QStringLiteral("-P"), path(QStringLiteral("conf/pdf.ppd"))};
        if (run(QStringLiteral("lpadmin"), args, &error_) != 0)
            return false;
        return !byDefault || run(QStringLiteral("lpadmin"), {QStringLiteral("-d"), queue}, &error_) == 0;
    }

    // A command-line tool of cups-client against this server; its exit code,
    // what it said in `said`.
    int run(const QString& program, const QStringList& args, QString* said) const
    {
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        // Its words as written, whatever the user's language.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
        p.setProcessEnvironment(env);
        p.start(program, args);
        if (!p.waitForFinished(15000)) {
            if (said)
                *said = QStringLiteral("%1 did not end").arg(program);
            p.kill();
            p.waitForFinished();
            return -1;
        }
        if (said)
            *said = QString::fromLocal8Bit(p.readAll());
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    }
    QString run(const QString& program, const QStringList& args) const
    {
        QString said;
        run(program, args, &said);
        return said;
    }

private:
    QTemporaryDir dir_;
    QProcess cupsd_;
    QString error_;
};
