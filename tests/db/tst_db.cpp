// Oracle's comparison rules on the rendition: upper, lower, LIKE and the
// names' sort on a connection kaldo::openDatabase opened, the loadable
// extension on a connection of its own, and the refusal of a connection
// without the rules.
#include "KaldoFixture.h"

#include "db/KaldoRules.h"
#include "platform/data/DatabaseError.h"

#include <QtTest>
#include <memory>
#include <sqlite3.h>

class TestOracleRules : public QObject {
    Q_OBJECT

    std::unique_ptr<KaldoFixture> fx;

    // The error of a statement that must fail; empty when it ran.
    static QString errorOf(sqlite3* db, const QString& sql)
    {
        sqlite3_stmt* raw = nullptr;
        int rc = sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &raw, nullptr);
        const data::sqlite::StatementPtr st(raw);
        if (rc == SQLITE_OK)
            while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
            }
        return rc == SQLITE_OK || rc == SQLITE_DONE ? QString() : QString::fromUtf8(sqlite3_errmsg(db));
    }

private slots:
    void initTestCase() { fx = std::make_unique<KaldoFixture>(); }
    void cleanupTestCase() { fx.reset(); }

    void expressions_data()
    {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<QString>("expected");
        QTest::newRow("upper, accented letters") << "upper('joão goiânia ção ávila')" << "JOÃO GOIÂNIA ÇÃO ÁVILA";
        QTest::newRow("lower, accented letters") << "lower('ÁVILA ÉDSON Ç Ã')" << "ávila édson ç ã";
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
        QTest::newRow("like: _ is not one byte of it") << "'ção' like '__ão'" << "0";
        QTest::newRow("like: % may be empty") << "'abc' like 'abc%'" << "1";
        QTest::newRow("like: % goes back on a mismatch") << "'aXbXc' like 'a%X%c'" << "1";
        QTest::newRow("like: the whole text") << "'abcd' like 'abc'" << "0";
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
        QTest::newRow("PT_BR: accented capital among its letter") << "'Ângela' collate PT_BR < 'Antonio'" << "1";
        QTest::newRow("binary: accented capital after z") << "'Ângela' < 'Antonio'" << "0";
        QTest::newRow("PT_BR: lower case beside upper") << "'ana' collate PT_BR < 'Bruno'" << "1";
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
        QTest::addColumn<QString>("expression");
        QTest::addColumn<QString>("message");
        QTest::newRow("two characters") << "'a' like 'a' escape 'xy'" << "um caractere";
        QTest::newRow("empty") << "'a' like 'a' escape ''" << "um caractere";
        QTest::newRow("escape before a letter") << "'ab' like 'a#b' escape '#'" << "após o caractere de ESCAPE";
        QTest::newRow("escape at the end") << "'a' like 'a#' escape '#'" << "após o caractere de ESCAPE";
    }

    void likeEscapeErrors()
    {
        QFETCH(QString, expression);
        QFETCH(QString, message);
        const QString error = errorOf(fx->db, QStringLiteral("SELECT ") + expression);
        QVERIFY2(error.contains(message), qPrintable(error));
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
        for (const char* table : {"inconsistencia_contabilizacao", "inconsistencia_pendente"})
            for (const char* column : {"chave", "especie", "documento", "descricao_erro"})
                QTest::addRow("%s.%s", table, column) << QStringLiteral("kaldo_fis.") + table << column << "" << true;
        QTest::newRow("kaldo_session.name") << "kaldo.kaldo_session" << "name" << "" << false;
        QTest::newRow("permissao_empresa.usuario") << "kaldo.permissao_empresa" << "usuario" << "codigo_empresa" << false;
    }

    void columnSort()
    {
        QFETCH(QString, table);
        QFETCH(QString, column);
        QFETCH(QString, rest);
        QFETCH(bool, linguistic);
        const QStringList names{"Édson", "ana", "Zé", "Ângela", "Bruno", "edson", "Antonio", "Ana", "zeca"};
        fx->exec(QStringLiteral("SAVEPOINT ordem"));
        int key = 0;
        for (const QString& n : names)
            fx->run(rest.isEmpty() ? QStringLiteral("INSERT INTO %1 (%2) VALUES (?1)").arg(table, column)
                                   : QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (?1, ?2)").arg(table, column, rest),
                    {n, ++key});
        QStringList sorted;
        for (const QStringList& r : fx->rows(QStringLiteral("SELECT %2 FROM %1 ORDER BY %2").arg(table, column)))
            sorted << r.first();
        // Equality stays exact on every column.
        const QString same = fx->scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE %2 = 'ANA'").arg(table, column));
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
        QCOMPARE(fx->rows(QStringLiteral("SELECT texto FROM palavra WHERE texto LIKE 'ab%' ORDER BY texto")),
                 (QList<QStringList>{{"abc"}, {"abd"}}));
        QString plan;
        for (const QStringList& r : fx->rows(QStringLiteral("EXPLAIN QUERY PLAN SELECT texto FROM palavra WHERE texto LIKE 'ab%'")))
            plan += r.last() + QLatin1Char('\n');
        QVERIFY2(!plan.contains(QStringLiteral("SEARCH")), qPrintable(plan));
        fx->exec(QStringLiteral("DROP TABLE main.palavra"));
    }

    // A connection of its own: refused until the extension is loaded into it.
    void connectionWithoutRulesRefused()
    {
        const QString extension = kaldo::oracleRulesExtension();
        QVERIFY2(QFileInfo::exists(extension), qPrintable(extension));
        const auto plain = data::sqlite::open(QStringLiteral(":memory:"), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
        QCOMPARE(fx->scalar(QStringLiteral("SELECT upper('ção')")), QStringLiteral("ÇÃO"));
        try {
            kaldo::requireOracleRules(plain.get());
            QFAIL("a connection without the rules was accepted");
        } catch (const data::DatabaseError& e) {
            QVERIFY2(e.message().contains(QStringLiteral("regras de comparação")), qPrintable(e.message()));
            QVERIFY2(e.message().contains(extension), qPrintable(e.message()));
        }
        // What a host does with its own handle.
        sqlite3_db_config(plain.get(), SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 1, nullptr);
        char* error = nullptr;
        const int rc = sqlite3_load_extension(plain.get(), QFile::encodeName(extension).constData(), nullptr, &error);
        const QString message = QString::fromUtf8(error);
        sqlite3_free(error);
        QVERIFY2(rc == SQLITE_OK, qPrintable(message));
        kaldo::requireOracleRules(plain.get());
        kaldo::requireOracleRules(fx->db);
        data::sqlite::exec(plain.get(), QStringLiteral("CREATE TABLE t (n TEXT COLLATE PT_BR);"
                                                       "INSERT INTO t VALUES ('Édson'), ('Ana'), ('edson')"));
        sqlite3_stmt* raw = nullptr;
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
        QTest::newRow("connection string") << "DRIVER=SQLite3;Database=/d/kaldo.sqlite"
                                           << "DRIVER=SQLite3;Database=/d/kaldo.sqlite;LoadExt=" + ext;
        QTest::newRow("ending in ;") << "DRIVER=SQLite3;Database=/d/kaldo.sqlite;"
                                     << "DRIVER=SQLite3;Database=/d/kaldo.sqlite;LoadExt=" + ext;
        QTest::newRow("already named, any case") << "DRIVER=SQLite3;loadext=/x.so;Database=/d"
                                                 << "DRIVER=SQLite3;loadext=/x.so;Database=/d";
        QTest::newRow("data source name alone") << "kaldo" << "kaldo";
    }

    void connectionTextNamesTheExtension()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(kaldo::withOracleRules(text), expected);
    }
};

QTEST_MAIN(TestOracleRules)
#include "tst_db.moc"
