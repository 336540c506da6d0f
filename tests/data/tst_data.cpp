// The data layer on real SQLite files: parameters, fields, navigation and
// the connection's handling of the host's handle.
#include "KaldoFixture.h"

#include "platform/core/FormatSettings.h"
#include "platform/data/Connection.h"
#include "platform/data/DatabaseError.h"
#include "platform/data/Odbc.h"
#include "platform/data/Query.h"
#include "platform/data/SqlParams.h"
#include "platform/data/Sqlite.h"

#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

// Checks the data layer against real SQLite databases, from splitting SQL text through opened
// queries to the wording of errors. Before each test a fresh fixture opens the database and a
// connection borrows its handle under an alias, by which queries find it when they open. Tests of
// login build a second connection that opens a handle of its own, and tests of file failures work
// on databases in temporary folders. The functions ending in _data fill the rows for the function
// they are named after, which then runs once per row. The connection must be gone before the
// fixture whose handle it borrows.
class TestData : public QObject {
    Q_OBJECT

    std::unique_ptr<KaldoFixture> fx;
    // Declared after the fixture, so it is also destroyed first: it borrows fx->db and must not
    // outlive it.
    std::unique_ptr<data::Connection> conn;

    // `rows` rows of every kind of value, numbered from 0, with nulls here
    // and there.
    void fillValues(int rows)
    {
        // The recursion starts at 0 and stops at rows - 1, so 40 gives i from 0 to 39; even 0
        // would still insert one row. The nulls fall at a different step in each column, first at
        // i = 3 for texto, 2 for inteiro, 1 for decimal and 2 for data. Row 0 thus has a value
        // everywhere but in nada, which is null throughout.
        fx->exec(QStringLiteral(
            "CREATE TABLE valores (i INTEGER, nada TEXT, texto TEXT, inteiro INTEGER, decimal REAL, data DATE);"
            "INSERT INTO valores WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
            "SELECT i, NULL, CASE WHEN i % 7 = 3 THEN NULL ELSE 'Lote ' || i END, CASE WHEN i % 5 = 2 THEN NULL ELSE i * 3 END, "
            "CASE WHEN i % 4 = 1 THEN NULL ELSE i * 1.25 END, CASE WHEN i % 3 = 2 THEN NULL ELSE date('2024-01-01', '+' || i || ' days') END "
            "FROM n").arg(rows - 1));
    }

private slots:
    // Qt Test runs this before every test function and again for every data row, so no row sees
    // what an earlier one wrote.
    void init()
    {
        fx = std::make_unique<KaldoFixture>();
        conn = std::make_unique<data::Connection>();
        conn->setDatabaseName(QStringLiteral("Data_Base"));
        // From here the connection counts as open without having logged in; the handle stays the
        // fixture's, which keeps using it directly.
        conn->attachHandle(fx->db);
        // Tests depend on these exact rows: four in all, ids 1, 2 and 4 for company 1 and id 3 for
        // company 2, with a null valor_comprado in row 1 only.
        fx->exec(QStringLiteral(
            "INSERT INTO kaldo_pec.alcada_compra_diaria (id_alcada_compra_diaria, codigo_empresa, data, caixa_previsto, valor_comprado) "
            "VALUES (1, 1, '2026-03-01', 1500.5, NULL), (2, 1, '2026-03-02', 10, 2), (3, 2, '2026-03-02', 7, 7), "
            "(4, 1, '2026-03-03', 0.1, 0.2)"));
    }

    void cleanup()
    {
        // The borrower goes before the owner of the handle. A test may already have reset the
        // connection itself; resetting an empty pointer does nothing.
        conn.reset();
        fx.reset();
    }

    void paramNames_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("plain") << "select * from t where a = :a and b = :b" << QStringList{"a", "b"};
        // Names are matched without regard to case, and the list keeps the spelling met first.
        QTest::newRow("same name twice, any case") << "where a = :Empresa or b = :empresa" << QStringList{"Empresa"};
        // A doubled quote stays inside the literal, so the :no after it's is still text and the
        // literal ends only at the quote before "and c".
        QTest::newRow("inside a literal") << "where a = ':no' and b = 'it''s :no' and c = :yes" << QStringList{"yes"};
        QTest::newRow("inside a quoted identifier") << "select 1 \":no\" from dual where x = :yes" << QStringList{"yes"};
        // The line break ends the -- comment, while the block comment runs across one, so a colon
        // at the start of a line inside it is still skipped.
        QTest::newRow("inside comments") << "select 1 -- :no\n/* :no\n:no */ from t where a = :yes" << QStringList{"yes"};
        QTest::newRow("numbered") << "select kaldo.pkg_erro.mensagem_erro(:1) mensagem from dual" << QStringList{"1"};
        // Neither the second colon of :: nor the one in := begins a name, although letters follow
        // the first of them directly.
        QTest::newRow("operators are not names") << "select a::text, b := 1, c = :x" << QStringList{"x"};
        // A colon with nothing before it, or only a line break, must still be recognised; a
        // scanner that looks at the preceding character has none to look at here.
        QTest::newRow("line start") << ":a\n:b" << QStringList{"a", "b"};
    }

    void paramNames()
    {
        QFETCH(QString, sql);
        QFETCH(QStringList, names);
        // The comparison is of ordered lists, so names must come out in order of first appearance.
        QCOMPARE(data::parseParamNames(sql), names);
    }

    void splitStatements_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QStringList>("pieces");
        QTest::newRow("one") << "delete from t" << QStringList{"delete from t"};
        // A piece keeps its white space, so the line break after the first semicolon leads the
        // second piece. The blank rest after the last semicolon makes no piece.
        QTest::newRow("two, last ; left out") << "delete from a;\ndelete from b;\n" << QStringList{"delete from a", "\ndelete from b"};
        QTest::newRow("in a literal") << "insert into t values ('a;b'); delete from u" << QStringList{"insert into t values ('a;b')", " delete from u"};
        QTest::newRow("in a quoted name") << "select 1 \"x;y\" from t" << QStringList{"select 1 \"x;y\" from t"};
        QTest::newRow("in comments") << "-- a; b\ndelete from t /* ; */" << QStringList{"-- a; b\ndelete from t /* ; */"};
        // The piece between the two semicolons holds nothing to run and is dropped, whereas a
        // comment beside a real statement stays in its piece, as in the row above.
        QTest::newRow("only comments between") << "delete from a; -- nada\n; delete from b" << QStringList{"delete from a", " delete from b"};
        QTest::newRow("nothing") << "-- nada" << QStringList{};
    }

    void splitStatements()
    {
        QFETCH(QString, sql);
        QFETCH(QStringList, pieces);
        QCOMPARE(data::splitStatements(sql), pieces);
    }

    // One parameter used in two places takes one value for both, and lines given as a list form a
    // single statement.
    void oneValueAtEveryOccurrence()
    {
        data::Query q;
        q.setSql(QStringList{"select id_alcada_compra_diaria from kaldo_pec.alcada_compra_diaria",
                             "where codigo_empresa = :codigo_empresa and (id_alcada_compra_diaria = :codigo_empresa",
                             "   or data between :data_inicial and :data_final) order by 1"});
        // Four markers but three names: codigo_empresa appears twice and counts once.
        QCOMPARE(q.paramCount(), 3);
        q.paramByName(QStringLiteral("CODIGO_EMPRESA")).setAsFloat(1);
        q.paramByName(QStringLiteral("data_inicial")).setAsDate(QDate(2026, 3, 2));
        q.paramByName(QStringLiteral("data_final")).setAsDateTime(QDateTime(QDate(2026, 3, 3), QTime(0, 0)));
        q.open();
        QStringList ids;
        for (q.first(); !q.eof(); q.next())
            ids << q.field(0).displayText();
        // Company 1 leaves rows 1, 2 and 4. Row 1 gets in because its id equals the same
        // parameter's value, 1; rows 2 and 4 by date. Row 4 lies exactly on the upper bound, so a
        // midnight date-time has to be bound in a form that compares equal to or after the stored
        // '2026-03-03'. Row 3 matches the dates but belongs to company 2.
        QCOMPARE(ids, (QStringList{"1", "2", "4"}));
    }

    // Compares columns read straight from the table with expressions over them, which SQLite gives
    // no declared type, so their type has to come from the value.
    void fields()
    {
        data::Query q;
        q.setSql(QStringLiteral("select data, caixa_previsto, valor_comprado, data || ' x' texto, "
                                "caixa_previsto * 2 dobro, null nada from kaldo_pec.alcada_compra_diaria "
                                "where id_alcada_compra_diaria = 1"));
        q.open();
        QCOMPARE(q.fieldNames(), (QStringList{"data", "caixa_previsto", "valor_comprado", "texto", "dobro", "nada"}));
        // Field names are found in any case, and a column of plain dates still reports the
        // DateTime type.
        QCOMPARE(q.fieldByName(QStringLiteral("DATA")).dataType(), data::FieldType::DateTime);
        QCOMPARE(q.fieldByName(QStringLiteral("data")).asDate(), QDate(2026, 3, 1));
        QCOMPARE(q.fieldByName(QStringLiteral("data")).displayText(), QStringLiteral("01/03/2026"));
        // Display text uses the Brazilian decimal comma, while asFloat gives the number itself.
        QCOMPARE(q.fieldByName(QStringLiteral("caixa_previsto")).displayText(), QStringLiteral("1500,5"));
        // A null amount counts as zero.
        QVERIFY(q.fieldByName(QStringLiteral("valor_comprado")).isNull());
        QCOMPARE(q.fieldByName(QStringLiteral("valor_comprado")).asFloat(), 0.0);
        // The value begins like a date, but the trailing ' x' must keep it a string.
        QCOMPARE(q.fieldByName(QStringLiteral("texto")).dataType(), data::FieldType::String);
        QCOMPARE(q.fieldByName(QStringLiteral("dobro")).dataType(), data::FieldType::Float);
        // 1500.5 * 2 is exactly 3001 in floating point.
        QCOMPARE(q.fieldByName(QStringLiteral("dobro")).asFloat(), 3001.0);
        QVERIFY(q.fieldByName(QStringLiteral("nada")).isNull());
        QVERIFY_THROWS_EXCEPTION(data::DatabaseError, q.fieldByName(QStringLiteral("nao_existe")));
    }

    // Fixes the cursor rules that loops over a query depend on: standing on the last row is not
    // yet the end, and stepping past it sets eof without leaving that row.
    void navigation()
    {
        data::Query q;
        q.setSql(QStringLiteral("select id_alcada_compra_diaria id from kaldo_pec.alcada_compra_diaria order by 1"));
        q.open();
        QCOMPARE(q.recordCount(), 4);
        QVERIFY(q.bof());
        QVERIFY(!q.eof());
        q.next();
        q.next();
        q.next();
        // Three steps from row 1 reach row 4, the last, and eof is still false, so a loop that
        // tests eof before its body handles this row too.
        QCOMPARE(q.field(0).asInteger(), 4);
        QVERIFY(!q.eof());
        q.next();
        QVERIFY(q.eof());
        QCOMPARE(q.field(0).asInteger(), 4);
        // The cursor stayed on row 4 when eof was set, so one step back lands on 3 and not on 4
        // again.
        q.prior();
        QCOMPARE(q.field(0).asInteger(), 3);
        q.first();
        // Stepping back from the first row is no error; it only reports bof.
        q.prior();
        QVERIFY(q.bof());
        q.last();
        // Unlike arriving by next(), last() reports eof at once, so a loop on !eof() started after
        // it would not run.
        QVERIFY(q.eof());
        QCOMPARE(q.field(0).asInteger(), 4);

        data::Query empty;
        empty.setSql(QStringLiteral("select id_alcada_compra_diaria from kaldo_pec.alcada_compra_diaria where 0"));
        empty.open();
        QVERIFY(empty.isEmpty());
        QVERIFY(empty.eof() && empty.bof());
        // With no row to stand on, a field reads as null and does not throw.
        QVERIFY(empty.field(0).isNull());
    }

    // Read forward only, a query gives the cells and field types a whole
    // read gives while it holds one row; a column without a declared type
    // is read ahead to its first value, as a whole read judges it by that.
    void forwardOnly_data()
    {
        QTest::addColumn<QString>("column");
        // Rows in memory right after open(): the current row plus those read ahead to find the
        // column's type.
        QTest::addColumn<int>("heldAtFirst");
        // Null in every row, yet nothing is read ahead, because the column is declared TEXT.
        QTest::newRow("null") << "nada" << 1;
        QTest::newRow("text") << "texto" << 1;
        QTest::newRow("integer") << "inteiro" << 1;
        QTest::newRow("decimal") << "decimal" << 1;
        QTest::newRow("date") << "data" << 1;
        // No declared type here either, but row 0 already has a value, so the search ends on the
        // first row.
        QTest::newRow("date of an expression") << "date(data, '+1 day')" << 1;
        // Null for i = 0 to 8 and first a value at i = 9, so ten rows are held before the type is
        // known.
        QTest::newRow("decimal of an expression, first on row 10") << "case when i >= 9 then i * 0.25 end" << 10;
    }

    void forwardOnly()
    {
        QFETCH(QString, column);
        QFETCH(int, heldAtFirst);
        fillValues(40);
        const QString sql = QStringLiteral("select i, %1 v from valores order by i").arg(column);
        data::Query whole, forward;
        whole.setSql(sql);
        whole.open();
        forward.setSql(sql);
        forward.setForwardOnly(true);
        forward.open();
        // This must be asked before any movement, since stepping on lets go of rows.
        QCOMPARE(forward.heldRowCount(), heldAtFirst);
        QCOMPARE(forward.field(1).dataType(), whole.field(1).dataType());
        int row = 0;
        // Both cursors move in step, the whole read deciding when to stop; the eof check in the
        // body catches a forward read that ends early, the one after the loop one that runs on.
        for (whole.first(), forward.first(); !whole.eof(); whole.next(), forward.next(), ++row) {
            QVERIFY(!forward.eof());
            QCOMPARE(forward.recNo(), row);
            QCOMPARE(forward.currentCell(1), whole.currentCell(1));
            QCOMPARE(forward.field(1).isNull(), whole.field(1).isNull());
            QCOMPARE(forward.field(1).displayText(), whole.field(1).displayText());
            QCOMPARE(forward.field(1).asFloat(), whole.field(1).asFloat());
            // Rows read ahead stay held until the cursor has passed them all. With ten held, rows
            // 0 to 9 each see 10 and row 10 sees 1; with one held, both branches give 1.
            QCOMPARE(forward.heldRowCount(), row < heldAtFirst ? heldAtFirst : 1);
        }
        QCOMPARE(row, 40);
        QVERIFY(forward.eof());
        // Compared only now, once the forward read has gone through every row.
        QCOMPARE(forward.recordCount(), whole.recordCount());
        // At the end the last row is still the one read, as in a whole read.
        QCOMPARE(forward.currentCell(0), whole.currentCell(0));
        QCOMPARE(forward.heldRowCount(), 1);
    }

    void forwardOnlyNeverGoesBack()
    {
        fillValues(5);
        data::Query q;
        q.setSql(QStringLiteral("select i from valores order by i"));
        q.setForwardOnly(true);
        q.open();
        // Allowed, because the cursor is still on the first row; the same call throws once next()
        // has moved on.
        q.first();
        q.next();
        QCOMPARE(q.field(0).asInteger(), 1);
        QVERIFY_THROWS_EXCEPTION(data::DatabaseError, q.first());
        QVERIFY_THROWS_EXCEPTION(data::DatabaseError, q.prior());
        QVERIFY_THROWS_EXCEPTION(data::DatabaseError, q.moveTo(0));
        // The refused moves leave the query usable on row 1. Going forward by position is allowed
        // and skips row 2.
        q.moveTo(3);
        QCOMPARE(q.field(0).asInteger(), 3);
        q.last();
        QVERIFY(q.eof());
        // last() has to read through the remaining rows to get to i = 4, after which the count of
        // 5 is known.
        QCOMPARE(q.field(0).asInteger(), 4);
        QCOMPARE(q.recordCount(), 5);
        // Opened again, it reads from the first row.
        q.close();
        q.open();
        QCOMPARE(q.field(0).asInteger(), 0);
        // The connection closes the query, and with it the open statement.
        conn->close();
        QVERIFY(!q.isActive());
    }

    void errors_data()
    {
        QTest::addColumn<QString>("alias");
        QTest::addColumn<QString>("sql");
        QTest::newRow("unknown alias") << "Outra_Base" << "select 1";
        // The marker is parsed, but no value is ever set for :x, which is refused and not taken as
        // null.
        QTest::newRow("missing parameter value") << "Data_Base" << "select :x";
        QTest::newRow("syntax error") << "Data_Base" << "selec 1";
        QTest::newRow("unknown table") << "Data_Base" << "select * from kaldo.nao_existe";
        // Only a comment, so splitting leaves nothing to run; that counts as an error, not as an
        // empty result.
        QTest::newRow("no statement") << "Data_Base" << "-- nothing";
    }

    void errors()
    {
        QFETCH(QString, alias);
        QFETCH(QString, sql);
        data::Query q(nullptr, alias);
        q.setSql(sql);
        // The text is accepted by setSql() whatever it holds and whether or not the alias exists;
        // the error comes with open(), which must leave the query closed.
        QVERIFY_THROWS_EXCEPTION(data::DatabaseError, q.open());
        QVERIFY(!q.isActive());
    }

    void aliasIgnoresCase()
    {
        QCOMPARE(data::Connection::findByAlias(QStringLiteral("DATA_BASE")), conn.get());
        data::Connection other;
        // Aliases are unique without regard to case, as otherwise a lookup could match two
        // connections.
        QVERIFY_THROWS_EXCEPTION(data::DatabaseError, other.setDatabaseName(QStringLiteral("data_base")));
    }

    void parametersOnlyWhileClosed()
    {
        // An attached handle counts as open, so the list is locked until the handle is detached.
        QVERIFY_THROWS_EXCEPTION(data::DatabaseError, conn->setParams({QStringLiteral("A=1")}));
        conn->detachHandle();
        // Both kinds of line ending separate entries, and the final line break adds no empty one.
        conn->setParamsText(QStringLiteral("A=1\r\nb=2\nA=3\n"));
        QCOMPARE(conn->params(), (QStringList{"A=1", "b=2", "A=3"}));
        // The list keeps both A entries as written, but a lookup ignores case and takes the first,
        // so the answer is 1 and not 3.
        QCOMPARE(conn->paramValue(QStringLiteral("a")), QStringLiteral("1"));
        QVERIFY(conn->hasParam(QStringLiteral("B")));
        QVERIFY(!conn->hasParam(QStringLiteral("C")));
    }

    // Closing and then destroying the connection must leave two things intact: the fixture's
    // handle, and a query object that still exists and refers to that connection.
    void hostHandleIsNeverClosed()
    {
        data::Query q;
        q.setSql(QStringLiteral("select 1"));
        q.open();
        conn->close();
        QVERIFY(!q.isActive());
        QVERIFY(!conn->isConnected());
        // Destroyed while the query is alive, so the query has to find out that its connection is
        // gone and must not follow an old pointer.
        conn.reset();
        // The query outlives its connection without reaching it.
        QVERIFY_THROWS_EXCEPTION(data::DatabaseError, q.open());
        // The failed open keeps the query's text.
        QCOMPARE(q.sql(), QStringList{"select 1"});
        // The host's connection still works.
        QCOMPARE(fx->scalar(QStringLiteral("select count(*) from kaldo_pec.alcada_compra_diaria")), QStringLiteral("4"));
    }

    // The text is split at its semicolons and both statements run, sharing the single value set
    // for :e.
    void execRunsEveryStatement()
    {
        data::Query q;
        q.setSql(QStringLiteral("update temp.kaldo_contexto set codigo_empresa = :e; "
                                "insert into kaldo.kaldo_session (name, c_value) values ('x', :e);"));
        q.paramByName(QStringLiteral("e")).setAsFloat(7);
        q.execSql();
        QCOMPARE(fx->scalar(QStringLiteral("select codigo_empresa from temp.kaldo_contexto")), QStringLiteral("7"));
        // The same float reads back as 7 from one column and 7.0 from the other, since SQLite
        // converts a stored number by the column's affinity.
        QCOMPARE(fx->scalar(QStringLiteral("select c_value from kaldo.kaldo_session")), QStringLiteral("7.0"));
    }

    // A connection of its own logs in through its hook, which reads the
    // parameter list; the engine the login reached picks the statement's
    // text, and the after-connect handler runs on the new session.
    void loginHook_data()
    {
        QTest::addColumn<int>("dialect");
        QTest::addColumn<QString>("text");
        QTest::newRow("sqlite") << int(data::Dialect::Sqlite) << "texto sqlite";
        QTest::newRow("oracle") << int(data::Dialect::Oracle) << "texto oracle";
    }

    // The handle is SQLite's in both rows; only the dialect that the hook reports differs. Both
    // texts are valid SQLite and return their own name, so the result shows which one was picked.
    void loginHook()
    {
        QFETCH(int, dialect);
        QFETCH(QString, text);
        data::Connection own;
        own.setDatabaseName(QStringLiteral("Propria"));
        // The value holds colons of its own, and SQLite takes this name as a private in-memory
        // database.
        own.setParams({QStringLiteral("SERVER NAME=:memory:")});
        QStringList steps;
        // The hook only returns the handle and its dialect; the connection takes both over, and
        // the handle becomes its own to close.
        own.login = [&](const data::Connection& c) {
            steps << QStringLiteral("login");
            return data::Connection::Login{
                data::sqlite::open(c.paramValue(QStringLiteral("SERVER NAME")), SQLITE_OPEN_READWRITE),
                data::Dialect(dialect)};
        };
        // By the time this runs the dialect from the login is already in place, so a handler can
        // choose its statements by it.
        own.afterConnect = [&](data::Connection& c) {
            steps << QStringLiteral("after connect");
            QCOMPARE(int(c.dialect()), dialect);
        };
        // The statement carries the Oracle text before the SQLite one, and the alias differs from
        // the connection's name in case only.
        data::Query q(data::Statement{QStringLiteral("t"), QStringLiteral("select 'texto oracle' x"),
                                      QStringLiteral("select 'texto sqlite' x")},
                      QStringLiteral("propria"));
        // Nothing has opened the connection yet: opening the query is what triggers the login,
        // then the handler, and only then the choice of text.
        q.open();
        QCOMPARE(steps, (QStringList{"login", "after connect"}));
        QVERIFY(own.ownsHandle());
        QCOMPARE(q.fieldByName(QStringLiteral("x")).asString(), text);
        QCOMPARE(q.sql(), QStringList{"select '" + text + "' x"});
        own.close();
        QVERIFY(!own.isConnected());
        // Closing forgets the dialect the login reported and goes back to the SQLite default.
        QCOMPARE(int(own.dialect()), int(data::Dialect::Sqlite));
    }

    // Two ways for a login to fail as a query opens: no hook at all, and a hook that throws.
    void loginFailures()
    {
        data::Connection own;
        own.setDatabaseName(QStringLiteral("Propria"));
        data::Query q(nullptr, QStringLiteral("Propria"));
        q.setSql(QStringLiteral("select 1"));
        // Nobody told the connection how to log in.
        QVERIFY_THROWS_EXCEPTION(data::DatabaseError, q.open());
        // A failing login leaves it closed, and the after-connect handler unrun.
        bool after = false;
        own.login = [](const data::Connection&) -> data::Connection::Login {
            throw data::DatabaseError(QStringLiteral("senha inválida"));
        };
        own.afterConnect = [&](data::Connection&) { after = true; };
        try {
            q.open();
            QFAIL("the login failed silently");
        } catch (const data::DatabaseError& e) {
            // The hook's exception passes through open() with its message unchanged, so the user
            // reads the login's own reason.
            QCOMPARE(e.message(), QStringLiteral("senha inválida"));
        }
        QVERIFY(!own.isConnected());
        QVERIFY(!after);
    }

    // The transaction guard rolls back on every way out but commit, and
    // SQLite's errors keep their result code.
    void transactionGuard()
    {
        const QString count = QStringLiteral("select count(*) from kaldo.kaldo_session");
        try {
            // The guard lives inside the try block, so when the second insert throws it is
            // destroyed, and rolls back, before the catch block runs.
            data::sqlite::Transaction t(fx->db);
            data::sqlite::exec(fx->db, QStringLiteral("insert into kaldo.kaldo_session (name) values ('a')"));
            data::sqlite::exec(fx->db, QStringLiteral("insert into kaldo.tabela_que_nao_existe values (1)"));
            t.commit();
            QFAIL("the failing statement did not throw");
        } catch (const data::DatabaseError& e) {
            QCOMPARE(e.code(), SQLITE_ERROR);
            QVERIFY2(e.message().contains(QStringLiteral("tabela_que_nao_existe")), qPrintable(e.message()));
        }
        // The first insert had succeeded by itself; a count of 0 shows it was undone with the
        // failed one.
        QCOMPARE(fx->scalar(count), QStringLiteral("0"));
        {
            data::sqlite::Transaction t(fx->db);
            // No error this time: just leaving the scope without commit() discards the row.
            data::sqlite::exec(fx->db, QStringLiteral("insert into kaldo.kaldo_session (name) values ('b')"));
        }
        QCOMPARE(fx->scalar(count), QStringLiteral("0"));
        {
            data::sqlite::Transaction t(fx->db);
            data::sqlite::exec(fx->db, QStringLiteral("insert into kaldo.kaldo_session (name) values ('c')"));
            t.commit();
        }
        // Only 'c' was committed, and the guard's destructor leaves a committed transaction alone.
        QCOMPARE(fx->scalar(count), QStringLiteral("1"));
    }

    // What a site meets with its files reaches the user as a sentence in
    // Portuguese, SQLite's own text kept after it as the technical detail;
    // a statement's error keeps SQLite's text alone.
    void sqliteFailuresInPortuguese_data()
    {
        QTest::addColumn<QString>("situation");
        QTest::addColumn<int>("code");          // SQLite's primary result code
        QTest::addColumn<QString>("sentence");  // empty: SQLite's text alone
        QTest::addColumn<QString>("detail");    // SQLite's text, or part of it
        QTest::newRow("a file of garbage") << "garbage" << SQLITE_NOTADB
                                           << "não é um banco de dados" << "file is not a database";
        QTest::newRow("a folder in the file's place") << "folder" << SQLITE_CANTOPEN
                                                      << "Não foi possível abrir o arquivo" << "unable to open database";
        QTest::newRow("a file that is not there, opened without creating")
            << "missing" << SQLITE_CANTOPEN << "Não foi possível abrir o arquivo" << "unable to open database";
        QTest::newRow("corrupt") << "corrupt" << SQLITE_CORRUPT << "está danificado"
                                 << "database disk image is malformed";
        QTest::newRow("opened read-only, written") << "readonly" << SQLITE_READONLY << "somente para leitura"
                                                   << "attempt to write a readonly database";
        QTest::newRow("locked by another program") << "locked" << SQLITE_BUSY << "em uso por outro programa"
                                                   << "database is locked";
        QTest::newRow("disk full") << "full" << SQLITE_FULL << "disco do banco de dados está cheio"
                                   << "database or disk is full";
        QTest::newRow("a statement's own error") << "syntax" << SQLITE_ERROR << "" << "syntax error";
    }

    // Brings about each situation for real and lets a single catch block judge them all; a branch
    // that raises no error falls through to QFAIL.
    void sqliteFailuresInPortuguese()
    {
        QFETCH(QString, situation);
        QFETCH(int, code);
        QFETCH(QString, sentence);
        QFETCH(QString, detail);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("x.sqlite"));
        const int rw = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
        // Leaves a closed database behind, as the handle is released when the lambda returns. The
        // page size is set before the first table because it is fixed once the file has content.
        // 2000 rows of 100 bytes need some fifty pages of 4096, so the table's root page has many
        // pages below it.
        auto withRows = [&] {
            const auto db = data::sqlite::open(file, rw);
            data::sqlite::exec(db.get(), QStringLiteral("PRAGMA page_size = 4096; CREATE TABLE t (x); "
                                                        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) "
                                                        "INSERT INTO t SELECT randomblob(100) FROM n;"));
        };
        try {
            if (situation == QLatin1String("garbage") || situation == QLatin1String("folder")) {
                // The rendition's own opening, with one schema file spoilt.
                for (const QString& schema : kaldo::schemaNames()) {
                    const QString path = kaldo::schemaFile(dir.path(), schema);
                    if (schema == QLatin1String("kaldo_fin") && situation == QLatin1String("folder")) {
                        QVERIFY(QDir().mkpath(path));
                        continue;
                    }
                    QFile f(path);
                    QVERIFY(f.open(QIODevice::WriteOnly));
                    if (schema == QLatin1String("kaldo_fin"))
                        f.write(QByteArray(8192, 'g'));
                }
                kaldo::openDatabase(dir.path());
            } else if (situation == QLatin1String("missing")) {
                // Without the create flag a missing file is an error and is not made anew.
                data::sqlite::open(file, SQLITE_OPEN_READWRITE);
            } else if (situation == QLatin1String("corrupt")) {
                withRows();
                // The table's first page (its root, page 2) overwritten.
                QFile f(file);
                QVERIFY(f.open(QIODevice::ReadWrite));
                // Pages are numbered from 1, so page 2 starts at byte 4096. Page 1 stays whole,
                // which lets the file open and the table be found; the damage shows only when the
                // count reads the table.
                QVERIFY(f.seek(4096));
                f.write(QByteArray(4096, char(0x55)));
                f.close();
                const auto db = data::sqlite::open(file, SQLITE_OPEN_READWRITE);
                data::sqlite::execute(db.get(), QStringLiteral("select count(*) from t"), {});
            } else if (situation == QLatin1String("readonly")) {
                withRows();
                // Opening read-only succeeds; it is the delete that SQLite refuses.
                const auto db = data::sqlite::open(file, SQLITE_OPEN_READONLY);
                data::sqlite::execute(db.get(), QStringLiteral("delete from t"), {});
            } else if (situation == QLatin1String("locked")) {
                // Another program holds the session table's file.
                const auto other = data::sqlite::open(kaldo::schemaFile(fx->path(), QStringLiteral("kaldo")), SQLITE_OPEN_READWRITE);
                // The transaction is left open on purpose: its lock lasts as long as this second
                // handle, which lives until the branch is left.
                data::sqlite::exec(other.get(), QStringLiteral("BEGIN EXCLUSIVE; DELETE FROM kaldo_session;"));
                // With no waiting time SQLite reports the lock at once and does not keep retrying
                // while the other handle holds it.
                sqlite3_busy_timeout(fx->db, 0);
                data::Query q;
                q.setSql(QStringLiteral("insert into kaldo.kaldo_session (name) values ('x')"));
                q.execSql();
            } else if (situation == QLatin1String("full")) {
                withRows();
                const auto db = data::sqlite::open(file, SQLITE_OPEN_READWRITE);
                // The disk ends where the file ends now.
                data::sqlite::exec(db.get(), QStringLiteral("PRAGMA max_page_count = 1"));
                // SQLite does not lower the limit below the file's present size, so 1 means no
                // further page, and 100000 bytes would need about 25 more.
                data::sqlite::execute(db.get(), QStringLiteral("insert into t select randomblob(100000)"), {});
            } else {
                data::Query q;
                q.setSql(QStringLiteral("selec 1"));
                q.open();
            }
            QFAIL("no error");
        } catch (const data::DatabaseError& e) {
            // The low byte is the primary code; an extended code adds detail above it. A folder in
            // the file's place may give 526, and 526 & 0xff is 14, SQLITE_CANTOPEN.
            QCOMPARE(e.code() & 0xff, code);
            QVERIFY2(e.message().contains(detail), qPrintable(e.message()));
            QVERIFY2(e.message().contains(sentence), qPrintable(e.message()));
            // SQLite's text follows the sentence, in brackets, only when there is one.
            QCOMPARE(e.message().contains(QStringLiteral(" (") + detail), !sentence.isEmpty());
        }
    }

    // A full disk is named: the temporary folder (where SQLite's sorts and
    // temporary b-trees go) when that is what filled, the database's disk
    // otherwise. A small file system of its own makes the full one; a
    // database at its page limit is full with room on every disk.
    void fullDiskNamed_data()
    {
        QTest::addColumn<QString>("full");           // "temporary", "database" or "page limit"
        QTest::addColumn<bool>("smallTemporary");    // the small disk holds the temporary folder, not the database
        QTest::newRow("the temporary folder") << "temporary" << true;
        QTest::newRow("the database's disk") << "database" << false;
        QTest::newRow("the database's page limit, beside a small temporary folder") << "page limit" << true;
    }

    // One folder is a 1 MB file system and the other has ordinary room. Which of them gets the
    // database and which the temporary files decides what fills up.
    void fullDiskNamed()
    {
        QFETCH(QString, full);
        QFETCH(bool, smallTemporary);
        QTemporaryDir small, roomy;
        QProcess mount;
        mount.start(QStringLiteral("mount"), {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                                              QStringLiteral("size=1m"), QStringLiteral("tmpfs"), small.path()});
        // A mount that did not finish, crashed or returned an error skips the test, as nothing
        // would be small then; the guard that unmounts is not yet in place at that point.
        if (!mount.waitForFinished(10000) || mount.exitStatus() != QProcess::NormalExit || mount.exitCode() != 0)
            QSKIP("no file system of its own can be mounted here (mount needs root)");
        // Guards and handles go in reverse order of declaration: the database closes first, then
        // the temporary folder setting is restored, then the unmount runs, and last the folders
        // are deleted. A file still open on the small disk would keep it from being unmounted.
        const auto unmount = qScopeGuard([&] { QProcess::execute(QStringLiteral("umount"), {small.path()}); });
        const QString databaseFolder = smallTemporary ? roomy.path() : small.path();
        const QString temporary = smallTemporary ? small.path() : roomy.path();
        // SQLite looks here before $TMPDIR.
        char* const previous = sqlite3_temp_directory;
        // SQLite requires this global to point to memory from its own allocator, hence the
        // formatted copy, and sqlite3_free when it is put back. It applies to the whole process,
        // so later tests need the earlier value again.
        sqlite3_temp_directory = sqlite3_mprintf("%s", QFile::encodeName(temporary).constData());
        const auto restore = qScopeGuard([&] {
            sqlite3_free(sqlite3_temp_directory);
            sqlite3_temp_directory = previous;
        });
        const auto db = data::sqlite::open(databaseFolder + QStringLiteral("/x.sqlite"), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
        // Three megabytes: in the database, or sorted through the temporary
        // folder with little memory for it.
        const QString rows = QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
                                            "SELECT randomblob(1000) AS x FROM n");
        try {
            // Temporary data is forced into files and the cache kept to 16 pages, so the sort
            // cannot stay in memory and has to write to the temporary folder.
            data::sqlite::exec(db.get(), QStringLiteral("PRAGMA temp_store = FILE; PRAGMA cache_size = 16; CREATE TABLE t (x)"));
            if (full == QLatin1String("temporary"))
                data::sqlite::exec(db.get(), QStringLiteral("CREATE TABLE s AS SELECT x FROM (%1) ORDER BY x").arg(rows));
            else if (full == QLatin1String("database"))
                data::sqlite::exec(db.get(), QStringLiteral("INSERT INTO t %1").arg(rows));
            else
                data::sqlite::exec(db.get(), QStringLiteral("PRAGMA max_page_count = 8; INSERT INTO t %1").arg(rows));
            QFAIL("no error");
        } catch (const data::DatabaseError& e) {
            QVERIFY2((e.code() & 0xff) == SQLITE_FULL, qPrintable(e.message()));
            // Only the temporary folder is named by its path. The page limit gives the same
            // sentence as a full database disk, even though a small temporary folder is at hand:
            // being small is not enough for it to be blamed.
            QCOMPARE(e.message(), full == QLatin1String("temporary")
                                      ? QStringLiteral("A pasta temporária \"%1\" está cheia (database or disk is full)").arg(temporary)
                                      : QStringLiteral("O disco do banco de dados está cheio (database or disk is full)"));
        }
    }

    // The engine a connection speaks comes from the name its ODBC driver
    // gives the database system, however the driver spaces or cases it.
    void engineFromTheSystemsName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("dialect");   // -1: refused
        QTest::newRow("Oracle") << "Oracle" << int(data::Dialect::Oracle);
        QTest::newRow("upper case, padded") << "  ORACLE " << int(data::Dialect::Oracle);
        QTest::newRow("SQLite") << "SQLite" << int(data::Dialect::Sqlite);
        QTest::newRow("lower case, a tab after") << "sqlite\t" << int(data::Dialect::Sqlite);
        QTest::newRow("another system") << "Informix" << -1;
        // The whole trimmed name has to match; a test of its beginning would take this one for
        // Oracle.
        QTest::newRow("a name that only begins alike") << "Oracle Rdb" << -1;
        QTest::newRow("empty") << "" << -1;
    }

    // A known name gives its dialect; any other is refused with an error and not given a default
    // engine.
    void engineFromTheSystemsName()
    {
        QFETCH(QString, name);
        QFETCH(int, dialect);
        if (dialect >= 0) {
            QCOMPARE(int(data::odbc::dialectOfSystem(name)), dialect);
            return;
        }
        try {
            data::odbc::dialectOfSystem(name);
            QFAIL("accepted");
        } catch (const data::DatabaseError& e) {
            // The message has to say that the system is not supported, so a failure of another
            // kind does not pass for the refusal.
            QVERIFY2(e.message().contains(QStringLiteral("não suportado")), qPrintable(e.message()));
        }
    }

    // The formats on the left write the month in lower case, where Qt uses MM for the month and mm
    // for minutes.
    void dateFormats_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("qt");
        QTest::newRow("short date") << "dd/mm/yyyy" << "dd/MM/yyyy";
        // nn is always minutes on the left and turns into Qt's mm, while the mm of the date part
        // turns into MM.
        QTest::newRow("date and minutes") << "dd/mm/yyyy hh:nn" << "dd/MM/yyyy hh:mm";
        // The same mm means minutes when it follows the hours, so the conversion depends on what
        // came before it.
        QTest::newRow("minutes after hours") << "hh:mm:ss" << "hh:mm:ss";
        // Quoted text is copied with its quotes, and the month's name keeps its length of four
        // letters.
        QTest::newRow("quoted text") << "dd 'de' mmmm" << "dd 'de' MMMM";
    }

    void dateFormats()
    {
        QFETCH(QString, format);
        QFETCH(QString, qt);
        QCOMPARE(core::qtDateTimeFormat(format), qt);
    }
};

// The class is defined in this source file and not in a header, so moc's output for it must be
// included after the definition.
QTEST_MAIN(TestData)
#include "tst_data.moc"
