// The ABT050 window with real widgets on a real SQLite session: filters,
// messages, view and print, the guard around the commands, and what the
// report asks of the database at each generation.
#include "KaldoFixture.h"
#include "ModalWatcher.h"
#include "WindowChecks.h"
#include "ProgressCanceller.h"

#include "accounting/U_ProcessarContabilizacaoInconsistencia.h"
#include "controls/DBLookupComboBox.h"
#include "controls/DateEdit.h"
#include "platform/i18n/LangDispatcher.h"
#include "module/Library.h"
#include "platform/core/Errors.h"
#include "platform/app/ModuleApplication.h"
#include "platform/data/Query.h"
#include "platform/report_engine/Document.h"
#include "platform/report_engine/Report.h"
#include "report_framework/U_Preview.h"
#include "report_framework/U_RelatorioExportar.h"
#include "platform/app/DesktopOpener.h"
#include "platform/app/Messages.h"
#include "reports/abt050/RelatoriosSaldoDisponivel.h"
#include "reports/abt050/U_RSaldoDisponivelVencimento.h"

#include <QBuffer>
#include <QDateEdit>
#include <QDir>
#include <QLineEdit>
#include <QFile>
#include <QLabel>
#include <QPrinter>
#include <QProcess>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QToolButton>
#include <QStyleOption>
#include <QtTest>
#include <memory>

using report_framework::TF_Print_Form5;

namespace {
// Encodes a 40 by 20 image to PNG in memory: the buffer writes into bytes, which is returned once
// save has filled it. init gives the result to company 1 as its logo, and
// logoAskedOnceUserEveryTime later expects an image in the generated document.
QByteArray png()
{
    QImage img(40, 20, QImage::Format_RGB32);
    img.fill(Qt::darkRed);
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    return bytes;
}

// Callback in the shape sqlite3_trace_v2 asks for. For a statement event the third argument is the
// prepared statement, and sqlite3_sql gives its text as prepared, with placeholders instead of
// bound values, so count can search for fixed fragments whatever the parameters were.
int traceStatement(unsigned, void* ctx, void* stmt, void*)
{
    // ctx is the address of the test's statements list, handed over in init. That list must
    // outlive the registration, which cleanup removes.
    static_cast<QStringList*>(ctx)->append(QString::fromUtf8(sqlite3_sql(static_cast<sqlite3_stmt*>(stmt))));
    return 0;
}
// Counts the focus-in events a control receives.
class FocusSpy : public QObject {
public:
    // The spy writes through count, so the counter must live longer than the spy.
    // impossibleDateIsRefused declares the counter first for that reason, since locals are
    // destroyed in reverse order.
    FocusSpy(QWidget* control, int* count) : count_(count) { control->installEventFilter(this); }

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::FocusIn)
            ++*count_;
        // Returning false lets the event go on to the control, so counting does not change how the
        // focus behaves.
        return false;
    }

private:
    int* count_;
};
} // namespace

// Qt Test calls init before and cleanup after each data row, so rows share no database, window or
// recorded lists. A test first adds its rows with addDay, then calls open, then works the real
// buttons. A modal window keeps the click that opened it from returning, so what must happen
// inside that window is queued on a ModalWatcher before the click.
class TestWindow : public QObject {
    Q_OBJECT

    std::unique_ptr<KaldoFixture> fx;
    // Declared after fx, so it would also be destroyed before it: the window's queries use the
    // fixture's connection. cleanup keeps the same order explicitly.
    std::unique_ptr<TF_RSaldoDisponivelVencimento> w;
    // SQL texts in the order they started, filled by traceStatement. init empties it before
    // tracing starts, and a test may clear it again to look at one step alone.
    QStringList statements;
    // Texts of the exceptions that reached the application's handler. Tests that expect a normal
    // message or a cancel check that it stays empty.
    QStringList errors;

    // The day of the machine running the test. filtersOnShow moves the server's clock away from it
    // to tell the two apart.
    QDate today() const { return QDate::currentDate(); }

    // Inserts one day for company 1, whatever company the test selects later. The available amount
    // is derived in the SQL by using the second and third parameters again: 1000 planned and 10
    // bought store 990.
    void addDay(const QDate& d, double previsto, double comprado)
    {
        fx->run(QStringLiteral("INSERT INTO kaldo_pec.alcada_compra_diaria (codigo_empresa, data, caixa_previsto, "
                               "valor_comprado, valor_faturado, caixa_disponivel) VALUES (1, ?1, ?2, ?3, 0, ?2 - ?3)"),
                {d.toString(Qt::ISODate), previsto, comprado});
    }

    // Counts statements, not occurrences: a statement that holds the fragment twice still adds
    // one. The comparison is case sensitive, so the fragment must be spelled as in the SQL.
    int count(const QString& fragment) const
    {
        int n = 0;
        for (const QString& s : statements)
            n += s.contains(fragment) ? 1 : 0;
        return n;
    }

    // Creates and shows the window, then waits until it is exposed so that later focus and mouse
    // steps act on a window that is really up. The session company, the server clock and the rows
    // a test depends on are set before this call, because the filters take their first values when
    // the window is shown.
    void open()
    {
        w.reset(TF_Print_Form5::Create<TF_RSaldoDisponivelVencimento>());
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    }

    // A member rather than a local, so the folder exists as long as the tests run. It is deleted
    // with its contents when the test object goes.
    QTemporaryDir preferencias_;

private slots:
    void initTestCase()
    {
        // The user's remembered export folder and format go to a folder
        // of the test's own.
        QVERIFY(preferencias_.isValid());
        // setPath affects QSettings objects created after it and not those that already exist, so
        // this has to run before the first window is made.
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, preferencias_.path());
    }

    void init()
    {
        // A new database for each row, with ANA as the user and company 1 as the session's
        // company.
        fx = std::make_unique<KaldoFixture>(QStringLiteral("ANA"), 1);
        fx->company(1, QStringLiteral("Matriz"), png());
        fx->company(2, QStringLiteral("Filial"));
        fx->company(105, QStringLiteral("Exportação"));
        // ANA may use companies 1 and 105 but not 2. The company list therefore has three entries,
        // the two permitted companies and "< Todas >", and a session in company 2 finds nothing to
        // select.
        fx->exec(QStringLiteral("INSERT INTO kaldo.permissao_empresa VALUES ('ANA', 1), ('ANA', 105)"));
        module::ensureStarted();
        module::DBSync(fx->db);
        errors.clear();
        // The handler captures this object, so cleanup has to take it off again. Collecting the
        // text lets a test check both how many errors came and what they said.
        app::ModuleApplication::instance().setOnException(
            [this](QObject*, const std::exception& e) { errors << core::errorText(e); });
        statements.clear();
        // Tracing starts last, so the statements that created the companies and permissions are
        // not in the list and the counts cover what the test itself causes.
        sqlite3_trace_v2(fx->db, SQLITE_TRACE_STMT, traceStatement, &statements);
    }

    void cleanup()
    {
        // A zero mask with no callback turns tracing off. After this the connection no longer
        // holds the address of the statements list.
        sqlite3_trace_v2(fx->db, 0, nullptr, nullptr);
        // The order matters from here on: the window goes first, then the objects waiting for
        // deletion, then the module, and last the fixture with the connection they all used.
        w.reset();
        // Objects released with deleteLater wait for an event loop, and none runs between tests.
        // Sending the events here destroys them while the module and the database still exist.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        app::ModuleApplication::instance().setOnException({});
        module::LibExit();
        fx.reset();
    }

    // The selected column is the expected list index. Company 1 follows "< Todas >" and so has
    // index 1; company 2 is not in ANA's list, which gives -1.
    void filtersOnShow_data()
    {
        QTest::addColumn<qint64>("sessionCompany");
        QTest::addColumn<int>("selected");
        QTest::newRow("current company selected") << qint64(1) << 1;
        QTest::newRow("company without permission: nothing selected") << qint64(2) << -1;
    }

    void filtersOnShow()
    {
        QFETCH(qint64, sessionCompany);
        QFETCH(int, selected);
        kaldo::startSession(fx->db, QStringLiteral("ANA"), sessionCompany);
        // The offset is in seconds: -2 * 86400 is -172800, two days back. Both date fields must
        // then show today minus two, which proves that they take the server's date and not the
        // local one.
        fx->serverClockOffset(-2 * 86400);   // the server's day, not ours
        open();
        QCOMPARE(w->windowTitle(), QStringLiteral("ABT050 - Relatório de Saldo Disponível por Vencimento"));
        QCOMPARE(w->AdrockDateTimeEdit1->date(), today().addDays(-2));
        QCOMPARE(w->AdrockDateTimeEdit2->date(), today().addDays(-2));
        QCOMPARE(w->AdrockDateTimeEdit1->text(), today().addDays(-2).toString(QStringLiteral("dd/MM/yyyy")));
        QStringList items;
        for (int i = 0; i < w->DBLookupComboBox1->count(); ++i)
            items << w->DBLookupComboBox1->itemText(i);
        // Code 1 is shown padded as 01, while the three-digit 105 does not fit the two-digit mask
        // and appears as ###. Filial is missing because ANA has no permission for it.
        QCOMPARE(items, (QStringList{"< Todas >", "( 01) Matriz", "(###) Exportação"}));
        QCOMPARE(w->DBLookupComboBox1->currentIndex(), selected);
        // The key stays the session's company even when the list has no such row: for company 2
        // the index is -1 and the key is still 2.
        QCOMPARE(w->DBLookupComboBox1->keyValue().toInt(), int(sessionCompany));
        // Analytic is the option set when the window opens, so tests that need the synthetic
        // report check its button themselves.
        QVERIFY(w->rbAnalitico->isChecked());
    }

    // A second hand-over closes the session's queries: the company list
    // shows no rows of a closed query, and fills again when it reopens.
    void companyListFollowsItsQuery()
    {
        open();
        QCOMPARE(w->DBLookupComboBox1->count(), 3);
        // Handing over the same connection again is enough to close the company query, as the next
        // check shows. The list must then be empty, without even the "< Todas >" entry.
        module::DBSync(fx->db);
        QVERIFY(!w->Q_empresa->isActive());
        QCOMPARE(w->DBLookupComboBox1->count(), 0);
        QCOMPARE(w->DBLookupComboBox1->text(), QString());
        w->Q_empresa->open();
        QCOMPARE(w->DBLookupComboBox1->count(), 3);
        // The text returns to company 1 without a new selection, so the chosen key outlives the
        // time the query was closed.
        QCOMPARE(w->DBLookupComboBox1->text(), QStringLiteral("( 01) Matriz"));
    }

    // The focus is marked when the window opens and after Enter moves it,
    // as after Tab: the style draws the focused field's frame.
    void focusIsMarked()
    {
        open();
        QVERIFY(w->testAttribute(Qt::WA_KeyboardFocusChange));
        // Opening the window has already set the mark. Clearing it here makes the later check
        // prove that Enter sets it again, not that it was left over.
        w->setAttribute(Qt::WA_KeyboardFocusChange, false);
        w->rbSintetico->setFocus();
        QVERIFY(QTest::qWaitFor([&] { return w->rbSintetico->hasFocus(); }));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY(!w->rbSintetico->hasFocus());
        QVERIFY(w->testAttribute(Qt::WA_KeyboardFocusChange));
        // initFrom fills the option from the widget and its window, as happens before a control is
        // painted. The two state flags are what a style reads to decide whether to draw the focus
        // frame.
        QStyleOptionButton option;
        option.initFrom(QApplication::focusWidget());
        QVERIFY(option.state & QStyle::State_HasFocus);
        QVERIFY(option.state & QStyle::State_KeyboardFocusChange);
    }

    // What the window shows reads whole in each of the module's languages.
    void textsFitInEveryLanguage_data()
    {
        QTest::addColumn<int>("language");
        QTest::newRow("Portuguese") << 1;
        QTest::newRow("Spanish") << 2;
        QTest::newRow("English") << 3;
    }

    void textsFitInEveryLanguage()
    {
        QFETCH(int, language);
        open();
        // The language changes while the window is already open, so the captions must be replaced
        // in the live controls and not just chosen at creation.
        i18n::LangDispatcher::main()->setActiveLanguage(language);
        // The dispatcher is shared by all the tests. The guard puts Portuguese back even when a
        // failed check returns early; otherwise later tests would compare their Portuguese texts
        // with another language.
        auto back = qScopeGuard([] { i18n::LangDispatcher::main()->setActiveLanguage(1); });
        // The filters' layout takes the new captions' widths as the
        // window's events run, before it paints.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        checkTextsFit(w.get());
        using controls::Glyph;
        checkToolBarButton(w->B_Visualiza, Glyph::Visualizar);
        checkToolBarButton(w->B_Imprime, Glyph::Imprimir);
        checkToolBarButton(w->B_Sair, Glyph::Sair);
    }

    // Tab and Shift+Tab leave a date field at once (not day, month, year).
    void tabLeavesDateFields()
    {
        open();
        controls::TDateEdit* de = w->AdrockDateTimeEdit1;
        controls::TDateEdit* ate = w->AdrockDateTimeEdit2;
        de->setFocus();
        QVERIFY(QTest::qWaitFor([&] { return de->hasFocus(); }));
        QTest::keyClick(de, Qt::Key_Tab);
        QVERIFY(ate->hasFocus());
        QTest::keyClick(ate, Qt::Key_Backtab);
        QVERIFY(de->hasFocus());
        // The arrow keys still move between the sections.
        de->setSelectedSection(QDateTimeEdit::DaySection);
        QTest::keyClick(de, Qt::Key_Right);
        QVERIFY(de->hasFocus());
    }

    // A date that does not exist is refused where it was typed: the field
    // keeps it and the focus, the user is told, and nothing runs.
    void impossibleDateIsRefused_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("Tab") << "tab";
        QTest::newRow("Enter") << "enter";
        QTest::newRow("click on the other date") << "click";
        QTest::newRow("view command") << "view";
    }

    void impossibleDateIsRefused()
    {
        QFETCH(QString, how);
        // Today has data, so a view command that got past the bad date would have a report to show
        // and the test would notice it.
        addDay(today(), 1000, 0);
        open();
        controls::TDateEdit* de = w->AdrockDateTimeEdit1;
        controls::TDateEdit* ate = w->AdrockDateTimeEdit2;
        de->setFocus();
        QVERIFY(QTest::qWaitFor([&] { return de->hasFocus(); }));
        // The year is typed first, then the day section takes "3102": 31 fills the day, the cursor
        // moves on to the month by itself, and 02 fills that. The text becomes 31/02/2025, a date
        // that no calendar has.
        de->setSelectedSection(QDateTimeEdit::YearSection);
        QTest::keyClicks(de, QStringLiteral("2025"));
        de->setSelectedSection(QDateTimeEdit::DaySection);
        QTest::keyClicks(de, QStringLiteral("3102"));
        QCOMPARE(de->text(), QStringLiteral("31/02/2025"));

        int neighbourEntered = 0;
        FocusSpy spy(ate, &neighbourEntered);
        // Forgets the queries run by opening the window, so that an empty list further down means
        // the refused step itself asked nothing of the database.
        statements.clear();
        ModalWatcher watcher;
        if (how == QLatin1String("tab"))
            QTest::keyClick(de, Qt::Key_Tab);
        else if (how == QLatin1String("enter"))
            QTest::keyClick(de, Qt::Key_Return);
        else if (how == QLatin1String("click"))
            QTest::mouseClick(w->windowHandle(), Qt::LeftButton, {}, ate->mapTo(w.get(), ate->rect().center()));
        else
            QTest::mouseClick(w->B_Visualiza, Qt::LeftButton);

        // Waits instead of checking at once, since the box may come up from a later event and not
        // within the key press or click.
        QTRY_COMPARE(watcher.shown.size(), 1);
        QCOMPARE(watcher.shown[0].text, QStringLiteral("Data inválida"));
        // The box has closed; the window's focus is still the date field.
        QCOMPARE(w->focusWidget(), de);
        QCOMPARE(de->text(), QStringLiteral("31/02/2025"));
        QCOMPARE(neighbourEntered, 0);
        QVERIFY(statements.isEmpty());
        QVERIFY(errors.isEmpty());

        // hasFocus is true just in the active window, whereas the focusWidget check above works
        // without that. The window is therefore activated before the field is asked.
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        QVERIFY(de->hasFocus());

        // Corrected, the field lets the focus go with the date as typed.
        de->setSelectedSection(QDateTimeEdit::DaySection);
        // Typing 28 replaces the day alone; month and year still hold 02 and 2025, so the text
        // becomes 28/02/2025, the last day of that month.
        QTest::keyClicks(de, QStringLiteral("28"));
        QTest::keyClick(de, Qt::Key_Tab);
        QVERIFY(ate->hasFocus());
        QCOMPARE(de->date(), QDate(2025, 2, 28));
    }

    // startAfterEnd is the number of days the start date is put after today. companyIndex follows
    // the list checked in filtersOnShow: 0 is "< Todas >", 1 is company 1 and 2 is company 105.
    // totalsRan tells whether the command is expected to get as far as opening the totals query.
    void commandMessages_data()
    {
        QTest::addColumn<int>("startAfterEnd");
        QTest::addColumn<int>("companyIndex");
        QTest::addColumn<bool>("sintetico");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("totalsRan");
        QTest::newRow("start after end") << 1 << 1 << true
                                         << QStringLiteral("Atenção! A Data Inicial não pode ser maior que a Data Final") << false;
        QTest::newRow("no data, synthetic") << 0 << 2 << true << QStringLiteral("Não há dados para a Impressão do Relatório! ") << true;
        QTest::newRow("no data, analytic") << 0 << 2 << false << QStringLiteral("Não há dados para a Impressão do Relatório! ") << true;
        QTest::newRow("< Todas >") << 0 << 0 << true << QStringLiteral("Não há dados para a Impressão do Relatório! ") << true;
    }

    void commandMessages()
    {
        QFETCH(int, startAfterEnd);
        QFETCH(int, companyIndex);
        QFETCH(bool, sintetico);
        QFETCH(QString, message);
        QFETCH(bool, totalsRan);
        addDay(today(), 1000, 10);   // company 1 has today; 105 has nothing
        open();
        w->DBLookupComboBox1->setCurrentIndex(companyIndex);
        // The end date stays today. With 1 the start is tomorrow and the period is reversed; with
        // 0 both ends are today, a valid period of one day.
        w->AdrockDateTimeEdit1->setDate(today().addDays(startAfterEnd));
        (sintetico ? w->rbSintetico : w->rbAnalitico)->setChecked(true);

        ModalWatcher watcher;
        QTest::mouseClick(w->B_Visualiza, Qt::LeftButton);

        QCOMPARE(watcher.shown.size(), 1);
        QCOMPARE(watcher.shown[0].text, message);
        QVERIFY(errors.isEmpty());
        // Shows how far the command went. A reversed period stops before the totals query is
        // opened, while the "no data" answer comes after it ran, with total_pagar reading 0.
        QCOMPARE(w->Relatorios().Q_TotalGeral->isActive(), totalsRan);
        if (totalsRan)
            QCOMPARE(w->Relatorios().Q_TotalGeral->fieldByName(QStringLiteral("total_pagar")).asFloat(), 0.0);
        // The guard must be released when a command ends with a message too, or the buttons would
        // stay dead afterwards.
        QVERIFY(!w->commandRunning());
    }

    void viewShowsTheChosenReportOnce_data()
    {
        QTest::addColumn<bool>("sintetico");
        QTest::newRow("synthetic") << true;
        QTest::newRow("analytic") << false;
    }

    void viewShowsTheChosenReportOnce()
    {
        QFETCH(bool, sintetico);
        addDay(today(), 1000, 0);
        open();
        (sintetico ? w->rbSintetico : w->rbAnalitico)->setChecked(true);
        // Each option has its own report object. Keeping both lets the test prove that the chosen
        // one was generated and that the other was left alone.
        rpt::Report* chosen = sintetico ? w->Relatorios().Relatorio : w->Relatorios().RelatorioAnalitico;
        rpt::Report* other = sintetico ? w->Relatorios().RelatorioAnalitico : w->Relatorios().Relatorio;

        ModalWatcher watcher;
        int previews = 0;
        bool samePreview = false, generated = false;
        // Runs inside the modal preview, while the click below has not returned yet. The locals
        // captured by reference are therefore still alive, and the command guard is still held.
        watcher.actions << [&](QWidget* preview) {
            samePreview = preview == static_cast<QWidget*>(report_framework::F_Preview.data());
            // The pages are made while the preview is already open, so the test has to wait for
            // the document before it looks at anything else.
            generated = QTest::qWaitFor([&] { return chosen->document() != nullptr; });
            // A second click from inside the open preview is ignored.
            QTest::mouseClick(w->B_Visualiza, Qt::LeftButton);
            QTest::mouseClick(w->B_Imprime, Qt::LeftButton);
            // Counts the previews on screen after the two extra clicks. One means that neither the
            // view nor the print command started a second time.
            for (QWidget* tl : QApplication::topLevelWidgets())
                previews += (qobject_cast<report_framework::TF_Preview*>(tl) && tl->isVisible()) ? 1 : 0;
            // Closing the preview lets the outer click return. Without this the test would stay in
            // the modal loop.
            QTest::keyClick(preview, Qt::Key_Escape);
        };
        QTest::mouseClick(w->B_Visualiza, Qt::LeftButton);

        QVERIFY(samePreview);
        QVERIFY(generated);
        QCOMPARE(chosen->deviceType(), rpt::Report::Screen);
        QCOMPARE(watcher.shown.size(), 1);
        QCOMPARE(previews, 1);
        QVERIFY(!other->document());
        QVERIFY(chosen->document()->pageTexts(0).contains(QStringLiteral("Usuário: ANA")));
        // The preview is released through a deferred delete. Once that is carried out the global
        // pointer must be null, not left pointing at the old window.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!report_framework::F_Preview);
        QVERIFY(!w->commandRunning());
    }

    // E&xportar checks the filters like the view command, then opens the
    // export dialog with the chosen report's query and report.
    void exportOpensTheDialogWithTheChosenQuery_data()
    {
        QTest::addColumn<int>("startAfterEnd");
        QTest::addColumn<bool>("sintetico");
        QTest::newRow("synthetic") << 0 << true;
        QTest::newRow("analytic") << 0 << false;
        QTest::newRow("start after end") << 1 << true;
    }

    // The first part checks the reversed period, which must end in the warning alone. Otherwise
    // the dialog must be given the same query and report objects the window holds, and a real
    // spreadsheet is written through it.
    void exportOpensTheDialogWithTheChosenQuery()
    {
        QFETCH(int, startAfterEnd);
        QFETCH(bool, sintetico);
        addDay(today(), 1000, 10);
        open();
        QVERIFY(w->B_Exportar->isVisible());
        QCOMPARE(w->B_Exportar->text(), QStringLiteral("E&xportar"));
        w->AdrockDateTimeEdit1->setDate(today().addDays(startAfterEnd));
        (sintetico ? w->rbSintetico : w->rbAnalitico)->setChecked(true);
        QStringList messages;
        // Answers the application's messages without showing a box, so the watcher sees the export
        // dialog and nothing else. A message with just an Ok button gets Ok; the question about
        // opening the spreadsheet gets No, which keeps the test from starting a desktop program.
        app::Messages::setResponder([&](const app::MessageRequest& r) {
            messages << r.text;
            return r.buttons == app::MsgButtons::Ok ? app::MsgResult::Ok : app::MsgResult::No;
        });
        // The responder refers to the local messages list. Declared after that list, the guard
        // runs before the list is destroyed, also when a check returns early.
        const auto restore = qScopeGuard([] { app::Messages::setResponder({}); });
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("abt050.xlsx"));
        data::Query* query = sintetico ? w->Relatorios().Q_Sintetico : w->Relatorios().Q_Analitico;
        rpt::Report* report = sintetico ? w->Relatorios().Relatorio : w->Relatorios().RelatorioAnalitico;
        ModalWatcher watcher;
        bool sameQuery = false, sameReport = false;
        watcher.actions << [&](QWidget* win) {
            auto* d = qobject_cast<report_framework::TF_RelatorioExportar*>(win);
            QVERIFY(d);
            sameQuery = d->Q_Registro == query;
            sameReport = d->ppRelatorio == report;
            QTest::keyClicks(d->caminho, file);
            // This button starts the export to the typed path. The dialog stays open afterwards,
            // so Escape has to close it before the click on B_Exportar can return.
            QTest::mouseClick(d->B_Localiza, Qt::LeftButton);
            QTest::keyClick(d, Qt::Key_Escape);
        };
        QTest::mouseClick(w->B_Exportar, Qt::LeftButton);
        QVERIFY(errors.isEmpty());
        if (startAfterEnd) {
            QCOMPARE(messages, QStringList{QStringLiteral("Atenção! A Data Inicial não pode ser maior que a Data Final")});
            QVERIFY(watcher.shown.isEmpty());
            // The query was never opened: the dates are checked before any data is read for the
            // export.
            QVERIFY(!query->isActive());
            return;
        }
        QCOMPARE(watcher.shown.size(), 1);
        QVERIFY(sameQuery);
        QVERIFY(sameReport);
        QCOMPARE(messages, QStringList{QStringLiteral("Exportação concluída! \nDeseja visualizar a planilha?")});
        QVERIFY(QFile(file).size() > 0);
    }

    void printGoesThroughThePrintDialog()
    {
        addDay(today(), 1234.5, 0);
        open();
        w->rbSintetico->setChecked(true);
        QTemporaryDir dir;
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath(QStringLiteral("papel.pdf")));
        // The report prints to this PDF printer instead of a real device, so that what was printed
        // can be read back as text.
        w->Relatorios().Relatorio->setPrinter(&printer);

        QStringList told;
        app::Messages::setResponder([&](const app::MessageRequest& r) {
            told << r.text;
            return app::MsgResult::Ok;
        });
        const auto restore = qScopeGuard([] { app::Messages::setResponder({}); });
        ModalWatcher watcher;
        // Return accepts the print dialog with its default button.
        watcher.actions << [](QWidget* dialog) { QTest::keyClick(dialog, Qt::Key_Return); };
        QTest::mouseClick(w->B_Imprime, Qt::LeftButton);

        QCOMPARE(watcher.shown.size(), 1);   // the print dialog, no preview
        QCOMPARE(told, QStringList{QStringLiteral("O relatório foi gravado no arquivo \"%1\".")
                                       .arg(dir.filePath(QStringLiteral("papel.pdf")))});
        QCOMPARE(w->Relatorios().Relatorio->deviceType(), rpt::Report::Printer);
        QVERIFY(w->Relatorios().Relatorio->allowPrintToFile());
        QProcess p;
        // Needs the pdftotext program on the path. The "-" argument sends the text to standard
        // output, where the test reads it.
        p.start(QStringLiteral("pdftotext"), {dir.filePath(QStringLiteral("papel.pdf")), QStringLiteral("-")});
        QVERIFY(p.waitForFinished());
        const QString text = QString::fromUtf8(p.readAllStandardOutput());
        QVERIFY2(text.contains(QStringLiteral("Relatório de Caixa Disponível (Síntetico)")), qPrintable(text));
        // The stored 1234.5 is printed with a thousands point, a decimal comma and two decimals.
        QVERIFY(text.contains(QStringLiteral("1.234,50")));
    }

    // stage is the text of the progress window at which the canceller acts. The same text also
    // decides below which PDF writer is used.
    void cancelledCommandLeavesNothing_data()
    {
        QTest::addColumn<bool>("print");
        QTest::addColumn<QString>("stage");
        QTest::newRow("view, laying out") << false << QStringLiteral("Preparando as páginas");
        QTest::newRow("print, laying out") << true << QStringLiteral("Preparando as páginas");
        // Qt's writer draws the pages after the layout, a stage of its own.
        QTest::newRow("print, printing pages, Qt's writer") << true << QStringLiteral("Imprimindo");
    }

    void cancelledCommandLeavesNothing()
    {
        QFETCH(bool, print);
        QFETCH(QString, stage);
        addDay(today(), 1234.5, 0);
        open();
        w->rbSintetico->setChecked(true);
        rpt::Report* report = w->Relatorios().Relatorio;
        QTemporaryDir dir;
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath(QStringLiteral("papel.pdf")));
        report->setPrinter(&printer);
        // The printing stage belongs to Qt's writer, so that row has to switch to it. The guard
        // below puts the native writer back for every row, which changes nothing where it was not
        // switched.
        if (stage == QLatin1String("Imprimindo"))
            report->setPdfWriter(rpt::Report::PdfWriter::Qt);
        const auto nativeAgain = qScopeGuard([report] { report->setPdfWriter(rpt::Report::PdfWriter::Native); });

        {
            // The block ends the watcher and the canceller before the second attempt, which would
            // otherwise be cancelled as well.
            ModalWatcher watcher;
            // Actions are used in the order the windows appear. Printing shows its dialog first,
            // and that one must be accepted for the work to begin; the empty actions are for the
            // windows after it.
            if (print)
                watcher.actions << [](QWidget* dialog) { QTest::keyClick(dialog, Qt::Key_Return); };
            // The preview and the progress window are left to the canceller.
            watcher.actions << [](QWidget*) {} << [](QWidget*) {} << [](QWidget*) {};
            ProgressCanceller cancel(stage);
            QTest::mouseClick(print ? w->B_Imprime : w->B_Visualiza, Qt::LeftButton);
            QCOMPARE(cancel.cancels, 1);
            // A cancel is the user's own choice, so no message box may report it, neither as an
            // error nor as a finished print.
            for (const ShownWindow& s : watcher.shown)
                QVERIFY2(s.objectName != QStringLiteral("MessageDlg"), qPrintable(s.text));
        }

        QVERIFY(errors.isEmpty());
        QVERIFY(!report->document());
        // A half-written PDF must not stay behind. The empty folder also makes the last check
        // meaningful: the file found there can come from the second run alone.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!report_framework::F_Preview);
        // No progress window, dialog or preview may be left visible; the report window is the one
        // exception.
        for (QWidget* tl : QApplication::topLevelWidgets())
            QVERIFY2(!tl->isVisible() || tl == w.get(), qPrintable(tl->objectName()));
        QVERIFY(!w->commandRunning());
        // The window works as before.
        ModalWatcher again;
        again.actions << [](QWidget* dialog) { QTest::keyClick(dialog, Qt::Key_Return); };
        QTest::mouseClick(w->B_Imprime, Qt::LeftButton);
        QVERIFY(QFile::exists(dir.filePath(QStringLiteral("papel.pdf"))));
        QVERIFY(errors.isEmpty());
    }

    // Makes the command fail in the middle by taking its table away, then puts the table back and
    // runs it again. If the error had left the guard held, the second click would do nothing and
    // no box would appear.
    void guardWorksAgainAfterAnError()
    {
        open();
        fx->exec(QStringLiteral("ALTER TABLE kaldo_pec.alcada_compra_diaria RENAME TO alcada_fora"));
        ModalWatcher watcher;
        QTest::mouseClick(w->B_Visualiza, Qt::LeftButton);
        // The failure reaches the application's handler once, with the table's name in its text,
        // and no window is shown for it.
        QCOMPARE(errors.size(), 1);
        QVERIFY(errors[0].contains(QStringLiteral("alcada_compra_diaria")));
        QVERIFY(watcher.shown.isEmpty());

        fx->exec(QStringLiteral("ALTER TABLE kaldo_pec.alcada_fora RENAME TO alcada_compra_diaria"));
        QTest::mouseClick(w->B_Visualiza, Qt::LeftButton);
        QCOMPARE(watcher.shown.size(), 1);   // the command ran again: no data
        QCOMPARE(errors.size(), 1);
    }

    // The entry point's reference follows the window it made: the modal
    // window while it is up and null once the call has released it; the
    // modeless window until it is destroyed.
    void entryReferenceFollowsItsWindow_data()
    {
        QTest::addColumn<bool>("modal");
        QTest::newRow("modal") << true;
        QTest::newRow("modeless") << false;
    }

    // This test does not use open: the module's entry point makes the window and
    // F_RSaldoDisponivelVencimento refers to it. The modal call returns after the window is
    // closed, the modeless call returns with the window still on screen.
    void entryReferenceFollowsItsWindow()
    {
        QFETCH(bool, modal);
        ModalWatcher watcher;
        bool pointedAtIt = false;
        QPointer<QWidget> shown;
        // Runs in the modal case alone. The window is known here as a plain QWidget, so the exit
        // button is found by its object name.
        watcher.actions << [&](QWidget* window) {
            pointedAtIt = static_cast<QWidget*>(F_RSaldoDisponivelVencimento) == window;
            // A QPointer turns null when its object is destroyed, which is how the test sees later
            // that the call released the window and did not merely hide it.
            shown = window;
            QTest::mouseClick(window->findChild<QToolButton*>(QStringLiteral("B_Sair")), Qt::LeftButton);
        };
        Ex_F_RSaldoDisponivelVencimento_Execute(modal);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (modal) {
            QCOMPARE(watcher.shown.size(), 1);
            QCOMPARE(watcher.shown[0].objectName, QStringLiteral("F_RSaldoDisponivelVencimento"));
            QVERIFY(pointedAtIt);
            QVERIFY(!shown);   // released by the call
            QVERIFY(!F_RSaldoDisponivelVencimento);
        } else {
            QVERIFY(watcher.shown.isEmpty());
            QPointer<QWidget> window = static_cast<QWidget*>(F_RSaldoDisponivelVencimento);
            QVERIFY(window);
            QVERIFY(window->isVisible());
            window->close();
            QCOMPARE(static_cast<QWidget*>(F_RSaldoDisponivelVencimento), window.data());   // hidden, not destroyed
            // As unloading the module does.
            delete window.data();
            QVERIFY(!F_RSaldoDisponivelVencimento);
        }
        QVERIFY(errors.isEmpty());
    }

    // A command leaves the user where the keys were: after its warning,
    // after the export dialog, after a cancel, the focus is back in that
    // field or option, not on the tool bar's first command.
    void focusReturnsAfterACommand_data()
    {
        // The control's object name, looked up with findChild in the test, because a data row
        // cannot refer to a window that does not exist yet.
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("altKey");        // Alt and this key start the command
        QTest::addColumn<int>("startAfterEnd");
        QTest::addColumn<QString>("cancelAt");  // the progress window's stage, or none
        QTest::newRow("reversed period's warning") << "AdrockDateTimeEdit2" << int(Qt::Key_V) << 1 << QString();
        QTest::newRow("export dialog closed") << "AdrockDateTimeEdit1" << int(Qt::Key_X) << 0 << QString();
        QTest::newRow("view cancelled") << "rbSintetico" << int(Qt::Key_V) << 0
                                        << QStringLiteral("Preparando as páginas");
    }

    // Starts the command by keyboard, so that no mouse press moves the focus first, and checks
    // that the focus ends in the control it started from.
    void focusReturnsAfterACommand()
    {
        QFETCH(QString, control);
        QFETCH(int, altKey);
        QFETCH(int, startAfterEnd);
        QFETCH(QString, cancelAt);
        addDay(today(), 1234.5, 0);
        open();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        w->rbSintetico->setChecked(true);
        w->AdrockDateTimeEdit1->setDate(today().addDays(startAfterEnd));
        auto* f = w->findChild<QWidget*>(control);
        QVERIFY(f);
        f->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(f->hasFocus());

        ModalWatcher watcher;
        // Held by pointer because just the cancel row needs one. The other rows leave it null and
        // skip the check on the number of cancels.
        std::unique_ptr<ProgressCanceller> cancel;
        if (!cancelAt.isEmpty()) {
            // The preview and the progress window are left to the canceller.
            watcher.actions << [](QWidget*) {} << [](QWidget*) {};
            cancel = std::make_unique<ProgressCanceller>(cancelAt);
        }
        QTest::keyClick(f, Qt::Key(altKey), Qt::AltModifier);
        // Both waits are needed: the first makes sure that the command really opened something,
        // the second that it has finished. Looking at commandRunning alone could pass before the
        // command had begun.
        QTRY_VERIFY(!watcher.shown.isEmpty());
        QTRY_VERIFY(!w->commandRunning());
        if (cancel)
            QTRY_COMPARE(cancel->cancels, 1);
        // The window active again, as the desktop makes it when the box or
        // dialog on it goes (the offscreen platform leaves that to us).
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        QTRY_COMPARE(QApplication::focusWidget(), f);
        QVERIFY(errors.isEmpty());
    }

    // The PDF's title is the report's own, through either PDF writer.
    void pdfTitleIsTheReportsTitle_data()
    {
        QTest::addColumn<bool>("sintetico");
        QTest::addColumn<bool>("qtWriter");
        QTest::addColumn<QString>("title");
        QTest::newRow("synthetic, the engine's writer") << true << false
                                                        << QStringLiteral("Relatório de Caixa Disponível (Síntetico)");
        QTest::newRow("analytic, Qt's writer") << false << true
                                               << QStringLiteral("Relatório de Caixa Disponível (Analitico)");
    }

    // Exports a PDF through the dialog and reads the title back from the file's own properties,
    // since the visible heading on the page would not show a wrong title there.
    void pdfTitleIsTheReportsTitle()
    {
        QFETCH(bool, sintetico);
        QFETCH(bool, qtWriter);
        QFETCH(QString, title);
        addDay(today(), 1000, 10);
        open();
        (sintetico ? w->rbSintetico : w->rbAnalitico)->setChecked(true);
        rpt::Report* report = sintetico ? w->Relatorios().Relatorio : w->Relatorios().RelatorioAnalitico;
        if (qtWriter)
            report->setPdfWriter(rpt::Report::PdfWriter::Qt);
        app::Messages::setResponder([](const app::MessageRequest& r) {
            return r.buttons == app::MsgButtons::Ok ? app::MsgResult::Ok : app::MsgResult::No;
        });
        const auto restore = qScopeGuard([] { app::Messages::setResponder({}); });
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("abt050.pdf"));
        ModalWatcher watcher;
        watcher.actions << [&](QWidget* win) {
            auto* d = qobject_cast<report_framework::TF_RelatorioExportar*>(win);
            QVERIFY(d);
            // Index 1 selects PDF as the export format; the export test leaves the list alone and
            // gets a spreadsheet.
            d->cxComboFormaExportar->setCurrentIndex(1);
            QTest::keyClicks(d->caminho, file);
            QTest::mouseClick(d->B_Localiza, Qt::LeftButton);
            QTest::keyClick(d, Qt::Key_Escape);
        };
        QTest::mouseClick(w->B_Exportar, Qt::LeftButton);
        QVERIFY(errors.isEmpty());
        QProcess p;
        p.start(QStringLiteral("pdfinfo"), {file});
        // Waits up to 60000 ms, twice Qt's default of 30 seconds, for pdfinfo to finish. The
        // program must be on the path.
        QVERIFY(p.waitForFinished(60000));
        const QString info = QString::fromUtf8(p.readAllStandardOutput());
        // The title has parentheses, which are groups in a regular expression unless escaped. The
        // line break at the end makes the match cover the whole title, so extra text after it
        // would fail.
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Title:\\s+") + QRegularExpression::escape(title)
                                                  + QStringLiteral("\\n"))),
                 qPrintable(info));
    }

    // Numbers read the Brazilian way whatever the desktop's locale is (a
    // session without LANG, one set up in English): the report's amounts,
    // the fields' texts, the progress window's and the inconsistencies'
    // counts.
    void numbersInTheModulesFormat_data()
    {
        QTest::addColumn<QString>("desktop");
        QTest::newRow("no locale") << "C";
        QTest::newRow("English") << "en_US";
    }

    void numbersInTheModulesFormat()
    {
        QFETCH(QString, desktop);
        // A default-constructed QLocale copies the current default. It has to be taken before
        // setDefault, so that the guard can restore it for the tests that follow.
        const QLocale before;
        QLocale::setDefault(QLocale(desktop));
        const auto back = qScopeGuard([before] { QLocale::setDefault(before); });
        addDay(today(), 308000.5, 0);
        open();
        w->rbSintetico->setChecked(true);
        QString page;
        {
            ModalWatcher watcher;
            watcher.actions << [&](QWidget* preview) {
                // The page text is copied while the preview is open. If no document comes in time,
                // page stays empty and the check below fails with the empty text shown.
                if (QTest::qWaitFor([&] { return w->Relatorios().Relatorio->document() != nullptr; }))
                    page = w->Relatorios().Relatorio->document()->pageTexts(0).join(u'\n');
                QTest::keyClick(preview, Qt::Key_Escape);
            };
            QTest::mouseClick(w->B_Visualiza, Qt::LeftButton);
        }
        QVERIFY2(page.contains(QStringLiteral("308.000,50")), qPrintable(page));
        data::Query* q = w->Relatorios().Q_Sintetico;
        // The report has already read through this query, so it is put back on the first row
        // before a field is read.
        q->first();
        // The field's own text has the decimal comma but no grouping and no added zero: 308000,5,
        // where the page shows 308.000,50.
        QCOMPARE(q->fieldByName(QStringLiteral("caixa_previsto")).displayText(), QStringLiteral("308000,5"));

        report_framework::ProgressoRelatorio progresso(nullptr, 0);
        // Calls the export's progress callback directly with the rows done and the total, so the
        // label can be checked without exporting 30000 rows.
        progresso.acompanharExportacao()(29696, 30000);
        QCOMPARE(progresso.findChild<QLabel*>(QStringLiteral("L_Progresso"))->text(),
                 QStringLiteral("Exportando: linha 29.696 de 30.000"));
        QCOMPARE(TF_ProcessarContabilizacaoInconsistencia::textoTotal(1234), QStringLiteral("Total:1.234"));
        QVERIFY(errors.isEmpty());
    }

    // Views the same report twice in one window and compares the traced SQL. The logo is read once
    // and used again for the second generation, while the user is asked for at each one.
    void logoAskedOnceUserEveryTime()
    {
        addDay(today(), 1000, 0);
        open();
        w->rbSintetico->setChecked(true);
        ModalWatcher watcher;
        for (int run = 0; run < 2; ++run) {
            // One action is queued for each run. Escape is sent after the document exists, so each
            // run completes its generation and its queries before the preview closes.
            watcher.actions << [&](QWidget* preview) {
                (void)QTest::qWaitFor([&] { return w->Relatorios().Relatorio->document() != nullptr; });
                QTest::keyClick(preview, Qt::Key_Escape);
            };
            QTest::mouseClick(w->B_Visualiza, Qt::LeftButton);
            // Destroys the closed preview now, so that the second run starts without the first
            // one's window.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        QCOMPARE(watcher.shown.size(), 2);
        // The list has not been cleared since init, so this one statement is all that opening the
        // window and both runs asked for the logo.
        QCOMPARE(count(QStringLiteral("LOGOTIPO")), 1);
        QCOMPARE(count(QStringLiteral("\"USER\"")), 2);
        // The logo printed is the session company's.
        QVERIFY(!w->Relatorios().Relatorio->document()->images.empty());
    }
};

// Supplies main with a QApplication and runs the private slots. The .moc include after it is
// needed because the Q_OBJECT class is declared in a source file and not in a header.
QTEST_MAIN(TestWindow)
#include "tst_window.moc"
