// The ODBC engine through the real driver manager: SQLite's ODBC driver on
// the rendition's files that the test builds, and a stub driver that only
// names its database system and checks a password.
#include "KaldoFixture.h"
#include "OdbcSources.h"

#include "db/KaldoOdbc.h"
#include "db/KaldoRules.h"
#include "db/demo/DemoData.h"
#include "host_interface/SessionHelpers.h"
#include "host_interface/U_Datamodule_Library.h"
#include "module/Library.h"
#include "platform/app/Messages.h"
#include "platform/core/Errors.h"
#include "platform/data/Connection.h"
#include "platform/data/DatabaseError.h"
#include "platform/data/Odbc.h"
#include "platform/data/Query.h"
#include "platform/core/Errors.h"
#include "report_framework/ProgressoRelatorio.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <QScopeGuard>
#include <sql.h>
#include <sqlext.h>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <memory>

namespace {

// The demo fixture is created for this user, and the same name goes to the data sources and the
// site's settings, so both engines can report the same database user.
const QString User = QString::fromLatin1(kaldo::DemoUser);
// Both stub sources are set up with this password, so a login with another one is refused there;
// some tests also check that it does not show up in an error message.
const QString Password = QStringLiteral("Segredo-do-site-42");

using Bind = std::function<void(data::Query&)>;

// Calls back on each event of a type that reaches an object.
class EventWatch : public QObject {
public:
    // The watch becomes an event filter of the watched object but not its child. What the callback
    // captures by reference must live at least as long as the watch.
    EventWatch(QObject* watched, QEvent::Type type, std::function<void()> seen)
        : type_(type), seen_(std::move(seen))
    {
        watched->installEventFilter(this);
    }

protected:
    // A filter runs before the watched object handles the event, so the callback for a paint comes
    // just before the painting itself.
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == type_)
            seen_();
        // False lets the event go on to the object; true would swallow it, and a watched label
        // would no longer paint.
        return false;
    }

private:
    QEvent::Type type_;
    std::function<void()> seen_;
};

// One row per line: each field's type, then its value as a user sees it
// (blobs in hex), "NULL" for null.
QStringList dump(data::Query& q)
{
    // The header comes first even for an empty result, so the list has one line more than there
    // are rows. Comparing two dumps thus compares field names and types as well, also when no row
    // was found.
    QStringList out;
    QStringList header;
    for (int c = 0; c < q.fieldCount(); ++c)
        header << q.field(c).fieldName() + QLatin1Char(':') + QString::number(int(q.field(c).dataType()));
    out << header.join(QLatin1Char('|'));
    // Starting from first() makes the dump begin at the first row of an open query, whatever the
    // reading mode.
    for (q.first(); !q.eof(); q.next()) {
        QStringList row;
        for (int c = 0; c < q.fieldCount(); ++c) {
            const data::Field& f = q.field(c);
            // Null is tested before the type, so that a null blob or string reads NULL and stays
            // distinct from an empty one.
            row << (f.isNull() ? QStringLiteral("NULL")
                               : f.dataType() == data::FieldType::Blob ? QString::fromLatin1(f.asBlob().toHex())
                                                                       : f.displayText());
        }
        out << row.join(QLatin1Char('|'));
    }
    return out;
}

// Fills the three parameters that the report statements share. The query's statement must have all
// three names, and the call has to come before open().
void period(data::Query& q, int empresa, QDate from, QDate to)
{
    q.paramByName(QStringLiteral("codigo_empresa")).setAsFloat(empresa);
    q.paramByName(QStringLiteral("data_inicial")).setAsDate(from);
    q.paramByName(QStringLiteral("data_final")).setAsDate(to);
}

} // namespace

// Lets Qt Test keep a Bind in a data column and fetch it again; addColumn and QFETCH need the type
// declared as a metatype.
Q_DECLARE_METATYPE(Bind)

class TestOdbc : public QObject {
    Q_OBJECT

    // The demo data of one year, reached natively and through ODBC.
    std::unique_ptr<KaldoFixture> fx;
    // Holds the data source names that the tests connect to, so it has to stay alive while they
    // run.
    std::unique_ptr<OdbcSources> sources;
    // Queries find these two connections by the names given in initTestCase, "Nativa" and "Odbc".
    // Both serve all tests of the class, so a test that changes data has to put it back if later
    // ones rely on it.
    std::unique_ptr<data::Connection> native;
    std::unique_ptr<data::Connection> odbc;
    int year = 2025;

    // Sets the environment for a login of the module's own. Tests call it before they create the
    // data module or open its connection; cleanup() takes the four variables away again after each
    // test.
    void siteSettings(const QString& serverName, const QString& password)
    {
        qputenv("ABT050_ENGINE", "odbc");
        qputenv("ABT050_SERVER_NAME", serverName.toUtf8());
        qputenv("ABT050_USER_NAME", User.toUtf8());
        qputenv("ABT050_PASSWORD", password.toUtf8());
    }

private slots:
    void initTestCase()
    {
        // A value inherited from the shell that starts the tests must not reach the module.
        qunsetenv("ABT050_SETTINGS");
        fx = std::make_unique<KaldoFixture>(User, 1);
        kaldo::fillDemoData(fx->db, 1, 400, year);
        // Every row whose id is a multiple of 7 (7, 14, 21 and so on) loses its amount, so that
        // the comparisons and datesAndNullFields() meet real nulls. This happens before the ODBC
        // connection opens the same files.
        fx->exec(QStringLiteral("UPDATE kaldo_pec.alcada_compra_diaria SET valor_faturado = NULL "
                                "WHERE id_alcada_compra_diaria % 7 = 0"));
        // "kaldo" opens the main database file with the extension loaded. The two stubs differ in
        // the system name they report, which decides whether a connection is accepted and which
        // dialect it gets.
        sources = std::make_unique<OdbcSources>(QList<std::pair<QString, QStringList>>{
            {QStringLiteral("kaldo"), {QStringLiteral("Driver=SQLite3"),
                                       QStringLiteral("Database=") + QDir(fx->path()).filePath(QStringLiteral("kaldo.sqlite")),
                                       QStringLiteral("LoadExt=") + OdbcSources::extension()}},
            {QStringLiteral("oracle_stub"), {QStringLiteral("Driver=Stub"), QStringLiteral("Dbms=Oracle"),
                                             QStringLiteral("Password=") + Password}},
            {QStringLiteral("informix_stub"), {QStringLiteral("Driver=Stub"), QStringLiteral("Dbms=Informix"),
                                               QStringLiteral("Password=") + Password}},
        });

        // The native connection works on the fixture's own handle instead of opening one, so what
        // fx->exec() does and what native queries read share one session.
        native = std::make_unique<data::Connection>();
        native->setDatabaseName(QStringLiteral("Nativa"));
        native->attachHandle(fx->db);
        odbc = std::make_unique<data::Connection>();
        odbc->setDatabaseName(QStringLiteral("Odbc"));
        // No password is among these parameters. The login function must be set before open(),
        // which uses it to reach the driver.
        odbc->setParams({QStringLiteral("SERVER NAME=") + OdbcSources::rendition(fx->path()),
                         QStringLiteral("USER NAME=") + User});
        odbc->login = &kaldo::odbcLogin;
        odbc->open();
        // The dialect chooses the text of each loaded statement, so a wrong one here would make
        // the comparisons below run other SQL than intended.
        QCOMPARE(int(odbc->dialect()), int(data::Dialect::Sqlite));
        // The own login's session is the native one's: user and company.
        data::Query company(data::Statement::plain(QStringLiteral("update temp.kaldo_contexto set codigo_empresa = 1")),
                            QStringLiteral("Odbc"));
        // A temporary table belongs to one SQLite connection, so the company has to be set through
        // the ODBC connection itself; doing it on the native one would not reach this session.
        company.execSql();
    }

    // The connections go before the fixture: the native one uses its database handle, and the ODBC
    // one has files open in its directory.
    void cleanupTestCase()
    {
        odbc.reset();
        native.reset();
        fx.reset();
    }

    // Qt Test calls this after each test function and data row, so a site's settings do not leak
    // into the next one. The shared ODBC connection is not affected, since it was opened from its
    // own parameters.
    void cleanup()
    {
        for (const char* name : {"ABT050_ENGINE", "ABT050_SERVER_NAME", "ABT050_USER_NAME", "ABT050_PASSWORD"})
            qunsetenv(name);
    }

    // The module's statements give the same fields and rows on both engines,
    // read whole, forward only, or as needed (those with rows by day month
    // by month, as the preview reads the analytic rows).
    void sameRowsAsNative_data()
    {
        // minRows keeps the comparison from passing on two empty results. It is 0 where the period
        // lies outside the demo data, and there the header lines alone have to agree.
        QTest::addColumn<QString>("statement");
        QTest::addColumn<Bind>("bind");
        QTest::addColumn<int>("minRows");
        // The local copy hides the member, so the lambdas below capture a plain number by value
        // instead of the test object's pointer.
        const int year = this->year;
        const QDate jan1(year, 1, 1);
        // The period runs from 1 January to 1 April, so the reading by month crosses month
        // boundaries.
        QTest::newRow("analytic, a quarter") << "abt050/Q_Analitico"
            << Bind([=](data::Query& q) { period(q, 1, jan1, jan1.addMonths(3)); }) << 60;
        QTest::newRow("analytic, another company") << "abt050/Q_Analitico"
            << Bind([=](data::Query& q) { period(q, 2, jan1.addMonths(5), jan1.addMonths(6)); }) << 15;
        QTest::newRow("analytic, nothing in the period") << "abt050/Q_Analitico"
            << Bind([=](data::Query& q) { period(q, 1, QDate(1990, 1, 1), QDate(1990, 2, 1)); }) << 0;
        // The demo year 2025 has 365 days, and the statement must give at least one row for each
        // of them.
        QTest::newRow("synthetic, a year") << "abt050/Q_Sintetico"
            << Bind([=](data::Query& q) { period(q, 1, jan1, QDate(year, 12, 31)); }) << 365;
        QTest::newRow("totals") << "abt050/Q_TotalGeral"
            << Bind([=](data::Query& q) { period(q, 3, jan1, QDate(year, 12, 31)); }) << 1;
        // An empty Bind stands for a statement without parameters; the test checks for it before
        // calling.
        QTest::newRow("company list") << "abt050/Q_empresa" << Bind() << 2;
        QTest::newRow("company name") << "host_interface/NomeEmpresa"
            << Bind([](data::Query& q) { q.paramByName(QStringLiteral("empresa")).setAsFloat(1); }) << 1;
        QTest::newRow("logo") << "host_interface/LogotipoEmpresa" << Bind() << 1;
        QTest::newRow("database user") << "host_interface/UsuarioBanco" << Bind() << 1;
        QTest::newRow("current company") << "host_interface/EmpresaAtual" << Bind() << 1;
    }

    // The native result read whole is the reference. Each other combination of engine and reading
    // mode runs the statement afresh in a new query and must give exactly the same lines.
    void sameRowsAsNative()
    {
        QFETCH(QString, statement);
        QFETCH(Bind, bind);
        QFETCH(int, minRows);
        // With a progress hook the statement runs to its first row on a
        // thread of its own: that row must not be lost or read twice.
        auto run = [&](const QString& alias, bool forwardOnly, bool hooked = false) {
            data::Query q(data::Statement::load(statement), alias);
            if (bind)
                bind(q);
            q.setForwardOnly(forwardOnly);
            // The hook returns true each time, so the statement goes on to its end and gives its
            // full result.
            if (hooked)
                q.onProgress = [](int) { return true; };
            q.open();
            return dump(q);
        };
        const QStringList expected = run(QStringLiteral("Nativa"), false);
        // One line is the header and does not count: the quarter's 60 rows need at least 61 lines.
        QVERIFY2(expected.size() - 1 >= minRows, qPrintable(QString::number(expected.size() - 1)));
        QCOMPARE(run(QStringLiteral("Odbc"), false), expected);
        QCOMPARE(run(QStringLiteral("Nativa"), true), expected);
        QCOMPARE(run(QStringLiteral("Odbc"), true), expected);
        QCOMPARE(run(QStringLiteral("Odbc"), false, true), expected);
        QCOMPARE(run(QStringLiteral("Odbc"), true, true), expected);
        for (const QString& alias : {QStringLiteral("Nativa"), QStringLiteral("Odbc")}) {
            data::Query q(data::Statement::load(statement), alias);
            if (bind)
                bind(q);
            q.setReadAsNeeded(true);
            // These two give rows per day, so the period can be cut into months and the pieces
            // read one after another. The totals also take a period but give one row for the whole
            // of it, and cutting would give a total for each piece.
            if (statement == QLatin1String("abt050/Q_Analitico") || statement == QLatin1String("abt050/Q_Sintetico"))
                q.setSlicing([](const std::vector<data::Param>& bound) {
                    return data::monthSlices(bound, QStringLiteral("data_inicial"), QStringLiteral("data_final"));
                });
            q.open();
            // The dump walks through all slices to the end, so a row lost or read twice where two
            // months meet would show here, as would a changed order.
            QCOMPARE(dump(q), expected);
        }
    }

    // A run's totals and its rows read month by month, another user
    // committing after the first month: on either engine the run reads the
    // state of its start throughout (totals and rows as one native run
    // before the change).
    void oneStateWhileAnotherUserCommits_data()
    {
        QTest::addColumn<QString>("alias");
        QTest::newRow("native") << "Nativa";
        QTest::newRow("odbc") << "Odbc";
    }

    // First a reference is read natively with no change going on, then the same run is read on the
    // engine under test while another connection commits. Equal results mean that no part of the
    // second run saw the commit.
    void oneStateWhileAnotherUserCommits()
    {
        QFETCH(QString, alias);
        const QDate from(year, 1, 1), to(year, 6, 30);
        struct Read {
            QStringList totals, rows;
        };
        // The result goes out through a reference because QVERIFY leaves a function with a plain
        // return, which needs a lambda that returns nothing.
        const auto read = [&](const QString& on, const std::function<void()>& meanwhile, Read& r) {
            // The common state is taken before either query opens, so that totals and rows both
            // belong to it.
            data::ReadTransactionPtr run = data::Connection::readOneState(on);
            data::Query totals(data::Statement::load(QStringLiteral("abt050/Q_TotalGeral")), on);
            period(totals, 1, from, to);
            totals.open();
            data::Query rows(data::Statement::load(QStringLiteral("abt050/Q_Analitico")), on);
            period(rows, 1, from, to);
            rows.setReadAsNeeded(true);
            rows.setSlicing([](const std::vector<data::Param>& bound) {
                return data::monthSlices(bound, QStringLiteral("data_inicial"), QStringLiteral("data_final"));
            });
            rows.open();
            // The run object is let go while the rows are still partly unread. The open queries
            // alone must then keep the state of the start until they are read to the end.
            run.reset();
            if (meanwhile)
                meanwhile();
            // Both dumps come after the other user's commit, so the months not yet fetched are
            // read from files that have already changed.
            r = Read{dump(totals), dump(rows)};
            // Once the dump has reached the last row nothing is left to fetch, and the query has
            // to know it.
            QVERIFY(rows.allRead());
        };
        Read before, during;
        read(QStringLiteral("Nativa"), {}, before);
        // A QVERIFY that fails inside the lambda leaves just the lambda, so the test has to ask
        // for the failure and stop by itself.
        if (QTest::currentTestFailed())
            return;
        // With so many rows the first month cannot be the whole result, and something remains to
        // be read after the commit.
        QVERIFY(before.rows.size() > 100);
        // Works through a connection of its own, as another user would. The undo is the exact
        // inverse: 'Ana' becomes 'ZAna' and loses its first letter again, and 150.5 becomes 301
        // and then 150.5. Null amounts stay null both ways.
        const auto change = [this](bool undo) {
            const data::sqlite::DatabasePtr other = kaldo::openDatabase(fx->path());
            data::sqlite::exec(other.get(), undo ? QStringLiteral("BEGIN; UPDATE kaldo_ven.entidade SET nome = substr(nome, 2);"
                                                                  "UPDATE kaldo_pec.alcada_compra_diaria SET caixa_previsto = caixa_previsto / 2; COMMIT")
                                                 : QStringLiteral("BEGIN; UPDATE kaldo_ven.entidade SET nome = 'Z' || nome;"
                                                                  "UPDATE kaldo_pec.alcada_compra_diaria SET caixa_previsto = caixa_previsto * 2; COMMIT"));
        };
        // Puts names and amounts back whichever way the function ends, because later tests read
        // the same files.
        const auto undo = qScopeGuard([&] { change(true); });
        read(alias, [&] { change(false); }, during);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(during.totals, before.totals);
        QCOMPARE(during.rows, before.rows);
        // Once the run has ended, the connection sees the change.
        data::Query after(data::Statement::plain(QStringLiteral("select count(*) n from kaldo_ven.entidade where substr(nome, 1, 1) = 'Z'")), alias);
        after.open();
        // Finding a changed name shows that the commit really took place, so the equal results
        // above do not come from a change that failed. It also shows that the connection is no
        // longer held to the old state.
        QVERIFY(after.field(0).asFloat() > 0);
    }

    // On Oracle, the run's statements read in one read-only transaction that
    // the module begins and ends; with autocommit already off, the
    // transaction is the host's, and the module neither begins nor ends one.
    void oracleRunInOneReadOnlyTransaction_data()
    {
        QTest::addColumn<bool>("hostTransaction");
        QTest::newRow("autocommit") << false;
        QTest::newRow("the host's own transaction") << true;
    }

    // The stub's log of statements and transaction calls is the evidence here: the test compares
    // the order of what reached the driver, since the stub has no data to compare.
    void oracleRunInOneReadOnlyTransaction()
    {
        QFETCH(bool, hostTransaction);
        QTemporaryDir dir;
        const QString log = dir.filePath(QStringLiteral("sql.log"));
        // The log is named before the connection is made, so the stub has it from the start.
        qputenv("STUB_ODBC_SQL_LOG", log.toLocal8Bit());
        const auto unset = qScopeGuard([] { qunsetenv("STUB_ODBC_SQL_LOG"); });
        const data::odbc::Link host = data::odbc::connect(QStringLiteral("oracle_stub"), User, Password);
        // Turning autocommit off on the handle is how a host with a transaction of its own looks
        // to the module, which has nothing else to tell it by.
        if (hostTransaction)
            QVERIFY(SQL_SUCCEEDED(SQLSetConnectAttr(host.connection(), SQL_ATTR_AUTOCOMMIT,
                                                    reinterpret_cast<SQLPOINTER>(SQLULEN(SQL_AUTOCOMMIT_OFF)), SQL_IS_UINTEGER)));
        // Connecting and the host's own call may have been logged already. With the file removed,
        // what follows is the module's doing alone.
        QFile::remove(log);
        {
            data::Connection oracle;
            oracle.setDatabaseName(QStringLiteral("Oracle"));
            oracle.attachOdbcHandle(host.connection());
            data::ReadTransactionPtr run = oracle.readOneState();
            // began() tells whether the module opened the transaction and so has to end it; it
            // must be false when the host's is in use.
            QCOMPARE(run->began(), !hostTransaction);
            for (const char* name : {"abt050/Q_TotalGeral", "abt050/Q_Analitico"}) {
                data::Query q(data::Statement::load(QString::fromLatin1(name)), QStringLiteral("Oracle"));
                period(q, 1, QDate(2026, 1, 1), QDate(2026, 3, 31));
                q.setReadAsNeeded(true);
                q.open();
            }
            // Ending the run sends the commit and switches autocommit back on, which needs the
            // handle still attached; hence it comes before detachHandle(), which gives the handle
            // back to the host.
            run.reset();
            oracle.detachHandle();
        }
        QFile f(log);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QStringList ran;
        // Transaction lines are kept word for word. Of a statement the first six characters
        // remain, blanks collapsed and in lower case, so "  SELECT a, b" becomes "select" and the
        // test does not depend on the statements' texts.
        for (const QString& line : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n')))
            if (!line.isEmpty())
                ran << (line.startsWith(QLatin1String("-- ")) || line.startsWith(QLatin1String("SET TRANSACTION"))
                            ? line
                            : line.simplified().left(6).toLower());
        // Prints the whole log when it is far too long; a list comparison would show just the
        // first difference.
        QVERIFY2(ran.size() < 10, qPrintable(ran.join(QLatin1Char('\n'))));
        // In the host's transaction the two selects must be all there is. Otherwise they stand
        // between the start and the commit, and autocommit is back on at the end, as the host left
        // it.
        const QStringList expected = hostTransaction
            ? QStringList{"select", "select"}
            : QStringList{"-- autocommit off", "SET TRANSACTION READ ONLY", "select", "select", "-- commit", "-- autocommit on"};
        QCOMPARE(ran, expected);
    }

    // A statement that keeps the source busy before its first row, read
    // whole or forward only: the progress window shows after its usual
    // delay, paints "Executando a consulta...", and "Cancelar" stops the
    // statement in the driver. The query stays closed.
    void progressWhileTheStatementRuns_data()
    {
        QTest::addColumn<bool>("forwardOnly");
        QTest::newRow("read whole") << false;
        QTest::newRow("forward only") << true;
    }

    // The test's thread is inside q.open() while the statement runs, so the user is played by a
    // timer. The timer can fire only because open() keeps handling events; if it blocked, the
    // window would neither paint nor take the click.
    void progressWhileTheStatementRuns()
    {
        QFETCH(bool, forwardOnly);
        // The statement below has to run longer than this delay, or the window would not appear
        // before the result is there.
        QCOMPARE(report_framework::ProgressoRelatorio::atraso(), 500);
        QWidget owner;
        owner.show();
        // The owner must really be on screen before the progress window opens over it, as the test
        // waits for real paint events.
        QVERIFY(QTest::qWaitForWindowExposed(&owner));
        // One row, after counting three million.
        data::Query q(data::Statement::plain(QStringLiteral(
                          "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000000) "
                          "SELECT count(*) FROM n WHERE hex(i) LIKE '%F%'")),
                      QStringLiteral("Odbc"));
        q.setForwardOnly(forwardOnly);
        report_framework::ProgressoRelatorio progresso(&owner);
        // The progress window has to follow the query before open(), since all that it shows
        // happens during that call.
        progresso.acompanhar(&q);
        auto* label = progresso.findChild<QLabel*>(QStringLiteral("L_Progresso"));
        // Paints of the label while it says the query runs.
        int painted = 0;
        // Counting paint events shows that the text reached the screen; the label's text alone
        // could change without ever being drawn.
        EventWatch paints(label, QEvent::Paint, [&] {
            if (label->text() == QStringLiteral("Executando a consulta..."))
                ++painted;
        });
        QStringList seen;
        int clicks = 0;
        QTimer user;
        // With an interval of 0 the timer fires whenever the event loop has nothing else waiting,
        // so it sees short-lived texts too.
        user.setInterval(0);
        connect(&user, &QTimer::timeout, [&] {
            // Until the delay has passed the window is hidden, and a user could neither read nor
            // click anything.
            if (!progresso.isVisible())
                return;
            // Records a text when it differs from the last one, so a text that stays through
            // hundreds of ticks makes one entry.
            if (seen.isEmpty() || seen.last() != label->text())
                seen << label->text();
            // The click waits for the first paint of the running text and is made once, so that a
            // second one cannot disturb the cancelling.
            if (clicks > 0 || painted == 0)
                return;
            ++clicks;
            QTest::mouseClick(progresso.findChild<QPushButton*>(QStringLiteral("B_Cancelar")), Qt::LeftButton);
        });
        user.start();
        bool cancelled = false;
        // Only the cancel is expected. Any other exception goes through and fails the test as an
        // unexpected one.
        try {
            q.open();
        } catch (const core::Cancelled&) {
            cancelled = true;
        }
        user.stop();
        // If the query ended by itself, the failure lists the texts seen, which tells whether the
        // window came up at all.
        QVERIFY2(cancelled, qPrintable(seen.join(QLatin1Char('|'))));
        QCOMPARE(clicks, 1);
        // The list cannot be empty here: the one click just checked comes after the text was
        // recorded in the same tick.
        QCOMPARE(seen.first(), QStringLiteral("Executando a consulta..."));
        QVERIFY(!q.isActive());
        // The label keeps its last text after the query has ended, and it shows that the click was
        // taken as a cancel.
        QCOMPARE(label->text(), QStringLiteral("Cancelando..."));
        // The connection goes on serving after the cancel.
        data::Query after(data::Statement::plain(QStringLiteral("SELECT 42")), QStringLiteral("Odbc"));
        after.open();
        QCOMPARE(after.field(0).asInteger(), 42);
    }

    // Each parameter type binds as on the native engine: the value comes
    // back the same and SQLite stores it with the same type.
    void typedParameters_data()
    {
        QTest::addColumn<Bind>("bind");
        QTest::addColumn<QString>("storedAs");
        // Turns a setter for one parameter into a Bind that applies it to the parameter "v", so
        // each row below states just the value.
        auto p = [](auto set) { return Bind([=](data::Query& q) { set(q.paramByName(QStringLiteral("v"))); }); };
        QTest::newRow("float") << p([](data::Param& v) { v.setAsFloat(1500.25); }) << "real";
        // This is 2^53 + 1, which a double cannot hold: on the way through one it would come back
        // as 9007199254740992.
        QTest::newRow("integer") << p([](data::Param& v) { v.setAsInteger(Q_INT64_C(9007199254740993)); }) << "integer";
        QTest::newRow("date") << p([](data::Param& v) { v.setAsDate(QDate(2026, 3, 1)); }) << "text";
        QTest::newRow("date-time at midnight") << p([](data::Param& v) { v.setAsDateTime(QDate(2026, 3, 1).startOfDay()); }) << "text";
        QTest::newRow("date-time") << p([](data::Param& v) { v.setAsDateTime(QDateTime(QDate(2026, 3, 1), QTime(13, 5, 9))); }) << "text";
        // The value holds a quote, a semicolon and a question mark, which mean something in SQL
        // text or to ODBC. They must arrive as plain characters.
        QTest::newRow("string") << p([](data::Param& v) { v.setAsString(QStringLiteral("Ação d'Ouro; \"São\" ?")); }) << "text";
        // A null QString set as a string is still an empty text and must not turn into a database
        // null.
        QTest::newRow("empty string") << p([](data::Param& v) { v.setAsString(QString()); }) << "text";
        // Each of the 9000 characters takes two bytes in UTF-8, so the lengths in characters and
        // in bytes differ on a value this long.
        QTest::newRow("long string") << p([](data::Param& v) { v.setAsString(QString(9000, QChar(0x00e7))); }) << "text";
        // The length is given because the constructor would otherwise stop at the leading zero
        // byte and make an empty blob.
        QTest::newRow("blob") << p([](data::Param& v) { v.setAsBlob(QByteArray("\0\x01\xff", 3)); }) << "blob";
        QTest::newRow("long blob") << p([](data::Param& v) { v.setAsBlob(QByteArray(30000, '\x7f')); }) << "blob";
        // Setting a value first gives the parameter its type; clear() then removes the value,
        // which tests a null that has a type.
        QTest::newRow("null float") << p([](data::Param& v) { v.setAsFloat(1); v.clear(); }) << "null";
        QTest::newRow("null date") << p([](data::Param& v) { v.setAsDate(QDate(2026, 1, 1)); v.clear(); }) << "null";
    }

    void typedParameters()
    {
        QFETCH(Bind, bind);
        QFETCH(QString, storedAs);
        auto run = [&](const QString& alias) {
            // The name twice: one value at every occurrence.
            data::Query q(data::Statement::plain(QStringLiteral("select :v v, typeof(:V) t, length(:v) n")), alias);
            // The statement writes the name as both :v and :V, yet a single setting has to fill
            // all occurrences: names match without regard to case.
            bind(q);
            q.open();
            return dump(q);
        };
        const QStringList native = run(QStringLiteral("Nativa"));
        QCOMPARE(native.size(), 2);
        // Section 1 of the row, counted from 0, is the typeof column. The native result is checked
        // against the expected type first, so the comparison after it holds ODBC to the same type.
        QCOMPARE(native[1].section(QLatin1Char('|'), 1, 1), storedAs);
        QCOMPARE(run(QStringLiteral("Odbc")), native);
    }

    // Dates compare in the rendition as the native engine binds them, and a
    // null amount reads as null and counts as 0.
    void datesAndNullFields()
    {
        data::Query q(data::Statement::plain(QStringLiteral(
                          "select data, valor_faturado from kaldo_pec.alcada_compra_diaria "
                          "where codigo_empresa = 1 and data between :de and :ate and valor_faturado is null order by data")),
                      QStringLiteral("Odbc"));
        // One bound is a date-time at midnight and the other a plain date, so both forms are
        // compared with the stored dates in one statement.
        q.paramByName(QStringLiteral("de")).setAsDateTime(QDate(year, 1, 1).startOfDay());
        q.paramByName(QStringLiteral("ate")).setAsDate(QDate(year, 12, 31));
        q.open();
        // These rows exist because initTestCase() cleared every seventh amount.
        QVERIFY(q.recordCount() > 10);
        QCOMPARE(q.fieldByName(QStringLiteral("data")).dataType(), data::FieldType::DateTime);
        QCOMPARE(q.fieldByName(QStringLiteral("data")).asDate().year(), year);
        const data::Field& amount = q.fieldByName(QStringLiteral("valor_faturado"));
        QCOMPARE(amount.dataType(), data::FieldType::Float);
        QVERIFY(amount.isNull());
        // A null is told apart by isNull() alone: as a number it is 0, and its display text is
        // empty, not "0".
        QCOMPARE(amount.asFloat(), 0.0);
        QCOMPARE(amount.displayText(), QString());
    }

    // Numbers go to Oracle as exact decimals, so that Oracle compares them
    // with a NUMBER column through its index (a binary double would convert
    // the column); the stub writes down each binding.
    void numbersToOracleAsDecimals_data()
    {
        QTest::addColumn<Bind>("bind");
        QTest::addColumn<QString>("bound");
        auto p = [](auto set) { return Bind([=](data::Query& q) { set(q.paramByName(QStringLiteral("v"))); }); };
        // In ODBC's terms c=1 is SQL_C_CHAR and sql=3 is SQL_DECIMAL: the number travels as text
        // and is declared as a decimal. The size counts its digits and the last figure those after
        // the point.
        QTest::newRow("company code") << p([](data::Param& v) { v.setAsFloat(3); }) << "1 c=1 sql=3 size=1 digits=0";
        // 1500.25 has six digits, two of them after the point.
        QTest::newRow("amount") << p([](data::Param& v) { v.setAsFloat(1500.25); }) << "1 c=1 sql=3 size=6 digits=2";
        // The zero before the point counts as a digit, so 0.1 has size 2.
        QTest::newRow("a tenth") << p([](data::Param& v) { v.setAsFloat(0.1); }) << "1 c=1 sql=3 size=2 digits=1";
        // The sign does not count: -12.5 has three digits.
        QTest::newRow("negative") << p([](data::Param& v) { v.setAsFloat(-12.5); }) << "1 c=1 sql=3 size=3 digits=1";
        // 1e20 is written out in full, a one and twenty zeros, because an exponent would not fit a
        // decimal's size and scale.
        QTest::newRow("large") << p([](data::Param& v) { v.setAsFloat(1e20); }) << "1 c=1 sql=3 size=21 digits=0";
        QTest::newRow("integer") << p([](data::Param& v) { v.setAsInteger(Q_INT64_C(9007199254740993)); })
                                 << "1 c=1 sql=3 size=16 digits=0";
        // A null has no digits to count, so it keeps the double's types, SQL_C_DOUBLE and
        // SQL_DOUBLE, both 8.
        QTest::newRow("null") << p([](data::Param& v) { v.setAsFloat(1); v.clear(); }) << "1 c=8 sql=8 size=15 digits=0";
    }

    // Runs one update against the stub and compares its log with the expected line. The whole file
    // has to match, so a second binding would fail the test too.
    void numbersToOracleAsDecimals()
    {
        QFETCH(Bind, bind);
        QFETCH(QString, bound);
        QTemporaryDir dir;
        const QString log = dir.filePath(QStringLiteral("binds.log"));
        qputenv("STUB_ODBC_LOG", log.toLocal8Bit());
        const auto unset = qScopeGuard([] { qunsetenv("STUB_ODBC_LOG"); });
        const data::odbc::Link link = data::odbc::connect(QStringLiteral("oracle_stub"), User, Password);
        data::Connection oracle;
        oracle.setDatabaseName(QStringLiteral("Oracle"));
        oracle.attachOdbcHandle(link.connection());
        // The decimal form is meant for Oracle, so the test first makes sure that the stub was
        // taken for it.
        QCOMPARE(int(oracle.dialect()), int(data::Dialect::Oracle));
        data::Query q(data::Statement::plain(QStringLiteral("update t set x = 1 where codigo = :v")), QStringLiteral("Oracle"));
        bind(q);
        q.execSql();
        QFile f(log);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromLatin1(f.readAll()).trimmed(), bound);
    }

    // A rendition text of several statements runs them all through ODBC,
    // as natively (SQLite's ODBC driver takes one a text): the error
    // dialog's recording and clearing of accounting inconsistencies.
    void severalStatementsInOneText()
    {
        // Each table gets a row, so that each count of 0 below shows that its own delete ran. One
        // value contains a semicolon, the same character that separates statements.
        fx->exec(QStringLiteral("INSERT INTO kaldo_fis.inconsistencia_pendente (codigo_empresa, chave) VALUES (1, 'a; b');"
                                "INSERT INTO kaldo_fis.inconsistencia_contabilizacao (codigo_empresa, chave) VALUES (1, 'c')"));
        data::execStatement(data::Statement::load(QStringLiteral("errors/ZeraInconsistencia")), {}, QStringLiteral("Odbc"));
        // The counts are read through the fixture's native handle, a different connection, so they
        // also show that the deletes through ODBC were committed.
        QCOMPARE(fx->scalar(QStringLiteral("SELECT count(*) FROM kaldo_fis.inconsistencia_pendente")), QStringLiteral("0"));
        QCOMPARE(fx->scalar(QStringLiteral("SELECT count(*) FROM kaldo_fis.inconsistencia_contabilizacao")), QStringLiteral("0"));
    }

    void errors_data()
    {
        QTest::addColumn<QString>("sql");
        // The error has to come although the SQL itself is correct: the parameter is left without
        // a value.
        QTest::newRow("missing parameter value") << "select :x";
        QTest::newRow("syntax error") << "selec 1";
        QTest::newRow("unknown table") << "select * from kaldo.nao_existe";
        // A text with just a comment has nothing to run, and open() must report that and not give
        // an empty result.
        QTest::newRow("no statement") << "-- nothing";
    }

    void errors()
    {
        QFETCH(QString, sql);
        // The query starts without a statement and gets its text through setSql(), which lets the
        // test pass SQL that is not among the module's statements.
        data::Query q(nullptr, QStringLiteral("Odbc"));
        q.setSql(sql);
        QVERIFY_THROWS_EXCEPTION(data::DatabaseError, q.open());
        // A failed open() must leave the query closed, so that nobody reads fields of a result
        // that does not exist.
        QVERIFY(!q.isActive());
        // The connection goes on.
        data::Query ok(data::Statement::plain(QStringLiteral("select 1 um")), QStringLiteral("Odbc"));
        ok.open();
        QCOMPARE(ok.field(0).asInteger(), 1);
    }

    // The driver's SQLSTATE and native code come as the error's fields; the
    // message keeps the driver's words (and passwords masked) without them.
    void diagnosticsAsFields_data()
    {
        // A row with an empty sql tests the connecting itself; one with sql runs it on the shared
        // ODBC connection and needs no source.
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("state");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("words");
        QTest::newRow("login refused") << "oracle_stub" << "" << "28000" << 1017 << "login refused";
        QTest::newRow("login refused, password in the text masked")
            << "DSN=oracle_stub;PWD=Errada-77" << "" << "28000" << 1017 << "login refused: password '****'";
        // The driver manager itself reports IM002, before any driver is loaded, so there is no
        // native code and the field is 0.
        QTest::newRow("unknown data source") << "nao_existe" << "" << "IM002" << 0 << "nao_existe";
        // SQLite's own general error code, 1, comes through as the native code, under ODBC's
        // general state HY000.
        QTest::newRow("statement refused") << "" << "select * from kaldo.nao_existe" << "HY000" << 1 << "no such table";
    }

    void diagnosticsAsFields()
    {
        QFETCH(QString, source);
        QFETCH(QString, sql);
        QFETCH(QString, state);
        QFETCH(int, code);
        QFETCH(QString, words);
        try {
            if (sql.isEmpty()) {
                // A source with an equals sign is a connection text that brings its own password,
                // so none is passed beside it. A plain name gets one that the stub refuses.
                data::odbc::connect(source, {}, source.contains(QLatin1Char('=')) ? QString() : QStringLiteral("Outra-99"));
            } else {
                data::Query q(nullptr, QStringLiteral("Odbc"));
                q.setSql(sql);
                q.open();
            }
            QFAIL("no error");
        } catch (const data::DatabaseError& e) {
            QCOMPARE(e.sqlState(), state);
            QCOMPARE(e.code(), code);
            QVERIFY2(e.message().contains(words), qPrintable(e.message()));
            // Drivers put the state in brackets before their words, as in "[28000]"; since it is a
            // field of the error, the message must not repeat it.
            QVERIFY2(!e.message().contains(QLatin1Char('[') + state + QLatin1Char(']')), qPrintable(e.message()));
        }
    }

    // The engine comes from the driver's database-system name: the choice
    // of text is checked, not its execution.
    void engineFromSystemName_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("system");
        QTest::addColumn<int>("dialect");
        QTest::newRow("Oracle") << "oracle_stub" << "Oracle" << int(data::Dialect::Oracle);
        QTest::newRow("SQLite through its ODBC driver") << "kaldo" << "SQLite" << int(data::Dialect::Sqlite);
    }

    void engineFromSystemName()
    {
        QFETCH(QString, source);
        QFETCH(QString, system);
        QFETCH(int, dialect);
        // The same user and password go to either source.
        const data::odbc::Link link = data::odbc::connect(source, User, Password);
        QCOMPARE(data::odbc::systemName(link.connection()), system);
        data::Connection c;
        c.setDatabaseName(QStringLiteral("Escolha"));
        c.attachOdbcHandle(link.connection());
        QCOMPARE(int(c.dialect()), dialect);
        const data::Statement s = data::Statement::load(QStringLiteral("host_interface/UsuarioBanco"));
        data::Query q(s, QStringLiteral("Escolha"));
        // The query must have taken exactly the text that the statement keeps for this dialect.
        // Nothing is executed, so the stub needs no data.
        QCOMPARE(q.sql().join(QLatin1Char('\n')), s.text(data::Dialect(dialect)));
        // Gives the handle back before the link, which opened it, closes it.
        c.detachHandle();
    }

    void unknownSystemRefused()
    {
        // The connection to the driver succeeds; the refusal must come from the module when it
        // learns the system's name.
        const data::odbc::Link link = data::odbc::connect(QStringLiteral("informix_stub"), User, Password);
        data::Connection c;
        try {
            c.attachOdbcHandle(link.connection());
            QFAIL("a database system other than Oracle or SQLite was accepted");
        } catch (const data::DatabaseError& e) {
            QVERIFY2(e.message().contains(QStringLiteral("Informix")), qPrintable(e.message()));
            QVERIFY2(e.message().contains(QStringLiteral("não suportado")), qPrintable(e.message()));
        }
        // A refused handle must not stay behind in the connection as if it were in use.
        QVERIFY(!c.isConnected());

        // A login of the module's own refuses it as well.
        data::Connection own;
        // The stub's password has to be right here, or the login would fail for that reason and
        // the test would not reach the check of the system.
        own.setParams({QStringLiteral("SERVER NAME=informix_stub"), QStringLiteral("PASSWORD=") + Password});
        own.login = &kaldo::odbcLogin;
        QVERIFY_THROWS_EXCEPTION(data::DatabaseError, own.open());
        QVERIFY(!own.isConnected());
    }

    // The data module's own login over a data source name: the site's
    // login, then the after-connect handler's company on the new session.
    void ownLogin()
    {
        // The settings are in place before the data module exists, as they would be at a site.
        siteSettings(QStringLiteral("kaldo"), Password);
        TDataModule_Library dm(nullptr);
        // The session helpers called below take no data module and find it through this global.
        // The guard is declared after dm, so it clears the pointer before dm is destroyed.
        DataModule_Library = &dm;
        const auto unset = qScopeGuard([] { DataModule_Library = nullptr; });
        // Nothing has opened the connection yet; this first call does, and with it the login and
        // the after-connect handler run.
        QCOMPARE(UsuarioBanco(), User);
        // The module made this connection itself and so has to close it, unlike a handle taken
        // over from a host.
        QVERIFY(dm.Database1->ownsHandle());
        QVERIFY(dm.Database1->odbcHandle());
        QCOMPARE(int(dm.Database1->dialect()), int(data::Dialect::Sqlite));
        QCOMPARE(EmpresaAtual(), 1);
        QVERIFY(!NomeEmpresa(1).isEmpty());
    }

    // On a login that reached Oracle the after-connect handler takes its
    // Oracle branch: the role statement wants the site's role password first
    // (not set here), and the login stays, as after any failing statement of
    // that handler.
    void ownLoginOnOracleTakesTheOracleBranch()
    {
        siteSettings(QStringLiteral("oracle_stub"), Password);
        // Removes a role password that the environment might already have, since the test relies
        // on its absence.
        qunsetenv("ABT050_ROLE_PASSWORD");
        TDataModule_Library dm(nullptr);
        DataModule_Library = &dm;
        const auto unset = qScopeGuard([] { DataModule_Library = nullptr; });
        try {
            UsuarioBanco();
            QFAIL("the Oracle branch ran without a role password");
        } catch (const data::DatabaseError& e) {
            QVERIFY2(e.message().contains(QStringLiteral("senha do papel")), qPrintable(e.message()));
        }
        // The error comes from the handler after the login has succeeded, so the connection has to
        // be still open.
        QVERIFY(dm.Database1->isConnected());
        QCOMPARE(int(dm.Database1->dialect()), int(data::Dialect::Oracle));
    }

    // The role's password goes double-quoted, so one that starts with a
    // digit works; a password that could end the quotes stays refused.
    void rolePasswordQuoted_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("statement");   // empty: refused
        QTest::newRow("starts with a digit") << "1abc_X" << "SET ROLE KALDO_USER IDENTIFIED BY \"1abc_X\"";
        QTest::newRow("a quote") << "ab\"c" << "";
        QTest::newRow("a blank") << "ab c" << "";
        QTest::newRow("a semicolon") << "ab;c" << "";
    }

    // Opens the module's connection on the Oracle stub and reads from its log whether a role
    // statement was sent. Refused passwords must fail with an error that does not quote them.
    void rolePasswordQuoted()
    {
        QFETCH(QString, password);
        QFETCH(QString, statement);
        QTemporaryDir dir;
        const QString log = dir.filePath(QStringLiteral("sql.log"));
        qputenv("STUB_ODBC_SQL_LOG", log.toLocal8Bit());
        qputenv("ABT050_ROLE_PASSWORD", password.toUtf8());
        const auto unset = qScopeGuard([] {
            qunsetenv("STUB_ODBC_SQL_LOG");
            qunsetenv("ABT050_ROLE_PASSWORD");
        });
        siteSettings(QStringLiteral("oracle_stub"), Password);
        TDataModule_Library dm(nullptr);
        DataModule_Library = &dm;
        const auto unsetModule = qScopeGuard([] { DataModule_Library = nullptr; });
        try {
            // The after-connect handler runs within open(), so its refusal of the password
            // surfaces here.
            dm.Database1->open();
            // Reaching this line means that the password was taken, which is right only for a row
            // that expects a statement.
            QVERIFY2(!statement.isEmpty(), "a password that could end the quotes was taken");
        } catch (const data::DatabaseError& e) {
            QVERIFY2(statement.isEmpty(), qPrintable(e.message()));
            QVERIFY2(e.message().contains(QStringLiteral("senha do papel")), qPrintable(e.message()));
            QVERIFY2(!e.message().contains(password), qPrintable(e.message()));
        }
        QFile f(log);
        // If the log cannot be opened the list is simply empty; a row that expects a statement
        // then fails at the next check.
        const QStringList ran = f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).split('\n') : QStringList();
        if (!statement.isEmpty())
            QVERIFY2(ran.contains(statement), qPrintable(ran.join('\n')));
        // For a refused password no role statement at all may have reached the driver: the refusal
        // has to come before anything is sent.
        for (const QString& line : ran)
            QVERIFY2(statement.isEmpty() ? !line.startsWith(QLatin1String("SET ROLE")) : true, qPrintable(line));
    }

    void ownLoginFailures_data()
    {
        QTest::addColumn<QString>("serverName");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("state");
        QTest::newRow("unknown data source") << "nao_existe" << Password << "IM002";
        QTest::newRow("wrong password") << "oracle_stub" << "Outra-Senha-99" << "28000";
        // The password holds a semicolon, a closing brace and an equals sign, which have a meaning
        // in a connection string. It still has to end as an ordinary refused login, with the
        // password absent from the message.
        QTest::newRow("connection string, wrong password") << "DSN=oracle_stub" << "Outra;Senha}=99" << "28000";
    }

    void ownLoginFailures()
    {
        QFETCH(QString, serverName);
        QFETCH(QString, password);
        QFETCH(QString, state);
        siteSettings(serverName, password);
        TDataModule_Library dm(nullptr);
        DataModule_Library = &dm;
        const auto unset = qScopeGuard([] { DataModule_Library = nullptr; });
        try {
            // The failed login has to come out of the first helper that needs the connection, with
            // its fields intact.
            UsuarioBanco();
            QFAIL("the login did not fail");
        } catch (const data::DatabaseError& e) {
            // The message opens with words for the user; the driver's account may follow.
            QVERIFY2(e.message().startsWith(QStringLiteral("Não foi possível conectar")), qPrintable(e.message()));
            QVERIFY2(!e.message().contains(password), qPrintable(e.message()));
            // The driver's codes reach the data module's caller.
            QCOMPARE(e.sqlState(), state);
        }
        QVERIFY(!dm.Database1->isConnected());
    }

    // A password written into the connection text itself stays out of the
    // message too, however the text writes it (the stub repeats it).
    void passwordInTheConnectionTextMasked_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("secret");
        QTest::newRow("plain") << "DSN=oracle_stub;PWD=Errada-77" << "Errada-77";
        QTest::newRow("braced") << "DSN=oracle_stub;PWD={Errada-79}" << "Errada-79";
        QTest::newRow("lower-case key") << "DSN=oracle_stub;pwd=Errada-78" << "Errada-78";
    }

    void passwordInTheConnectionTextMasked()
    {
        QFETCH(QString, source);
        QFETCH(QString, secret);
        try {
            // User and password are passed empty, so the one inside the text is the only one that
            // could appear in the message.
            data::odbc::connect(source, {}, {});
            QFAIL("the login did not fail");
        } catch (const data::DatabaseError& e) {
            QVERIFY2(e.message().startsWith(QStringLiteral("Não foi possível conectar")), qPrintable(e.message()));
            QVERIFY2(!e.message().contains(secret), qPrintable(e.message()));
        }
    }

    // Words the search dialogs filter with, found through ODBC as natively:
    // the driver loaded Oracle's rules (LoadExt), the names sort alike.
    void sameWordsAsNative_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("word");
        // The words mix cases and accents. One holds a quote and a comment mark, and "_ão" starts
        // with LIKE's wildcard for one character, so it also finds "João".
        for (const char* word : {"joão", "GOIÂNIA", "ção", "ávila", "x' or 1=1 --", "_ão"}) {
            QTest::addRow("%s, upper", word) << "upper(nome) like upper(:palavra)" << QString::fromUtf8(word);
            QTest::addRow("%s, lower", word) << "lower(nome) like lower(:palavra)" << QString::fromUtf8(word);
            QTest::addRow("%s, as typed", word) << "nome like :palavra" << QString::fromUtf8(word);
        }
    }

    void sameWordsAsNative()
    {
        QFETCH(QString, filter);
        // Set up before the insert, so the rows go away even when a check fails. Ids above 900000
        // keep them apart from the demo data.
        QFETCH(QString, word);
        // Committed: the ODBC connection reads the files on its own.
        const auto remove = qScopeGuard([&] { fx->exec(QStringLiteral("DELETE FROM kaldo_ven.entidade WHERE id_entidade > 900000")); });
        // The names differ in accents, in case and in both, so that a comparison that ignores
        // accents or folds just ASCII letters gives another list.
        fx->exec(QStringLiteral("INSERT INTO kaldo_ven.entidade (id_entidade, nome) VALUES"
                                " (900001, 'João Ávila'), (900002, 'JOÃO CONCEIÇÃO'), (900003, 'Ângela de Goiânia'),"
                                " (900004, 'ávila Comércio'), (900005, 'Édson Ação'), (900006, 'Antonio Joao'),"
                                " (900007, 'Zé x'' or 1=1 -- Filho'), (900008, 'ana souza')"));
        auto rows = [&](const QString& alias) {
            data::Query q(data::Statement::plain(QStringLiteral("select nome from kaldo_ven.entidade where id_entidade > 900000 and ")
                                                 + filter + QStringLiteral(" order by nome")),
                          alias);
            // The word is bound as a value, percent signs included, so a quote in it cannot end
            // the SQL text.
            q.paramByName(QStringLiteral("palavra")).setAsString(QLatin1Char('%') + word + QLatin1Char('%'));
            q.open();
            QStringList out;
            // No first() is needed: after open() the query stands on its first row.
            for (; !q.eof(); q.next())
                out << q.field(0).asString();
            return out;
        };
        const QStringList native = rows(QStringLiteral("Nativa"));
        const QStringList viaOdbc = rows(QStringLiteral("Odbc"));
        // With both sides in one case each word must find something. Typed as it is, a word may
        // find nothing: "GOIÂNIA" differs in case from the "Goiânia" in the names.
        QVERIFY2(!native.isEmpty() || filter.startsWith(QLatin1String("nome")), qPrintable(word));
        // The lists are compared in order, so the sorting of accented names has to agree as well.
        QCOMPARE(viaOdbc, native);
    }

    // A connection without the rules is refused, whichever way it comes:
    // the session helper and the own login over ODBC, the host's ODBC
    // handle and the host's SQLite handle given to DBSync.
    void connectionWithoutRulesRefused_data()
    {
        QTest::addColumn<QString>("way");
        QTest::newRow("session helper over ODBC") << "helper";
        QTest::newRow("module's own login over ODBC") << "login";
        QTest::newRow("host's ODBC handle") << "odbc";
        QTest::newRow("host's SQLite handle") << "sqlite";
    }

    // Each way ends in the same outer handler, which keeps the message for the common checks. The
    // inner handlers look at the connection while it still exists and then pass the error on.
    void connectionWithoutRulesRefused()
    {
        QFETCH(QString, way);
        // The same database file as the "kaldo" source, but named to the driver directly and
        // without LoadExt, so the rules are not loaded.
        const QString bare = QStringLiteral("DRIVER=SQLite3;Database=") + QDir(fx->path()).filePath(QStringLiteral("kaldo.sqlite"));
        const QString extension = OdbcSources::extension();
        QString message;
        // Starts as true, so a way that fails before its state was looked at does not pass by
        // accident.
        bool attached = true;
        try {
            if (way == QLatin1String("login")) {
                siteSettings(bare, Password);
                TDataModule_Library dm(nullptr);
                try {
                    dm.Database1->open();
                } catch (...) {
                    // The data module is local to this block and is gone once the error leaves it,
                    // so its state is read here.
                    attached = dm.Database1->isConnected();
                    throw;
                }
            } else if (way == QLatin1String("sqlite")) {
                // A plain SQLite handle, opened without the module's own preparation, as a host
                // might pass it.
                const auto host = data::sqlite::open(kaldo::schemaFile(fx->path(), QStringLiteral("kaldo")), SQLITE_OPEN_READWRITE);
                module::ensureStarted();
                try {
                    module::DBSync(host.get());
                } catch (...) {
                    // The state is read before LibExit(), which shuts down the module that owns
                    // this data module. Without that call the started library would remain for the
                    // next test.
                    attached = DataModule_Library->Database1->isConnected();
                    module::LibExit();
                    throw;
                }
            } else {
                const data::odbc::Link host = data::odbc::connect(bare, {}, {});
                if (way == QLatin1String("helper")) {
                    kaldo::prepareOdbcSession(host.connection(), QStringLiteral("ANA"), 2);
                } else {
                    // This way goes through the host's handle, so only the engine is set; the
                    // handle itself replaces server and login. It has to be set before the library
                    // starts.
                    qputenv("ABT050_ENGINE", "odbc");
                    module::ensureStarted();
                    try {
                        module::DBSync(host.connection());
                    } catch (...) {
                        attached = DataModule_Library->Database1->isConnected();
                        module::LibExit();
                        throw;
                    }
                }
            }
            QFAIL("a connection without the rules was accepted");
        } catch (const data::DatabaseError& e) {
            message = e.message();
        }
        // The helper works on a bare handle with no connection object, so there is no state to
        // check for it.
        QVERIFY(!attached || way == QLatin1String("helper"));
        QVERIFY2(message.contains(QStringLiteral("regras de comparação e ordenação do Oracle")), qPrintable(message));
        // The message has to tell how to load the rules in the way that fits the connection: the
        // driver's LoadExt setting for ODBC, or SQLite's own call for a native handle.
        const QString wanted = way == QLatin1String("sqlite") ? extension + QStringLiteral(" (sqlite3_load_extension)")
                                                               : QStringLiteral("LoadExt=") + extension;
        QVERIFY2(message.contains(wanted), qPrintable(message));
        QVERIFY2(!message.contains(Password), qPrintable(message));
    }

    // The host's ODBC handle, handed over through DBSync: the hand-over rows
    // read and deleted through it, and the handle still the host's, open,
    // after LibExit.
    void adoptedHandleOutlivesLibExit()
    {
        qputenv("ABT050_ENGINE", "odbc");
        // Answers any message at once, so that no dialog waits for a user while the test runs.
        app::Messages::setResponder([](const app::MessageRequest&) { return app::MsgResult::Ok; });
        const data::odbc::Link host = data::odbc::connect(OdbcSources::rendition(fx->path()), {}, {});
        // The host prepares its session first, with a user and company unlike those of the shared
        // connection, so the values read later can come from this session alone.
        kaldo::prepareOdbcSession(host.connection(), QStringLiteral("ANA"), 2);
        // A hand-over row has to exist before DBSync(), which reads it. The name after '*BDE*' and
        // the value become the connection parameter LANGUAGE=3.
        data::odbc::execute(host.connection(), data::Dialect::Sqlite,
                            QStringLiteral("insert into kaldo.kaldo_session (name, c_value, n_value) "
                                           "values ('*BDE*LANGUAGE', '3', 1)"));

        module::ensureStarted();
        module::DBSync(host.connection());
        data::Connection& db1 = *DataModule_Library->Database1;
        // The module must work on the very handle it was given; a second connection would not see
        // the host's temporary table.
        QCOMPARE(db1.odbcHandle(), host.connection());
        QVERIFY(!db1.ownsHandle());
        QCOMPARE(db1.params(), QStringList{"LANGUAGE=3"});
        QCOMPARE(UsuarioBanco(), QStringLiteral("ANA"));
        QCOMPARE(EmpresaAtual(), 2);
        // Ends the library, so db1 must not be used from here on; the checks below go to the
        // host's handle directly.
        module::LibExit();
        app::Messages::setResponder({});

        // The same session, still open: its temp table is there.
        data::Columns columns;
        data::RowStore rows;
        // One row answers two questions: the user shows that the session's temporary table
        // survived, and the count of names starting with '*BDE*' shows that the hand-over rows
        // were deleted.
        data::odbc::select(host.connection(), data::Dialect::Sqlite,
                           QStringLiteral("select usuario, (select count(*) from kaldo.kaldo_session "
                                          "where substr(name, 1, 5) = '*BDE*') from temp.kaldo_contexto"),
                           {}, columns, rows);
        QCOMPARE(rows.rowCount(), 1);
        QCOMPARE(rows.value(0, 0).toString(), QStringLiteral("ANA"));
        QCOMPARE(rows.value(0, 1).toInt(), 0);
    }
};

// Creates the application object before the tests run, which the widgets and timers of the
// progress test need.
QTEST_MAIN(TestOdbc)
#include "tst_odbc.moc"
