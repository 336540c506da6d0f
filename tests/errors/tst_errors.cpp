// The error dialog as the module runs it: started with the module, installed
// by the hand-over, fed by real errors through the dispatcher, over a real
// database whose statements are traced.
#include "KaldoFixture.h"
#include "ModalWatcher.h"

#include "accounting/U_ProcessarContabilizacaoInconsistencia.h"
#include "controls/DBGrid.h"
#include "errors/MensagemErro.h"
#include "errors/U_Erro.h"
#include "module/Library.h"
#include "host_interface/U_Datamodule_Library.h"
#include "platform/app/Dispatcher.h"
#include "platform/app/Messages.h"
#include "platform/data/Connection.h"
#include "platform/data/DatabaseError.h"
#include "platform/i18n/LangDispatcher.h"

#include <QClipboard>
#include <QLabel>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QtTest>
#include <memory>

namespace {
// SQLite's trace callback: the context is the QStringList registered in init(), so each statement
// the connection starts adds one entry. SQLite fixes the signature; the event mask and the last
// argument aren't needed here.
int traceStatement(unsigned, void* context, void* stmt, void*)
{
    // The expanded text has the bound values written in place of the parameters. SQLite allocates
    // it and leaves it to the caller, so it is copied into the QString first and then freed with
    // sqlite3_free.
    char* sql = sqlite3_expanded_sql(static_cast<sqlite3_stmt*>(stmt));
    static_cast<QStringList*>(context)->append(QString::fromUtf8(sql));
    sqlite3_free(sql);
    return 0;
}

// An error as a window's handler raises it.
void raise(const QString& message)
{
    // Throwing inside the dispatched call makes the dispatcher handle the error as it would one
    // from an event handler. Answers to modal windows must be queued before calling this, since
    // the tests look at the results as soon as it returns.
    app::dispatch(nullptr, [&] { throw data::DatabaseError(message); });
}

// Matches three of the rows planted in init(): 'constraint failed' (null ordem), 'constraint' (2)
// and 'UNIQUE constraint failed' (1). Order 1 wins, so the dialog shows "Registro já cadastrado."
const QString Raw = QStringLiteral("UNIQUE constraint failed: kaldo_fis.empresa.codigo_empresa");
// The upper-case CTB_ONLINE is what sends an error down the accounting path; the same marker in
// lower case takes the ordinary one.
const QString Contabil = QStringLiteral("ORA-20001: CTB_ONLINE lançamento rejeitado");
} // namespace

class TstErrors : public QObject {
    Q_OBJECT

    std::unique_ptr<KaldoFixture> fx;
    // Filled by traceStatement through a raw pointer, so tracing must stop before this list goes
    // away; cleanup() does that.
    QStringList statements;
    // Requests for the toolkit's message box, caught by the responder. An empty list after an
    // error means no plain box was asked for.
    QList<app::MessageRequest> boxes;

    // What the error dialog showed each time it came up; it is closed with
    // Enter after its technical information is copied.
    struct Shown {
        QString memo;
        QString clipboard;
    };
    QList<Shown> dialogs;
    // The inconsistencies window each time it came up: its footer.
    QStringList windows;

    // Queues the answer to one appearance of the dialog. It runs while the dialog is open, so memo
    // and clipboard are recorded before Enter closes it.
    void answerDialog(ModalWatcher& w)
    {
        w.actions << [this](QWidget* modal) {
            QCOMPARE(modal, static_cast<QWidget*>(F_Erro));
            F_Erro->Copiarinformaestcnicas1->trigger();
            dialogs << Shown{F_Erro->Memo1->toPlainText(), QGuiApplication::clipboard()->text()};
            QTest::keyClick(F_Erro->Memo1, Qt::Key_Return);
        };
    }

    // Queues the answer to one appearance of the inconsistencies window. The footer has to be read
    // here: once the error is handled, the global pointer is null and the window is due for
    // deletion.
    void answerWindow(ModalWatcher& w)
    {
        w.actions << [this](QWidget* modal) {
            auto* window = qobject_cast<TF_ProcessarContabilizacaoInconsistencia*>(modal);
            QVERIFY(window);
            QCOMPARE(window, F_ProcessarContabilizacaoInconsistencia);
            windows << window->cxGrid1Footer->text();
            QTest::keyClick(window->cxGrid1, Qt::Key_Escape);
        };
    }

    // Plants n pending inconsistencies, numbered from `from` upwards: pending(3) inserts 1, 2 and
    // 3. These are the rows the accounting path consumes.
    void pending(int n, int from = 1)
    {
        for (int i = from; i < from + n; ++i)
            fx->run(QStringLiteral("INSERT INTO kaldo_fis.inconsistencia_pendente VALUES (1, '2026-03-01', ?1, 'NF', 'D', 'sem conta')"),
                    {i});
    }

    // The table name is joined into the text because SQL can't bind an identifier as a parameter.
    int count(const QString& table) { return fx->scalar(QStringLiteral("SELECT count(*) FROM ") + table).toInt(); }

    // Tells whether a traced statement contains the fragment, case-sensitively. The trace fires
    // when a statement starts, so a hit proves an attempt and not a success; tests that need the
    // outcome also count rows.
    bool ran(const QString& fragment)
    {
        for (const QString& s : std::as_const(statements))
            if (s.contains(fragment))
                return true;
        return false;
    }

private slots:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        // Stands in for the user for the whole run: it records the request and answers Ok. It
        // captures this, so cleanupTestCase() takes it out again.
        app::Messages::setResponder([this](const app::MessageRequest& r) {
            boxes << r;
            return app::MsgResult::Ok;
        });
    }

    // Builds a fresh database and a started module for each test and each data row, so a test may
    // drop tables or add triggers without affecting the next.
    void init()
    {
        fx = std::make_unique<KaldoFixture>(QStringLiteral("ANA"), 1);
        fx->company(1, QStringLiteral("Matriz"));
        // Rows go in out of their order, and one without an order first:
        // the text is chosen by ordem, a null ordem last, never by insertion.
        fx->exec(QStringLiteral(
            "INSERT INTO kaldo.mensagem_erro VALUES ('constraint failed', 'Sem ordem.', NULL);"
            "INSERT INTO kaldo.mensagem_erro VALUES ('constraint', 'Restrição violada.', 2);"
            "INSERT INTO kaldo.mensagem_erro VALUES ('UNIQUE constraint failed', 'Registro já cadastrado.', 1);"
            "INSERT INTO kaldo.mensagem_erro VALUES ('sem texto', NULL, 3);"
            "INSERT INTO kaldo.mensagem_erro VALUES ('duas linhas', 'Primeira linha.' || char(10) || 'Segunda linha.', 4);"
            "INSERT INTO kaldo.mensagem_erro VALUES ('ctb_online', 'Minúsculas não são o marcador.', 5);"));
        // The module starts first and then receives the fixture's connection; the database must
        // already hold its rows, because the tests raise errors straight after this.
        module::ensureStarted();
        module::DBSync(fx->db);
        boxes.clear();
        dialogs.clear();
        windows.clear();
        statements.clear();
        // Tracing starts last, so neither the fixture's inserts nor the start-up's statements can
        // satisfy ran().
        sqlite3_trace_v2(fx->db, SQLITE_TRACE_STMT, traceStatement, &statements);
    }

    // Order matters: tracing stops while the connection is open, windows waiting for deletion go
    // while the module is still up, and the module is released before the fixture.
    void cleanup()
    {
        sqlite3_trace_v2(fx->db, 0, nullptr, nullptr);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!QApplication::activeModalWidget());
        module::LibExit();
        fx.reset();
    }

    void cleanupTestCase() { app::Messages::setResponder({}); }

    // The dialog exists, hidden, from the start-up, and LibExit() resets its pointer. Starting
    // again at the end shows that the module can come back after a release.
    void startUpAndRelease()
    {
        QVERIFY(F_Erro);
        QVERIFY(!F_Erro->isVisible());
        QCOMPARE(F_Erro->windowTitle(), QStringLiteral("Mensagem"));
        QVERIFY(F_Erro->windowFlags() & Qt::FramelessWindowHint);
        QCOMPARE(F_Erro->size(), QSize(479, 208));
        module::LibExit();
        QVERIFY(!F_Erro);
        // Without the dialog errors take the toolkit's box, with the raw text.
        raise(Raw);
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes[0].text, Raw);
        QCOMPARE(boxes[0].type, app::MsgType::Error);
        module::ensureStarted();
        QVERIFY(F_Erro);
    }

    void ordinaryPathShowsTheDatabasesText_data()
    {
        QTest::addColumn<QString>("raw");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("copied");   // the lines of the shown text, as copied

        QTest::newRow("first matching row by order") << Raw << "Registro já cadastrado."
                                                     << "Registro já cadastrado.\r\n";
        QTest::newRow("no row: the raw message") << "no such table: x" << "no such table: x" << "no such table: x\r\n";
        // A matching row with a null text still counts as a match: the memo stays empty and does
        // not fall back to the raw message. With no lines shown, nothing is copied for them, not
        // even a line end.
        QTest::newRow("null text: empty memo") << "erro sem texto" << "" << "";
        QTest::newRow("several lines") << "erro de duas linhas" << "Primeira linha.\nSegunda linha."
                                       << "Primeira linha.\r\nSegunda linha.\r\n";
        // U+00E7 takes two bytes in UTF-8, so 2,500 of them make 5,000 bytes, well past the
        // lookup's 4,000. The closing " fim" would be missing if the shown text were cut as well.
        const QString longo = QString(2500, QChar(0xE7)) + QStringLiteral(" fim");
        QTest::newRow("a long text matched nowhere: shown whole") << longo << longo << longo + "\r\n";
        QTest::newRow("a long text: the database's text")
            << QStringLiteral("UNIQUE constraint failed ") + longo << "Registro já cadastrado." << "Registro já cadastrado.\r\n";
        // The lookup sees the first 4,000 bytes, as Oracle's SQL takes them.
        const QString adiante = QString(4001, QLatin1Char('a')) + QStringLiteral(" UNIQUE constraint failed");
        // The 4,001 letters push the fragment wholly past the limit, so no row matches and the raw
        // message appears uncut.
        QTest::newRow("a fragment past 4,000 bytes is not seen") << adiante << adiante << adiante + "\r\n";
        QTest::newRow("marker in lower case: ordinary path")
            << "ORA-20001: ctb_online" << "Minúsculas não são o marcador." << "Minúsculas não são o marcador.\r\n";
    }

    void ordinaryPathShowsTheDatabasesText()
    {
        QFETCH(QString, raw);
        QFETCH(QString, shown);
        QFETCH(QString, copied);
        // This row is bait: the ordinary path must neither record nor clear it, which the checks
        // at the end confirm.
        pending(1);
        ModalWatcher w;
        answerDialog(w);
        raise(raw);

        QCOMPARE(dialogs.size(), 1);
        QCOMPARE(dialogs[0].memo, shown);
        QCOMPARE(F_Erro->Image1->pixmap().size(), QSize(479, 209));
        QCOMPARE(F_Erro->Image2->pixmap().size(), QSize(48, 49));
        // The memo's "\n" becomes "\r\n" in the clipboard, and two empty lines part the sections.
        // The raw message follows whole, even where the lookup saw only its beginning.
        QCOMPARE(dialogs[0].clipboard, QStringLiteral("****** Mensagem Exibida ******\r\n") + copied
                                           + QStringLiteral("\r\n\r\n****** Mensagem Técnica ******\r\n") + raw
                                           + QStringLiteral("\r\n"));
        QCOMPARE(F_Erro->result(), int(QDialog::Accepted));
        QVERIFY(!F_Erro->isVisible());
        QVERIFY(boxes.isEmpty());
        QVERIFY(windows.isEmpty());
        QVERIFY(!ran(QStringLiteral("inconsistencia_contabilizacao")));
        QCOMPARE(count(QStringLiteral("kaldo_fis.inconsistencia_pendente")), 1);
    }

    void firstErrorInTheLanguageOfTheMoment_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QStringList>("texts");   // the menu's two items
        QTest::newRow("Spanish") << 2 << QStringList{"Copiar información técnica", "Cerrar"};
        QTest::newRow("English") << 3 << QStringList{"Copy technical details", "Close"};
    }

    // The dialog is built when it first comes up: a language chosen after
    // the start-up is the one it shows, and it still follows the next change.
    void firstErrorInTheLanguageOfTheMoment()
    {
        QFETCH(int, language);
        QFETCH(QStringList, texts);
        i18n::LangDispatcher* dispatcher = DataModule_Library->siLangDispatcher_Main;
        // Brings Portuguese back even when a failed QCOMPARE leaves the function early; otherwise
        // later tests would read texts in the wrong language.
        auto back = qScopeGuard([dispatcher] { dispatcher->setActiveLanguage(1); });
        dispatcher->setActiveLanguage(language);
        QStringList shown;
        ModalWatcher w;
        w.actions << [&](QWidget*) {
            shown << F_Erro->Copiarinformaestcnicas1->text() << F_Erro->Fechar1->text();
            QTest::keyClick(F_Erro->Memo1, Qt::Key_Return);
        };
        raise(Raw);
        QCOMPARE(shown, texts);
        // The dialog is hidden by now, yet its menu must still follow the change.
        dispatcher->setActiveLanguage(1);
        QCOMPARE(F_Erro->Fechar1->text(), QStringLiteral("Fechar"));
    }

    void cutAtACharactersBoundary_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("cortado");
        // 3,998 one-byte letters leave two bytes of the 4,000. "é" fills them exactly; in "aé" it
        // would end at byte 4,001, so it is dropped whole and 3,999 bytes remain.
        const QString a3998(3998, QLatin1Char('a'));
        QTest::newRow("short") << "ação" << "ação";
        QTest::newRow("exactly the limit") << a3998 + "é" << a3998 + "é";
        QTest::newRow("one byte over") << a3998 + "aa" + "b" << a3998 + "aa";
        QTest::newRow("two-byte character across the limit") << a3998 + "aé" << a3998 + "a";
        // Four bytes in UTF-8 but two UTF-16 units in a QString: the cut must drop both halves of
        // the pair, leaving 3,998 bytes.
        QTest::newRow("four-byte character across the limit") << a3998 + "\U0001F404" << a3998;
        QTest::newRow("three-byte character across the limit") << a3998 + "a€" << a3998 + "a";
    }

    void cutAtACharactersBoundary()
    {
        QFETCH(QString, texto);
        QFETCH(QString, cortado);
        const QString got = errors::cortarEmBytes(texto);
        QCOMPARE(got, cortado);
        // The limit counts UTF-8 bytes, so the size is taken after conversion and not from the
        // QString's length.
        QVERIFY(got.toUtf8().size() <= errors::LimiteTextoBanco);
    }

    void okAndEnterCloseEscDoesNot()
    {
        ModalWatcher w;
        bool escKeptIt = false;
        w.actions << [&](QWidget*) {
            QTest::keyClick(F_Erro->Memo1, Qt::Key_Escape);
            // Noted between the two inputs: after the click the dialog is closed either way, and
            // an Esc that had closed it would go unseen.
            escKeptIt = F_Erro->isVisible();
            QTest::mouseClick(F_Erro->SpeedButton1, Qt::LeftButton);
        };
        raise(Raw);
        QVERIFY(escKeptIt);
        QVERIFY(!F_Erro->isVisible());
        QCOMPARE(F_Erro->result(), int(QDialog::Accepted));
        QCOMPARE(w.shown.size(), 1);
    }

    // The whole accounting path: pending rows are recorded in inconsistencia_contabilizacao, the
    // window lists them, and after it closes both tables are emptied. The ordinary dialog never
    // comes up.
    void accountingPathListsThenClears()
    {
        pending(3);
        ModalWatcher w;
        answerWindow(w);
        raise(Contabil);

        QCOMPARE(windows, QStringList{"Total:3"});
        QCOMPARE(w.shown.size(), 1);
        QCOMPARE(w.shown[0].title, QStringLiteral("Inconsistências Contábeis"));
        QVERIFY(dialogs.isEmpty());
        QVERIFY(boxes.isEmpty());
        QCOMPARE(count(QStringLiteral("kaldo_fis.inconsistencia_pendente")), 0);
        QCOMPARE(count(QStringLiteral("kaldo_fis.inconsistencia_contabilizacao")), 0);
        // The window goes through the queue.
        QVERIFY(!F_ProcessarContabilizacaoInconsistencia);
        // The pointer is already null, but the widget itself lives until its deferred deletion is
        // delivered. The test sends that event by hand because no event loop runs here.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (QWidget* top : QApplication::topLevelWidgets())
            QVERIFY(!qobject_cast<TF_ProcessarContabilizacaoInconsistencia*>(top));
    }

    // Both tables are empty from the start, so counting rows would prove nothing; only the trace
    // shows that the clearing ran.
    void nothingRecordedShowsNothingButClears()
    {
        ModalWatcher w;
        raise(Contabil);
        QVERIFY(w.shown.isEmpty());
        QVERIFY(boxes.isEmpty());
        QVERIFY(ran(QStringLiteral("DELETE FROM kaldo_fis.inconsistencia_pendente")));
        QVERIFY(ran(QStringLiteral("DELETE FROM kaldo_fis.inconsistencia_contabilizacao")));
    }

    // A failure while recording must end the path before the window and before the clearing, or
    // the pending rows would be lost without anyone having seen them.
    void failingRecordingStopsAtOnce()
    {
        pending(2);
        // A TEMP trigger may watch a table of an attached database, and it disappears with the
        // connection, so it needs no clean-up.
        fx->exec(QStringLiteral("CREATE TEMP TRIGGER falha BEFORE INSERT ON kaldo_fis.inconsistencia_contabilizacao "
                                "BEGIN SELECT RAISE(ABORT, 'gravação recusada'); END;"));
        ModalWatcher w;
        raise(Contabil);

        QVERIFY(w.shown.isEmpty());
        QVERIFY(!ran(QStringLiteral("DELETE FROM")));
        QCOMPARE(count(QStringLiteral("kaldo_fis.inconsistencia_pendente")), 2);
        // The handler's own failure is told plainly, once.
        QCOMPARE(boxes.size(), 1);
        QVERIFY(boxes[0].text.contains(QStringLiteral("gravação recusada")));
        // The box carries the original error beside the handler's failure, so neither hides the
        // other.
        QVERIFY(boxes[0].text.contains(Contabil));
        QVERIFY(dialogs.isEmpty());
    }

    // Unlike a failed recording, a window that can't be created does not hold back the clearing:
    // both tables end up empty and the failure is told in one box.
    void failingWindowStillClears()
    {
        pending(2);
        // The window's creation asks for the company's name: make it fail.
        fx->exec(QStringLiteral("DROP TABLE kaldo_fis.empresa;"));
        ModalWatcher w;
        raise(Contabil);

        QVERIFY(w.shown.isEmpty());
        QVERIFY(ran(QStringLiteral("DELETE FROM kaldo_fis.inconsistencia_pendente")));
        QCOMPARE(count(QStringLiteral("kaldo_fis.inconsistencia_pendente")), 0);
        QCOMPARE(count(QStringLiteral("kaldo_fis.inconsistencia_contabilizacao")), 0);
        QCOMPARE(boxes.size(), 1);
        QVERIFY2(boxes[0].text.contains(QStringLiteral("kaldo_fis.empresa"), Qt::CaseInsensitive), qPrintable(boxes[0].text));
        QVERIFY(!F_ProcessarContabilizacaoInconsistencia);
    }

    // The window has been shown and closed before the clearing fails, so the user sees the list
    // first and then one box; the window is still released.
    void failingClearingAfterTheWindow()
    {
        pending(1);
        fx->exec(QStringLiteral("CREATE TEMP TRIGGER falha BEFORE DELETE ON kaldo_fis.inconsistencia_pendente "
                                "BEGIN SELECT RAISE(ABORT, 'limpeza recusada'); END;"));
        ModalWatcher w;
        answerWindow(w);
        raise(Contabil);
        QCOMPARE(windows, QStringList{"Total:1"});
        QCOMPARE(boxes.size(), 1);
        QVERIFY(boxes[0].text.contains(QStringLiteral("limpeza recusada")));
        QVERIFY(!F_ProcessarContabilizacaoInconsistencia);
    }

    void twoErrorsAndAnAccountingErrorBetween()
    {
        // One watcher per error: the dialog is the same window each time.
        {
            ModalWatcher w;
            answerDialog(w);
            raise(Raw);
        }
        pending(1);
        {
            ModalWatcher w;
            answerWindow(w);
            raise(Contabil);
        }
        // The accounting path changed neither the memo nor the technical text.
        QCOMPARE(F_Erro->Memo1->toPlainText(), QStringLiteral("Registro já cadastrado."));
        // Copying again from the hidden dialog must give the first error's text exactly, which
        // proves the accounting error left the stored technical message alone.
        F_Erro->Copiarinformaestcnicas1->trigger();
        QCOMPARE(QGuiApplication::clipboard()->text(), dialogs[0].clipboard);
        {
            ModalWatcher w;
            answerDialog(w);
            // Matches 'constraint failed' with a null ordem and 'constraint' with 2, but not the
            // UNIQUE row. The null sorts last, so "Restrição violada." is shown although its
            // fragment is shorter.
            raise(QStringLiteral("CHECK constraint failed: x"));
        }

        QCOMPARE(windows.size(), 1);
        QCOMPARE(dialogs.size(), 2);
        QCOMPARE(dialogs[1].memo, QStringLiteral("Restrição violada."));
        QVERIFY(dialogs[1].clipboard.endsWith(QStringLiteral("****** Mensagem Técnica ******\r\nCHECK constraint failed: x\r\n")));
        QVERIFY(!dialogs[1].clipboard.contains(Raw));
    }

    // Here the handler itself hits a database error. That error must not go round through the
    // dialog again: exactly one box appears, with the lookup's failure and the original message.
    void failingLookupShowsNoDialogAndDoesNotLoop()
    {
        fx->exec(QStringLiteral("DROP TABLE kaldo.mensagem_erro;"));
        ModalWatcher w;
        raise(Raw);
        QVERIFY(w.shown.isEmpty());
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes[0].type, app::MsgType::Error);
        QVERIFY(boxes[0].text.contains(QStringLiteral("Não foi possível exibir a mensagem do erro.")));
        QVERIFY(boxes[0].text.contains(QStringLiteral("kaldo.mensagem_erro")));
        QVERIFY(boxes[0].text.contains(Raw));
        QVERIFY(!F_Erro->isVisible());
    }

    void noDatabaseTakesTheDefaultBox()
    {
        // Detaches only the module's connection object; the fixture keeps its handle, which
        // cleanup() still uses to stop the trace.
        DataModule_Library->Database1->detachHandle();
        raise(Raw);
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes[0].text, Raw);
        QVERIFY(!F_Erro->isVisible());
    }

    // An abort ends an operation silently: the dispatcher must swallow it without a dialog or a
    // box.
    void silentAbortReachesNobody()
    {
        ModalWatcher w;
        app::dispatch(nullptr, [] { core::Abort(); });
        QVERIFY(w.shown.isEmpty());
        QVERIFY(boxes.isEmpty());
    }

    // Samples single pixels of the two pictures. Blues are checked as ranges, so a slight change
    // of shade passes, while white and the transparent corner must match exactly.
    void picturesDrawnByUs()
    {
        const QImage fundo = TF_Erro::fundo().toImage();
        QCOMPARE(fundo.size(), QSize(479, 209));
        QCOMPARE(fundo.pixelColor(20, 190).blue() > 120 && fundo.pixelColor(20, 190).red() < 60, true);
        QCOMPARE(fundo.pixelColor(300, 100), QColor(Qt::white));
        const QImage sinal = TF_Erro::exclamacao().toImage();
        QCOMPARE(sinal.size(), QSize(48, 49));
        QCOMPARE(sinal.pixelColor(10, 24).blue() > 60 && sinal.pixelColor(10, 24).red() < 40, true);
        QCOMPARE(sinal.pixelColor(24, 20), QColor(Qt::white));
        QCOMPARE(sinal.pixelColor(0, 0).alpha(), 0);
    }
};

QTEST_MAIN(TstErrors)
#include "tst_errors.moc"
