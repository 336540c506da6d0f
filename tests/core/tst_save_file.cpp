// core::SaveFile on real files: what a write reaches (links, modes), what a
// failure leaves, and two files put in place together.
#include "platform/core/SaveFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <future>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

QByteArray contents(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
}

void put(const QString& path, const QByteArray& data, int mode = 0644)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(data);
    f.close();
    QCOMPARE(::chmod(QFile::encodeName(path).constData(), mode_t(mode)), 0);
}

int modeOf(const QString& path)
{
    struct stat st;
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

bool write(core::SaveFile& f, const QByteArray& data)
{
    return f.open() && f.device().write(data) == data.size();
}

// A file size limit for this process while it lives: writes past it fail
// with EFBIG (SIGXFSZ ignored), as a full disk fails them with ENOSPC.
struct SizeLimit {
    rlimit before{};
    explicit SizeLimit(rlim_t bytes)
    {
        ::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &before);
        rlimit l = before;
        l.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &l);
    }
    ~SizeLimit() { ::setrlimit(RLIMIT_FSIZE, &before); }
};

// Everything a descriptor gives until its writer closes it, read on a
// thread of its own (a FIFO's writer waits for its reader).
std::future<QByteArray> readAllOf(const QString& path)
{
    return std::async(std::launch::async, [path] {
        QFile f(path);
        return f.open(QIODevice::ReadOnly | QIODevice::Unbuffered) ? f.readAll() : QByteArray("(not opened)");
    });
}

bool isRegular(const QString& path)
{
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode);
}

} // namespace

class TestSaveFile : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    mode_t umaskBefore = 0;

    QString path(const QString& name) const { return dir.filePath(name); }
    QStringList entries() const
    {
        return QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }

private slots:
    void initTestCase() { umaskBefore = ::umask(027); }
    void cleanupTestCase() { ::umask(umaskBefore); }
    void init()
    {
        QDir(dir.path()).removeRecursively();
        QVERIFY(QDir().mkpath(dir.path()));
    }

    // The file a name reaches is replaced: a link stays a link; a new file
    // gets the umask's mode, an existing one keeps its own, also under the
    // short name a name at the file system's limit is written as.
    void writesWhereTheNameLeads_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("linkTo");   // empty: `name` is the file itself
        QTest::addColumn<int>("earlierMode");  // 0: no earlier file
        QTest::addColumn<int>("mode");

        const QString longName = QString(251, QLatin1Char('r')) + QStringLiteral(".pdf");
        QTest::newRow("new file") << "a.pdf" << "" << 0 << 0640;
        QTest::newRow("existing file") << "a.pdf" << "" << 0604 << 0604;
        QTest::newRow("link to an existing file") << "a.pdf" << "real.pdf" << 0600 << 0600;
        QTest::newRow("dangling link") << "a.pdf" << "real.pdf" << 0 << 0640;
        QTest::newRow("long name, existing") << longName << "" << 0604 << 0604;
        QTest::newRow("long name, new") << longName << "" << 0 << 0640;
    }

    void writesWhereTheNameLeads()
    {
        QFETCH(QString, name);
        QFETCH(QString, linkTo);
        QFETCH(int, earlierMode);
        QFETCH(int, mode);
        const QString file = path(linkTo.isEmpty() ? name : linkTo);
        if (!linkTo.isEmpty())
            QVERIFY(QFile::link(linkTo, path(name)));
        if (earlierMode)
            put(file, "earlier", earlierMode);
        QStringList expected = entries();
        if (!expected.contains(QFileInfo(file).fileName()))
            expected << QFileInfo(file).fileName();
        expected.sort();

        core::SaveFile f(path(name));
        QVERIFY(write(f, "new"));
        QCOMPARE(contents(file), earlierMode ? QByteArray("earlier") : QByteArray("(missing)"));
        QVERIFY2(f.commit(), qPrintable(f.errorString()));
        QCOMPARE(contents(file), QByteArray("new"));
        QCOMPARE(modeOf(file), mode);
        QCOMPARE(QFileInfo(path(name)).isSymLink(), !linkTo.isEmpty());
        QCOMPARE(entries(), expected);
    }

    void finalPath()
    {
        QVERIFY(QDir().mkpath(path("sub")));
        QVERIFY(QFile::link(path("sub"), path("folder")));
        QVERIFY(QFile::link(QStringLiteral("sub/x.pdf"), path("link.pdf")));   // dangling, relative
        const QString real = core::SaveFile::finalPath(path("sub/x.pdf"));
        QCOMPARE(core::SaveFile::finalPath(path("link.pdf")), real);
        QCOMPARE(core::SaveFile::finalPath(path("folder/x.pdf")), real);
        QVERIFY(core::SaveFile::finalPath(path("sub/y.pdf")) != real);
    }

    // A write cut short says the system's reason, and nothing is put in
    // place, nothing left beside it.
    void shortWriteKeepsTheEarlierFile()
    {
        put(path("a.pdf"), "earlier");
        core::SaveFile f(path("a.pdf"));
        QVERIFY(f.open());
        {
            const SizeLimit limit(4096);
            f.device().write(QByteArray(3000, 'x'));
            f.device().write(QByteArray(3000, 'x'));
            QVERIFY(!f.commit());
        }
        QVERIFY2(f.errorString().contains(QStringLiteral("arquivo maior que o limite")), qPrintable(f.errorString()));
        QCOMPARE(contents(path("a.pdf")), QByteArray("earlier"));
        QCOMPARE(entries(), QStringList{QStringLiteral("a.pdf")});
    }

    // A write the system refuses keeps that reason, asked for after the
    // condition is gone, and the cut file is not put in place even when its
    // writer let the short count pass.
    void refusedWriteKeepsItsReason()
    {
        put(path("a.pdf"), "earlier");
        core::SaveFile f(path("a.pdf"));
        QVERIFY(f.open());
        const QByteArray big(256 * 1024, 'x');
        {
            const SizeLimit limit(4096);
            QVERIFY(f.device().write(big) < big.size());
        }
        QVERIFY2(f.errorString().contains(QStringLiteral("arquivo maior que o limite")), qPrintable(f.errorString()));
        QVERIFY(!f.commit());
        QVERIFY2(f.errorString().contains(QStringLiteral("arquivo maior que o limite")), qPrintable(f.errorString()));
        QCOMPARE(contents(path("a.pdf")), QByteArray("earlier"));
    }

    // Two files together: neither goes in place unless both were written;
    // when the second cannot take its place, the first is put back.
    void together_data()
    {
        QTest::addColumn<bool>("firstExisted");
        QTest::addColumn<QString>("failure");   // "": none; "write": the second's write; "rename": its rename
        QTest::newRow("both written") << true << "";
        QTest::newRow("second not written") << true << "write";
        QTest::newRow("second not renamed, first put back") << true << "rename";
        QTest::newRow("second not renamed, new first removed") << false << "rename";
    }

    void together()
    {
        QFETCH(bool, firstExisted);
        QFETCH(QString, failure);
        QVERIFY(QDir().mkpath(path("b")));
        if (firstExisted)
            put(path("a.pdf"), "earlier a", 0604);
        put(path("b/b.xlsx"), "earlier b");

        core::SaveFile a(path("a.pdf"));
        core::SaveFile b(path("b/b.xlsx"));
        QVERIFY(write(a, "new a"));
        QVERIFY(write(b, QByteArray()));
        if (failure == QLatin1String("write")) {
            const SizeLimit limit(4096);
            b.device().write(QByteArray(3000, 'x'));
            b.device().write(QByteArray(3000, 'x'));
            QCOMPARE(core::SaveFile::commitTogether(a, b), &b);
        } else {
            b.device().write("new b");
            if (failure == QLatin1String("rename"))
                QVERIFY(QDir(path("b")).removeRecursively());
            core::SaveFile* failed = core::SaveFile::commitTogether(a, b);
            QCOMPARE(failed, failure.isEmpty() ? nullptr : &b);
        }
        if (failure.isEmpty()) {
            QCOMPARE(a.size(), 5);
            QCOMPARE(contents(path("a.pdf")), QByteArray("new a"));
            QCOMPARE(contents(path("b/b.xlsx")), QByteArray("new b"));
            return;
        }
        QCOMPARE(contents(path("a.pdf")), firstExisted ? QByteArray("earlier a") : QByteArray("(missing)"));
        if (firstExisted)
            QCOMPARE(modeOf(path("a.pdf")), 0604);
        if (failure == QLatin1String("rename"))
            QVERIFY2(b.errorString().contains(QStringLiteral("ficou como estava")), qPrintable(b.errorString()));
        else
            QCOMPARE(contents(path("b/b.xlsx")), QByteArray("earlier b"));
        QStringList expected{QStringLiteral("a.pdf"), QStringLiteral("b")};
        if (!firstExisted)
            expected.removeFirst();
        if (failure == QLatin1String("rename"))
            expected.removeLast();
        QCOMPARE(entries(), expected);
    }

    // A target that is not a regular file is written into, never replaced:
    // a FIFO's reader gets the bytes, a device takes them or refuses them.
    void streamedTargets_data()
    {
        QTest::addColumn<QString>("kind");   // fifo, null (1,3), full (1,7)
        QTest::addColumn<bool>("takes");
        QTest::newRow("FIFO with a reader") << "fifo" << true;
        QTest::newRow("device that takes everything") << "null" << true;
        QTest::newRow("device that refuses every write") << "full" << false;
    }

    void streamedTargets()
    {
        QFETCH(QString, kind);
        QFETCH(bool, takes);
        const QString target = path(kind);
        const QByteArray name = QFile::encodeName(target);
        if (kind == QLatin1String("fifo")) {
            QCOMPARE(::mkfifo(name.constData(), 0600), 0);
        } else if (::mknod(name.constData(), S_IFCHR | 0600, makedev(1, kind == QLatin1String("null") ? 3 : 7)) != 0) {
            QSKIP(qPrintable(QStringLiteral("mknod is not permitted here: %1").arg(QString::fromLocal8Bit(strerror(errno)))));
        }
        std::future<QByteArray> reader;
        if (kind == QLatin1String("fifo"))
            reader = readAllOf(target);

        core::SaveFile f(target);
        QVERIFY(f.streams());
        const QByteArray bytes = QByteArray(300000, 'x') + "end";
        QVERIFY(write(f, "dropped"));
        // A writer that starts over (the PDF writer's second try).
        QVERIFY(f.rewind());
        QCOMPARE(f.device().write(bytes), bytes.size());
        QCOMPARE(f.commit(), takes);
        if (takes)
            QCOMPARE(f.size(), bytes.size());
        else
            QVERIFY2(f.errorString().contains(QStringLiteral("disco cheio")), qPrintable(f.errorString()));
        if (reader.valid())
            QCOMPARE(reader.get(), bytes);
        // Still what it was, and nothing beside it.
        QVERIFY(!isRegular(target));
        QCOMPARE(entries(), QStringList{kind});
    }

    // An open descriptor (standard output) gets the bytes at commit only.
    void descriptor()
    {
        int ends[2];
        QCOMPARE(::pipe(ends), 0);
        std::future<QByteArray> reader = readAllOf(QStringLiteral("/proc/self/fd/%1").arg(ends[0]));
        {
            core::SaveFile f(ends[1], QStringLiteral("-"));
            QVERIFY(f.streams());
            QVERIFY(write(f, "whole file"));
            QVERIFY(f.commit());
        }
        ::close(ends[1]);
        QCOMPARE(reader.get(), QByteArray("whole file"));
        ::close(ends[0]);
    }

    // With a file replaced and a device written into, the device goes first:
    // when it refuses, the file keeps its earlier contents.
    void togetherWithADevice()
    {
        put(path("a.xlsx"), "earlier a");
        const QByteArray full = QFile::encodeName(path("full"));
        if (::mknod(full.constData(), S_IFCHR | 0600, makedev(1, 7)) != 0)
            QSKIP(qPrintable(QStringLiteral("mknod is not permitted here: %1").arg(QString::fromLocal8Bit(strerror(errno)))));
        core::SaveFile a(path("a.xlsx"));
        core::SaveFile b(path("full"));
        QVERIFY(write(a, "new a"));
        QVERIFY(write(b, "new b"));
        QCOMPARE(core::SaveFile::commitTogether(a, b), &b);
        QCOMPARE(contents(path("a.xlsx")), QByteArray("earlier a"));
        QCOMPARE(entries(), (QStringList{QStringLiteral("a.xlsx"), QStringLiteral("full")}));
    }

    // A writer killed between naming its copy and renaming it over the
    // target leaves that copy; the next writer of the target removes it,
    // but never a copy a live writer holds, nor anything it did not name.
    void leftoversOfKilledWriters()
    {
        put(path("r.pdf"), "earlier");
        const QStringList dead{".r.pdf.abt050-4194000-sLpriL", ".abt050-4194001-a1B2c3"};
        const QString live = QStringLiteral(".r.pdf.abt050-4194002-Zz9Zz9");
        const QStringList others{"r.pdf.sLpriL", ".r.pdf.abt050-1-short", ".x.pdf.abt050-4194003-abcdef",
                                 "r.pdf.abt050-4194004-abcdef", ".r.pdf.abt050-x-abcdef"};
        for (const QString& name : dead + others + QStringList{live})
            put(path(name), "whole copy");
        // The live writer's lock, from a descriptor of its own.
        const int held = ::open(QFile::encodeName(path(live)).constData(), O_RDONLY | O_CLOEXEC);
        QVERIFY(held >= 0);
        QCOMPARE(::flock(held, LOCK_EX | LOCK_NB), 0);

        core::SaveFile f(path("r.pdf"));
        QVERIFY(write(f, "new"));
        QVERIFY2(f.commit(), qPrintable(f.errorString()));
        ::close(held);

        QStringList expected = others + QStringList{live, QStringLiteral("r.pdf")};
        expected.sort();
        QCOMPARE(entries(), expected);
        QCOMPARE(contents(path("r.pdf")), QByteArray("new"));
        QCOMPARE(contents(path(live)), QByteArray("whole copy"));
    }
};

QTEST_GUILESS_MAIN(TestSaveFile)
#include "tst_save_file.moc"
