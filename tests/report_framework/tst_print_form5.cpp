// The report window base driven like a user would: real windows, real key
// presses and clicks. Derived windows are built here the way the module's
// report windows are: fields in the client area, handlers by name.
#include "report_framework/C_Print_Form5.h"
#include "report_framework/U_Preview.h"
#include "dialogs/C_Consult_Form5.h"
#include "dialogs/C_Global_Form5.h"
#include "WindowChecks.h"
#include "SmallReport.h"

#include "controls/NumEdit.h"
#include "platform/core/Errors.h"
#include "platform/app/Messages.h"
#include "platform/app/ModuleApplication.h"
#include "platform/i18n/LangDispatcher.h"
#include "platform/report_engine/Pipeline.h"
#include "platform/report_engine/Report.h"
#include "platform/report_engine/Viewer.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <memory>

using report_framework::TF_Print_Form5;
using controls::TNumEdit;

namespace {

// A report window with filter fields of every kind the Enter rule tells
// apart, in this tab order: code, value, name, date, company list, grid,
// memo, rich memo.
class TF_Campos : public TF_Print_Form5 {
public:
    // The constructor sets up what the Enter, Esc and exit tests take for granted: object names, a
    // tab chain and known start values. The date 15/03/2024 and the list entry "1 - Matriz" are
    // expected word for word by the rows of enterMovesToNextField.
    explicit TF_Campos(QWidget* owner = nullptr) : TF_Print_Form5(owner)
    {
        auto* grid = new QGridLayout(ClientArea());
        E_Codigo = new QLineEdit(ClientArea());
        E_Valor = new TNumEdit(ClientArea());
        E_Nome = new QLineEdit(ClientArea());
        E_Data = new QDateEdit(QDate(2024, 3, 15), ClientArea());
        C_Empresa = new QComboBox(ClientArea());
        C_Empresa->addItems({QStringLiteral("1 - Matriz"), QStringLiteral("2 - Filial")});
        Grid = new QTableView(ClientArea());
        Memo = new QPlainTextEdit(ClientArea());
        Rich = new QTextEdit(ClientArea());
        // The tests find these fields by object name through findChild, and the Enter test
        // compares the name of the focused widget with its row. A renamed field must be renamed in
        // the data rows too.
        E_Codigo->setObjectName(QStringLiteral("E_Codigo"));
        E_Valor->setObjectName(QStringLiteral("E_Valor"));
        E_Nome->setObjectName(QStringLiteral("E_Nome"));
        E_Data->setObjectName(QStringLiteral("E_Data"));
        C_Empresa->setObjectName(QStringLiteral("C_Empresa"));
        Grid->setObjectName(QStringLiteral("Grid"));
        Memo->setObjectName(QStringLiteral("Memo"));
        Rich->setObjectName(QStringLiteral("Rich"));
        grid->addWidget(E_Codigo, 0, 0);
        grid->addWidget(E_Valor, 0, 1);
        grid->addWidget(E_Nome, 0, 2);
        grid->addWidget(E_Data, 1, 0);
        grid->addWidget(C_Empresa, 1, 1);
        grid->addWidget(Grid, 2, 0);
        grid->addWidget(Memo, 2, 1);
        grid->addWidget(Rich, 2, 2);
        // Three rows and three columns: the grid test starts in row 1, so a wrong move up or down
        // would show, and it wraps from column 2 to column 0.
        model.setRowCount(3);
        model.setColumnCount(3);
        Grid->setModel(&model);
        // Each call places its second widget right after its first, so the calls must stay a chain
        // in this order. It is the order in which Enter is expected to walk the fields.
        setTabOrder(E_Codigo, E_Valor);
        setTabOrder(E_Valor, E_Nome);
        setTabOrder(E_Nome, E_Data);
        setTabOrder(E_Data, C_Empresa);
        setTabOrder(C_Empresa, Grid);
        setTabOrder(Grid, Memo);
        setTabOrder(Memo, Rich);
    }

    // Forwards the click to whatever the running test has put in onVisualiza. With an empty
    // function the click does nothing, so tests that need no command can leave it unset.
    void B_VisualizaClick(QObject* sender) override
    {
        if (onVisualiza)
            onVisualiza(sender);
    }

    QLineEdit* E_Codigo;
    TNumEdit* E_Valor;
    QLineEdit* E_Nome;
    QDateEdit* E_Data;
    QComboBox* C_Empresa;
    QTableView* Grid;
    QPlainTextEdit* Memo;
    QTextEdit* Rich;
    QStandardItemModel model;
    std::function<void(QObject*)> onVisualiza;
};

// One entry per handler run. The sender tells the two buttons apart even where one handler serves
// both.
struct Call {
    QString handler;
    QObject* sender;
    bool guarded;   // the command's guard was up while the handler ran
};

// A derived window that publishes its own view and print handlers.
class TF_Relatorio : public TF_Print_Form5 {
public:
    using TF_Print_Form5::TF_Print_Form5;

    // The run is recorded before the callback is called. Inside the callback calls.size()
    // therefore already counts the current run, and a callback that throws still leaves its entry
    // behind.
    void B_VisualizaClick(QObject* sender) override
    {
        calls.append({QStringLiteral("visualiza"), sender, commandRunning()});
        if (onVisualiza)
            onVisualiza(sender);
    }
    void B_ImprimeClick(QObject* sender) override
    {
        calls.append({QStringLiteral("imprime"), sender, commandRunning()});
        if (onImprime)
            onImprime(sender);
    }

    QList<Call> calls;
    std::function<void(QObject*)> onVisualiza;
    std::function<void(QObject*)> onImprime;
};

// Supplies the view handler only.
class TF_SoVisualiza : public TF_Print_Form5 {
public:
    using TF_Print_Form5::TF_Print_Form5;
    // There is no B_ImprimeClick here, so a click on the print button ends in the base window's
    // own handler and adds nothing to calls.
    void B_VisualizaClick(QObject* sender) override
    {
        calls.append({QStringLiteral("visualiza"), sender, commandRunning()});
    }
    QList<Call> calls;
};

// One handler for both buttons, as its design binds the print button to it.
class TF_UmHandler : public TF_SoVisualiza {
public:
    explicit TF_UmHandler(QWidget* owner = nullptr) : TF_SoVisualiza(owner)
    {
        // The lambda replaces the binding the base window made for the print button. It passes on
        // the sender it receives, so the shared handler still sees B_Imprime and not B_Visualiza.
        bindClick(B_Imprime, [this](QObject* s) { B_VisualizaClick(s); });
    }
};

// Publishes its own FormCreate, with or without the base one first.
class TF_ProprioCreate : public TF_Relatorio {
public:
    explicit TF_ProprioCreate(bool callBase) : callBase_(callBase) {}
    // The flag is set after the optional base call, so it proves that Create reached this
    // override, whichever way callBase_ points. The base call is qualified by class name; a plain
    // call would recurse.
    void FormCreate(QObject* sender) override
    {
        if (callBase_)
            TF_Print_Form5::FormCreate(sender);
        created = true;
    }
    bool created = false;

private:
    bool callBase_;
};

// Shows a window and waits until it is active, because the focus and key tests depend on an active
// window. A timeout only prints a warning here: the test goes on and is left to fail at its own
// checks. Ownership passes through to the caller.
template <class T>
std::unique_ptr<T> shown(std::unique_ptr<T> w)
{
    w->show();
    if (!QTest::qWaitForWindowActive(w.get()))
        qWarning("window did not become active");
    return w;
}

// Builds the window through its Create, so FormCreate has run before the window is first shown.
// The unique_ptr takes over the raw pointer, and the window dies at the end of the test function
// that holds it.
template <class T, class... Args>
std::unique_ptr<T> create(Args&&... args)
{
    return shown(std::unique_ptr<T>(TF_Print_Form5::Create<T>(std::forward<Args>(args)...)));
}

// The click is delivered at once: the call returns after the button's handler has returned. If
// that handler opens a modal window, the call blocks until it closes, so whatever should happen
// inside must be queued beforehand.
void click(QToolButton* b) { QTest::mouseClick(b, Qt::LeftButton); }

// Runs `inside` once the next modal window is up (from its own loop).
void whenModal(const std::function<void(QWidget*)>& inside)
{
    // Must be armed before the action that opens the modal window. The zero timer waits until an
    // event loop runs, which is then the loop of that window. The callback is copied into the
    // lambda, so it may be a temporary at the call. If no modal window appears in time, the
    // callback is skipped, and the flags the tests set inside it reveal that.
    QTimer::singleShot(0, [inside] {
        QTRY_VERIFY(QApplication::activeModalWidget());
        inside(QApplication::activeModalWidget());
    });
}

} // namespace

// Qt Test runs each slot once per row of the slot with the same name plus _data, with init and
// cleanup around each row. The handlers installed in initTestCase fill messages_ and errors_, so a
// test can prove that nothing was reported by finding both empty.
class TstPrintForm5 : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void enterMovesToNextField_data();
    void enterMovesToNextField();
    void enterWithoutFocusedFieldGoesToFirst();
    void enterInGridSelectsNextColumn_data();
    void enterInGridSelectsNextColumn();
    void enterInMemoReachesIt_data();
    void enterInMemoReachesIt();
    void escDoesNotCloseButSairDoes_data();
    void escDoesNotCloseButSairDoes();
    void escOfEachWindowBase_data();
    void escOfEachWindowBase();

    void clickDuringCommandIsIgnored_data();
    void clickDuringCommandIsIgnored();
    void clickDuringModalWindowIsIgnored();
    void commandEndsAndGuardResets_data();
    void commandEndsAndGuardResets();

    void viewOnlyWindowPrintsNothing();
    void oneHandlerServesBothButtons();
    void rebindingLaterKeepsGuard();
    void clickBoundAfterCreateCannotReenter_data();
    void clickBoundAfterCreateCannotReenter();
    void ownFormCreate_data();
    void ownFormCreate();
    void formCreateOfEachWindowBase_data();
    void formCreateOfEachWindowBase();

    void fieldExitRunsBeforeCommand_data();
    void fieldExitRunsBeforeCommand();

    void toolBarFollowsLanguage_data();
    void toolBarFollowsLanguage();

    void printerSetupIgnoresCancel();
    void formShowRunsOnEveryShow();

    void previewShowsReportAndReleasesIt();
    void previewReleasedWhenInterrupted_data();
    void previewReleasedWhenInterrupted();

private:
    // Registered as the main dispatcher for the whole run, which is why cleanupTestCase
    // unregisters it before this object is destroyed.
    i18n::LangDispatcher dispatcher_;
    QStringList messages_;
    QStringList errors_;
};

void TstPrintForm5::initTestCase()
{
    // A fixed default locale keeps the results from depending on the settings of the machine that
    // runs the tests.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    i18n::LangDispatcher::setMain(&dispatcher_);
    // Errors that reach the application's handler are collected as text instead of being shown.
    // The lambda captures this test object, so it has to be taken out again in cleanupTestCase.
    app::ModuleApplication::instance().setOnException([this](QObject*, const std::exception& e) {
        errors_ << core::errorText(e);
    });
    // Answers a message request with Ok and notes its text, so a test does not wait for a user and
    // can check whether a message was asked for.
    app::Messages::setResponder([this](const app::MessageRequest& r) {
        messages_ << r.text;
        return app::MsgResult::Ok;
    });
}

void TstPrintForm5::init()
{
    // Both lists start empty for each data row, so the counts a test compares belong to that row
    // alone. Language 1 is Portuguese, and setting it again undoes the switch a translation row
    // may have made.
    messages_.clear();
    errors_.clear();
    dispatcher_.setActiveLanguage(1);
}

void TstPrintForm5::cleanup()
{
    // No command may leave a modal window or a preview behind.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // This runs after the locals of the test are gone. The deferred deletes are flushed first
    // because a preview that is closed but still waiting for its deletion would leave F_Preview
    // set and fail the next check.
    QVERIFY(!QApplication::activeModalWidget());
    QVERIFY(report_framework::F_Preview.isNull());
}

void TstPrintForm5::cleanupTestCase()
{
    // Empty functions take out the two handlers that captured this object, and the null dispatcher
    // drops the pointer to its member. Both must happen while the object still exists.
    app::Messages::setResponder({});
    app::ModuleApplication::instance().setOnException({});
    i18n::LangDispatcher::setMain(nullptr);
}

// ---------------------------------------------------------------- Enter key

void TstPrintForm5::enterMovesToNextField_data()
{
    // The columns are the field that gets Enter, the keys typed into it first, the field that
    // should then have the focus, and the text the first field should still hold.
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("text");

    QTest::newRow("text field") << "E_Codigo" << "12" << "E_Valor" << "12";
    QTest::newRow("numeric field") << "E_Valor" << "35" << "E_Nome" << "35";
    QTest::newRow("text field before the date") << "E_Nome" << "Boi" << "E_Data" << "Boi";
    // The date and the drop-down list are not line edits, so nothing is typed into them and the
    // expected text is the start value from the constructor.
    QTest::newRow("date field") << "E_Data" << "" << "C_Empresa" << "15/03/2024";
    QTest::newRow("drop-down list") << "C_Empresa" << "" << "Grid" << "1 - Matriz";
}

void TstPrintForm5::enterMovesToNextField()
{
    QFETCH(QString, from);
    QFETCH(QString, typed);
    QFETCH(QString, to);
    QFETCH(QString, text);

    auto w = create<TF_Campos>();
    auto* field = w->findChild<QWidget*>(from);
    QVERIFY(field);
    field->setFocus();
    QVERIFY(field->hasFocus());
    // The cast gives null for the date and the list and a line edit for the code, name and value
    // fields, the numeric one included. The rest of the test uses it to tell these two groups
    // apart.
    auto* edit = qobject_cast<QLineEdit*>(field);
    if (edit)
        QTest::keyClicks(edit, typed);
    // Reads the field in the form its row expects. The last return is reached only for line edits,
    // because the date and the list have already returned, so edit is not null there.
    auto textOf = [&] {
        if (auto* date = qobject_cast<QDateEdit*>(field))
            return date->date().toString(QStringLiteral("dd/MM/yyyy"));
        if (auto* list = qobject_cast<QComboBox*>(field))
            return list->currentText();
        return edit->text();
    };
    // The field's own key-down comes first, while it has the focus.
    int keyDowns = 0;
    // The sum grows by one only if the field still has the focus when its signal arrives; had the
    // focus moved first, it would stay at 0. E_Valor is left out because its own keyDown signal is
    // counted below, and one key press should count once.
    if (edit && edit != w->E_Valor)
        connect(edit, &QLineEdit::returnPressed, w.get(), [&] { keyDowns += edit->hasFocus(); });
    connect(w->E_Valor, &TNumEdit::keyDown, w.get(),
            [&](int& key, Qt::KeyboardModifiers) { keyDowns += key == Qt::Key_Return && w->E_Valor->hasFocus(); });
    QSignalSpy beeps(w->E_Valor, &TNumEdit::beeped);

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);

    QCOMPARE(QApplication::focusWidget()->objectName(), to);
    QCOMPARE(textOf(), text);
    // For a line edit the count must be exactly 1. For the date and the list no signal of their
    // own is connected, so it stays 0.
    QCOMPARE(keyDowns, edit ? 1 : 0);
    // The field never typed the key: no beep, nothing inserted.
    QCOMPARE(beeps.count(), 0);
    // Enter on the drop-down list has to move on to the next field and not open the list.
    QVERIFY(!QApplication::activePopupWidget());
    QVERIFY(w->isVisible());

    // The keypad's Enter is the same key.
    auto* next = QApplication::focusWidget();
    // Applies to the rows that land on a line edit, E_Codigo to E_Valor and E_Valor to E_Nome. Qt
    // reports the keypad key as Key_Enter and the main one as Key_Return, so a rule that tests for
    // one code would miss the other.
    if (qobject_cast<QLineEdit*>(next)) {
        QTest::keyClick(next, Qt::Key_Enter, Qt::KeypadModifier);
        QVERIFY(QApplication::focusWidget() != next);
    }
}

void TstPrintForm5::enterWithoutFocusedFieldGoesToFirst()
{
    auto w = create<TF_Campos>();
    // Showing the window may already have given a field the focus. Clearing it makes the window's
    // focusWidget null, which is the start this test needs.
    if (QWidget* f = w->focusWidget())
        f->clearFocus();
    QVERIFY(!w->focusWidget());

    QTest::keyClick(w.get(), Qt::Key_Return);

    // E_Codigo is expected because it heads the tab chain built in TF_Campos.
    QCOMPARE(w->focusWidget(), w->E_Codigo);
    QVERIFY(w->isVisible());
}

void TstPrintForm5::enterInGridSelectsNextColumn_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("next");

    // The expected column is (column + 1) modulo 3: 0 gives 1, 1 gives 2, and 2 wraps to 0 in the
    // same row.
    QTest::newRow("first column") << 0 << 1;
    QTest::newRow("middle column") << 1 << 2;
    QTest::newRow("last column wraps") << 2 << 0;
}

void TstPrintForm5::enterInGridSelectsNextColumn()
{
    QFETCH(int, column);
    QFETCH(int, next);

    auto w = create<TF_Campos>();
    w->Grid->setFocus();
    w->Grid->setCurrentIndex(w->model.index(1, column));
    // An item view emits activated when it handles Enter itself. One signal together with the
    // moved column shows that the window's rule and the grid both acted on the same key press.
    QSignalSpy activated(w->Grid, &QTableView::activated);

    QTest::keyClick(w->Grid, Qt::Key_Return);

    QVERIFY(w->Grid->hasFocus());
    QCOMPARE(w->Grid->currentIndex().row(), 1);
    QCOMPARE(w->Grid->currentIndex().column(), next);
    // The key was not consumed: the grid had its Enter too.
    QCOMPARE(activated.count(), 1);
    QVERIFY(w->isVisible());
}

void TstPrintForm5::enterInMemoReachesIt_data()
{
    QTest::addColumn<QString>("memo");
    QTest::newRow("plain text box") << "Memo";
    QTest::newRow("rich text box") << "Rich";
}

void TstPrintForm5::enterInMemoReachesIt()
{
    QFETCH(QString, memo);

    auto w = create<TF_Campos>();
    auto* box = w->findChild<QWidget*>(memo);
    box->setFocus();
    QTest::keyClicks(box, QStringLiteral("linha 1"));
    // Here Enter has to stay in the box as a line break. If the window took it to move on, the
    // focus check would fail and the second line would end up elsewhere.
    QTest::keyClick(box, Qt::Key_Return);
    QTest::keyClicks(box, QStringLiteral("linha 2"));

    QVERIFY(box->hasFocus());
    // The two box classes share no base with toPlainText, so the cast picks the member to read.
    const QString text = qobject_cast<QPlainTextEdit*>(box) ? w->Memo->toPlainText() : w->Rich->toPlainText();
    QCOMPARE(text, QStringLiteral("linha 1\nlinha 2"));
}

void TstPrintForm5::escDoesNotCloseButSairDoes_data()
{
    QTest::addColumn<QString>("focus");
    QTest::newRow("text field") << "E_Codigo";
    QTest::newRow("grid") << "Grid";
    QTest::newRow("memo") << "Memo";
    QTest::newRow("no field") << "";
}

void TstPrintForm5::escDoesNotCloseButSairDoes()
{
    QFETCH(QString, focus);

    auto w = create<TF_Campos>();
    // QDialog answers Esc with reject by default. The spy would catch that even if the window were
    // still visible for some other reason.
    QSignalSpy rejected(w.get(), &QDialog::rejected);
    QWidget* target = w.get();
    // Without a field name the key goes to the window itself, after the focus has been taken from
    // any field that had it, so the rule is also tested with no field in between.
    if (!focus.isEmpty()) {
        target = w->findChild<QWidget*>(focus);
        target->setFocus();
    } else if (QWidget* f = w->focusWidget()) {
        f->clearFocus();
    }

    QTest::keyClick(target, Qt::Key_Escape);
    QCoreApplication::processEvents();

    QVERIFY(w->isVisible());
    QCOMPARE(rejected.count(), 0);

    // Shows that the window can still be closed, and that it was Esc alone that was ignored.
    click(w->B_Sair);
    QVERIFY(!w->isVisible());
}

// Each window base keeps its own Esc: the report window ignores it, the
// simple and consult windows close through their Sair1 action, and the plain
// base leaves it to the dialog, which cancels.
void TstPrintForm5::escOfEachWindowBase_data()
{
    QTest::addColumn<QString>("base");
    QTest::addColumn<bool>("closes");
    QTest::addColumn<bool>("throughSair");

    QTest::newRow("report window stays open") << "TF_Print_Form5" << false << false;
    QTest::newRow("plain base cancels") << "TF_Global_Form5" << true << false;
    QTest::newRow("simple window closes through Sair1") << "TF_Single_Form5" << true << true;
    QTest::newRow("consult window closes through Sair1") << "TF_Consult_Form5" << true << true;
}

void TstPrintForm5::escOfEachWindowBase()
{
    QFETCH(QString, base);
    QFETCH(bool, closes);
    QFETCH(bool, throughSair);

    // QDialog is the common type the four bases are held by. It has no ClientArea, so each branch
    // reads the client area from its own type before handing the window over.
    std::unique_ptr<QDialog> w;
    QWidget* client = nullptr;
    if (base == "TF_Print_Form5") {
        auto* r = TF_Print_Form5::Create<TF_Print_Form5>();
        client = r->ClientArea();
        w.reset(r);
    } else if (base == "TF_Global_Form5") {
        auto* g = new dialogs::TF_Global_Form5();
        client = g->ClientArea();
        w.reset(g);
    } else {
        dialogs::TF_Single_Form5* s = base == "TF_Single_Form5"
            ? dialogs::TF_Single_Form5::Create<dialogs::TF_Single_Form5>()
            : dialogs::TF_Single_Form5::Create<dialogs::TF_Consult_Form5>();
        client = s->ClientArea();
        w.reset(s);
    }
    // A field added after the window was built gives the key press a realistic target: Esc must
    // travel from the focused child up to the window. The client area owns the field.
    auto* field = new QLineEdit(client);
    auto* sair = w->findChild<QAction*>(QStringLiteral("Sair1"));
    QCOMPARE(sair != nullptr, throughSair);
    QSignalSpy rejected(w.get(), &QDialog::rejected);
    // Windows without a Sair1 action get no spy, since there is no sender to watch. The comparison
    // above has already checked that the action exists exactly where the row expects it.
    std::unique_ptr<QSignalSpy> sairSpy(sair ? new QSignalSpy(sair, &QAction::triggered) : nullptr);
    w->show();
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    field->setFocus();

    QTest::keyClick(field, Qt::Key_Escape);
    QCoreApplication::processEvents();

    QCOMPARE(w->isVisible(), !closes);
    // Closing through Sair1 also counts as a rejection, so both ways of closing give exactly one
    // signal. Two would mean that the action and the dialog had each answered the key.
    QCOMPARE(rejected.count(), closes ? 1 : 0);
    if (sairSpy)
        QCOMPARE(sairSpy->count(), 1);
    QVERIFY(errors_.isEmpty());
}

// ---------------------------------------------------------------- the guard

void TstPrintForm5::clickDuringCommandIsIgnored_data()
{
    QTest::addColumn<QString>("running");   // the command that is running
    QTest::addColumn<QString>("clicked");   // the button clicked meanwhile

    QTest::newRow("view during view") << "visualiza" << "visualiza";
    QTest::newRow("print during view") << "visualiza" << "imprime";
    QTest::newRow("view during print") << "imprime" << "visualiza";
    QTest::newRow("print during print") << "imprime" << "imprime";
}

void TstPrintForm5::clickDuringCommandIsIgnored()
{
    QFETCH(QString, running);
    QFETCH(QString, clicked);

    auto w = create<TF_Relatorio>();
    QToolButton* runningButton = running == "visualiza" ? w->B_Visualiza : w->B_Imprime;
    QToolButton* clickedButton = clicked == "visualiza" ? w->B_Visualiza : w->B_Imprime;

    bool nestedClicked = false;
    bool stillRunning = false;
    // Serves as the body of both commands. The first run has calls.size() 1 and queues the second
    // click; a run let through by mistake would see 2 and return at once, so a broken guard shows
    // up as a count and not as endless recursion.
    auto command = [&](QObject*) {
        if (w->calls.size() > 1)
            return;
        // The click waits in the queue; the command's own message
        // processing dispatches it.
        QMetaObject::invokeMethod(w.get(), [&] {
            click(clickedButton);
            nestedClicked = true;
        }, Qt::QueuedConnection);
        QCoreApplication::processEvents();
        // Read after the ignored click has been dispatched. It would be false if that click,
        // though ignored, had lowered the guard of the command still in progress.
        stillRunning = w->commandRunning();
    };
    w->onVisualiza = command;
    w->onImprime = command;

    click(runningButton);

    QVERIFY(nestedClicked);
    QVERIFY(stillRunning);
    QCOMPARE(w->calls.size(), 1);
    QCOMPARE(w->calls[0].handler, running);
    QCOMPARE(w->calls[0].sender, runningButton);
    QVERIFY(!w->commandRunning());
    QVERIFY(errors_.isEmpty());
    QVERIFY(messages_.isEmpty());

    // Once the command has ended, the same click works.
    click(clickedButton);
    // This run finds two entries in calls, so the body returns at once and queues no further
    // click. The count therefore stops at 2.
    QCOMPARE(w->calls.size(), 2);
    QCOMPARE(w->calls[1].handler, clicked);
    QVERIFY(w->calls[1].guarded);
}

void TstPrintForm5::clickDuringModalWindowIsIgnored()
{
    // Declared before the window, so the report is destroyed after the window whose handler refers
    // to it.
    SmallReport fx;
    auto w = create<TF_Relatorio>();
    w->onVisualiza = [&](QObject* sender) { w->Preview(sender, &fx.report); };

    bool inside = false;
    // Armed before the click on the view button, because that click does not return until the
    // preview has closed.
    whenModal([&](QWidget* modal) {
        QCOMPARE(modal, report_framework::F_Preview.data());
        // The report window's buttons, clicked while the preview is up.
        click(w->B_Visualiza);
        click(w->B_Imprime);
        QVERIFY(w->commandRunning());
        QVERIFY(modal->isVisible());
        // A failed check inside the callback leaves only the callback. The flag is set after the
        // checks, so the test function can tell that they were reached and passed.
        inside = true;
        // Esc ends the preview's modal loop. Without it the click that started the command would
        // not return.
        QTest::keyClick(modal, Qt::Key_Escape);
    });
    click(w->B_Visualiza);

    QVERIFY(inside);
    QCOMPARE(w->calls.size(), 1);
    QVERIFY(!w->commandRunning());
    QVERIFY(errors_.isEmpty());
    QVERIFY(messages_.isEmpty());
}

void TstPrintForm5::commandEndsAndGuardResets_data()
{
    QTest::addColumn<bool>("silent");
    QTest::addColumn<QStringList>("reported");

    QTest::newRow("error") << false << QStringList{"ORA-20001: Empresa não informada"};
    QTest::newRow("silent abort") << true << QStringList{};
}

void TstPrintForm5::commandEndsAndGuardResets()
{
    QFETCH(bool, silent);
    QFETCH(QStringList, reported);

    auto w = create<TF_Relatorio>();
    bool after = false;
    // The silent row leaves the command through core::Abort, the other one through an ordinary
    // error. Both must lower the guard, but only the second may be reported.
    auto failing = [&](QObject*) {
        if (silent)
            core::Abort();
        throw core::Error(QStringLiteral("ORA-20001: Empresa não informada"));
        after = true;
    };
    w->onVisualiza = failing;
    w->onImprime = failing;

    click(w->B_Visualiza);
    QCOMPARE(errors_, reported);
    QVERIFY(messages_.isEmpty());
    QVERIFY(!after);
    QVERIFY(!w->commandRunning());

    click(w->B_Imprime);
    // The second button repeats the outcome of the first: 1 times 2 gives two errors in the error
    // row, 0 times 2 gives none in the silent row.
    QCOMPARE(errors_.size(), reported.size() * 2);
    QVERIFY(!w->commandRunning());

    // Both buttons work again.
    w->onVisualiza = nullptr;
    w->onImprime = nullptr;
    click(w->B_Visualiza);
    click(w->B_Imprime);
    // Two failed runs and two good ones make 4, because TF_Relatorio records a run before its
    // callback can throw. The good runs are entries 2 and 3.
    QCOMPARE(w->calls.size(), 4);
    QCOMPARE(w->calls[2].handler, QStringLiteral("visualiza"));
    QCOMPARE(w->calls[3].handler, QStringLiteral("imprime"));
    QCOMPARE(errors_.size(), reported.size() * 2);
    QVERIFY(messages_.isEmpty());
}

// ------------------------------------------------------- derived handlers

void TstPrintForm5::viewOnlyWindowPrintsNothing()
{
    auto w = create<TF_SoVisualiza>();

    click(w->B_Visualiza);
    QCOMPARE(w->calls.size(), 1);
    QCOMPARE(w->calls[0].sender, w->B_Visualiza);
    QVERIFY(w->calls[0].guarded);

    // The class overrides only the view handler, so this click must pass through the base without
    // a new entry, a message or an error, and without leaving the guard up.
    click(w->B_Imprime);
    QCOMPARE(w->calls.size(), 1);
    QVERIFY(!w->commandRunning());
    QVERIFY(w->isVisible());
    QVERIFY(errors_.isEmpty());
    QVERIFY(messages_.isEmpty());
}

void TstPrintForm5::oneHandlerServesBothButtons()
{
    auto w = create<TF_UmHandler>();

    click(w->B_Visualiza);
    click(w->B_Imprime);
    click(w->B_Visualiza);

    QCOMPARE(w->calls.size(), 3);
    QCOMPARE(w->calls[0].sender, w->B_Visualiza);
    QCOMPARE(w->calls[1].sender, w->B_Imprime);
    QCOMPARE(w->calls[2].sender, w->B_Visualiza);
    for (const Call& c : w->calls)
        QVERIFY(c.guarded);
}

void TstPrintForm5::rebindingLaterKeepsGuard()
{
    auto w = create<TF_Relatorio>();
    QList<bool> guarded;
    // Binds on a finished window, after Create has returned. The check that calls stays empty
    // shows that the new handler takes the place of B_VisualizaClick and is not added to it.
    w->bindClick(w->B_Visualiza, [&](QObject* sender) {
        QCOMPARE(sender, w->B_Visualiza);
        guarded << w->commandRunning();
    });

    click(w->B_Visualiza);
    // The new handler replaces the one of the design and still runs inside
    // the guard, as the print button's does.
    QCOMPARE(guarded, QList<bool>{true});
    QVERIFY(w->calls.isEmpty());
    click(w->B_Imprime);
    QCOMPARE(w->calls.size(), 1);
    QCOMPARE(w->calls[0].handler, QStringLiteral("imprime"));
    QVERIFY(w->calls[0].guarded);
    QVERIFY(!w->commandRunning());
}

void TstPrintForm5::clickBoundAfterCreateCannotReenter_data()
{
    QTest::addColumn<QString>("button");
    QTest::newRow("report window's view") << "visualiza";
    QTest::newRow("report window's print") << "imprime";
    // A derived window that offers them binds and shows them.
    QTest::newRow("report window's export") << "exportar";
    QTest::newRow("report window's send") << "envia";
    QTest::newRow("simple window's own command") << "simples";
}

void TstPrintForm5::clickBoundAfterCreateCannotReenter()
{
    QFETCH(QString, button);

    // Both kinds of window are held by their common base, which supplies bindGuarded and
    // commandRunning to the rest of the test.
    std::unique_ptr<controls::FormBase> w;
    QAbstractButton* b = nullptr;
    // Hides the one difference between the two kinds: the simple window binds through bindGuarded,
    // the report window through its bindClick. The command and the checks below are then the same
    // for each row.
    std::function<void(TF_Print_Form5::NotifyEvent)> bind;
    if (button == "simples") {
        auto* simples = dialogs::TF_Single_Form5::Create<dialogs::TF_Single_Form5>();
        w.reset(simples);
        b = simples->addToolBarButton(QStringLiteral("B_Processa"), QStringLiteral("&Processa"),
                                      controls::Glyph::Imprimir, {76, 26});
        bind = [&](TF_Print_Form5::NotifyEvent h) { w->bindGuarded(b, std::move(h)); };
    } else {
        auto* relatorio = TF_Print_Form5::Create<TF_Relatorio>();
        w.reset(relatorio);
        QToolButton* tb = button == "visualiza" ? relatorio->B_Visualiza
                          : button == "imprime"  ? relatorio->B_Imprime
                          : button == "exportar" ? relatorio->B_Exportar
                                                 : relatorio->B_Envia;
        // The button has to be visible to take a real mouse click. For view and print the call
        // changes nothing.
        tb->setVisible(true);
        b = tb;
        bind = [relatorio, tb](TF_Print_Form5::NotifyEvent h) { relatorio->bindClick(tb, std::move(h)); };
    }
    w->show();
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    int runs = 0;
    bool guarded = false;
    // Bound after Create; the command opens a modal loop, from which its
    // own button is clicked again.
    bind([&](QObject*) {
        // Sets a limit for the failing case. Without a guard each run would open a loop and click
        // again, so runs would reach 4 and stop there, and the comparison with 1 would fail
        // instead of the test hanging.
        if (++runs > 3)
            return;   // an unguarded command would recurse
        guarded = w->commandRunning();
        QDialog loop(w.get());
        // The timer fires once loop.exec is running. The nested click is handled completely before
        // reject is called, so a second run would have been counted by the time the loop ends.
        QTimer::singleShot(0, &loop, [&] {
            b->click();
            loop.reject();
        });
        loop.exec();
    });

    QTest::mouseClick(b, Qt::LeftButton);

    QCOMPARE(runs, 1);
    QVERIFY(guarded);
    QVERIFY(!w->commandRunning());
    QVERIFY(errors_.isEmpty());
    QVERIFY(messages_.isEmpty());

    // Once it has ended, the command runs again.
    QTest::mouseClick(b, Qt::LeftButton);
    // The second run opens its own loop and has its nested click ignored as well, so the count
    // goes from 1 to 2 and no further.
    QCOMPARE(runs, 2);
}

void TstPrintForm5::ownFormCreate_data()
{
    QTest::addColumn<bool>("callsBase");
    QTest::newRow("calls the base first") << true;
    QTest::newRow("replaces the base") << false;
}

void TstPrintForm5::ownFormCreate()
{
    QFETCH(bool, callsBase);

    // The argument goes through Create to the constructor, so callBase_ is set before FormCreate
    // reads it.
    auto w = create<TF_ProprioCreate>(callsBase);
    QVERIFY(w->created);
    // The command dispatches a click of its own button while it runs.
    w->onVisualiza = [&](QObject*) {
        // Stops a second run from queueing yet another click; the failure would then appear as two
        // calls.
        if (w->calls.size() > 1)
            return;
        QMetaObject::invokeMethod(w.get(), [&] { click(w->B_Visualiza); }, Qt::QueuedConnection);
        QCoreApplication::processEvents();
    };

    click(w->B_Visualiza);

    // The guard comes with the binding, not with the base FormCreate: the
    // command runs once either way.
    QCOMPARE(w->calls.size(), 1);
    QVERIFY(w->calls[0].guarded);
    QVERIFY(!w->commandRunning());
}

namespace {
// A window of either base whose FormCreate reads what the most derived
// constructor set, and may fail.
template <class Base>
class TF_Criacao : public Base {
public:
    // design_ is set here, in the most derived constructor. FormCreate puts it in the log, so
    // "create design" proves that the window was complete by then. The QPointer behind made turns
    // null when the window is deleted, which shows whether Create destroyed it.
    TF_Criacao(bool fails, QStringList* log, QPointer<QWidget>* made)
        : fails_(fails), log_(log), design_(QStringLiteral("design"))
    {
        *made = this;
    }
    void FormCreate(QObject* sender) override
    {
        // The base part runs first and the log entry comes before the throw, so a failing
        // FormCreate leaves "create design" in the log as well.
        Base::FormCreate(sender);
        *log_ << "create " + design_;
        if (fails_)
            throw core::Error(QStringLiteral("ORA-00942: table or view does not exist"));
    }
    // The simple window's clean-up handler (a plain member on the other base).
    void FormDestroy(QObject*) { *log_ << QStringLiteral("destroy"); }

private:
    bool fails_;
    // Not owned: it points to the test's list, which must outlive the window because FormDestroy
    // may still write to it.
    QStringList* log_;
    QString design_;
};
} // namespace

// Create runs FormCreate once, after the whole window is made; an error of
// it is the report window's handler's, while it leaves the simple window's
// Create and takes the half-made window with it.
void TstPrintForm5::formCreateOfEachWindowBase_data()
{
    QTest::addColumn<QString>("base");
    QTest::addColumn<bool>("fails");
    QTest::addColumn<QStringList>("log");
    QTest::addColumn<bool>("returned");   // Create returned the window
    QTest::addColumn<QStringList>("reported");

    const QStringList ora{"ORA-00942: table or view does not exist"};
    QTest::newRow("report window") << "TF_Print_Form5" << false << QStringList{"create design"} << true
                                   << QStringList{};
    // The report window's error ends in the application's handler, so the window is still returned
    // and the text appears in errors_.
    QTest::newRow("report window, failing") << "TF_Print_Form5" << true << QStringList{"create design"} << true
                                            << ora;
    QTest::newRow("simple window") << "TF_Single_Form5" << false << QStringList{"create design"} << true
                                   << QStringList{};
    // Here the error leaves Create, so nothing is returned or reported, and the log ends with the
    // clean-up handler's "destroy".
    QTest::newRow("simple window, failing") << "TF_Single_Form5" << true
                                            << QStringList{"create design", "destroy"} << false << QStringList{};
}

void TstPrintForm5::formCreateOfEachWindowBase()
{
    QFETCH(QString, base);
    QFETCH(bool, fails);
    QFETCH(QStringList, log);
    QFETCH(bool, returned);
    QFETCH(QStringList, reported);

    // Declared before the window, so the list and the pointer are still there when the window is
    // destroyed at the end of the function.
    QStringList seen;
    QPointer<QWidget> made;
    std::unique_ptr<QDialog> w;
    QString escaped;
    try {
        if (base == "TF_Print_Form5")
            w.reset(TF_Print_Form5::Create<TF_Criacao<TF_Print_Form5>>(fails, &seen, &made));
        else
            w.reset(dialogs::TF_Single_Form5::Create<TF_Criacao<dialogs::TF_Single_Form5>>(fails, &seen, &made));
    } catch (const core::Error& e) {
        escaped = e.message();
    }

    // Compared while a returned window is still alive, so a clean-up entry written on its later
    // destruction does not count here.
    QCOMPARE(seen, log);
    QCOMPARE(w != nullptr, returned);
    // If Create did not return the window, it must also have deleted it. A leaked window would
    // keep made set.
    QCOMPARE(made.isNull(), !returned);
    QCOMPARE(errors_, reported);
    QCOMPARE(escaped.isEmpty(), returned);
    if (w)
        QCOMPARE(static_cast<QWidget*>(w.get()), made.data());
}

// ------------------------------------------------- exit before the command

void TstPrintForm5::fieldExitRunsBeforeCommand_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");

    QTest::newRow("text field") << "E_Codigo" << "0042";
    QTest::newRow("numeric field with range") << "E_Valor" << "7";
}

void TstPrintForm5::fieldExitRunsBeforeCommand()
{
    QFETCH(QString, field);
    QFETCH(QString, typed);

    QStringList events;   // outlives the window, whose fields may still exit
    auto w = create<TF_Campos>();
    // The range 1 to 10 contains the typed 7, so the exit is expected to keep the value and report
    // "exit 7".
    w->E_Valor->setMinValue(1);
    w->E_Valor->setMaxValue(10);
    connect(w->E_Codigo, &QLineEdit::editingFinished, w.get(),
            [&] { events << "editingFinished " + w->E_Codigo->text(); });
    connect(w->E_Valor, &TNumEdit::exit, w.get(),
            [&] { events << "exit " + QString::number(w->E_Valor->value()); });
    w->onVisualiza = [&](QObject*) {
        events << "command";
        // By the time the command runs, the click must already have taken the focus from the
        // field. Otherwise a report would read its filters before the field had finished its exit
        // work.
        QVERIFY(!w->E_Codigo->hasFocus() && !w->E_Valor->hasFocus());
    };

    auto* edit = w->findChild<QLineEdit*>(field);
    edit->setFocus();
    QTest::keyClicks(edit, typed);
    click(w->B_Visualiza);

    const QString exit = field == "E_Codigo" ? "editingFinished 0042" : "exit 7";
    // Comparing the whole list checks order and number together: one exit, then one command. An
    // exit repeated or arriving late would fail.
    QCOMPARE(events, QStringList({exit, "command"}));
}

// ------------------------------------------------------------ translations

void TstPrintForm5::toolBarFollowsLanguage_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QStringList>("captions");   // window, view, print, send, exit
    QTest::addColumn<QStringList>("hints");      // view, print, send, exit

    QTest::newRow("Spanish") << 2
        << QStringList{"Reporte", "&Ver", "&Imprime", "&Envia", "&Salir"}
        << QStringList{"Vea el informe en video", "Imprimir el informe", "Enviar correo", "Cierre la ventana"};
    QTest::newRow("English") << 3
        << QStringList{"Report", "&View", "&Print", "&Send", "E&xit"}
        << QStringList{"View the report on video", "Print the report", "Send E-mail", "Close the window"};
    QTest::newRow("back to Portuguese") << 1
        << QStringList{"Relatorio", "&Visualiza", "&Imprime", "&Envia", "&Sair"}
        << QStringList{"Exibir o relatório em vídeo", "Imprimir o relatório", "Enviar E-mail", "Fechar a janela"};
}

void TstPrintForm5::toolBarFollowsLanguage()
{
    QFETCH(int, language);
    QFETCH(QStringList, captions);
    QFETCH(QStringList, hints);

    // The second window sets its own title. A language change must translate its buttons but leave
    // this title alone, while the plain window's title follows the language.
    const QString ownCaption = QStringLiteral("Relatório de Saldo Disponível por Vencimento");
    auto base = create<TF_Print_Form5>();
    auto derived = create<TF_Relatorio>();
    derived->setCaption(ownCaption);

    // A failed comparison in this lambda returns only from the lambda, so the caller asks
    // currentTestFailed after the first two calls to keep later checks from adding noise.
    auto check = [&](TF_Print_Form5* w, const QString& caption) {
        QCOMPARE(w->windowTitle(), caption);
        QCOMPARE(QStringList({w->B_Visualiza->text(), w->B_Imprime->text(), w->B_Envia->text(),
                              w->B_Sair->text()}),
                 captions.mid(1));
        QCOMPARE(QStringList({w->B_Visualiza->toolTip(), w->B_Imprime->toolTip(), w->B_Envia->toolTip(),
                              w->B_Sair->toolTip()}),
                 hints);
        // In English "E&xit" takes Alt+X: export answers Alt+E there.
        QCOMPARE(w->B_Exportar->text(), language == 3 ? QStringLiteral("&Export") : QStringLiteral("E&xportar"));
        QCOMPARE(w->B_Exportar->toolTip(), language == 3 ? QStringLiteral("Export") : QStringLiteral("Exportar"));
        using controls::Glyph;
        checkToolBarButton(w->B_Visualiza, Glyph::Visualizar);
        checkToolBarButton(w->B_Imprime, Glyph::Imprimir);
        checkToolBarButton(w->B_Exportar, Glyph::Exportar);
        checkToolBarButton(w->B_Envia, Glyph::Enviar);
        checkToolBarButton(w->B_Sair, Glyph::Sair);
        checkTextsFit(w);
    };

    // Goes to another language first, so that the target is a real change. init leaves language 1
    // active, so the Portuguese row goes 1, 3, 1; the Spanish row goes 1, 1, 2.
    dispatcher_.setActiveLanguage(language == 1 ? 3 : 1);
    dispatcher_.setActiveLanguage(language);
    check(base.get(), captions[0]);
    if (QTest::currentTestFailed())
        return;
    check(derived.get(), ownCaption);
    if (QTest::currentTestFailed())
        return;

    // A window created now starts in the dispatcher's language.
    auto later = create<TF_Print_Form5>();
    check(later.get(), captions[0]);
}

// ------------------------------------------------------ other base handlers

void TstPrintForm5::printerSetupIgnoresCancel()
{
    auto w = create<TF_Relatorio>();
    auto* B_Configura = new QToolButton(w->ClientArea());
    // A child added to a window that is already visible stays hidden until it is shown, and the
    // test clicks it with the mouse.
    B_Configura->show();
    // A derived design binds its set-up button to the base handler.
    connect(B_Configura, &QToolButton::clicked, w.get(), [&] { w->B_ConfiguraClick(B_Configura); });

    bool asked = false;
    whenModal([&](QWidget* modal) {
        // The cast fails if the modal window is not a print dialog, so the test also checks which
        // dialog the base handler opens. Esc then cancels it, which must leave no error or message
        // and keep the window open.
        auto* dialog = qobject_cast<QPrintDialog*>(modal);
        QVERIFY(dialog);
        QVERIFY(dialog->testOption(QAbstractPrintDialog::PrintPageRange));
        asked = true;
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    QTest::mouseClick(B_Configura, Qt::LeftButton);

    QVERIFY(asked);
    QVERIFY(w->isVisible());
    QVERIFY(errors_.isEmpty());
    QVERIFY(messages_.isEmpty());
}

void TstPrintForm5::formShowRunsOnEveryShow()
{
    // Counts the base window's FormShow calls through an override that still runs the base part.
    struct TF_ComShow : TF_Print_Form5 {
        int shows = 0;
        void FormShow(QObject* sender) override
        {
            TF_Print_Form5::FormShow(sender);
            ++shows;
        }
    };
    auto w = create<TF_ComShow>();
    // The helper has shown the window once. The exit button then hides it without destroying it,
    // so the same object can be shown again and the count must reach 2.
    QCOMPARE(w->shows, 1);
    click(w->B_Sair);
    QVERIFY(!w->isVisible());
    w->show();
    QCOMPARE(w->shows, 2);
}

// ------------------------------------------------------------------ preview

void TstPrintForm5::previewShowsReportAndReleasesIt()
{
    SmallReport fx;
    auto w = create<TF_Relatorio>();
    w->onVisualiza = [&](QObject* sender) { w->Preview(sender, &fx.report); };

    // Keeps its own pointer to the preview, since F_Preview is expected to go null. It follows the
    // window's deletion too, which tells a closed preview from a released one.
    QPointer<report_framework::TF_Preview> seen;
    whenModal([&](QWidget* modal) {
        seen = report_framework::F_Preview;
        QVERIFY(seen);
        QCOMPARE(modal, seen.data());
        auto* viewer = seen->findChild<rpt::Viewer*>(QStringLiteral("ppViewer1"));
        QVERIFY(viewer);
        QCOMPARE(viewer->report(), &fx.report);
        // Waits with a timeout, as the page may not be ready at the moment the preview window is
        // up.
        QTRY_COMPARE(viewer->pageCount(), 1);
        QTest::keyClick(modal, Qt::Key_Escape);
    });
    click(w->B_Visualiza);

    // When the command returns, the preview is hidden but still exists. Its deletion is left to
    // the event loop, which the QTRY check below keeps running until F_Preview is null.
    QVERIFY(seen);
    QVERIFY(!seen->isVisible());
    QCOMPARE(fx.report.deviceType(), rpt::Report::Screen);
    QCOMPARE(w->calls.size(), 1);
    QVERIFY(!w->commandRunning());
    QTRY_VERIFY(report_framework::F_Preview.isNull());
    QVERIFY(seen.isNull());
    QVERIFY(errors_.isEmpty());
}

namespace {
// Fails the showing of the next preview window, from inside its Execute.
class FailShow : public QObject {
public:
    // Installed on the application, so it sees the events of other objects as well and picks out
    // the Show event of a preview window. It removes itself before throwing, which limits the
    // failure to one preview; other events pass on unchanged.
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Show && qobject_cast<report_framework::TF_Preview*>(o)) {
            qApp->removeEventFilter(this);
            throw core::Error(QStringLiteral("Falha ao abrir a visualização"));
        }
        return false;
    }
};
} // namespace

void TstPrintForm5::previewReleasedWhenInterrupted_data()
{
    QTest::addColumn<bool>("failShow");
    QTest::addColumn<QString>("error");

    // In this row the error leaves Preview and passes through the command. In the next row it
    // arises while the preview is open, is reported there, and the command ends normally after
    // Esc.
    QTest::newRow("Execute fails") << true << "Falha ao abrir a visualização";
    QTest::newRow("generation fails in the preview") << false << "ORA-01403: no data found";
}

void TstPrintForm5::previewReleasedWhenInterrupted()
{
    QFETCH(bool, failShow);
    QFETCH(QString, error);

    SmallReport fx;
    // Throws when the report starts to print, which in the second row happens inside the open
    // preview.
    fx.report.setBeforePrint([] { throw core::Error(QStringLiteral("ORA-01403: no data found")); });
    auto w = create<TF_Relatorio>();
    QString caught;
    w->onVisualiza = [&](QObject* sender) {
        try {
            w->Preview(sender, &fx.report);
        } catch (const core::Error& e) {
            // Notes the error and throws it on unchanged. The text shows whether the error came
            // out of Preview, and the rethrow lets the window's normal handling and the guard
            // reset still take place.
            caught = e.message();
            throw;
        }
    };

    QPointer<report_framework::TF_Preview> seen;
    FailShow failing;
    if (failShow)
        qApp->installEventFilter(&failing);
    else
        whenModal([&](QWidget* modal) {
            seen = report_framework::F_Preview;
            QCOMPARE(modal, seen.data());
            // Waits until the error has been reported while the preview is still open, and only
            // then closes it. Esc sent earlier could end the preview before the report had failed.
            QTRY_COMPARE(errors_, QStringList{error});
            QTest::keyClick(modal, Qt::Key_Escape);
        });
    click(w->B_Visualiza);
    // No modal window comes up in this row, so the pointer is read after the click. It is still
    // set then, because the failed preview has yet to be deleted by the event loop.
    if (failShow)
        seen = report_framework::F_Preview;

    QCOMPARE(errors_, QStringList{error});
    // Only an error out of Execute itself reaches the report window's handler.
    QCOMPARE(caught, failShow ? error : QString());
    QVERIFY(messages_.isEmpty());
    QVERIFY(seen);
    QVERIFY(!w->commandRunning());
    QTRY_VERIFY(report_framework::F_Preview.isNull());
    QVERIFY(seen.isNull());
    QVERIFY(!QApplication::activeModalWidget());

    // The view button works again.
    w->onVisualiza = nullptr;
    click(w->B_Visualiza);
    // The interrupted run and this one make 2. The callback is empty now, so the second click only
    // adds its entry.
    QCOMPARE(w->calls.size(), 2);
}

// Expands to a main that creates the application object and runs the slots. The moc file is
// included below because the class with Q_OBJECT is declared in this source file and not in a
// header.
QTEST_MAIN(TstPrintForm5)
#include "tst_print_form5.moc"
