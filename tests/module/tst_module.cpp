// The real libabt050.so, loaded with dlopen as the host loads it, driven
// only through its three exports on real SQLite files.
#include "KaldoFixture.h"
#include "ModalWatcher.h"

#include "host/HostSession.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QtTest>
#include <dlfcn.h>
#include <memory>

namespace {
const QString Abt050Title = QStringLiteral("ABT050 - Relatório de Saldo Disponível por Vencimento");

QWidget* visibleWindow(const QString& title)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowTitle() == title)
            return w;
    return nullptr;
}
} // namespace

class TestModule : public QObject {
    Q_OBJECT

    std::unique_ptr<KaldoFixture> fx;
    std::unique_ptr<host::ModuleLibrary> lib;

private slots:
    void initTestCase()
    {
        qunsetenv("ABT050_SERVER_NAME");
        // The export folder the module remembers goes to the tests' settings.
        QStandardPaths::setTestModeEnabled(true);
    }

    void init()
    {
        fx = std::make_unique<KaldoFixture>();
        fx->company(1, QStringLiteral("Frigorífico Kaldo"));
        lib = std::make_unique<host::ModuleLibrary>(QStringLiteral(ABT050_LIBRARY_PATH));
    }

    void cleanup()
    {
        lib->LibExit();
        lib.reset();
        fx.reset();
    }

    void onlyTheEntryPointsAreExported()
    {
        void* h = dlopen(ABT050_LIBRARY_PATH, RTLD_NOW | RTLD_NOLOAD);
        QVERIFY(h);
        for (const char* name : {"DBSync", "Ex_F_RSaldoDisponivelVencimento", "LibExit"})
            QVERIFY2(dlsym(h, name), name);
        // Module functions and classes stay inside.
        for (const char* name : {"_Z11NomeEmpresad", "_ZN6module6DBSyncEP7sqlite3", "DataModule_Library",
                                 "_ZN4data5Query4openEv"})
            QVERIFY2(!dlsym(h, name), name);
        dlclose(h);
    }

    void handOverDeletesOnlyTheHostRows()
    {
        fx->handOver({{QStringLiteral("SERVER NAME"), fx->path()}, {QStringLiteral("LANGUAGE"), QStringLiteral("3")}});
        fx->run(QStringLiteral("INSERT INTO kaldo.kaldo_session (name, c_value, n_value) VALUES ('PROGRAMA', 'ABT000', 9)"));

        lib->DBSync(0, fx->db, 0);

        QCOMPARE(fx->rows(QStringLiteral("SELECT name, c_value, n_value FROM kaldo.kaldo_session")),
                 (QList<QStringList>{{"PROGRAMA", "ABT000", "9"}}));
        lib->LibExit();
        lib->LibExit();   // a second release does no harm
        QCOMPARE(fx->scalar(QStringLiteral("SELECT count(*) FROM kaldo_fis.empresa")), QStringLiteral("1"));
    }

    void moduleWideDialogsLiveFromStartToRelease()
    {
        lib->DBSync(0, fx->db, 0);
        const QStringList names{"F_PesquisaGlobal", "F_PesquisaGlobal2", "F_PesquisaGlobal5", "F_Erro"};
        QStringList released;
        for (const QString& name : names) {
            QWidget* found = nullptr;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->objectName() == name)
                    found = w;
            QVERIFY2(found, qPrintable(name));
            QVERIFY(!found->isVisible());
            connect(found, &QObject::destroyed, this, [&released, name] { released << name; });
        }
        lib->LibExit();
        QCOMPARE(released, names);
    }

    void clockCheck_data()
    {
        QTest::addColumn<qint64>("offset");
        QTest::addColumn<bool>("modal");
        QTest::addColumn<bool>("warned");
        // The server reads whole seconds and may tick between the two reads:
        // the cases are placed so that the tick cannot change the answer.
        QTest::newRow("server exactly 3 h ahead: shown") << qint64(3 * 3600) << true << false;
        QTest::newRow("server 3 h 1 s behind: warning") << qint64(-3 * 3600 - 1) << true << true;
        QTest::newRow("server a day behind, modeless: shown") << qint64(-86400) << false << false;
    }

    void clockCheck()
    {
        QFETCH(qint64, offset);
        QFETCH(bool, modal);
        QFETCH(bool, warned);
        fx->serverClockOffset(offset);
        lib->DBSync(0, fx->db, 0);

        ModalWatcher watcher;
        lib->Ex_F_RSaldoDisponivelVencimento(0, modal ? 1 : 0);

        if (!modal) {
            QVERIFY(watcher.shown.isEmpty());
            QWidget* w = visibleWindow(Abt050Title);
            QVERIFY(w);
            QTest::mouseClick(w->findChild<QAbstractButton*>(QStringLiteral("B_Sair")), Qt::LeftButton);
            QVERIFY(!w->isVisible());
            return;
        }
        QCOMPARE(watcher.shown.size(), 1);
        if (warned) {
            QCOMPARE(watcher.shown[0].text, QStringLiteral("Data/hora do servidor é muito diferente do computador local."));
            QCOMPARE(watcher.shown[0].icon, QMessageBox::Warning);
        } else {
            QCOMPARE(watcher.shown[0].title, Abt050Title);
        }
        QVERIFY(!visibleWindow(Abt050Title));
    }

    void modelessWindowOutlivesAnotherHandOver()
    {
        lib->DBSync(0, fx->db, 0);
        lib->Ex_F_RSaldoDisponivelVencimento(0, 0);
        QWidget* w = visibleWindow(Abt050Title);
        QVERIFY(w);
        lib->DBSync(0, fx->db, 0);
        QCOMPARE(visibleWindow(Abt050Title), w);
        w->hide();
    }

    // What only a service call or an export needs is not loaded with the
    // module: the HTTP library with its TLS, Kerberos and LDAP libraries,
    // the workbook library with its crypto library.
    void startLeavesOutWhatItDoesNotUse_data()
    {
        QTest::addColumn<QString>("library");
        QTest::newRow("HTTP") << "libcurl.so.4";
        QTest::newRow("TLS") << "libssl.so.3";
        QTest::newRow("crypto") << "libcrypto.so.3";
        QTest::newRow("workbook") << "libxlsxwriter.so.4";
    }

    void startLeavesOutWhatItDoesNotUse()
    {
        QFETCH(QString, library);
        lib->DBSync(0, fx->db, 0);
        void* loaded = dlopen(library.toLatin1().constData(), RTLD_NOW | RTLD_NOLOAD);
        if (loaded)
            dlclose(loaded);
        QVERIFY2(!loaded, qPrintable(library));
    }

    // Loading the module and its start leave the workbook library out: the
    // module loads it, through the plug-in beside it, at the first export.
    void workbookLibraryComesWithTheFirstExport()
    {
        lib->DBSync(0, fx->db, 0);
        QVERIFY(!dlopen("libxlsxwriter.so.4", RTLD_NOW | RTLD_NOLOAD));

        QTemporaryDir folder;
        const QString file = folder.filePath(QStringLiteral("saldo.xlsx"));
        auto click = [](QWidget* w, const char* button) {
            QAbstractButton* b = w->findChild<QAbstractButton*>(QLatin1String(button));
            QVERIFY2(b, button);
            QTest::mouseClick(b, Qt::LeftButton);
        };
        ModalWatcher watcher;
        // Each click runs a modal window of its own: it is made once the
        // watcher has let go of the window it was given.
        watcher.actions << [&](QWidget* report) {
            QTimer::singleShot(0, report, [&, report] {
                click(report, "B_Exportar");
                click(report, "B_Sair");
            });
        } << [&](QWidget* exporting) {
            QTimer::singleShot(0, exporting, [&, exporting] {
                exporting->findChild<QComboBox*>(QStringLiteral("cxComboFormaExportar"))->setCurrentIndex(0);
                exporting->findChild<QLineEdit*>(QStringLiteral("caminho"))->setText(file);
                click(exporting, "B_Localiza");
                click(exporting, "B_Sair");
            });
        };
        lib->Ex_F_RSaldoDisponivelVencimento(0, 1);

        QStringList titles;
        for (const ShownWindow& w : watcher.shown)
            titles << w.objectName + QLatin1Char('/') + w.title + QLatin1Char('/') + w.text;
        QVERIFY2(QFileInfo(file).size() > 0, qPrintable(titles.join(QLatin1String(" | "))));
        QFile workbook(file);
        QVERIFY(workbook.open(QIODevice::ReadOnly));
        QCOMPARE(workbook.read(2), QByteArray("PK"));
        void* xlsx = dlopen("libxlsxwriter.so.4", RTLD_NOW | RTLD_NOLOAD);
        QVERIFY(xlsx);
        dlclose(xlsx);
    }

    void failedOwnLoginIsReportedNotThrown()
    {
        // No hand-over and no server configured: the module's own login fails.
        ModalWatcher watcher;
        lib->Ex_F_RSaldoDisponivelVencimento(0, 1);
        QCOMPARE(watcher.shown.size(), 1);
        QCOMPARE(watcher.shown[0].icon, QMessageBox::Critical);
        QVERIFY(watcher.shown[0].text.contains(QStringLiteral("Não foi possível conectar")));
        QVERIFY(!visibleWindow(Abt050Title));
    }
};

QTEST_MAIN(TestModule)
#include "tst_module.moc"
