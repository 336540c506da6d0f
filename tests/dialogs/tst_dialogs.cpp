// The simple and consult window bases driven like a user would: real
// windows, real key presses and clicks, a real SQLite database behind the
// consult grid. The title-click rewrite is checked on its own as a table.
#include "WindowChecks.h"
#include "KaldoFixture.h"

#include "controls/DBGrid.h"
#include "controls/NumEdit.h"
#include "dialogs/C_Consult_Form5.h"
#include "dialogs/C_PesquisaGlobal.h"
#include "dialogs/C_PesquisaGlobal5.h"
#include "dialogs/SqlClauses.h"
#include "platform/core/Errors.h"
#include "platform/app/Messages.h"
#include "platform/app/ModuleApplication.h"
#include "platform/data/Connection.h"
#include "platform/data/Query.h"
#include "platform/i18n/LangDispatcher.h"
#include "platform/i18n/Localizer.h"

#include <QAction>
#include <QApplication>
#include <QGridLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTemporaryFile>
#include <QSignalSpy>
#include <QTimer>
#include <QToolButton>
#include <QtTest>
#include <memory>

using controls::TDBGrid;
using controls::TNumEdit;
using dialogs::TF_Consult_Form5;
using dialogs::TF_Single_Form5;

namespace {

// A consult window with a field of each kind the Enter rule tells apart,
// in this tab order: code, value, grid over Q_Gado, memo.
class TF_Consulta : public TF_Consult_Form5 {
public:
    // Each widget is created with ClientArea() as parent and the query with the window itself, so
    // Qt's parent ownership frees them all with the window and the raw pointers below need no
    // delete. bindTitleClick connects the grid's title clicks to the sort rewrite that
    // titleClicksSortTheGridsQuery exercises.
    explicit TF_Consulta(QWidget* owner = nullptr) : TF_Consult_Form5(owner)
    {
        auto* layout = new QGridLayout(ClientArea());
        E_Codigo = new QLineEdit(ClientArea());
        E_Codigo->setObjectName(QStringLiteral("E_Codigo"));
        E_Valor = new TNumEdit(ClientArea());
        E_Valor->setObjectName(QStringLiteral("E_Valor"));
        Grade = new TDBGrid(ClientArea());
        Grade->setObjectName(QStringLiteral("Grade"));
        Memo = new QPlainTextEdit(ClientArea());
        Memo->setObjectName(QStringLiteral("Memo"));
        layout->addWidget(E_Codigo, 0, 0);
        layout->addWidget(E_Valor, 0, 1);
        layout->addWidget(Grade, 1, 0);
        layout->addWidget(Memo, 1, 1);
        // Each call puts its second widget right after its first, so the three calls have to chain
        // from front to back. The Enter tests read the result directly: Return in E_Codigo must
        // land on E_Valor, and Return in E_Valor on Grade.
        setTabOrder(E_Codigo, E_Valor);
        setTabOrder(E_Valor, Grade);
        setTabOrder(Grade, Memo);
        Q_Gado = new data::Query(this);
        // After the C++ escapes the last column reads "peso ""kg""" in SQL, an identifier whose
        // real name is peso "kg". It is there so that a title click has to quote a name that
        // itself contains quotes.
        Q_Gado->setSql(QStringList{QStringLiteral("select codigo, nome, \"peso \"\"kg\"\"\" from gado")});
        Grade->setDataSource(Q_Gado);
        bindTitleClick(Grade);
    }

    // The base handler runs first and the step is recorded afterwards, so an entry in steps also
    // proves that the base handler came back without an exception.
    void FormCreate(QObject* sender) override
    {
        TF_Consult_Form5::FormCreate(sender);
        steps << QStringLiteral("create");
    }
    void FormShow(QObject* sender) override
    {
        TF_Consult_Form5::FormShow(sender);
        steps << QStringLiteral("show");
    }
    // The destroy entry goes to a list outside the window, because steps dies with the window and
    // could not be read afterwards. objectName tells several windows apart in one list.
    void FormDestroy(QObject* sender) override
    {
        TF_Consult_Form5::FormDestroy(sender);
        if (log)
            *log << QStringLiteral("destroy ") + objectName();
    }

    QLineEdit* E_Codigo;
    TNumEdit* E_Valor;
    TDBGrid* Grade;
    QPlainTextEdit* Memo;
    data::Query* Q_Gado;
    QStringList steps;
    // Null in most tests, so their windows are destroyed without a record. A test that sets it
    // must keep the list alive until the window is gone, since FormDestroy writes through the
    // pointer.
    QStringList* log = nullptr;
};

// The window comes from Create, so its FormCreate has already run, and it goes back through the
// matching Deleter. A window that fails to become active gives a warning here and no failure; the
// focus checks of the calling test then decide.
std::unique_ptr<TF_Consulta, TF_Single_Form5::Deleter> shown()
{
    std::unique_ptr<TF_Consulta, TF_Single_Form5::Deleter> w(TF_Single_Form5::Create<TF_Consulta>());
    w->show();
    if (!QTest::qWaitForWindowActive(w.get()))
        qWarning("window did not become active");
    return w;
}

// The values of a column, the query's current row left where it was.
QStringList column(data::Query* q, const QString& name)
{
    QStringList out;
    // Walking the rows moves the query, and the grid follows the query's current row. The position
    // is saved here and restored by moveTo, so a check in the middle of a test does not change
    // which row a later Return would choose.
    const int at = q->recNo();
    // Bound once, as a reference: the field object stays the same while the query moves, and
    // asString gives the value of whichever row is current at that pass.
    const data::Field& f = q->fieldByName(name);
    for (q->first(); !q->eof(); q->next())
        out << f.asString();
    q->moveTo(at);
    return out;
}

// Types text into a field: key by key where the test keyboard has the keys
// (plain ASCII), else as the input method would.
void type(QLineEdit* field, const QString& text)
{
    // Working character by character keeps the order when both ways are mixed. For "João" the J
    // and the first o are key clicks, ã is inserted at the cursor, and the last o is a key click
    // again. Like a key, insert replaces a selection, so a preceding selectAll works for both.
    for (const QChar c : text) {
        if (c.unicode() < 128)
            QTest::keyClicks(field, QString(c));
        else
            field->insert(QString(c));
    }
}

// Clicks the middle of a column title. The position is in viewport coordinates, which is why the
// click goes to the header's viewport: a section that starts at 100 and is 80 wide is clicked at x
// = 140. The section is the column's index in the model, hidden columns included.
void clickTitle(TDBGrid* grid, int section)
{
    QHeaderView* h = grid->horizontalHeader();
    const int x = h->sectionViewportPosition(section) + h->sectionSize(section) / 2;
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(x, h->height() / 2));
}

// Runs steps inside the modal loop that open starts, once dialog is the
// active modal window; open's result comes back. A dialog still open after
// the steps (or after ten seconds) is closed, which fails the test.
template <class Steps, class OpenFn>
void modalOpen(QDialog* dialog, Steps steps, OpenFn open, QVariant* result = nullptr)
{
    // Two flags, because a failed check inside a lambda returns from that lambda alone. ran stays
    // false when the dialog never became the active modal window; leftOpen is set when the steps
    // ended without closing it. Both are judged after open has returned.
    bool ran = false;
    bool leftOpen = false;
    // Posted before open is called, since open blocks: the zero timer fires from the event loop
    // that the dialog itself runs. The lambda uses locals of this function by reference, so open
    // must not return before the steps have run.
    QTimer::singleShot(0, dialog, [&] {
        // On failure this macro leaves the lambda at once. The dialog then stays open with ran
        // still false until the guard timer rejects it.
        QTRY_VERIFY(QApplication::activeModalWidget() == dialog);
        (void)QTest::qWaitForWindowActive(dialog);
        steps();
        ran = true;
        // A check that fails inside steps returns from steps, not from here, so this point is
        // still reached and the dialog may be waiting for a user. Rejecting it lets open return,
        // and the run goes on to report instead of hanging.
        if (dialog->isVisible()) {
            leftOpen = true;
            dialog->reject();
        }
    });
    // Started before open for the same reason as the steps. Being a local object, it is stopped by
    // its destructor when the function returns, so it cannot reject the dialog during a later
    // opening.
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, dialog, [&] { dialog->reject(); });
    guard.start(10000);
    const QVariant r = open();
    // Stored before the two checks below, which leave the function when they fail. They leave this
    // function only: the calling test carries on, with the failure already recorded by QtTest.
    if (result)
        *result = r;
    QVERIFY(ran);
    QVERIFY2(!leftOpen, "the steps left the dialog open");
}

// The short form for the global search dialog, whose Open takes no arguments because the caller
// has set Query, ResultField and WordSearch on the dialog beforehand. The predicate dialogs take
// theirs in Open and use modalOpen directly.
template <class Steps>
void modal(dialogs::TF_PesquisaGlobal* dialog, Steps steps, QVariant* result = nullptr)
{
    modalOpen(dialog, steps, [&] { return dialog->Open(); }, result);
}

} // namespace

// QtTest runs the private slots in the order written, with init and cleanup around each data row,
// and a slot named with _data fills the table of the slot it precedes. Database, connection and
// dispatcher are shared by all the tests, so a test that changes gado, dono or the entidade rows
// would disturb those after it; tests that need a table to vanish or to be large create their own.
class TstDialogs : public QObject {
    Q_OBJECT

    std::unique_ptr<KaldoFixture> fx;
    // Works on the handle owned by fx and so must go first. cleanupTestCase does that explicitly,
    // and the declaration order gives the same result if it did not run, since members are
    // destroyed from last to first.
    std::unique_ptr<data::Connection> conn;
    i18n::LangDispatcher dispatcher;
    // Filled by the exception handler set in initTestCase. cleanup fails the test if anything is
    // left in it, so a test that provokes an error has to check the text and then clear the list
    // itself.
    QStringList errors;

private slots:
    void initTestCase()
    {
        // Set before any window exists. The expected texts are written the Brazilian way, for
        // instance 1.234,00 in localizaEndsTheEdit, and must not depend on the locale of the
        // machine running the tests.
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        i18n::LangDispatcher::setMain(&dispatcher);
        // Exceptions that reach the application object are collected as text instead of being
        // shown. The handler captures this, so cleanupTestCase has to take it out again before the
        // test object dies.
        app::ModuleApplication::instance().setOnException(
            [this](QObject*, const std::exception& e) { errors << core::errorText(e); });
        fx = std::make_unique<KaldoFixture>();
        // The three rows give a different order for every column, so a sort by the wrong one is
        // noticed: by codigo Nelore, Angus, Brahman; by nome Angus, Brahman, Nelore; by weight
        // Brahman (450), Nelore (480.5), Angus (510).
        fx->exec(QStringLiteral("CREATE TABLE gado (codigo INTEGER, nome TEXT, \"peso \"\"kg\"\"\" REAL);"
                                "INSERT INTO gado VALUES (1, 'Nelore', 480.5), (2, 'Angus', 510), (3, 'Brahman', 450);"));
        // Names picked for the searches: two end in Souza, one alone ends in Lima, one holds an
        // apostrophe (doubled here because it stands in an SQL literal) and one holds a percent
        // sign as plain text.
        fx->exec(QStringLiteral("CREATE TABLE dono (codigo INTEGER, nome TEXT);"
                                "INSERT INTO dono VALUES (1, 'Ana Souza'), (2, 'João D''Ávila'), (3, 'Mariana Lima'),"
                                " (4, 'Pedro Souza'), (5, '100% Boi');"));
        // Names as the rendition holds them (nome sorts by PT_BR).
        fx->exec(QStringLiteral("INSERT INTO kaldo_ven.entidade (id_entidade, nome) VALUES"
                                " (1, 'João Ávila'), (2, 'JOÃO CONCEIÇÃO'), (3, 'Ângela de Goiânia'),"
                                " (4, 'ávila Comércio'), (5, 'Édson Ação'), (6, 'Antonio Joao'), (7, 'edson goiania'),"
                                " (8, 'Zé x'' or 1=1 -- Filho'), (9, 'ana souza'), (10, 'Ana Souza'), (11, 'Bruno');"));
        // The connection is put on the fixture's own handle. What a test creates or drops with
        // fx->exec is therefore seen at once by the queries of the windows, with no second
        // database involved.
        conn = std::make_unique<data::Connection>();
        conn->setDatabaseName(QStringLiteral("Data_Base"));
        conn->attachHandle(fx->db);
    }

    // Both lines undo what an earlier test may leave: a failed check can skip its own
    // errors.clear(), and toolBarFollowsLanguage ends with whichever language its row asked for.
    void init()
    {
        errors.clear();
        dispatcher.setActiveLanguage(1);
    }

    void cleanup()
    {
        // Deferred deletes normally wait for the event loop. Sending them here makes windows
        // released with deleteLater die within the test that made them, so an error raised by
        // their destruction is counted below in the right test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // A modal window left behind would keep input from the windows of the next test, so it is
        // reported here, at its cause.
        QVERIFY(!QApplication::activeModalWidget());
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join(QLatin1Char('\n'))));
    }

    void cleanupTestCase()
    {
        // The connection goes before the fixture that owns its handle. The handler and the main
        // dispatcher are then taken out because both refer to members of this object, which
        // outlives neither the application object nor any window closed later.
        conn.reset();
        fx.reset();
        app::ModuleApplication::instance().setOnException({});
        i18n::LangDispatcher::setMain(nullptr);
    }

    // ------------------------------------------------- the title-click rewrite

    void ordenarPor_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QStringList>("expected");

        // The two markers are SQL comments standing on lines of their own. They divide the
        // statement into the caller's part, the filter after the first marker and the sort after
        // the second, and the rewrites find their place by them.
        const QString w = dialogs::ClausulaWhere;
        const QString o = dialogs::ClausulaOrderBy;
        QTest::newRow("first click: both markers appended")
            << QStringList{"select *", "  from gado"} << "NOME"
            << QStringList{"select *", "  from gado", w, o, "ORDER BY \"NOME\""};
        QTest::newRow("second click: only the sort part replaced")
            << QStringList{"select *", "  from gado", w, o, "ORDER BY \"NOME\""} << "CODIGO"
            << QStringList{"select *", "  from gado", w, o, "ORDER BY \"CODIGO\""};
        // What stands between the two markers is kept, and everything after the order marker is
        // dropped, including the continuation line ", codigo desc". Replacing just one line would
        // have left that fragment behind the new sort.
        QTest::newRow("the filter before the sort part stays")
            << QStringList{"select *", "  from gado", "where codigo > 1", w, "and nome like 'A%'", o,
                           "ORDER BY \"NOME\"", "  , codigo desc"}
            << "CODIGO"
            << QStringList{"select *", "  from gado", "where codigo > 1", w, "and nome like 'A%'", o,
                           "ORDER BY \"CODIGO\""};
        // With markers at index 1 and index 3 the cut is made at index 3. Taking the first would
        // cut into the sub-query and lose its closing parenthesis.
        QTest::newRow("the last order marker counts")
            << QStringList{"select * from (select * from gado", o, "order by 1)", o, "ORDER BY \"A\""} << "B"
            << QStringList{"select * from (select * from gado", o, "order by 1)", o, "ORDER BY \"B\""};
        // The marker is searched for within the lines, and the line that holds it is replaced
        // whole by the bare marker. Here the text "from gado" before it goes as well, and no
        // filter marker is added, since an order marker was found.
        QTest::newRow("marker inside a longer line")
            << QStringList{"select *", "from gado " + o + " order by 2"} << "NOME"
            << QStringList{"select *", o, "ORDER BY \"NOME\""};
        // A hit at index 0 is treated like no hit: both markers are appended and the first line
        // stays as it was, so the result holds the order marker twice.
        QTest::newRow("marker on the first line counts as none")
            << QStringList{o + " select *", "from gado"} << "NOME"
            << QStringList{o + " select *", "from gado", w, o, "ORDER BY \"NOME\""};
        QTest::newRow("marker in other letter case is no marker")
            << QStringList{"select *", "/* clausula order by */", "from gado"} << "NOME"
            << QStringList{"select *", "/* clausula order by */", "from gado", w, o, "ORDER BY \"NOME\""};
        // Quotes in the name are doubled and the whole is put in quotes: peso "kg" becomes "peso
        // ""kg""", which SQL reads as one identifier.
        QTest::newRow("double quote in the field name doubled")
            << QStringList{"select *"} << "peso \"kg\""
            << QStringList{"select *", w, o, "ORDER BY \"peso \"\"kg\"\"\""};
        // Such a name, once written into the sort line, would be taken for the marker at the next
        // click. The statement comes back unchanged instead, and the same goes for a line break,
        // which would split the sort line in two.
        QTest::newRow("field name holding the order marker: no sort")
            << QStringList{"select *", w, o, "ORDER BY \"A\""} << "x" + o
            << QStringList{"select *", w, o, "ORDER BY \"A\""};
        QTest::newRow("field name holding a line break: no sort")
            << QStringList{"select *"} << "a\nb" << QStringList{"select *"};
        QTest::newRow("empty statement")
            << QStringList{} << "X" << QStringList{w, o, "ORDER BY \"X\""};
    }

    void ordenarPor()
    {
        QFETCH(QStringList, lines);
        QFETCH(QString, field);
        QFETCH(QStringList, expected);
        QCOMPARE(dialogs::ordenarPor(lines, field), expected);
    }

    // ------------------------------------------ the search dialogs' rewrites

    void padraoPesquisa_data()
    {
        // The mode travels through the table as an int and is cast back to ModoPesquisa in the
        // test.
        QTest::addColumn<QString>("word");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("pattern");
        using dialogs::ModoPesquisa;
        // The wildcard is placed around the word without a special case for an empty one: both
        // sides for contents gives %%, one side for start or end gives a single %. All three match
        // every name that is not null.
        QTest::newRow("empty, contents") << "" << int(ModoPesquisa::Conteudo) << "%%";
        QTest::newRow("empty, start") << "" << int(ModoPesquisa::IniciadoPor) << "%";
        QTest::newRow("empty, end") << "" << int(ModoPesquisa::FinalizadoPor) << "%";
        // Blanks at the ends go before the wildcards are added, while the one inside the word
        // stays. The letter ç has to become Ç too, because the pattern is compared with an
        // upper-cased column.
        QTest::newRow("upper-cased and trimmed") << "  nelore ç " << int(ModoPesquisa::Conteudo) << "%NELORE Ç%";
        // Wildcards typed by the user are not escaped. a_b%c for start becomes A_B%C%, in which
        // the underscore stands for one character and the inner percent for any run of them.
        QTest::newRow("typed wildcards stay") << "a_b%c" << int(ModoPesquisa::IniciadoPor) << "A_B%C%";
        QTest::newRow("end") << "x" << int(ModoPesquisa::FinalizadoPor) << "%X";
    }

    void padraoPesquisa()
    {
        QFETCH(QString, word);
        QFETCH(int, mode);
        QFETCH(QString, pattern);
        QCOMPARE(dialogs::padraoPesquisa(word, dialogs::ModoPesquisa(mode)), pattern);
    }

    void ordenarAlternando_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QStringList>("expected");
        // The direction is remembered in the statement itself: the comment written after ASC or
        // DESC is what the next click finds, so no separate state has to be kept in the dialog.
        const QString asc = QStringLiteral(" ASC /* ORDER ASC */");
        const QString desc = QStringLiteral(" DESC /* ORDER DESC */");
        QTest::newRow("no clauses: ascending")
            << QStringList{"select * from gado"} << "NOME"
            << QStringList{"select * from gado", " order by \"NOME\"" + asc};
        // Every rewrite puts a blank of its own in front of "order by" and leaves the one already
        // there, so the expected text starts with one blank, then two here, then three in the next
        // row. The blanks are part of the comparison.
        QTest::newRow("ascending by the column: descending")
            << QStringList{"select * from gado", " order by \"NOME\"" + asc} << "NOME"
            << QStringList{"select * from gado", "  order by \"NOME\"" + desc};
        QTest::newRow("descending: ascending again")
            << QStringList{"select * from gado", "  order by \"NOME\"" + desc} << "NOME"
            << QStringList{"select * from gado", "   order by \"NOME\"" + asc};
        QTest::newRow("another column starts ascending")
            << QStringList{"select * from gado", " order by \"NOME\"" + asc} << "CODIGO"
            << QStringList{"select * from gado", "  order by \"CODIGO\"" + asc};
        // Once there is a where clause, the text from it onward is put together again on one line,
        // with the keyword in lower case. The parameter name has to come through exactly, as the
        // query still holds a value for it.
        QTest::newRow("where without order by keeps the filter and its parameter")
            << QStringList{"select * from gado", "WHERE upper(nome) like :WordSearch"} << "NOME"
            << QStringList{"select * from gado", " where upper(nome) like :WordSearch order by \"NOME\"" + asc};
        // The two blanks before where are the one that stood before the cut and the one that the
        // rewrite adds. The old "order by codigo" on the second line is replaced, not extended.
        QTest::newRow("where and order by")
            << QStringList{"select * from gado where codigo > 1", "order by codigo"} << "NOME"
            << QStringList{"select * from gado  where codigo > 1 order by \"NOME\"" + asc};
        // Without a direction after the column name the old sort is neither the ascending nor the
        // descending form, and the expected result is the statement with no sort at all, with the
        // blank before the cut left at its end.
        QTest::newRow("old order exactly the column: no order by")
            << QStringList{"select * from gado order by \"NOME\""} << "NOME"
            << QStringList{"select * from gado "};
        QTest::newRow("double quote doubled")
            << QStringList{"select * from gado"} << "peso \"kg\""
            << QStringList{"select * from gado", " order by \"peso \"\"kg\"\"\"" + asc};
        // The rewrite looks for the words where and order by in the text, in any letter case.
        // ANYWHERE contains the first, so written into the statement it would mislead the next
        // rewrite; the lines are returned untouched.
        QTest::newRow("name holding where: unchanged")
            << QStringList{"select * from gado"} << "ANYWHERE" << QStringList{"select * from gado"};
        QTest::newRow("name holding order by: unchanged")
            << QStringList{"select * from gado"} << "x Order By y" << QStringList{"select * from gado"};
        QTest::newRow("name holding a line break: unchanged")
            << QStringList{"select * from gado"} << "a\nb" << QStringList{"select * from gado"};
    }

    void ordenarAlternando()
    {
        QFETCH(QStringList, lines);
        QFETCH(QString, field);
        QFETCH(QStringList, expected);
        QCOMPARE(dialogs::ordenarAlternando(lines, field), expected);
    }

    void Predicado_data()
    {
        QTest::addColumn<QString>("operador");
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QString>("expected");
        // The value is trimmed before the wildcards go on, so " ab " gives '%ab%'. Every predicate
        // ends in one blank, which the expected statements further down contain as well.
        QTest::newRow("Contendo") << "Contendo" << " ab " << "LIKE '%ab%' ";
        QTest::newRow("Iniciado") << "Iniciado" << "ab" << "LIKE 'ab%' ";
        QTest::newRow("Finalizado") << "Finalizado" << "ab" << "LIKE '%ab' ";
        QTest::newRow("=") << "=" << "  d'Ávila " << "= 'd''Ávila' ";
        QTest::newRow("<>") << "<>" << "x" << "<> 'x' ";
        QTest::newRow("typed wildcards stay") << "Iniciado" << "a%_" << "LIKE 'a%_%' ";
        // Each of the four quotes typed is doubled and one is added at either end, ten in all. The
        // whole input thus remains a single literal, and the word or never becomes part of the
        // condition.
        QTest::newRow("quote ends nothing") << "=" << "' or '1'='1" << "= ''' or ''1''=''1' ";
        // The value is cut between the slash and the asterisk and joined again with ||. The
        // database sees the same string, but the statement text no longer contains the marker, so
        // the next rewrite cannot mistake the value for one.
        QTest::newRow("comment opener split over two literals")
            << "=" << "a/* Clausula WHERE */b" << "= 'a/' || '* Clausula WHERE */b' ";
    }

    void Predicado()
    {
        QFETCH(QString, operador);
        QFETCH(QString, valor);
        QFETCH(QString, expected);
        QCOMPARE(dialogs::Predicado(operador, valor), expected);
    }

    void predicateRewrites_data()
    {
        // Each step applies to the statement the previous one left.
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("orderField");
        QTest::addColumn<QStringList>("steps");   // "filtro|FIELD|case|operator|value" or "ordem|FIELD"
        QTest::addColumn<QStringList>("expected");
        const QString w = dialogs::ClausulaWhere;
        const QString o = dialogs::ClausulaOrderBy;
        const QString sel = QStringLiteral("select codigo, nome from gado");
        // The lines that open every wrapped statement. The caller's select becomes a sub-query, so
        // the filter and the sort can name its result columns whatever joins or clauses it has
        // itself.
        const QStringList wrapped{"SELECT * FROM (", sel, ")"};
        QTest::newRow("open") << sel << "" << QStringList{} << wrapped + QStringList{w, o};
        QTest::newRow("open with initial sort, name trimmed")
            << sel << " NOME " << QStringList{} << wrapped + QStringList{w, o, "ORDER BY \"NOME\""};
        // The attempt to sort by two columns ends up as one quoted identifier: each quote inside
        // is doubled, giving "A"" DESC, ""B", which names a single column.
        QTest::newRow("initial sort name quoted as an identifier")
            << sel << "A\" DESC, \"B" << QStringList{}
            << wrapped + QStringList{w, o, "ORDER BY \"A\"\" DESC, \"\"B\""};
        QTest::newRow("initial sort name holding a marker: none")
            << sel << "x" + o << QStringList{} << wrapped + QStringList{w, o};
        // Case 0 upper-cases both sides: the column through Upper() in SQL and the value before it
        // is written, so nel becomes NEL. Case 1 does the same with Lower(), and case 2 leaves
        // both as they are.
        QTest::newRow("search upper-cases")
            << sel << "" << QStringList{"filtro|NOME|0|Contendo|nel"}
            << wrapped + QStringList{w, "WHERE Upper(\"NOME\") LIKE '%NEL%' ", o};
        QTest::newRow("search lower-cases")
            << sel << "" << QStringList{"filtro|NOME|1|Iniciado|NEL"}
            << wrapped + QStringList{w, "WHERE Lower(\"NOME\") LIKE 'nel%' ", o};
        QTest::newRow("identical: as typed, trimmed")
            << sel << "" << QStringList{"filtro|NOME|2|=| Nelore "}
            << wrapped + QStringList{w, "WHERE \"NOME\" = 'Nelore' ", o};
        // The second filter replaces the first instead of being added to it, and the sort given at
        // opening stays because it stands behind the order marker, outside the part that is
        // replaced.
        QTest::newRow("two searches leave one filter, the sort stays")
            << sel << "CODIGO" << QStringList{"filtro|NOME|2|=|a", "filtro|CODIGO|2|>|1"}
            << wrapped + QStringList{w, "WHERE \"CODIGO\" > '1' ", o, "ORDER BY \"CODIGO\""};
        QTest::newRow("a sort keeps the filter")
            << sel << "" << QStringList{"filtro|NOME|2|=|a", "ordem|NOME", "ordem|CODIGO"}
            << wrapped + QStringList{w, "WHERE \"NOME\" = 'a' ", o, "ORDER BY \"CODIGO\""};
        // Traced through: the first filter holds the order marker as its value, the sort is then
        // written behind the real marker, and the last filter replaces the first. One marker of
        // each kind is left, with the value split in two literals.
        QTest::newRow("a value holding the markers is no marker")
            << sel << "" << QStringList{"filtro|NOME|2|=|" + o, "ordem|CODIGO", "filtro|NOME|2|=|" + w}
            << wrapped + QStringList{w, "WHERE \"NOME\" = '/' || '* Clausula WHERE */' ", o, "ORDER BY \"CODIGO\""};
        // The value spans three lines with a marker in the middle one. The sort must not be placed
        // at that one, and the next search must remove all the lines of the old value: with 'c' as
        // the new one, nothing of a or b may remain.
        QTest::newRow("a value holding a line break stays inside the filter")
            << sel << "" << QStringList{"filtro|NOME|2|=|a\n" + o + "\nb", "ordem|CODIGO", "filtro|NOME|2|=|c"}
            << wrapped + QStringList{w, "WHERE \"NOME\" = 'c' ", o, "ORDER BY \"CODIGO\""};
        QTest::newRow("a field name holding a marker changes nothing")
            << sel << "" << QStringList{"filtro|x" + w + "|2|=|a", "ordem|y" + o}
            << wrapped + QStringList{w, o};
        // The caller's text is divided into lines, so its markers look just like the ones added
        // around it. Filter and sort have to go by the last pair, after the closing parenthesis,
        // and leave the inner "order by 1" alone.
        QTest::newRow("the caller's own markers stay in the sub-query")
            << "select * from gado\n" + w + "\n" + o + "\norder by 1" << ""
            << QStringList{"filtro|NOME|2|=|a", "ordem|NOME"}
            << QStringList{"SELECT * FROM (", "select * from gado", w, o, "order by 1", ")", w,
                           "WHERE \"NOME\" = 'a' ", o, "ORDER BY \"NOME\""};
    }

    void predicateRewrites()
    {
        QFETCH(QString, sql);
        QFETCH(QString, orderField);
        QFETCH(QStringList, steps);
        QFETCH(QStringList, expected);
        QStringList lines = dialogs::envolverConsulta(sql, orderField);
        for (const QString& step : steps) {
            // A filter step has five parts (kind, field, case, operator, value) and a sort step
            // has two. The bar is the separator, so no field or value in the table may contain
            // one.
            const QStringList a = step.split(QLatin1Char('|'));
            if (a[0] == QLatin1String("filtro"))
                lines = dialogs::filtrarPor(lines, a[1], dialogs::Caixa(a[2].toInt()), a[3], a[4]);
            else
                lines = dialogs::ordenarPredicado(lines, a[1]);
        }
        QCOMPARE(lines, expected);
    }

    // ------------------------------------------------- title clicks on a grid

    void titleClicksSortTheGridsQuery()
    {
        auto w = shown();
        w->Q_Gado->open();
        QCOMPARE(w->Grade->model()->rowCount(), 3);
        // Takes the window's grid along, so the calls below need just the section. Inside this
        // test it hides the free function of the same name.
        auto clickTitle = [&](int section) {
            QHeaderView* h = w->Grade->horizontalHeader();
            const int x = h->sectionViewportPosition(section) + h->sectionSize(section) / 2;
            QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(x, h->height() / 2));
        };

        clickTitle(1);
        QVERIFY(w->Q_Gado->isActive());
        QCOMPARE(column(w->Q_Gado, QStringLiteral("nome")), (QStringList{"Angus", "Brahman", "Nelore"}));
        // The query and the grid are checked separately: the rows must be sorted after the reopen,
        // and the grid's model must show the new first row as well.
        QCOMPARE(w->Grade->model()->index(0, 1).data().toString(), QStringLiteral("Angus"));

        // A field name with a double quote in it, and only the sort part
        // replaced: one marker of each kind.
        clickTitle(2);
        // The order by weight: 450, 480.5 and 510. It differs from the order by name left by the
        // click before, so a click without effect would not pass.
        QCOMPARE(column(w->Q_Gado, QStringLiteral("nome")), (QStringList{"Brahman", "Nelore", "Angus"}));
        const QStringList sql = w->Q_Gado->sql();
        QCOMPARE(sql.count(dialogs::ClausulaWhere), 1);
        QCOMPARE(sql.count(dialogs::ClausulaOrderBy), 1);
        QCOMPARE(sql.last(), QStringLiteral("ORDER BY \"peso \"\"kg\"\"\""));
        // A busy cursor set during the reopen has to be taken off again; null means that no
        // override is left on the stack.
        QCOMPARE(QApplication::overrideCursor(), nullptr);
    }

    void failingReopenRestoresCursorAndReportsError()
    {
        auto w = shown();
        // The table exists while the query is opened and is dropped before the click. The reopen
        // made by the title click is therefore the step that fails, not the first opening.
        fx->exec(QStringLiteral("CREATE TABLE gado_temp (codigo INTEGER);"));
        w->Q_Gado->setSql(QStringLiteral("select codigo from gado_temp"));
        w->Q_Gado->open();
        fx->exec(QStringLiteral("DROP TABLE gado_temp;"));

        QHeaderView* h = w->Grade->horizontalHeader();
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(h->sectionSize(0) / 2, h->height() / 2));

        // The failure arrives once at the application's handler and names the missing table. The
        // list is cleared at the end because cleanup would otherwise fail the test for an error it
        // asked for.
        QCOMPARE(errors.size(), 1);
        QVERIFY2(errors[0].contains(QStringLiteral("gado_temp")), qPrintable(errors[0]));
        QCOMPARE(QApplication::overrideCursor(), nullptr);
        errors.clear();
    }

    // ------------------------------------------------ the global search dialog

    void globalSearchModes_data()
    {
        QTest::addColumn<QString>("mode");   // radio button
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QStringList>("names");
        // The radio buttons stand for contents, start and end in that order, as the patterns show.
        // The names are listed in the order of the rows in dono, and the last one matters: the
        // test chooses it at the end.
        QTest::newRow("empty word, contents") << "RadioButton1" << "" << "%%"
            << QStringList{"Ana Souza", "João D'Ávila", "Mariana Lima", "Pedro Souza", "100% Boi"};
        QTest::newRow("empty word, start") << "RadioButton2" << "" << "%"
            << QStringList{"Ana Souza", "João D'Ávila", "Mariana Lima", "Pedro Souza", "100% Boi"};
        QTest::newRow("lower case and blanks") << "RadioButton1" << "  souza " << "%SOUZA%"
            << QStringList{"Ana Souza", "Pedro Souza"};
        QTest::newRow("start") << "RadioButton2" << "ma" << "MA%" << QStringList{"Mariana Lima"};
        QTest::newRow("end") << "RadioButton3" << "lima" << "%LIMA" << QStringList{"Mariana Lima"};
        // p_d becomes P_D%, and PEDRO SOUZA fits with E in the place of the underscore.
        QTest::newRow("typed wildcard") << "RadioButton2" << "p_d" << "P_D%" << QStringList{"Pedro Souza"};
        // The pattern is passed as a parameter, so the apostrophe needs no doubling here, unlike
        // in the predicate dialogs, where the value is written into the statement.
        QTest::newRow("quote is only a value") << "RadioButton1" << "d'á" << "%D'Á%" << QStringList{"João D'Ávila"};
    }

    void globalSearchModes()
    {
        QFETCH(QString, mode);
        QFETCH(QString, typed);
        QFETCH(QString, pattern);
        QFETCH(QStringList, names);
        dialogs::TF_PesquisaGlobal d;
        d.Query->setSql(QStringLiteral("select codigo, nome from dono where upper(nome) like :WordSearch"));
        // Result columns count from 1: codigo is 1 and nome is 2. GetResults counts in the same
        // way.
        d.ResultField = 2;
        d.WordSearch = true;
        QVariant chosen = QStringLiteral("unset");
        modal(&d, [&] {
            QVERIFY(d.Panel1->isVisible());
            QVERIFY(d.Word_Search->hasFocus());
            QVERIFY(d.Pesquisar1->isEnabled());
            checkToolBarButton(d.B_OK, controls::Glyph::Confirmar);
            checkToolBarButton(d.B_Cancela, controls::Glyph::Cancelar);
            checkTextsFit(&d);
            // On opening, the dialog has already run the statement with the pattern for an empty
            // word, so the user first sees every row.
            QCOMPARE(d.Query->paramByName(QStringLiteral("WordSearch")).value().toString(), QStringLiteral("%%"));
            QTest::mouseClick(d.findChild<QRadioButton*>(mode), Qt::LeftButton);
            // The click on the radio button may take the focus with it, and type sends its keys to
            // the field given, so the field is made the focused one again as it would be for a
            // user.
            d.Word_Search->setFocus();
            type(d.Word_Search, typed);
            // Enter in the search panel: the search runs and the grid takes the focus.
            QTest::keyClick(d.Word_Search, Qt::Key_Return);
            QCOMPARE(d.Query->paramByName(QStringLiteral("WordSearch")).value().toString(), pattern);
            QCOMPARE(column(d.Query, QStringLiteral("nome")), names);
            QVERIFY(d.DBGrid1->hasFocus());
            // Esc in the panel does nothing.
            d.Word_Search->setFocus();
            QTest::keyClick(d.Word_Search, Qt::Key_Escape);
            QVERIFY(d.isVisible());
            d.DBGrid1->setFocus();
            // Ctrl+End goes to the last row and Return in the grid confirms it. With the row for
            // "souza" this chooses Pedro Souza, the last of its two names, which shows that the
            // current row is returned and not simply the first.
            QTest::keyClick(d.DBGrid1, Qt::Key_End, Qt::ControlModifier);
            QTest::keyClick(d.DBGrid1, Qt::Key_Return);
        }, &chosen);
        QCOMPARE(chosen.toString(), names.last());
        // By now the query is closed, so the values of the chosen row must have been kept apart
        // from it for GetResults to answer.
        QCOMPARE(d.GetResults(2).toString(), names.last());
        QVERIFY(!d.Query->isActive());
    }

    // With WordSearch off the panel is hidden and the statement runs with the parameter the caller
    // has filled: codigo > 3 leaves the rows 4 and 5. F3, which searches in the other dialogs,
    // must change neither the statement nor the rows.
    void globalSearchOffUsesCallersParameters()
    {
        dialogs::TF_PesquisaGlobal d;
        d.Query->setSql(QStringLiteral("select codigo, nome from dono where codigo > :minimo"));
        d.Query->paramByName(QStringLiteral("minimo")).setAsInteger(3);
        d.ResultField = 1;
        d.WordSearch = false;
        QVariant chosen;
        modal(&d, [&] {
            QVERIFY(!d.Panel1->isVisible());
            QVERIFY(!d.Pesquisar1->isEnabled());
            QCOMPARE(column(d.Query, QStringLiteral("nome")), (QStringList{"Pedro Souza", "100% Boi"}));
            const QString before = d.Query->sql().join(QLatin1Char('\n'));
            d.DBGrid1->setFocus();
            QTest::keyClick(d.DBGrid1, Qt::Key_F3);
            QCOMPARE(d.Query->sql().join(QLatin1Char('\n')), before);
            QCOMPARE(d.Query->recordCount(), 2);
            // A double click on the second row chooses it.
            const QRect cell = d.DBGrid1->visualRect(d.DBGrid1->model()->index(1, 1));
            QTest::mouseClick(d.DBGrid1->viewport(), Qt::LeftButton, {}, cell.center());
            // The single click before it makes the row current, as the first half of a user's
            // double click does. Row 1 is the second one, 100% Boi, whose codigo is 5.
            QTest::mouseDClick(d.DBGrid1->viewport(), Qt::LeftButton, {}, cell.center());
        }, &chosen);
        QCOMPARE(chosen.toInt(), 5);
    }

    // Two openings of one dialog. The first confirms the second row, so codigo 2 is returned. The
    // second is cancelled and returns null, but GetResults still gives the name from the first:
    // cancelling does not overwrite the kept row.
    void globalSearchCancelKeepsLastResults()
    {
        dialogs::TF_PesquisaGlobal d;
        d.Query->setSql(QStringLiteral("select codigo, nome from dono where upper(nome) like :WordSearch"));
        d.ResultField = 1;
        QVariant chosen;
        modal(&d, [&] {
            d.DBGrid1->setFocus();
            QTest::keyClick(d.DBGrid1, Qt::Key_Down);
            QTest::keyClick(d.DBGrid1, Qt::Key_Return);
        }, &chosen);
        QCOMPARE(chosen.toInt(), 2);
        modal(&d, [&] {
            d.DBGrid1->setFocus();
            QTest::keyClick(d.DBGrid1, Qt::Key_Escape);
        }, &chosen);
        QVERIFY(chosen.isNull());
        QCOMPARE(d.GetResults(2).toString(), QStringLiteral("João D'Ávila"));
    }

    void globalSearchTitleClicksToggle()
    {
        dialogs::TF_PesquisaGlobal d;
        d.Query->setSql(QStringList{QStringLiteral("select codigo, nome from dono"),
                                    QStringLiteral("where upper(nome) like :WordSearch")});
        modal(&d, [&] {
            d.Word_Search->setFocus();
            QTest::keyClicks(d.Word_Search, QStringLiteral("a"));
            QTest::keyClick(d.Word_Search, Qt::Key_Return);
            // These four have an A in their upper-cased name; 100% Boi has none. Their order by
            // name equals their order by codigo, so the first click alone proves little, and the
            // descending checks are the ones that show a sort took place.
            const QStringList all{"Ana Souza", "João D'Ávila", "Mariana Lima", "Pedro Souza"};
            QCOMPARE(column(d.Query, QStringLiteral("nome")), all);
            QStringList desc = all;
            std::reverse(desc.begin(), desc.end());
            clickTitle(d.DBGrid1, 1);
            QCOMPARE(column(d.Query, QStringLiteral("nome")), all);
            clickTitle(d.DBGrid1, 1);
            QCOMPARE(column(d.Query, QStringLiteral("nome")), desc);
            clickTitle(d.DBGrid1, 1);
            QCOMPARE(column(d.Query, QStringLiteral("nome")), all);
            // The name was last sorted ascending. Were the direction kept without its column, this
            // click would give descending; a different column has to start ascending again.
            clickTitle(d.DBGrid1, 0);
            QCOMPARE(column(d.Query, QStringLiteral("codigo")), (QStringList{"1", "2", "3", "4"}));
            clickTitle(d.DBGrid1, 0);
            QCOMPARE(column(d.Query, QStringLiteral("codigo")), (QStringList{"4", "3", "2", "1"}));
            // The filter and the value of its parameter stayed.
            QCOMPARE(d.Query->paramByName(QStringLiteral("WordSearch")).value().toString(), QStringLiteral("%A%"));
            QCOMPARE(QApplication::overrideCursor(), nullptr);
            QTest::keyClick(d.DBGrid1, Qt::Key_Escape);
        });
    }

    void globalSearchFailedSortRestoresTheStatement()
    {
        QStringList shown;
        // Answers the message box in place of a user, since a real one would block the steps, and
        // keeps its text for the check. It refers to the local list, so it has to be removed
        // before the test returns.
        app::Messages::setResponder([&](const app::MessageRequest& r) {
            shown << r.text;
            return app::MsgResult::Ok;
        });
        dialogs::TF_PesquisaGlobal d;
        d.WordSearch = false;
        // The first "order by" is the sub-query's: the rewrite cuts the
        // statement there and the database refuses it.
        const QString sql = QStringLiteral("select * from dono d where exists (select 1 from dono order by 1) "
                                           "and codigo < 3");
        d.Query->setSql(sql);
        modal(&d, [&] {
            clickTitle(d.DBGrid1, 1);
            // The failed sort is answered with one message and does not reach the exception
            // handler: the test clears no errors, and cleanup would fail if there were some.
            QCOMPARE(shown, QStringList{"Erro no filtro!"});
            QVERIFY(d.isVisible());
            QVERIFY(d.Query->isActive());
            // After the failure the statement as it stood before the click is back and open again,
            // with the two rows whose codigo is below 3.
            QCOMPARE(d.Query->sql().join(QLatin1Char('\n')), sql);
            QCOMPARE(d.Query->recordCount(), 2);
            QCOMPARE(QApplication::overrideCursor(), nullptr);
            d.DBGrid1->setFocus();
            QTest::keyClick(d.DBGrid1, Qt::Key_Escape);
        });
        app::Messages::setResponder({});
    }

    // --------------------------------------------- the predicate search dialogs

    // ------------------------------------ accented words, as Oracle finds them

    void accentedWords_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("caixa");
        QTest::addColumn<QStringList>("names");
        // The word is a plain C string because addRow formats its row name with %s;
        // QString::fromUtf8 then gives the column value with its accents intact.
        struct Row {
            const char* word;
            QStringList upper;   // Maiúsculas and Minúsculas find the same
            QStringList same;    // Idêntico
        };
        // Case is ignored but accents count: joão must not find Antonio Joao, nor GOIÂNIA find
        // edson goiania. For ção the first two modes find CONCEIÇÃO and Ação, while the identical
        // mode finds Ação alone.
        const Row rows[] = {
            {"joão", {"João Ávila", "JOÃO CONCEIÇÃO"}, {}},
            {"GOIÂNIA", {"Ângela de Goiânia"}, {}},
            {"ção", {"JOÃO CONCEIÇÃO", "Édson Ação"}, {"Édson Ação"}},
            {"ávila", {"João Ávila", "ávila Comércio"}, {"ávila Comércio"}},
            {"x' or 1=1 --", {"Zé x' or 1=1 -- Filho"}, {"Zé x' or 1=1 -- Filho"}},
        };
        for (const Row& r : rows) {
            QTest::addRow("%s, Maiúsculas", r.word) << QString::fromUtf8(r.word) << "RadioMaiuscula" << r.upper;
            QTest::addRow("%s, Minúsculas", r.word) << QString::fromUtf8(r.word) << "RadioMinuscula" << r.upper;
            QTest::addRow("%s, Idêntico", r.word) << QString::fromUtf8(r.word) << "RadioIdentico" << r.same;
        }
    }

    // Each of the three dialogs, the word containing: the global search
    // (which always upper-cases) in the Maiúsculas rows.
    void accentedWords()
    {
        QFETCH(QString, word);
        QFETCH(QString, caixa);
        QFETCH(QStringList, names);
        // Both this list and the one from found are sorted the same way, by character code, so the
        // comparison is about which names were found and does not depend on the order of the rows.
        std::sort(names.begin(), names.end());
        const QString sql = QStringLiteral("select id_entidade as codigo, nome from kaldo_ven.entidade");
        auto found = [](data::Query* q) {
            QStringList l = column(q, QStringLiteral("nome"));
            std::sort(l.begin(), l.end());
            return l;
        };
        // Sets everything the search depends on, the operator included, as the dialogs start with
        // different ones: variant 2 with Contendo and variant 5 with Iniciado. The word is entered
        // last, because the clicks may move the focus.
        auto search = [&](dialogs::TF_PesquisaPredicado& d) {
            QTest::mouseClick(d.findChild<QRadioButton*>(caixa), Qt::LeftButton);
            d.ComboBox2->setCurrentText(QStringLiteral("Contendo"));
            d.Word_Search->setFocus();
            type(d.Word_Search, word);
            QTest::keyClick(d.Word_Search, Qt::Key_Return);
        };

        dialogs::TF_PesquisaGlobal2 d2;
        modalOpen(&d2, [&] {
            search(d2);
            QCOMPARE(found(d2.Query), names);
            QTest::keyClick(d2.DBGrid1, Qt::Key_Escape);
        }, [&] { return d2.Open(sql, 1, 2, 1, dialogs::pgWordSearch); });

        // Variant 5 takes a single row found as the choice.
        dialogs::TF_PesquisaGlobal5 d5;
        QVariant chosen;
        modalOpen(&d5, [&] {
            search(d5);
            // With a single name found the dialog has closed itself on Return, so the steps end
            // here; further keys would go to a closed window. With no name or several it stays
            // open and is cancelled with Esc.
            if (names.size() == 1) {
                QVERIFY(!d5.isVisible());
                return;
            }
            QCOMPARE(found(d5.Query), names);
            QTest::keyClick(d5.Word_Search, Qt::Key_Escape);
        }, [&] { return d5.Open(sql, 1, 2, 3, dialogs::pgWordSearch, QString()); }, &chosen);
        // The dialog returns the first column, the id, so the name is looked up in the table to
        // compare it. The cancelled searches return null.
        if (names.size() == 1)
            QCOMPARE(fx->scalar(QStringLiteral("select nome from kaldo_ven.entidade where id_entidade = ?1"), {chosen}),
                     names.first());
        else
            QVERIFY(chosen.isNull());

        if (caixa != QLatin1String("RadioMaiuscula"))
            return;
        dialogs::TF_PesquisaGlobal d;
        d.Query->setSql(sql + QStringLiteral(" where upper(nome) like :WordSearch"));
        d.ResultField = 2;
        modal(&d, [&] {
            d.Word_Search->setFocus();
            type(d.Word_Search, word);
            QTest::keyClick(d.Word_Search, Qt::Key_Return);
            QCOMPARE(found(d.Query), names);
            QTest::keyClick(d.DBGrid1, Qt::Key_Escape);
        });
    }

    // The title click's ORDER BY "nome", as written, sorts as a Brazilian
    // session does: accented capitals among their letter, lower case beside
    // upper case.
    void titleClickSortsNamesAsOracle()
    {
        // Comparing by character code would put ana souza and Ângela behind Zé, as lower case and
        // accented letters come after the capitals. Here Ângela stands between Ana and Antonio,
        // and of two names that differ in case alone the lower-case one comes first.
        const QStringList sorted{"ana souza", "Ana Souza", "Ângela de Goiânia", "Antonio Joao", "ávila Comércio", "Bruno",
                                 "Édson Ação", "edson goiania", "João Ávila", "JOÃO CONCEIÇÃO", "Zé x' or 1=1 -- Filho"};
        const QString sql = QStringLiteral("select id_entidade as codigo, nome from kaldo_ven.entidade");

        dialogs::TF_PesquisaGlobal d;
        d.Query->setSql(sql);
        d.WordSearch = false;
        modal(&d, [&] {
            clickTitle(d.DBGrid1, 1);
            QCOMPARE(column(d.Query, QStringLiteral("nome")), sorted);
            QVERIFY(d.Query->sql().join(QLatin1Char('\n')).endsWith(QStringLiteral(" order by \"nome\" ASC /* ORDER ASC */")));
            QTest::keyClick(d.DBGrid1, Qt::Key_Escape);
        });

        dialogs::TF_PesquisaGlobal2 d2;
        dialogs::TF_PesquisaGlobal5 d5;
        // The casts give both elements the common base type, which the list in the loop needs to
        // have a single element type.
        for (dialogs::TF_PesquisaPredicado* p : {static_cast<dialogs::TF_PesquisaPredicado*>(&d2),
                                                 static_cast<dialogs::TF_PesquisaPredicado*>(&d5)}) {
            modalOpen(p, [&] {
                clickTitle(p->DBGrid1, 1);
                QCOMPARE(column(p->Query, QStringLiteral("nome")), sorted);
                QCOMPARE(p->Query->sql().last(), QStringLiteral("ORDER BY \"nome\""));
                QTest::keyClick(p->DBGrid1, Qt::Key_Escape);
            }, [&] {
                // Open is called on the concrete dialogs, as their parameters differ: variant 5
                // takes one more, the initial sort field. Comparing the pointer tells which of the
                // two this pass is about.
                return p == &d2 ? d2.Open(sql, 1, 2, 1, dialogs::pgSingle)
                                : d5.Open(sql, 1, 2, 1, dialogs::pgSingle, QString());
            });
        }
    }

    void predicateDefaults_data()
    {
        QTest::addColumn<int>("variant");
        QTest::addColumn<QString>("operador");
        QTest::newRow("2") << 2 << "Contendo";
        QTest::newRow("5") << 5 << "Iniciado";
    }

    void predicateDefaults()
    {
        QFETCH(int, variant);
        QFETCH(QString, operador);
        dialogs::TF_PesquisaGlobal2 d2;
        dialogs::TF_PesquisaGlobal5 d5;
        // The cast gives both branches the same type, so the reference is bound to one of the two
        // dialogs itself. Clicks and checks go through it, while Open is still called on the
        // concrete object.
        dialogs::TF_PesquisaPredicado& d = variant == 2 ? static_cast<dialogs::TF_PesquisaPredicado&>(d2) : d5;
        QVariant chosen;
        auto run = [&] {
            QCOMPARE(d.ComboBox2->currentText(), operador);
            QCOMPARE(d.ComboBox1->currentText(), QStringLiteral("nome"));
            QVERIFY(d.Word_Search->hasFocus());
            checkToolBarButton(d.B_OK, controls::Glyph::Confirmar);
            checkToolBarButton(d.B_Cancela, controls::Glyph::Cancelar);
            checkTextsFit(&d);
            QTest::keyClick(d.Word_Search, Qt::Key_Escape);
        };
        const QString sql = QStringLiteral("select codigo, nome from dono");
        if (variant == 2)
            modalOpen(&d, run, [&] { return d2.Open(sql, 2, 2, 1, dialogs::pgWordSearch); }, &chosen);
        else
            modalOpen(&d, run, [&] { return d5.Open(sql, 2, 2, 1, dialogs::pgWordSearch, QString()); }, &chosen);
        QVERIFY(chosen.isNull());
    }

    void predicateSearches_data()
    {
        QTest::addColumn<QString>("caixa");
        QTest::addColumn<QString>("operador");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("upper, containing") << "RadioMaiuscula" << "Contendo" << "souza"
                                           << QStringList{"Ana Souza", "Pedro Souza"};
        QTest::newRow("lower, starting") << "RadioMinuscula" << "Iniciado" << "MAR" << QStringList{"Mariana Lima"};
        QTest::newRow("ending") << "RadioMaiuscula" << "Finalizado" << "lima" << QStringList{"Mariana Lima"};
        // For = the blanks around the word are removed first, so the name matches as a whole. The
        // next row shows that the case counts in this mode: pedro souza finds nothing.
        QTest::newRow("identical = trimmed") << "RadioIdentico" << "=" << " Pedro Souza " << QStringList{"Pedro Souza"};
        QTest::newRow("identical = other case") << "RadioIdentico" << "=" << "pedro souza" << QStringList{};
        QTest::newRow("quote found as typed") << "RadioIdentico" << "=" << "João D'Ávila" << QStringList{"João D'Ávila"};
        // Upper-cased and with the wildcard for start added, the pattern is _E%S%. PEDRO SOUZA
        // fits: any letter, E, a run of characters, S, and the rest.
        QTest::newRow("typed wildcards") << "RadioMaiuscula" << "Iniciado" << "_e%s" << QStringList{"Pedro Souza"};
        // The percent sign is a wildcard here too: '%0% B%' finds 100% Boi because a 0 is
        // followed, after anything, by a blank and B.
        QTest::newRow("percent as typed") << "RadioIdentico" << "Contendo" << "0% B" << QStringList{"100% Boi"};
        QTest::newRow("injection stays a value") << "RadioIdentico" << "="
                                                 << "x' or '1'='1" << QStringList{};
        QTest::newRow("marker stays a value") << "RadioIdentico" << "Contendo"
                                              << "/* Clausula ORDER BY */" << QStringList{};
    }

    void predicateSearches()
    {
        QFETCH(QString, caixa);
        QFETCH(QString, operador);
        QFETCH(QString, typed);
        QFETCH(QStringList, names);
        dialogs::TF_PesquisaGlobal2 d;
        modalOpen(&d, [&] {
            // Sorted before the search, so that the checks below can tell whether the filter left
            // the sort in place.
            clickTitle(d.DBGrid1, 0);
            QTest::mouseClick(d.findChild<QRadioButton*>(caixa), Qt::LeftButton);
            d.ComboBox2->setCurrentText(operador);
            d.Word_Search->setFocus();
            // Whatever the field holds is selected, so the first character typed replaces it
            // instead of being added to it.
            d.Word_Search->selectAll();
            type(d.Word_Search, typed);
            QTest::keyClick(d.Word_Search, Qt::Key_Return);
            QVERIFY(d.DBGrid1->hasFocus());
            QCOMPARE(column(d.Query, QStringLiteral("nome")), names);
            // Twice: still one filter, and the sort stayed.
            QTest::mouseClick(d.B_Pesquisa, Qt::LeftButton);
            const QStringList sql = d.Query->sql();
            QCOMPARE(sql.count(dialogs::ClausulaWhere), 1);
            QCOMPARE(sql.count(dialogs::ClausulaOrderBy), 1);
            // The seven lines are the opening "SELECT * FROM (", the caller's select, the closing
            // parenthesis, the filter marker, the filter, the order marker and the sort. A second
            // search that added a line would make eight.
            QCOMPARE(sql.size(), 7);
            QCOMPARE(sql.last(), QStringLiteral("ORDER BY \"codigo\""));
            QCOMPARE(column(d.Query, QStringLiteral("nome")), names);
            QCOMPARE(QApplication::overrideCursor(), nullptr);
            QTest::keyClick(d.DBGrid1, Qt::Key_Escape);
        }, [&] { return d.Open(QStringLiteral("select codigo, nome from dono"), 1, 2, 1, dialogs::pgWordSearch); });
    }

    void predicateEnterKeys_data()
    {
        QTest::addColumn<int>("variant");
        QTest::addColumn<QString>("focus");
        QTest::addColumn<bool>("confirms");
        // In variant 2 Return searches from every control tested here but the grid, where it
        // confirms. In variant 5 it confirms from the lists as well as from the grid.
        QTest::newRow("2, operator list searches") << 2 << "ComboBox2" << false;
        QTest::newRow("2, case option searches") << 2 << "RadioIdentico" << false;
        QTest::newRow("2, grid confirms") << 2 << "DBGrid1" << true;
        QTest::newRow("5, operator list confirms") << 5 << "ComboBox2" << true;
        QTest::newRow("5, column list confirms") << 5 << "ComboBox1" << true;
        QTest::newRow("5, grid confirms") << 5 << "DBGrid1" << true;
    }

    void predicateEnterKeys()
    {
        QFETCH(int, variant);
        QFETCH(QString, focus);
        QFETCH(bool, confirms);
        dialogs::TF_PesquisaGlobal2 d2;
        dialogs::TF_PesquisaGlobal5 d5;
        dialogs::TF_PesquisaPredicado& d = variant == 2 ? static_cast<dialogs::TF_PesquisaPredicado&>(d2) : d5;
        const QString sql = QStringLiteral("select codigo, nome from dono");
        auto run = [&] {
            // Set without key presses and without a search. Where Return confirms, the word has
            // not been applied and the first row of the whole table is chosen; where it searches,
            // the first of the two rows found is. Both are Ana Souza.
            d.Word_Search->setText(QStringLiteral("souza"));
            auto* w = d.findChild<QWidget*>(focus);
            w->setFocus();
            QTest::keyClick(w, Qt::Key_Return);
            // A search leaves the dialog open, with the focus in the grid and two rows, so it
            // takes a further Return to choose. In the other case the dialog is already closed and
            // nothing more may be sent to it.
            if (!confirms) {
                QVERIFY(d.isVisible());
                QVERIFY(d.DBGrid1->hasFocus());
                QCOMPARE(d.Query->recordCount(), 2);
                QTest::keyClick(d.DBGrid1, Qt::Key_F3);   // searches again, nothing else
                QVERIFY(d.isVisible());
                QTest::keyClick(d.DBGrid1, Qt::Key_Return);
            }
        };
        QVariant chosen;
        if (variant == 2)
            modalOpen(&d, run, [&] { return d2.Open(sql, 2, 2, 1, dialogs::pgWordSearch); }, &chosen);
        else
            modalOpen(&d, run, [&] { return d5.Open(sql, 2, 2, 3, dialogs::pgWordSearch, QString()); }, &chosen);
        QCOMPARE(chosen.toString(), QStringLiteral("Ana Souza"));
    }

    void bothDialectsRewritten()
    {
        // Each dialect's text keeps its own sub-query and gets the same
        // filter and sort; the one the engine speaks runs.
        const data::Statement donos{QString(), QStringLiteral("select codigo, nome from dono where rownum > 0"),
                                    QStringLiteral("select codigo, nome from dono")};
        dialogs::TF_PesquisaGlobal2 d;
        modalOpen(&d, [&] {
            QTest::mouseClick(d.findChild<QRadioButton*>(QStringLiteral("RadioIdentico")), Qt::LeftButton);
            d.ComboBox2->setCurrentText(QStringLiteral("="));
            d.Word_Search->setFocus();
            d.Word_Search->selectAll();
            QTest::keyClicks(d.Word_Search, QStringLiteral("Ana Souza"));
            QTest::keyClick(d.Word_Search, Qt::Key_Return);
            clickTitle(d.DBGrid1, 0);
            // The four lines that must follow the closing parenthesis in both dialects, letter for
            // letter, including the blank that ends the filter.
            const QStringList tail{dialogs::ClausulaWhere, "WHERE \"nome\" = 'Ana Souza' ", dialogs::ClausulaOrderBy,
                                   "ORDER BY \"codigo\""};
            QCOMPARE(d.Query->statement().oracle.split(QLatin1Char('\n')),
                     QStringList({"SELECT * FROM (", donos.oracle, ")"}) + tail);
            QCOMPARE(d.Query->statement().sqlite.split(QLatin1Char('\n')),
                     QStringList({"SELECT * FROM (", donos.sqlite, ")"}) + tail);
            QCOMPARE(column(d.Query, QStringLiteral("nome")), QStringList{"Ana Souza"});
            QTest::keyClick(d.DBGrid1, Qt::Key_Escape);
        }, [&] { return d.Open(donos, 1, 2, 1, dialogs::pgWordSearch); });
    }

    // The ROWID column is hidden in the grid and missing from the column list, which is why that
    // list has two entries, yet it counts in the positions given to Open: 3 means nome, after
    // ROWID and codigo.
    void variant5RowidHiddenButCounted()
    {
        dialogs::TF_PesquisaGlobal5 d;
        QVariant chosen;
        modalOpen(&d, [&] {
            QCOMPARE(d.ComboBox1->count(), 2);
            QCOMPARE(d.ComboBox1->currentText(), QStringLiteral("nome"));
            QVERIFY(d.DBGrid1->isColumnHidden(0));
            QVERIFY(!d.DBGrid1->isColumnHidden(1));
            QVERIFY(d.Word_Search->hasFocus());
            // The search button follows the text of the field: off while it is empty, on after the
            // first character, and off again when that one is deleted.
            QVERIFY(!d.B_Localiza->isEnabled());
            QTest::keyClicks(d.Word_Search, QStringLiteral("X"));
            QVERIFY(d.B_Localiza->isEnabled());
            QTest::keyClick(d.Word_Search, Qt::Key_Backspace);
            QVERIFY(!d.B_Localiza->isEnabled());
            // A sort keeps the ROWID column hidden.
            clickTitle(d.DBGrid1, 2);
            QVERIFY(d.DBGrid1->isColumnHidden(0));
            // Digits sort before letters, so 100% Boi comes first. Return then chooses that row,
            // and its third column is the name expected at the end.
            QCOMPARE(column(d.Query, QStringLiteral("nome")).first(), QStringLiteral("100% Boi"));
            d.DBGrid1->setFocus();
            QTest::keyClick(d.DBGrid1, Qt::Key_Return);
        }, [&] {
            return d.Open(QStringLiteral("select rowid as ROWID, codigo, nome from dono"), 3, 3, 1, dialogs::pgWordSearch,
                          QStringLiteral("codigo"));
        }, &chosen);
        QCOMPARE(chosen.toString(), QStringLiteral("100% Boi"));
    }

    void variant5SingleMatchChooses()
    {
        dialogs::TF_PesquisaGlobal5 d;
        QVariant chosen;
        modalOpen(&d, [&] {
            // With the starting operator, Iniciado, the word finds João D'Ávila alone. Return
            // closes the dialog with that row as the choice, codigo 2, and no confirming key is
            // needed.
            QTest::keyClicks(d.Word_Search, QStringLiteral("jo"));
            QTest::keyClick(d.Word_Search, Qt::Key_Return);
            QVERIFY(!d.isVisible());
        }, [&] {
            return d.Open(QStringLiteral("select codigo, nome from dono"), 1, 2, 1, dialogs::pgWordSearch, QString());
        }, &chosen);
        QCOMPARE(chosen.toInt(), 2);
    }

    void variant5SeveralMatchesStayOnTheFirst()
    {
        dialogs::TF_PesquisaGlobal5 d;
        QVariant chosen;
        modalOpen(&d, [&] {
            d.DBGrid1->setFocus();
            // Moves to the second row before the search, so the checks for row 0 below show that
            // the search went back to the first row and did not merely stay there.
            QTest::keyClick(d.DBGrid1, Qt::Key_Down);
            d.Word_Search->setFocus();
            QTest::keyClicks(d.Word_Search, QStringLiteral("souza"));
            QTest::mouseClick(d.findChild<QRadioButton*>(QStringLiteral("RadioMaiuscula")), Qt::LeftButton);
            d.ComboBox2->setCurrentText(QStringLiteral("Contendo"));
            d.Word_Search->setFocus();
            QTest::keyClick(d.Word_Search, Qt::Key_Return);
            QVERIFY(d.isVisible());
            // This differs from variant 2, where the grid takes the focus after a search.
            QVERIFY(d.Word_Search->hasFocus());   // the focus stays where the user was
            QCOMPARE(d.Query->recNo(), 0);
            QCOMPARE(d.DBGrid1->currentIndex().row(), 0);
            QCOMPARE(column(d.Query, QStringLiteral("nome")), (QStringList{"Ana Souza", "Pedro Souza"}));
            QTest::keyClick(d.Word_Search, Qt::Key_Escape);
        }, [&] {
            return d.Open(QStringLiteral("select codigo, nome from dono"), 1, 2, 1, dialogs::pgWordSearch,
                          QStringLiteral("codigo"));
        }, &chosen);
        QVERIFY(chosen.isNull());
    }

    void predicateFailedSearchLeavesDialogOpen()
    {
        fx->exec(QStringLiteral("CREATE TABLE dono_temp (codigo INTEGER, nome TEXT); INSERT INTO dono_temp VALUES (1, 'a');"));
        dialogs::TF_PesquisaGlobal2 d;
        modalOpen(&d, [&] {
            // The drop happens inside the steps because the dialog needs the table to open at all.
            // The search that follows is the first statement to miss it.
            fx->exec(QStringLiteral("DROP TABLE dono_temp;"));
            QTest::mouseClick(d.B_Pesquisa, Qt::LeftButton);
            QCOMPARE(errors.size(), 1);
            QVERIFY2(errors[0].contains(QStringLiteral("dono_temp")), qPrintable(errors[0]));
            errors.clear();
            QVERIFY(d.isVisible());
            // The failed filter stays in the statement, still just one of it: an empty word with
            // Contendo gives '%%'. The global search dialog differs, as it puts the old statement
            // back after a failed sort.
            QCOMPARE(d.Query->sql().count(dialogs::ClausulaWhere), 1);
            QVERIFY(d.Query->sql().join(QLatin1Char('\n')).contains(QStringLiteral("WHERE Upper(\"nome\") LIKE '%%' ")));
            QCOMPARE(QApplication::overrideCursor(), nullptr);
            QTest::keyClick(d.Word_Search, Qt::Key_Escape);
        }, [&] { return d.Open(QStringLiteral("select * from dono_temp"), 1, 2, 1, dialogs::pgWordSearch); });
    }

    void singleStyleHidesThePanel()
    {
        // With pgSingle there is no search panel, so the focus starts in the grid and Return at
        // once takes the first row. The first number given to Open is the result column, here
        // nome.
        dialogs::TF_PesquisaGlobal5 d;
        QVariant chosen;
        modalOpen(&d, [&] {
            QVERIFY(!d.Panel1->isVisible());
            QVERIFY(!d.B_Localiza->isVisible());
            QVERIFY(!d.Pesquisar1->isEnabled());
            QVERIFY(d.DBGrid1->hasFocus());
            QTest::keyClick(d.DBGrid1, Qt::Key_Return);
        }, [&] {
            return d.Open(QStringLiteral("select codigo, nome from dono"), 2, 1, 1, dialogs::pgSingle, QString());
        }, &chosen);
        QCOMPARE(chosen.toString(), QStringLiteral("Ana Souza"));
    }

    // ------------------------------------------------------------ the grid

    void gridFetchesAsItScrolls()
    {
        // The recursive select counts from 1 to 1000, which is more than the grid loads at once.
        // Row numbers count from 0, so row n holds the value n + 1.
        fx->exec(QStringLiteral("CREATE TABLE muitos AS WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                                "WHERE i < 1000) SELECT i FROM n;"));
        // Declared before the grid, and so destroyed after it: the grid never has a data source
        // that is already gone.
        data::Query q;
        q.setSql(QStringLiteral("select i from muitos order by i"));
        TDBGrid grid;
        grid.setDataSource(&q);
        grid.resize(300, 200);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        q.open();
        // After opening, the grid holds one batch, although the query has 1000 rows, and reports
        // that more can be fetched.
        QCOMPARE(grid.model()->rowCount(), controls::QueryTableModel::FetchBatch);
        QVERIFY(grid.model()->canFetchMore({}));
        // Moving in the grid moves the query.
        grid.setFocus();
        QTest::keyClick(&grid, Qt::Key_Down);
        QCOMPARE(q.recNo(), 1);
        // The query's row shown on request, fetching up to it.
        q.moveTo(900);
        // Moving the query does not by itself load the rows in between; this call fetches up to
        // the query's row and makes it current. Row 900 shows 901.
        grid.showCurrentRow();
        QCOMPARE(grid.currentIndex().row(), 900);
        QVERIFY(grid.model()->rowCount() > 900);
        QCOMPARE(grid.model()->index(900, 0).data().toString(), QStringLiteral("901"));
        // Ctrl+End reaches the query's last row, not the last one fetched.
        grid.setCurrentIndex(grid.model()->index(0, 0));
        QTest::keyClick(&grid, Qt::Key_End, Qt::ControlModifier);
        QCOMPARE(grid.currentIndex().row(), 999);
        QCOMPARE(q.recNo(), 999);
        QCOMPARE(grid.tableModel().recordCount(), 1000);
        // Closing the query empties the grid, and it is done before the table under it is dropped.
        q.close();
        QCOMPARE(grid.model()->rowCount(), 0);
        fx->exec(QStringLiteral("DROP TABLE muitos;"));
    }

    void emptyGridSaysSoInTheLocalizersLanguage()
    {
        TDBGrid grid;
        // Without a main localizer the grid falls back to its built-in text.
        QCOMPARE(grid.noDataText(), TDBGrid::NoDataText);
        QTemporaryFile ini;
        QVERIFY(ini.open());
        ini.write("[1033]\nscxGridNoDataInfoText=<No data to display>\n[1046]\nscxGridNoDataInfoText=<Sem dados>\n");
        // Closing writes the text out so that the localizer can read it by name. The file itself
        // remains until the QTemporaryFile object is destroyed.
        ini.close();
        i18n::Localizer localizer;
        localizer.loadFromFile(ini.fileName());
        // The index counts the sections of the file from 0, so 1 stands for the second of the two,
        // whose text is expected below.
        localizer.setLanguageIndex(1);
        localizer.setActive(true);
        i18n::Localizer::setMain(&localizer);
        QCOMPARE(grid.noDataText(), QStringLiteral("<Sem dados>"));
        // The localizer is a local object, so it is taken out as the main one before it is
        // destroyed.
        i18n::Localizer::setMain(nullptr);
    }

    // ----------------------------------------------------------- keyboard

    void enterInFieldMovesAfterItsKeyDown_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::newRow("text field") << "E_Codigo" << "E_Valor";
        QTest::newRow("numeric field") << "E_Valor" << "Grade";
    }

    void enterInFieldMovesAfterItsKeyDown()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        auto w = shown();
        auto* field = w->findChild<QWidget*>(from);
        field->setFocus();
        QTest::keyClicks(field, QStringLiteral("12"));

        // The field's own key-down runs while it still has the focus.
        QStringList seen;
        // Each field notes whether it had the focus when it handled the key. Had the window moved
        // the focus first, the entry would read "late" instead of "down".
        connect(w->E_Codigo, &QLineEdit::returnPressed, w.get(),
                [&] { seen << (w->E_Codigo->hasFocus() ? "E_Codigo down" : "E_Codigo late"); });
        connect(w->E_Valor, &TNumEdit::keyDown, w.get(), [&](int& key, Qt::KeyboardModifiers) {
            if (key == Qt::Key_Return)
                seen << (w->E_Valor->hasFocus() ? "E_Valor down" : "E_Valor late");
        });
        QSignalSpy beeps(w->E_Valor, &TNumEdit::beeped);

        QTest::keyClick(field, Qt::Key_Return);

        // Exactly one entry: the field left has handled Return, and the field that received the
        // focus has not been given the same key press as well.
        QCOMPARE(seen, QStringList{from + " down"});
        QCOMPARE(QApplication::focusWidget()->objectName(), to);
        // The numeric field must not answer Return with a beep as if it were a character it
        // refuses. The text typed before also stays as it was.
        QCOMPARE(beeps.count(), 0);
        QCOMPARE(from == "E_Valor" ? w->E_Valor->text() : w->E_Codigo->text(), QStringLiteral("12"));
        QVERIFY(w->isVisible());
    }

    void enterInGridWrapsColumns_data()
    {
        // The grid has three columns. Return moves one to the right and wraps from the last, 2, to
        // the first, 0, within the same row: the test starts in row 1 and expects to stay there.
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("next");
        QTest::newRow("first") << 0 << 1;
        QTest::newRow("last wraps") << 2 << 0;
    }

    void enterInGridWrapsColumns()
    {
        QFETCH(int, column);
        QFETCH(int, next);
        auto w = shown();
        w->Q_Gado->open();
        w->Grade->setFocus();
        w->Grade->setCurrentIndex(w->Grade->model()->index(1, column));
        QSignalSpy activated(w->Grade, &QTableView::activated);

        QTest::keyClick(w->Grade, Qt::Key_Return);

        QVERIFY(w->Grade->hasFocus());
        QCOMPARE(w->Grade->currentIndex().row(), 1);
        QCOMPARE(w->Grade->currentIndex().column(), next);
        // The cell is still activated, and once only, so handlers tied to activation keep working
        // although Return also moves on.
        QCOMPARE(activated.count(), 1);
    }

    // In a multi-line field Return belongs to the text: the focus stays and the line is broken,
    // whereas in the single-line fields it moves on.
    void enterInMemoBreaksTheLine()
    {
        auto w = shown();
        w->Memo->setFocus();
        QTest::keyClicks(w->Memo, QStringLiteral("linha 1"));
        QTest::keyClick(w->Memo, Qt::Key_Return);
        QTest::keyClicks(w->Memo, QStringLiteral("linha 2"));
        QVERIFY(w->Memo->hasFocus());
        QCOMPARE(w->Memo->toPlainText(), QStringLiteral("linha 1\nlinha 2"));
    }

    void escCancelsModalWindow_data()
    {
        QTest::addColumn<QString>("focus");
        QTest::newRow("text field") << "E_Codigo";
        QTest::newRow("numeric field") << "E_Valor";
        QTest::newRow("grid") << "Grade";
        QTest::newRow("memo") << "Memo";
    }

    void escCancelsModalWindow()
    {
        QFETCH(QString, focus);
        // Not taken from shown(), because exec shows the window itself and makes it modal, and the
        // steps have to run inside that loop.
        std::unique_ptr<TF_Consulta, TF_Single_Form5::Deleter> w(TF_Single_Form5::Create<TF_Consulta>());
        QSignalSpy sair(w->Sair1, &QAction::triggered);
        QTimer::singleShot(0, [&] {
            QTRY_VERIFY(QApplication::activeModalWidget() == w.get());
            (void)QTest::qWaitForWindowActive(w.get());
            auto* field = w->findChild<QWidget*>(focus);
            field->setFocus();
            QTest::keyClick(field, Qt::Key_Escape);
        });
        QTimer guard;
        guard.setSingleShot(true);
        // 42 is neither of the dialog's usual results. If the key does not close the window, the
        // guard ends exec with a value that fails the comparison with Rejected.
        connect(&guard, &QTimer::timeout, w.get(), [&] { w->done(42); });
        guard.start(10000);

        QCOMPARE(w->exec(), int(QDialog::Rejected));
        // Esc has to go through the action of the exit command, once, and not just close the
        // dialog behind its back.
        QCOMPARE(sair.count(), 1);
    }

    void sairClosesAndSingleHint()
    {
        // Create without a type makes the base window itself, here with its own default hint and
        // title.
        std::unique_ptr<TF_Single_Form5, TF_Single_Form5::Deleter> w(TF_Single_Form5::Create());
        QCOMPARE(w->B_Sair->toolTip(), QStringLiteral("Fechar a tela"));
        QCOMPARE(w->windowTitle(), QStringLiteral("<Inserir um Título>"));
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        QTest::mouseClick(w->B_Sair, Qt::LeftButton);
        QVERIFY(!w->isVisible());
        QCOMPARE(w->result(), int(QDialog::Rejected));
    }

    // ----------------------------------------------------- handlers by name

    void createShowDestroyInOrder()
    {
        // FormCreate lets the queued messages through once, before the
        // window is shown.
        bool queuedRan = false;
        QMetaObject::invokeMethod(qApp, [&] { queuedRan = true; }, Qt::QueuedConnection);
        QStringList log;
        // A raw pointer, since this test goes through three ways of releasing a window, and a
        // smart pointer would delete it a second time.
        auto* w = TF_Single_Form5::Create<TF_Consulta>();
        QVERIFY(queuedRan);
        QCOMPARE(w->steps, QStringList{"create"});
        w->setObjectName(QStringLiteral("a"));
        w->log = &log;
        w->show();
        w->hide();
        w->show();
        // Creation is reported once and showing each time: hiding and showing again adds a second
        // "show" but no second "create".
        QCOMPARE(w->steps, (QStringList{"create", "show", "show"}));

        // Released through the queue: the whole window's FormDestroy, once.
        w->deleteLater();
        // Outside the event loop the deferred delete would wait, so it is sent by hand. The single
        // entry shows that the handler of the derived window ran, and ran once.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(log, QStringList{"destroy a"});

        auto* b = TF_Single_Form5::Create<TF_Consulta>();
        b->setObjectName(QStringLiteral("b"));
        b->log = &log;
        // Releases at once: the entry is there without any event being processed.
        TF_Single_Form5::Destroy(b);
        QCOMPARE(log, (QStringList{"destroy a", "destroy b"}));

        // Released and then flushed by the module's release (LibExit).
        auto* c = TF_Single_Form5::Create<TF_Consulta>();
        c->setObjectName(QStringLiteral("c"));
        c->log = &log;
        app::ModuleApplication::releaseLater(c);
        app::ModuleApplication::flushReleased();
        QCOMPARE(log, (QStringList{"destroy a", "destroy b", "destroy c"}));
    }

    void localizaEndsTheEdit()
    {
        auto w = shown();
        w->E_Valor->setFocus();
        QTest::keyClicks(w->E_Valor, QStringLiteral("1234"));
        QSignalSpy exit(w->E_Valor, &TNumEdit::exit);

        // The search begun by the click must end the edit in progress first, so the value typed is
        // the one it would use. One exit is expected, after which 1234 is stored and painted as
        // 1.234,00.
        QTest::mouseClick(w->B_Localiza, Qt::LeftButton);

        QCOMPARE(exit.count(), 1);
        // The field the user was in has the focus back after the search.
        QVERIFY(w->E_Valor->hasFocus());
        QCOMPARE(w->E_Valor->value(), 1234.0);
        QCOMPARE(w->E_Valor->paintedText(), QStringLiteral("1.234,00"));
    }

    // ------------------------------------------ the same dialog a second time

    void secondOpenKeepsTheUsersChoices_data()
    {
        QTest::addColumn<int>("variant");   // 1: the global search
        QTest::addColumn<QString>("mode");  // the radio button chosen the first time
        QTest::newRow("global") << 1 << "RadioButton3";
        QTest::newRow("2") << 2 << "RadioIdentico";
        QTest::newRow("5") << 5 << "RadioMinuscula";
    }

    // The design is built when a dialog first opens: opening it again finds
    // the same controls, with what the user chose there, and the second run
    // works as the first.
    void secondOpenKeepsTheUsersChoices()
    {
        QFETCH(int, variant);
        QFETCH(QString, mode);
        dialogs::TF_PesquisaGlobal d1;
        dialogs::TF_PesquisaGlobal2 d2;
        dialogs::TF_PesquisaGlobal5 d5;
        // The three dialogs are handled through their common base QDialog, which is enough for the
        // steps, as these look the controls up by name. open picks the concrete object.
        QDialog* d = variant == 1 ? static_cast<QDialog*>(&d1) : variant == 2 ? static_cast<QDialog*>(&d2) : &d5;
        d1.Query->setSql(QStringLiteral("select codigo, nome from dono where upper(nome) like :WordSearch"));
        d1.ResultField = 2;
        const QString sql = QStringLiteral("select codigo, nome from dono");
        auto open = [&] {
            if (variant == 1)
                return d1.Open();
            if (variant == 2)
                return d2.Open(sql, 2, 2, 1, dialogs::pgWordSearch);
            return d5.Open(sql, 2, 2, 3, dialogs::pgWordSearch, QString());
        };
        // A QPointer becomes null when its object is deleted. Both being set after the first run
        // proves that closing did not destroy the controls, and the later comparisons prove that
        // opening did not build new ones.
        QPointer<QRadioButton> radio;
        QPointer<QLineEdit> value;
        modalOpen(d, [&] {
            radio = d->findChild<QRadioButton*>(mode);
            value = d->findChild<QLineEdit*>(QStringLiteral("Word_Search"));
            QTest::mouseClick(radio, Qt::LeftButton);
            QTest::mouseClick(d->findChild<QToolButton*>(QStringLiteral("B_Cancela")), Qt::LeftButton);
        }, open);
        QVERIFY(radio && value);
        QVariant chosen;
        modalOpen(d, [&] {
            QCOMPARE(d->findChild<QRadioButton*>(mode), radio.data());
            QVERIFY(radio->isChecked());
            QCOMPARE(d->findChild<QLineEdit*>(QStringLiteral("Word_Search")), value.data());
            QVERIFY(value->hasFocus());
            // The word has to suit the mode kept from the first run: at the end of the name for
            // the global search, with its capital for the identical mode, and in lower case for
            // the last. All three find Mariana Lima alone.
            type(value, QStringLiteral("Lima"));
            QTest::keyClick(value, Qt::Key_Return);
            // Variant 5 takes the single row found at once.
            if (d->isVisible())
                QTest::keyClick(d->focusWidget(), Qt::Key_Return);
        }, open, &chosen);
        QCOMPARE(chosen.toString(), QStringLiteral("Mariana Lima"));
    }

    // ------------------------------------------------------------ languages

    void toolBarFollowsLanguage_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QStringList>("texts");   // Sair, its hint, Localizar, Detalhes, Imprime, Gráfico
        QTest::newRow("Portuguese") << 1
            << QStringList{"&Sair", "Fechar a janela", "&Localizar", "&Detalhes", "&Imprime", "&Gráfico"};
        QTest::newRow("Spanish") << 2
            << QStringList{"&Salir", "Cierre la ventana", "&Localizar", "&Detalles", "&Imprime", "&Gráfico"};
        QTest::newRow("English") << 3
            << QStringList{"E&xit", "Close the window", "&Find", "&Details", "&Print", "&Chart"};
    }

    void toolBarFollowsLanguage()
    {
        QFETCH(int, language);
        QFETCH(QStringList, texts);
        std::unique_ptr<TF_Consulta, TF_Single_Form5::Deleter> w(TF_Single_Form5::Create<TF_Consulta>());
        // The window was made in the language set by init and is switched afterwards, so this
        // checks that an existing window follows. The second window further down checks the other
        // order.
        dispatcher.setActiveLanguage(language);
        QCOMPARE((QStringList{w->B_Sair->text(), w->B_Sair->toolTip(), w->B_Localiza->text(), w->b_detalhe->text(),
                              w->b_imprime->text(), w->b_grafico->text()}),
                 texts);
        QCOMPARE(w->Sair1->text(), texts[0]);
        // The window has not been shown, so isVisible would be false for every button. isVisibleTo
        // tells whether the button itself is hidden; it is, yet its text is translated and its
        // glyph checked like the others.
        QVERIFY(!w->b_grafico->isVisibleTo(w.get()));
        using controls::Glyph;
        checkToolBarButton(w->B_Sair, Glyph::Sair);
        checkToolBarButton(w->B_Localiza, Glyph::Localizar);
        checkToolBarButton(w->b_detalhe, Glyph::Detalhe);
        checkToolBarButton(w->b_imprime, Glyph::Imprimir);
        checkToolBarButton(w->b_grafico, Glyph::Grafico);
        checkTextsFit(w.get());
        // A window made while a language is active starts in it.
        std::unique_ptr<TF_Consulta, TF_Single_Form5::Deleter> later(TF_Single_Form5::Create<TF_Consulta>());
        QCOMPARE(later->B_Localiza->text(), texts[2]);
    }
};

// Supplies main with a QApplication, which the windows need. The moc file is included below
// because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TstDialogs)
#include "tst_dialogs.moc"
