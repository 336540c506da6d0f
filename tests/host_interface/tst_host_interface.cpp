// The module's start-up, the hand-over of the host's session and the
// session helpers, on real SQLite files.
#include "KaldoFixture.h"

#include "module/Library.h"
#include "host_interface/DeploymentSettings.h"
#include "host_interface/SessionHelpers.h"
#include "host_interface/U_Datamodule_Library.h"
#include "platform/app/Messages.h"
#include "platform/app/ModuleApplication.h"
#include "platform/data/Connection.h"
#include "platform/data/DatabaseError.h"
#include "platform/data/Query.h"
#include "platform/i18n/LangDispatcher.h"

#include <QPointer>
#include <QScopeGuard>

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QtTest>
#include <memory>

using Rows = QStringList;   // "name|value|n_value"

// QtTest calls init and cleanup around each data row, not just around each function, so a row
// starts with a new fixture, an empty message list and a started module. Several tests take the
// module down and start it again in mid-test to make it read changed settings.
class TestHostInterface : public QObject {
    Q_OBJECT

    std::unique_ptr<KaldoFixture> fx;
    // Message boxes the module asked for, in order. The responder set in init fills the list, so
    // tests can count boxes and read their titles without a window opening.
    QList<app::MessageRequest> messages;

    // Looks the connection up through the global on each call. LibExit leaves DataModule_Library
    // null and a restart makes a new data module, so a reference kept across the two would dangle,
    // and a call between them would dereference null.
    data::Connection& db1() { return *DataModule_Library->Database1; }
    int language() { return DataModule_Library->siLangDispatcher_Main->activeLanguage(); }

    // Each row must have all three parts, since p[2] is read unchecked. Empty parts survive the
    // split: "*BDE*LANGUAGE||1" stores an empty value. The word NULL in the third part becomes a
    // database null; other text goes through toInt.
    void insertRows(const Rows& rows)
    {
        for (const QString& r : rows) {
            const QStringList p = r.split(QLatin1Char('|'));
            fx->run(QStringLiteral("INSERT INTO kaldo.kaldo_session (name, c_value, n_value) VALUES (?1, ?2, ?3)"),
                    {p[0], p[1], p[2] == QLatin1String("NULL") ? QVariant() : QVariant(p[2].toInt())});
        }
    }

    // The site's settings file in the fixture's folder, with its wait.
    void setSiteWait(const QString& ini, const QString& env)
    {
        // A null argument leaves its setting out altogether, while an empty string would still
        // write the line or set the variable. The caller must undo the environment with
        // clearSiteWait.
        const QString file = QDir(fx->path()).filePath(QStringLiteral("site.ini"));
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("[database]\nengine=sqlite\n");
        if (!ini.isNull())
            f.write("busy_timeout_ms=" + ini.toUtf8() + "\n");
        // Closing flushes the text to disk; the settings are read back through a separate open of
        // the same path.
        f.close();
        qputenv("ABT050_SETTINGS", QFile::encodeName(file));
        if (!env.isNull())
            qputenv("ABT050_BUSY_TIMEOUT_MS", env.toUtf8());
    }
    // Static, so that a scope guard can hold it as a plain function pointer. The environment
    // belongs to the whole process, and values left behind would reach the tests that follow.
    static void clearSiteWait()
    {
        qunsetenv("ABT050_SETTINGS");
        qunsetenv("ABT050_BUSY_TIMEOUT_MS");
    }

    // Encodes a small picture in memory. Its sides differ, 12 by 7, so a swapped width and height
    // would show in the size check.
    static QByteArray image(const char* format)
    {
        QImage img(12, 7, QImage::Format_RGB32);
        img.fill(Qt::red);
        QByteArray bytes;
        QBuffer buf(&bytes);
        buf.open(QIODevice::WriteOnly);
        img.save(&buf, format);
        return bytes;
    }

private slots:
    // Runs once, before the first test, so that values inherited from the shell that started the
    // program do not steer the module.
    void initTestCase() { qunsetenv("ABT050_SERVER_NAME"); qunsetenv("ABT050_SETTINGS"); }

    // The responder is in place before the module starts because start-up itself can raise a box,
    // as the unreadable-file row of the localizer test shows.
    void init()
    {
        fx = std::make_unique<KaldoFixture>();
        messages.clear();
        app::Messages::setResponder([this](const app::MessageRequest& r) {
            messages << r;
            return app::MsgResult::Ok;
        });
        module::ensureStarted();
    }

    // The module goes first because after a hand-over its connection still points at the fixture's
    // database without owning it. The responder captures this object and goes last, so a box
    // raised during the release would still be answered.
    void cleanup()
    {
        module::LibExit();
        fx.reset();
        app::Messages::setResponder({});
    }

    // A row whose name begins with *BDE* becomes a "NAME=value" parameter and leaves the table;
    // other rows stay. With "*BDE*LANGUAGE|3|2" the parameter is LANGUAGE=3 and the active
    // language 3. Language 1 is what remains when no usable number arrives.
    void handOver_data()
    {
        QTest::addColumn<Rows>("rows");
        QTest::addColumn<QStringList>("params");
        QTest::addColumn<int>("language");
        QTest::addColumn<QStringList>("remaining");

        QTest::newRow("no hand-over rows") << Rows{"SESSAO_HOST|x|1"} << QStringList{} << 1 << QStringList{"SESSAO_HOST"};
        QTest::newRow("language 3") << Rows{"*BDE*USER NAME|ANA|1", "*BDE*LANGUAGE|3|2", "OUTRA|y|3"}
                                    << QStringList{"USER NAME=ANA", "LANGUAGE=3"} << 3 << QStringList{"OUTRA"};
        // The blank stays in the parameter, "LANGUAGE= 2", yet the number is still read as 2.
        QTest::newRow("language 2 after blanks") << Rows{"*BDE*LANGUAGE| 2|1"} << QStringList{"LANGUAGE= 2"} << 2 << QStringList{};
        QTest::newRow("language not a number") << Rows{"*BDE*LANGUAGE|dois|1"} << QStringList{"LANGUAGE=dois"} << 1 << QStringList{};
        // A value with decimals is not cut down to 2; it counts as unusable and the language stays
        // 1.
        QTest::newRow("language with decimals") << Rows{"*BDE*LANGUAGE|2.5|1"} << QStringList{"LANGUAGE=2.5"} << 1 << QStringList{};
        QTest::newRow("language empty") << Rows{"*BDE*LANGUAGE||1"} << QStringList{"LANGUAGE="} << 1 << QStringList{};
        QTest::newRow("no language line") << Rows{"*BDE*USER NAME|ANA|1"} << QStringList{"USER NAME=ANA"} << 1 << QStringList{};
        // Inserted as b then a, so that reading in insertion order would fail the comparison.
        QTest::newRow("same name twice, in n_value order") << Rows{"*BDE*X|b|2", "*BDE*X|a|1"}
                                                           << QStringList{"X=a", "X=b"} << 1 << QStringList{};
        // SQLite puts nulls first in an ascending sort, so the wanted order a, b, c does not come
        // from a plain ORDER BY.
        QTest::newRow("a null n_value last, as Oracle sorts it") << Rows{"*BDE*X|c|NULL", "*BDE*X|b|2", "*BDE*X|a|1"}
                                                                 << QStringList{"X=a", "X=b", "X=c"} << 1 << QStringList{};
        QTest::newRow("marker removed everywhere") << Rows{"*BDE*A*BDE*B|v|1"} << QStringList{"AB=v"} << 1 << QStringList{};
        // SQLite's LIKE ignores ASCII case by default; a match made that way would take this row
        // and set language 3.
        QTest::newRow("lower-case marker is the host's own") << Rows{"*bde*LANGUAGE|3|1"} << QStringList{} << 1
                                                             << QStringList{"*bde*LANGUAGE"};
        QTest::newRow("marker not at the start") << Rows{"X*BDE*|v|1"} << QStringList{} << 1 << QStringList{"X*BDE*"};
    }

    // Checks one hand-over from three sides: what the connection received, whose handle it uses,
    // and what is left in the host's table.
    void handOver()
    {
        QFETCH(Rows, rows);
        QFETCH(QStringList, params);
        QFETCH(int, language);
        QFETCH(QStringList, remaining);
        insertRows(rows);

        module::DBSync(fx->db);

        QCOMPARE(db1().params(), params);
        QCOMPARE(this->language(), language);
        QVERIFY(db1().isConnected());
        // The connection works on the very handle the host passed and does not own it, so closing
        // it stays the host's business.
        QCOMPARE(db1().handle(), fx->db);
        QVERIFY(!db1().ownsHandle());
        QStringList left;
        // Read through the fixture rather than the module's connection, so the check sees the
        // host's table directly.
        for (const QStringList& r : fx->rows(QStringLiteral("SELECT name FROM kaldo.kaldo_session ORDER BY n_value")))
            left << r[0];
        QCOMPARE(left, remaining);
        // The lookup ignores case, and of two parameters with the same name the first wins: "x"
        // finds X=a, not X=b.
        if (params.contains(QStringLiteral("X=a")))
            QCOMPARE(db1().paramValue(QStringLiteral("x")), QStringLiteral("a"));
    }

    // The first hand-over sets language 2 and two parameters. With the session table gone the
    // second one throws, and it must leave parameters, language and handle as they were.
    void failedHandOverKeepsEarlierState()
    {
        insertRows({"*BDE*LANGUAGE|2|1", "*BDE*USER NAME|ANA|2"});
        module::DBSync(fx->db);
        fx->exec(QStringLiteral("DROP TABLE kaldo.kaldo_session"));

        QVERIFY_THROWS_EXCEPTION(data::DatabaseError, module::DBSync(fx->db));

        QCOMPARE(db1().params(), (QStringList{"LANGUAGE=2", "USER NAME=ANA"}));
        QCOMPARE(language(), 2);
        QCOMPARE(db1().handle(), fx->db);
    }

    // A query left open on the earlier session is closed by the next hand-over, but the object
    // stays usable: it opens again on the new session without its SQL being set anew.
    void secondHandOverClosesOpenQueries()
    {
        module::DBSync(fx->db);
        // Found by alias, here in capitals, while another test looks the same connection up as
        // Data_Base.
        data::Query q(nullptr, QStringLiteral("DATA_BASE"));
        q.setSql(QStringLiteral("select codigo_empresa from temp.kaldo_contexto"));
        q.open();
        QVERIFY(q.isActive());
        insertRows({"*BDE*LANGUAGE|3|1"});

        module::DBSync(fx->db);

        QVERIFY(!q.isActive());
        QCOMPARE(language(), 3);
        q.open();
        QCOMPARE(q.field(0).asInteger(), 1);
    }

    void nomeEmpresa_data()
    {
        QTest::addColumn<double>("code");
        QTest::addColumn<bool>("synced");
        QTest::addColumn<QString>("expected");
        // Without a session a database question would fail: these must not ask.
        QTest::newRow("0: all, without asking") << 0.0 << false << QStringLiteral("<Todas>");
        QTest::newRow("-3: all, without asking") << -3.0 << false << QStringLiteral("<Todas>");
        QTest::newRow("unknown code") << 7.0 << true << QString();
        // The accented letter matters: SQLite's built-in upper() changes ASCII letters only and
        // would leave the í as it is.
        QTest::newRow("lower case comes back upper") << 2.0 << true << QStringLiteral("FRIGORÍFICO KALDO LTDA");
    }

    // Company 2 exists in all rows, so code 7 is a miss in a table that has data, and the codes 0
    // and -3 are answered before any hand-over.
    void nomeEmpresa()
    {
        QFETCH(double, code);
        QFETCH(bool, synced);
        QFETCH(QString, expected);
        fx->company(2, QStringLiteral("Frigorífico Kaldo ltda"));
        if (synced)
            module::DBSync(fx->db);
        QCOMPARE(NomeEmpresa(code), expected);
    }

    // An invalid QSize stands for "a null image is expected". The logo goes to company 1, while
    // sessionCompany says which company the session is in.
    void logotipo_data()
    {
        QTest::addColumn<QByteArray>("logo");
        QTest::addColumn<qint64>("sessionCompany");
        QTest::addColumn<QSize>("size");
        QTest::newRow("png") << image("PNG") << qint64(1) << QSize(12, 7);
        QTest::newRow("bmp") << image("BMP") << qint64(1) << QSize(12, 7);
        QTest::newRow("null") << QByteArray() << qint64(1) << QSize();
        QTest::newRow("not an image") << QByteArray("no image here") << qint64(1) << QSize();
        QTest::newRow("no current company") << image("PNG") << qint64(0) << QSize();
        // Company 2 has no logo of its own, so an answer here would mean that company 1's picture
        // was returned.
        QTest::newRow("another company's logo") << image("PNG") << qint64(2) << QSize();
    }

    void logotipo()
    {
        QFETCH(QByteArray, logo);
        QFETCH(qint64, sessionCompany);
        QFETCH(QSize, size);
        fx->company(1, QStringLiteral("Um"), logo);
        fx->company(2, QStringLiteral("Dois"));
        // The session's company is set on the host's handle before the hand-over, and the logo
        // lookup follows it.
        kaldo::startSession(fx->db, QStringLiteral("TESTE"), sessionCompany);
        module::DBSync(fx->db);

        const QImage img = LogotipoEmpresa();

        QCOMPARE(img.isNull(), !size.isValid());
        if (size.isValid())
            QCOMPARE(img.size(), size);
        // Missing or undecodable bytes give a null image quietly, with no message box.
        QVERIFY(messages.isEmpty());
    }

    // The table is dropped after the hand-over, so the failure falls in the logo query itself. An
    // exception getting out of LogotipoEmpresa would fail the test.
    void logotipoSwallowsDatabaseErrors()
    {
        fx->company(1, QStringLiteral("Um"), image("PNG"));
        module::DBSync(fx->db);
        fx->exec(QStringLiteral("DROP TABLE kaldo_fis.empresa"));
        QVERIFY(LogotipoEmpresa().isNull());
    }

    // SetEmpresa changes the company that EmpresaAtual reports for the running session, from 1 to
    // 105, without another hand-over.
    void sessionState()
    {
        module::DBSync(fx->db);
        QCOMPARE(EmpresaAtual(), 1);
        DataModule_Library->SetEmpresa(105);
        QCOMPARE(EmpresaAtual(), 105);
        QCOMPARE(UsuarioBanco(), QStringLiteral("TESTE"));

        // Moving the server's clock one hour ahead tells it apart from the local clock. Five
        // seconds of slack cover the time the test itself takes, and the answer comes in whole
        // seconds.
        fx->serverClockOffset(3600);
        const QDateTime server = DataHoraServidor();
        QVERIFY(qAbs(QDateTime::currentDateTime().addSecs(3600).secsTo(server)) <= 5);
        QCOMPARE(server.time().msec(), 0);
    }

    // A missing line and an unusable number both lead to company 1; a usable number is taken as
    // given.
    void ownLogin_data()
    {
        QTest::addColumn<QString>("defaultCompany");   // null: no such line
        QTest::addColumn<int>("company");
        QTest::newRow("DEFAULT COMPANY missing") << QString() << 1;
        QTest::newRow("DEFAULT COMPANY not a number") << QStringLiteral("abc") << 1;
        QTest::newRow("DEFAULT COMPANY 2") << QStringLiteral("2") << 2;
    }

    // No hand-over comes first here. Setting the parameters is enough preparation, with the
    // fixture's folder as SERVER NAME. The user tells the two sessions apart: MARIA from the
    // module's own login, TESTE from the host's.
    void ownLogin()
    {
        QFETCH(QString, defaultCompany);
        QFETCH(int, company);
        QStringList params{QStringLiteral("SERVER NAME=") + fx->path(), QStringLiteral("USER NAME=MARIA")};
        if (!defaultCompany.isNull())
            params << QStringLiteral("DEFAULT COMPANY=") + defaultCompany;
        db1().setParams(params);

        // The first question opens the connection's own login.
        QCOMPARE(EmpresaAtual(), company);
        QVERIFY(db1().ownsHandle());
        QCOMPARE(UsuarioBanco(), QStringLiteral("MARIA"));

        // The host's hand-over ends the own login.
        module::DBSync(fx->db);
        QVERIFY(!db1().ownsHandle());
        QCOMPARE(UsuarioBanco(), QStringLiteral("TESTE"));
    }

    void ownLoginFailure()
    {
        // A folder that does not exist under the fixture's own. The failed login must surface as
        // an exception and leave the connection closed.
        db1().setParams({QStringLiteral("SERVER NAME=") + fx->path() + QStringLiteral("/nao-existe")});
        QVERIFY_THROWS_EXCEPTION(data::DatabaseError, EmpresaAtual());
        QVERIFY(!db1().isConnected());
    }

    // How long a login of the module's own waits for another program's
    // lock: the site's [database] busy_timeout_ms, the environment over it,
    // 5 s when neither says a usable number.
    void ownLoginWaitsAsTheSiteSays_data()
    {
        QTest::addColumn<QString>("ini");   // busy_timeout_ms; null: no such line
        QTest::addColumn<QString>("env");   // ABT050_BUSY_TIMEOUT_MS; null: unset
        QTest::addColumn<int>("wait");
        QTest::newRow("neither") << QString() << QString() << 5000;
        QTest::newRow("the site's setting") << "1234" << QString() << 1234;
        // Zero is a usable number and must not be mistaken for a missing setting, which would give
        // 5000.
        QTest::newRow("no wait at all") << "0" << QString() << 0;
        QTest::newRow("the environment over the setting") << "1234" << "2500" << 2500;
        QTest::newRow("a setting that is not a number") << "abc" << QString() << 5000;
        QTest::newRow("a negative setting") << "-1" << QString() << 5000;
    }

    // Checks the wait twice: as the settings report it, and as it arrives on the connection the
    // module opens for itself.
    void ownLoginWaitsAsTheSiteSays()
    {
        QFETCH(QString, ini);
        QFETCH(QString, env);
        QFETCH(int, wait);
        setSiteWait(ini, env);
        // The guard is set right after the variables, so they are cleared even when a failed
        // comparison returns early.
        auto restore = qScopeGuard(&TestHostInterface::clearSiteWait);
        QCOMPARE(DeploymentSettings::load().busyTimeoutMs, wait);
        // The data module takes the site's settings when it is made.
        module::LibExit();
        module::ensureStarted();
        // The restart made a new connection, so the parameters can only be set now.
        db1().setParams({QStringLiteral("SERVER NAME=") + fx->path(), QStringLiteral("USER NAME=MARIA")});
        QCOMPARE(EmpresaAtual(), 1);
        QVERIFY(db1().ownsHandle());
        data::Query q;
        // SQLite keeps this timeout per connection and answers in milliseconds, so the question
        // has to go through the login's own connection.
        q.setSql(QStringLiteral("PRAGMA busy_timeout"));
        q.open();
        QCOMPARE(q.field(0).asInteger(), wait);
    }

    // Without a wait, a database another program holds refuses the login
    // at once, with the sentence users read.
    void ownLoginOnALockedDatabase()
    {
        // With a wait of 0 the refusal comes at once instead of after the default 5 seconds.
        setSiteWait(QStringLiteral("0"), QString());
        auto restore = qScopeGuard(&TestHostInterface::clearSiteWait);
        module::LibExit();
        module::ensureStarted();
        // A database in rollback-journal mode, as a host's may be (in WAL
        // mode, as the test's others are, a writer keeps no reader out).
        QTemporaryDir journal;
        {
            // The inner scope closes this connection before the lock is taken. The change of
            // journal mode outlasts it, because WAL mode is recorded in the database file itself.
            const auto made = kaldo::openDatabase(journal.path(), true);
            for (const QString& schema : kaldo::schemaNames())
                data::sqlite::exec(made.get(), QStringLiteral("PRAGMA %1.journal_mode = DELETE").arg(schema));
        }
        // Plays the other program, on the file of one schema only. It is declared after the
        // folder, so it closes before the folder is removed, and it holds its lock until the test
        // ends.
        const auto other = data::sqlite::open(kaldo::schemaFile(journal.path(), QStringLiteral("kaldo_fis")), SQLITE_OPEN_READWRITE);
        data::sqlite::exec(other.get(), QStringLiteral("BEGIN EXCLUSIVE"));
        db1().setParams({QStringLiteral("SERVER NAME=") + journal.path(), QStringLiteral("USER NAME=MARIA")});
        // Written as try and catch because the message text is checked too, not just the type of
        // the exception.
        try {
            EmpresaAtual();
            QFAIL("logged in");
        } catch (const data::DatabaseError& e) {
            QVERIFY2(e.message().contains(QStringLiteral("em uso por outro programa")), qPrintable(e.message()));
        }
        QVERIFY(!db1().isConnected());
    }

    // The engine's name, as a site writes it: padded or in any case.
    void siteEngine_data()
    {
        QTest::addColumn<QString>("engine");   // null: unset
        QTest::addColumn<int>("chosen");       // -1: refused
        QTest::newRow("unset") << QString() << int(DeploymentSettings::Engine::Sqlite);
        QTest::newRow("odbc") << "odbc" << int(DeploymentSettings::Engine::Odbc);
        // Blanks and tabs around the name are dropped and case is ignored, so " ODBC\t" selects
        // the same engine as "odbc".
        QTest::newRow("ODBC, padded") << " ODBC\t" << int(DeploymentSettings::Engine::Odbc);
        QTest::newRow("SQLite") << "SQLite" << int(DeploymentSettings::Engine::Sqlite);
        QTest::newRow("another engine") << "oracle" << -1;
    }

    // A row with a real engine must return it; an exception there fails on chosen < 0. The refused
    // row is expected to end in the catch, and the message must quote the name the site wrote.
    void siteEngine()
    {
        QFETCH(QString, engine);
        QFETCH(int, chosen);
        if (!engine.isNull())
            qputenv("ABT050_ENGINE", engine.toUtf8());
        auto restore = qScopeGuard([] { qunsetenv("ABT050_ENGINE"); });
        try {
            QCOMPARE(int(DeploymentSettings::load().engine), chosen);
        } catch (const data::DatabaseError& e) {
            QVERIFY2(chosen < 0, qPrintable(e.message()));
            QVERIFY2(e.message().contains(engine), qPrintable(e.message()));
        }
    }

    // Without a usable file the caller's own default, "Today", comes back. An absent file is
    // normal and raises no box; an unreadable one raises exactly one.
    void localizer_data()
    {
        QTest::addColumn<QByteArray>("file");   // null: no file
        QTest::addColumn<bool>("active");
        QTest::addColumn<QString>("today");
        QTest::addColumn<int>("errorBoxes");
        QTest::newRow("absent") << QByteArray() << false << QStringLiteral("Today") << 0;
        // The Portuguese section comes second, so taking the first one found would give "Today!".
        QTest::newRow("second of two languages")
            << QByteArray("[ENU]\ncxSDateToday=Today!\n[PTB]\ncxSDateToday=Hoje\n") << true << QStringLiteral("Hoje") << 0;
        QTest::newRow("only language") << QByteArray("; suite texts\n[PTB]\ncxSDateToday=Hoje\n") << true
                                       << QStringLiteral("Hoje") << 0;
        // An entry with no section above it makes the file unreadable: the localizer stays
        // inactive and start-up reports an error.
        QTest::newRow("unreadable") << QByteArray("cxSDateToday=Hoje\n") << false << QStringLiteral("Today") << 1;
    }

    void localizer()
    {
        QFETCH(QByteArray, file);
        QFETCH(bool, active);
        QFETCH(QString, today);
        QFETCH(int, errorBoxes);
        // init has already started the module, and the file is read at start-up, so it has to be
        // stopped before the file is put in place.
        module::LibExit();
        const QString path = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("traducaodevexpress.ini"));
        // The file lies beside the test program, not in the fixture's folder, so a leftover from
        // an aborted run is possible.
        QFile::remove(path);
        if (!file.isNull()) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(file);
        }

        module::ensureStarted();
        // Removed before the checks, so a failing one cannot leave it for later tests. The texts
        // must therefore come from what start-up loaded.
        QFile::remove(path);

        QCOMPARE(DataModule_Library->cxLocalizer.isActive(), active);
        QCOMPARE(DataModule_Library->cxLocalizer.text(QStringLiteral("cxSDateToday"), QStringLiteral("Today")), today);
        QCOMPARE(messages.size(), errorBoxes);
        if (errorBoxes)
            QCOMPARE(messages.first().type, app::MsgType::Error);
    }

    // The release finishes the module's windows released through the queue
    // and leaves the host's pending deletions to the host.
    void libExitReleasesOnlyTheModulesObjects()
    {
        module::DBSync(fx->db);
        QPointer<QObject> hosts = new QObject;
        QPointer<QObject> modules = new QObject;
        // Both objects wait in the same event queue. Flushing all deferred deletions in LibExit
        // would also destroy the host's object, perhaps while the host still uses it.
        hosts->deleteLater();
        app::ModuleApplication::releaseLater(modules);
        module::LibExit();
        QVERIFY(!modules);
        QVERIFY(hosts);
        // Deferred deletions are not carried out without an event loop, so the test delivers them
        // itself to show that the host's was still pending.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!hosts);
        module::ensureStarted();
    }

    // The standard message-box titles and Qt's own dialogs follow the
    // module's language.
    void standardTextsFollowTheLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("warning");
        QTest::addColumn<QString>("confirmation");
        QTest::addColumn<QString>("printButton");
        QTest::addColumn<QString>("done");
        // The print button reads the same in Portuguese and Spanish; the titles are what tell
        // these two rows apart.
        QTest::newRow("Portuguese") << "1" << "Aviso" << "Confirmação" << "Imprimir" << ".:: Processo Concluído ::.";
        QTest::newRow("Spanish") << "2" << "Advertencia" << "Confirmación" << "Imprimir" << ".:: Proceso concluido ::.";
        QTest::newRow("English") << "3" << "Warning" << "Confirm" << "Print" << ".:: Process Completed ::.";
    }

    // The language comes in through a hand-over, as from a host. The boxes get no title of their
    // own, so the standard one for their type is used, in that language.
    void standardTextsFollowTheLanguage()
    {
        QFETCH(QString, language);
        QFETCH(QString, warning);
        QFETCH(QString, confirmation);
        QFETCH(QString, printButton);
        QFETCH(QString, done);
        fx->handOver({{QStringLiteral("LANGUAGE"), language}});
        module::DBSync(fx->db);
        app::Messages::show(QStringLiteral("x"), app::MsgType::Warning);
        app::Messages::show(QStringLiteral("y"), app::MsgType::Confirmation, app::MsgButtons::YesNo);
        QCOMPARE(messages.size(), 2);
        QCOMPARE(messages[0].title, warning);
        QCOMPARE(messages[1].title, confirmation);
        // Asks for the text in the context of Qt's print dialog, which shows that Qt's own strings
        // are translated as well.
        QCOMPARE(QCoreApplication::translate("QPrintDialog", "Print"), printButton);
        // A title the caller gives is translated like the texts; one the
        // catalogue does not know stays as given.
        app::Messages::show(QStringLiteral("z"), app::MsgType::Information, app::MsgButtons::Ok,
                            app::Messages::TitleProcessoConcluido);
        QCOMPARE(messages[2].title, done);
        app::Messages::show(QStringLiteral("z"), app::MsgType::Information, app::MsgButtons::Ok,
                            QStringLiteral(".:: Fechamento do Mês ::."));
        QCOMPARE(messages[3].title, QStringLiteral(".:: Fechamento do Mês ::."));
    }

    // After the release both the global and the connection's alias are gone, and a second release
    // with nothing left to free must do no harm.
    void libExitTwice()
    {
        module::DBSync(fx->db);
        module::LibExit();
        QVERIFY(!DataModule_Library);
        QVERIFY(!data::Connection::findByAlias(QStringLiteral("Data_Base")));
        // The fixture's handle still answers, so the release did not close it. The count is 0
        // because this test adds no company.
        module::LibExit();
        // The host's database was only let go of.
        QCOMPARE(fx->scalar(QStringLiteral("SELECT count(*) FROM kaldo_fis.empresa")), QStringLiteral("0"));
        module::ensureStarted();
        QVERIFY(DataModule_Library);
    }
};

// Supplies main with an application object, which applicationDirPath and the event delivery above
// need. The moc include that follows is required because the Q_OBJECT class is declared in a
// source file, not a header.
QTEST_MAIN(TestHostInterface)
#include "tst_host_interface.moc"
