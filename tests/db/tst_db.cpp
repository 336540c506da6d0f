// Oracle's comparison rules on the rendition: upper, lower, LIKE and the
// names' sort on a connection kaldo::openDatabase opened, the loadable
// extension on a connection of its own, and the refusal of a connection
// without the rules. LIKE's bounds: the pattern's length and an interrupt.
#include "KaldoFixture.h"

#include "db/KaldoRules.h"
#include "db/OracleRules.h"
#include "platform/data/DatabaseError.h"

#include <QSemaphore>
#include <QtTest>
#include <memory>
#include <sqlite3.h>
#include <thread>
#include <utility>

// Qt Test runs the private slots in order, and a slot named with _data fills the table of rows
// over which the slot of the same name is run. One KaldoFixture, built before the first test and
// dropped after the last, serves most tests, so each of them has to undo what it writes. The
// interrupt test and the test of a connection without rules open in-memory databases of their own,
// as they act on the whole connection. The two static helpers go to the SQLite C API directly
// where a test needs an error text or a result code instead of a value.
class TestOracleRules : public QObject {
    Q_OBJECT

    std::unique_ptr<KaldoFixture> fx;

    // The error of a statement that must fail; empty when it ran.
    static QString errorOf(sqlite3* db, const QString& sql)
    {
        // Stays null when the statement does not compile. The error of a failed prepare and that
        // of a failed step both leave through the same return below.
        sqlite3_stmt* raw = nullptr;
        int rc = sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &raw, nullptr);
        const data::sqlite::StatementPtr st(raw);
        if (rc == SQLITE_OK)
            while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
            }
        // A statement that ran to its end leaves SQLITE_DONE here. The message belongs to the
        // connection and is turned into a QString before another call can replace it.
        return rc == SQLITE_OK || rc == SQLITE_DONE ? QString() : QString::fromUtf8(sqlite3_errmsg(db));
    }

    // The first step of a statement with two texts bound: its code, and the
    // first column's text on a row or the connection's message otherwise.
    static std::pair<int, QString> stepOnce(sqlite3* db, const char* sql, const QString& first, const QString& second)
    {
        // A prepare that fails returns its code and message in the same pair as a failed step, so
        // a caller checks just one place.
        sqlite3_stmt* raw = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &raw, nullptr) != SQLITE_OK)
            return {sqlite3_errcode(db), QString::fromUtf8(sqlite3_errmsg(db))};
        const data::sqlite::StatementPtr st(raw);
        // SQLITE_STATIC makes SQLite read these bytes in place without a copy, so both arrays must
        // live until the step has run. Binding the result of toUtf8() directly would leave
        // pointers to temporaries already gone.
        const QByteArray a = first.toUtf8(), b = second.toUtf8();
        sqlite3_bind_text(raw, 1, a.constData(), int(a.size()), SQLITE_STATIC);
        sqlite3_bind_text(raw, 2, b.constData(), int(b.size()), SQLITE_STATIC);
        const int rc = sqlite3_step(raw);
        // An SQL NULL in the column comes as a null pointer, which fromUtf8 turns into an empty
        // text.
        if (rc == SQLITE_ROW)
            return {rc, QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(raw, 0)))};
        return {rc, QString::fromUtf8(sqlite3_errmsg(db))};
    }

private slots:
    void initTestCase() { fx = std::make_unique<KaldoFixture>(); }
    // Frees the fixture while the test object still exists, instead of leaving it to the member's
    // destructor.
    void cleanupTestCase() { fx.reset(); }

    void expressions_data()
    {
        // Each expression is valid SQL to put after SELECT, and its result is compared as text: 1
        // and 0 for true and false, and the word NULL for an SQL null.
        QTest::addColumn<QString>("expression");
        QTest::addColumn<QString>("expected");
        QTest::newRow("upper, accented letters") << "upper('joão goiânia ção ávila')" << "JOÃO GOIÂNIA ÇÃO ÁVILA";
        QTest::newRow("lower, accented letters") << "lower('ÁVILA ÉDSON Ç Ã')" << "ávila édson ç ã";
        // Full Unicode upper-casing would make SS of ß and lengthen the text. The rule here maps
        // one code point to one, so a letter without such a partner stays as it is.
        QTest::newRow("upper keeps ß (one code point to one)") << "upper('straße')" << "STRAßE";
        QTest::newRow("lower of İ is one code point") << "lower('İ')" << "i";
        QTest::newRow("upper, other scripts") << "upper('αβγ жз')" << "ΑΒΓ ЖЗ";
        QTest::newRow("upper of a number: its text") << "upper(12.5)" << "12.5";
        QTest::newRow("upper of null") << "upper(NULL)" << "NULL";
        QTest::newRow("lower of null") << "lower(NULL)" << "NULL";
        QTest::newRow("like: case counts") << "'João' like 'joão'" << "0";
        QTest::newRow("like: accents count") << "'Joao' like 'João'" << "0";
        QTest::newRow("like: upper on both sides") << "upper('goiânia') like upper('%iân%')" << "1";
        QTest::newRow("like: _ is a two-byte character") << "'ção' like '_ão'" << "1";
        // ç takes two bytes in UTF-8. A matcher that went by bytes would let the two _ take one
        // each and answer 1.
        QTest::newRow("like: _ is not one byte of it") << "'ção' like '__ão'" << "0";
        QTest::newRow("like: % may be empty") << "'abc' like 'abc%'" << "1";
        // After X the second % first takes nothing, and c fails against b. It then grows by one
        // character at a time, fails against X, and matches at the final c.
        QTest::newRow("like: % goes back on a mismatch") << "'aXbXc' like 'a%X%c'" << "1";
        QTest::newRow("like: the whole text") << "'abcd' like 'abc'" << "0";
        // The C++ literal doubles the backslash, so SQL sees '100\%%': a literal percent sign,
        // then a wildcard that takes " Boi". In the next row the fourth character is 0, not a
        // percent sign, so the same pattern fails.
        QTest::newRow("like: escaped %") << "'100% Boi' like '100\\%%' escape '\\'" << "1";
        QTest::newRow("like: escaped % is no wildcard") << "'1000 Boi' like '100\\%%' escape '\\'" << "0";
        QTest::newRow("like: escaped _") << "'a_b' like 'a#_b' escape '#'" << "1";
        QTest::newRow("like: escaped _ is no wildcard") << "'axb' like 'a#_b' escape '#'" << "0";
        QTest::newRow("like: escaped escape") << "'a#b' like 'a##b' escape '#'" << "1";
        QTest::newRow("like: accented escape character") << "'a%b' like 'aç%b' escape 'ç'" << "1";
        QTest::newRow("like: null pattern") << "'a' like NULL" << "NULL";
        QTest::newRow("like: null text") << "NULL like 'a'" << "NULL";
        QTest::newRow("like: null escape") << "'a' like 'a' escape NULL" << "NULL";
        QTest::newRow("not like") << "'Ávila' not like 'á%'" << "1";
        // With % empty, a matches the first a but b fails against the second. The match must
        // resume one character after its last start, not after the failed character, to find "ab".
        QTest::newRow("like: % goes back past a partial match") << "'aab' like '%ab'" << "1";
        QTest::newRow("like: a run of % as one") << "'abc' like 'a%%%c'" << "1";
        // % grows until it holds "çã"; then _ takes o and the last ç meets the end of the text.
        // Each step back has to move by a whole character, never into the middle of one.
        QTest::newRow("like: % then _ over two-byte characters") << "'çãoç' like '%_ç'" << "1";
        QTest::newRow("like: _ at the end needs a character") << "'ab' like 'ab_'" << "0";
        QTest::newRow("like: % alone takes the empty text") << "'' like '%'" << "1";
        QTest::newRow("like: _ alone needs one character") << "'' like '_'" << "0";
        QTest::newRow("like: escaped _ after %") << "'xx_y' like '%#_y' escape '#'" << "1";
        // Were the escape lost after %, then % would take "xx", _ would take a, and the answer
        // would be 1.
        QTest::newRow("like: escaped _ after % is no wildcard") << "'xxay' like '%#_y' escape '#'" << "0";
        // Without its accent Ângela differs from Antonio at the third letter, and g comes before
        // t. In binary order the first byte of  is 0xC3, above every ASCII letter, which gives the
        // opposite answer in the next row.
        QTest::newRow("PT_BR: accented capital among its letter") << "'Ângela' collate PT_BR < 'Antonio'" << "1";
        QTest::newRow("binary: accented capital after z") << "'Ângela' < 'Antonio'" << "0";
        QTest::newRow("PT_BR: lower case beside upper") << "'ana' collate PT_BR < 'Bruno'" << "1";
        // Case and accent break ties instead of being ignored, so a column with this collation
        // still tells Ana from ana in comparisons and unique keys.
        QTest::newRow("PT_BR: equal only when the same text") << "'Ana' collate PT_BR = 'ana'" << "0";
        QTest::newRow("the marker") << "kaldo_oracle_rules()" << "1";
    }

    void expressions()
    {
        QFETCH(QString, expression);
        QFETCH(QString, expected);
        QCOMPARE(fx->scalar(QStringLiteral("SELECT ") + expression), expected);
    }

    // Oracle's errors for a bad escape: ORA-01425 and ORA-01424.
    void likeEscapeErrors_data()
    {
        // The message column holds just a fragment of the expected error, enough to tell the two
        // refusals apart.
        QTest::addColumn<QString>("expression");
        QTest::addColumn<QString>("message");
        QTest::newRow("two characters") << "'a' like 'a' escape 'xy'" << "um caractere";
        QTest::newRow("empty") << "'a' like 'a' escape ''" << "um caractere";
        // The escape may stand only before %, _ or itself; before an ordinary letter it is an
        // error, not a literal.
        QTest::newRow("escape before a letter") << "'ab' like 'a#b' escape '#'" << "após o caractere de ESCAPE";
        QTest::newRow("escape at the end") << "'a' like 'a#' escape '#'" << "após o caractere de ESCAPE";
    }

    void likeEscapeErrors()
    {
        QFETCH(QString, expression);
        QFETCH(QString, message);
        const QString error = errorOf(fx->db, QStringLiteral("SELECT ") + expression);
        // If the statement ran, errorOf gave an empty text, which holds no such fragment, so an
        // escape wrongly accepted fails here as well.
        QVERIFY2(error.contains(message), qPrintable(error));
    }

    // Oracle takes a text of at most 4,000 bytes in SQL, counted in the
    // pattern's UTF-8: one byte over and LIKE refuses it at once, as
    // ORA-01704 refuses so long a literal.
    void likePatternLimit_data()
    {
        // The rows stand on both sides of the limit with one-, two- and three-byte characters, so
        // that a count of characters in place of bytes would fail: 1,334 × 3 is 4,002 bytes.
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<bool>("refused");
        const QString a(4000, QLatin1Char('a'));
        QTest::newRow("4000 one-byte characters") << a << false;
        QTest::newRow("4001 one-byte characters") << a + QLatin1Char('a') << true;
        QTest::newRow("2000 two-byte characters: 4000 bytes") << QString(2000, QChar(u'ç')) << false;
        QTest::newRow("2000 two-byte characters and one more byte") << QString(2000, QChar(u'ç')) + QLatin1Char('a') << true;
        QTest::newRow("1333 three-byte characters and one byte: 4000 bytes") << QString(1333, QChar(u'€')) + QLatin1Char('a') << false;
        QTest::newRow("1334 three-byte characters: 4002 bytes, 1334 characters") << QString(1334, QChar(u'€')) << true;
        // A run of % matches like a single one, but the length is that of the pattern as written,
        // before any such shortening.
        QTest::newRow("wildcards count as bytes too") << QString(4001, QLatin1Char('%')) << true;
    }

    void likePatternLimit()
    {
        QFETCH(QString, pattern);
        QFETCH(bool, refused);
        // The text the pattern matches when it is taken.
        const QString text = QString(pattern).remove(QLatin1Char('%'));
        // Both texts are bound, not written into the SQL, so the refusal comes from LIKE itself
        // when the statement is stepped.
        const auto [rc, result] = stepOnce(fx->db, "SELECT ?1 LIKE ?2", text, pattern);
        if (refused) {
            QCOMPARE(rc, SQLITE_ERROR);
            QVERIFY2(result.contains(QStringLiteral("passa de 4000 bytes")), qPrintable(result));
        } else {
            QCOMPARE(rc, SQLITE_ROW);
            QCOMPARE(result, QStringLiteral("1"));
        }
    }

    // A match of some four thousand million steps (a megabyte of text
    // against the worst pattern of 4,000 bytes) gives way to
    // sqlite3_interrupt() from another thread, and the connection serves
    // the next statement.
    void longLikeInterrupted()
    {
        // sqlite3_interrupt() stops every statement running on its connection, so the fixture's
        // connection is kept out of this test.
        const auto owned = data::sqlite::open(QStringLiteral(":memory:"), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
        sqlite3* db = owned.get();
        // The extension's entry point is called directly, with null for the error text and for the
        // table of API routines that sqlite3_load_extension() would pass.
        QCOMPARE(sqlite3_kaldooraclerules_init(db, nullptr, nullptr), SQLITE_OK);
        // began(x) is x, and says that the match is about to start; not
        // deterministic, so the LIKE is not worked out before the statement runs.
        QSemaphore began;
        // A lambda that captures nothing converts to the plain function pointer SQLite asks for,
        // so the semaphore has to travel as the function's user data.
        QCOMPARE(sqlite3_create_function(db, "began", 1, SQLITE_UTF8, &began,
                                         [](sqlite3_context* ctx, int, sqlite3_value** argv) {
                                             static_cast<QSemaphore*>(sqlite3_user_data(ctx))->release();
                                             sqlite3_result_value(ctx, argv[0]);
                                         },
                                         nullptr, nullptr),
                 SQLITE_OK);
        // An interrupt sent while no statement runs has no effect, so the thread waits for began()
        // to signal from inside the step. From then on the request holds until the running
        // statement stops, even if it comes before the first comparison.
        std::thread interrupter([&] {
            began.acquire();
            sqlite3_interrupt(db);
        });
        const QString text(1 << 20, QLatin1Char('a'));
        // 1 + 3,998 + 1 is exactly 4,000 bytes, the longest pattern taken. From nearly every start
        // in the text 3,998 letters match and only the final b fails: about 1,048,576 × 3,999
        // comparisons, or 4.2 thousand million.
        const QString pattern = QLatin1Char('%') + QString(3998, QLatin1Char('a')) + QLatin1Char('b');
        const auto [rc, result] = stepOnce(db, "SELECT began(?1) LIKE ?2", text, pattern);
        // The join must come before the checks: a failed QCOMPARE returns from the method, and
        // destroying a thread that can still be joined ends the program.
        interrupter.join();
        QCOMPARE(rc, SQLITE_INTERRUPT);
        QCOMPARE(result, QStringLiteral("interrupted"));
        // Past the steps between two looks at the interrupt, the answer is as before.
        QCOMPARE(stepOnce(db, "SELECT ?1 LIKE ?2", QString(4 << 20, QLatin1Char('a')) + QLatin1Char('b'), QStringLiteral("%b")),
                 std::make_pair(int(SQLITE_ROW), QStringLiteral("1")));
    }

    // The name columns sort as Oracle sorts names; keys and hand-over names
    // stay binary.
    void columnSort_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("rest");   // the row's other required columns
        QTest::addColumn<bool>("linguistic");
        QTest::newRow("entidade.nome") << "kaldo_ven.entidade" << "nome" << "" << true;
        QTest::newRow("empresa.razao_social") << "kaldo_fis.empresa" << "razao_social" << "" << true;
        // Two tables with four columns each give eight rows, named table.column in the test's
        // output.
        for (const char* table : {"inconsistencia_contabilizacao", "inconsistencia_pendente"})
            for (const char* column : {"chave", "especie", "documento", "descricao_erro"})
                QTest::addRow("%s.%s", table, column) << QStringLiteral("kaldo_fis.") + table << column << "" << true;
        QTest::newRow("kaldo_session.name") << "kaldo.kaldo_session" << "name" << "" << false;
        // This table needs codigo_empresa too, so its name goes into the rest column and the
        // insert fills it with the running key.
        QTest::newRow("permissao_empresa.usuario") << "kaldo.permissao_empresa" << "usuario" << "codigo_empresa" << false;
    }

    void columnSort()
    {
        QFETCH(QString, table);
        QFETCH(QString, column);
        QFETCH(QString, rest);
        QFETCH(bool, linguistic);
        // The names mix case and accents so that the two orders differ: ana stands first under the
        // linguistic order and after Zé in the binary one.
        const QStringList names{"Édson", "ana", "Zé", "Ângela", "Bruno", "edson", "Antonio", "Ana", "zeca"};
        // The inserts happen inside a savepoint, so the fixture's tables come out unchanged. The
        // expected lists hold these nine names alone, so each table must be empty at this point.
        fx->exec(QStringLiteral("SAVEPOINT ordem"));
        int key = 0;
        for (const QString& n : names)
            fx->run(rest.isEmpty() ? QStringLiteral("INSERT INTO %1 (%2) VALUES (?1)").arg(table, column)
                                   : QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (?1, ?2)").arg(table, column, rest),
                    {n, ++key});
        // The ORDER BY names no collation, so the one declared on the column decides, which is
        // what the test is after.
        QStringList sorted;
        for (const QStringList& r : fx->rows(QStringLiteral("SELECT %2 FROM %1 ORDER BY %2").arg(table, column)))
            sorted << r.first();
        // Equality stays exact on every column.
        const QString same = fx->scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE %2 = 'ANA'").arg(table, column));
        // ROLLBACK TO undoes the rows but keeps the savepoint open; RELEASE then closes it. Both
        // come before the comparisons, since a failed one returns at once and would leave the
        // savepoint to the next test.
        fx->exec(QStringLiteral("ROLLBACK TO ordem; RELEASE ordem"));
        QCOMPARE(same, QStringLiteral("0"));
        if (linguistic)
            QCOMPARE(sorted, (QStringList{"ana", "Ana", "Ângela", "Antonio", "Bruno", "edson", "Édson", "Zé", "zeca"}));
        else
            QCOMPARE(sorted, (QStringList{"Ana", "Antonio", "Bruno", "Zé", "ana", "edson", "zeca", "Ângela", "Édson"}));
    }

    // SQLite turns a LIKE on an indexed case-blind column into an index
    // range under its own rules; with Oracle's like() it must not, or
    // "abc%" would find "ABC".
    void likeNotTurnedIntoIndexRange()
    {
        fx->exec(QStringLiteral("CREATE TABLE main.palavra (texto TEXT COLLATE NOCASE);"
                                "CREATE INDEX main.ix_palavra ON palavra (texto);"
                                "INSERT INTO palavra VALUES ('abc'), ('ABC'), ('ábc'), ('abd');"));
        // ABC is left out because case counts and ábc because accents count, although the column
        // itself ignores ASCII case.
        QCOMPARE(fx->rows(QStringLiteral("SELECT texto FROM palavra WHERE texto LIKE 'ab%' ORDER BY texto")),
                 (QList<QStringList>{{"abc"}, {"abd"}}));
        QString plan;
        for (const QStringList& r : fx->rows(QStringLiteral("EXPLAIN QUERY PLAN SELECT texto FROM palavra WHERE texto LIKE 'ab%'")))
            plan += r.last() + QLatin1Char('\n');
        // SQLite's plan says SEARCH when it looks up a range of an index and SCAN when it visits
        // all the rows. Only with the scan is like() asked about each text.
        QVERIFY2(!plan.contains(QStringLiteral("SEARCH")), qPrintable(plan));
        fx->exec(QStringLiteral("DROP TABLE main.palavra"));
    }

    // A connection of its own: refused until the extension is loaded into it.
    void connectionWithoutRulesRefused()
    {
        const QString extension = kaldo::oracleRulesExtension();
        QVERIFY2(QFileInfo::exists(extension), qPrintable(extension));
        const auto plain = data::sqlite::open(QStringLiteral(":memory:"), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
        // The rules belong to a connection, not to the process: the fixture has them while the
        // connection just opened beside it does not.
        QCOMPARE(fx->scalar(QStringLiteral("SELECT upper('ção')")), QStringLiteral("ÇÃO"));
        try {
            kaldo::requireOracleRules(plain.get());
            QFAIL("a connection without the rules was accepted");
        } catch (const data::DatabaseError& e) {
            // The refusal has to name both the missing rules and the extension's path, so that
            // whoever reads it knows what to load.
            QVERIFY2(e.message().contains(QStringLiteral("regras de comparação")), qPrintable(e.message()));
            QVERIFY2(e.message().contains(extension), qPrintable(e.message()));
        }
        // What a host does with its own handle.
        sqlite3_db_config(plain.get(), SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 1, nullptr);
        char* error = nullptr;
        // With a null entry point SQLite tries its default name and then one derived from the
        // file's name, so renaming the library can stop it from loading.
        const int rc = sqlite3_load_extension(plain.get(), QFile::encodeName(extension).constData(), nullptr, &error);
        // On success the pointer stays null, which gives an empty text here and makes the free
        // below do nothing. On failure the text must be copied before it is freed, as the check
        // that follows shows it.
        const QString message = QString::fromUtf8(error);
        sqlite3_free(error);
        QVERIFY2(rc == SQLITE_OK, qPrintable(message));
        // Acceptance is shown by the lack of an exception; one thrown here would fail the test.
        kaldo::requireOracleRules(plain.get());
        kaldo::requireOracleRules(fx->db);
        data::sqlite::exec(plain.get(), QStringLiteral("CREATE TABLE t (n TEXT COLLATE PT_BR);"
                                                       "INSERT INTO t VALUES ('Édson'), ('Ana'), ('edson')"));
        sqlite3_stmt* raw = nullptr;
        // One query uses the collation, upper() and LIKE together. SQLite's own upper() changes
        // ASCII letters only and would give çãO; the WHERE would then hold for no row, and
        // group_concat would return NULL, still as one row.
        sqlite3_prepare_v2(plain.get(), "SELECT group_concat(n, ',') FROM (SELECT n FROM t ORDER BY n), "
                                        "(SELECT upper('ção') u) WHERE u = 'ÇÃO' AND 'ção' LIKE '_ão'", -1, &raw, nullptr);
        const data::sqlite::StatementPtr st(raw);
        QCOMPARE(sqlite3_step(raw), SQLITE_ROW);
        QCOMPARE(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(raw, 0))), QStringLiteral("Ana,edson,Édson"));
    }

    void connectionTextNamesTheExtension_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        const QString ext = kaldo::oracleRulesExtension();
        // The extension is added as a last LoadExt entry, with a semicolon before it only when the
        // text does not end in one already.
        QTest::newRow("connection string") << "DRIVER=SQLite3;Database=/d/kaldo.sqlite"
                                           << "DRIVER=SQLite3;Database=/d/kaldo.sqlite;LoadExt=" + ext;
        QTest::newRow("ending in ;") << "DRIVER=SQLite3;Database=/d/kaldo.sqlite;"
                                     << "DRIVER=SQLite3;Database=/d/kaldo.sqlite;LoadExt=" + ext;
        // The key is recognised whatever its case, and the path already given is kept, so the
        // extension is not named twice.
        QTest::newRow("already named, any case") << "DRIVER=SQLite3;loadext=/x.so;Database=/d"
                                                 << "DRIVER=SQLite3;loadext=/x.so;Database=/d";
        // A bare name has no key=value entries to add to, so it comes back unchanged.
        QTest::newRow("data source name alone") << "kaldo" << "kaldo";
    }

    void connectionTextNamesTheExtension()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(kaldo::withOracleRules(text), expected);
    }
};

// Supplies main(). The moc file is included below because a class with Q_OBJECT is defined in this
// source file and not in a header.
QTEST_MAIN(TestOracleRules)
#include "tst_db.moc"
