// The pipeline over a module query: the report reads the query's rows by
// column name, a closed query reads as no rows, and a query read forward
// only gives the same pages as one held whole.
#include "support.h"

#include "platform/core/Errors.h"
#include "platform/data/Connection.h"
#include "platform/data/Query.h"
#include "platform/data/Sqlite.h"
#include "platform/report_engine/Document.h"
#include "report_framework/QueryPipeline.h"

#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <sqlite3.h>

using namespace rpttest;

namespace {

// Every text of every page, page by page.
QStringList allTexts(const rpt::Report& report)
{
    QStringList out;
    const auto doc = report.document();
    for (int i = 0; i < doc->pageCount(); ++i)
        out << QString("--- %1").arg(i + 1) << doc->pageTexts(i);
    return out;
}

} // namespace

class TestQueryPipeline : public QObject {
    Q_OBJECT
private slots:
    void queryPipeline()
    {
        // A real query on a SQLite file; the report names its columns in
        // another case than the statement does.
        QTemporaryDir dir;
        const auto handle = data::sqlite::open(dir.filePath("dados.db"), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
        sqlite3* db = handle.get();
        data::sqlite::exec(db, "CREATE TABLE t (Data_Alcada TEXT, Pecuarista TEXT, Valor REAL);"
                               "INSERT INTO t VALUES ('01/02/2024', 'Fazenda Boa Vista', 1234.5);"
                               "INSERT INTO t VALUES ('02/02/2024', 'Fazenda Santa Rita', NULL);");
        data::Connection conn;
        conn.setDatabaseName("Teste_Relatorio");
        conn.attachHandle(db);
        data::Query q(nullptr, "TESTE_RELATORIO");
        q.setSql("SELECT Data_Alcada, Pecuarista, Valor FROM t ORDER BY Data_Alcada");

        ListReport r = makeListReport(0);
        report_framework::QueryPipeline pipeline(&q);
        r.report->setDataPipeline(&pipeline);
        // A closed query reads as no rows.
        r.report->printToDevices();
        QVERIFY(!r.report->document()->pageTexts(0).contains("Fazenda Boa Vista"));

        q.open();
        r.report->printToDevices();
        const QStringList texts = r.report->document()->pageTexts(0);
        QVERIFY(texts.contains("01/02/2024"));
        QVERIFY(texts.contains("Fazenda Boa Vista"));
        QVERIFY(texts.contains("1.234,50"));
        QVERIFY(texts.contains("Fazenda Santa Rita"));
        QVERIFY(texts.contains("0,00"));   // the null amount
        q.close();
        conn.detachHandle();
    }

    // The layout asks a query read forward only (or as needed) for its rows
    // one by one, with a group footer reading the last row of its group once
    // the next row has shown the break: the pages must be those of the same
    // query held whole. `days` gives the group key of each row in order; the
    // amount is null on the first `nullAmounts` rows (the query then reads
    // ahead to judge that expression's type, holding more than one row).
    void readAsAskedSameGroups_data()
    {
        QTest::addColumn<QList<int>>("days");
        QTest::addColumn<int>("nullAmounts");
        QTest::addColumn<bool>("keepTogether");
        QTest::addColumn<int>("minPages");
        const auto run = [](int day, int count) { return QList<int>(count, day); };
        QTest::newRow("one row") << QList<int>{1} << 0 << false << 1;
        QTest::newRow("one group") << run(1, 5) << 0 << false << 1;
        QTest::newRow("last row alone in its group") << (run(1, 3) << 2) << 0 << false << 1;
        QTest::newRow("every row a group") << QList<int>{1, 2, 3, 4} << 0 << false << 1;
        QTest::newRow("group across a page break") << (run(1, 30) + run(2, 60) + run(3, 2)) << 0 << false << 2;
        QTest::newRow("group kept together at a page break") << (run(1, 30) + run(2, 45) + run(3, 2)) << 0 << true
                                                             << 2;
        QTest::newRow("read ahead for a null start") << (run(1, 4) + run(2, 3) << 3) << 5 << false << 1;
        QTest::newRow("many pages") << (run(1, 100) + run(2, 150) + run(3, 1) + run(4, 120)) << 2 << false << 5;
    }

    void readAsAskedSameGroups()
    {
        QFETCH(QList<int>, days);
        QFETCH(int, nullAmounts);
        QFETCH(bool, keepTogether);
        QFETCH(int, minPages);
        QTemporaryDir dir;
        const auto handle = data::sqlite::open(dir.filePath("dados.db"), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
        sqlite3* db = handle.get();
        data::sqlite::exec(db, "CREATE TABLE t (n INTEGER PRIMARY KEY, dia TEXT, pecuarista TEXT)");
        for (int i = 0; i < days.size(); ++i)
            data::sqlite::exec(db, QString("INSERT INTO t VALUES (%1, '%2/03/2024', 'Fazenda %3')")
                                       .arg(i)
                                       .arg(days[i], 2, 10, QChar('0'))
                                       .arg(i + 1));
        data::Connection conn;
        conn.setDatabaseName("Teste_Relatorio");
        conn.attachHandle(db);
        data::Query q(nullptr, "TESTE_RELATORIO");
        q.setSql(QString("SELECT dia AS data_alcada, pecuarista, CASE WHEN n >= %1 THEN n * 10.5 END AS valor "
                         "FROM t ORDER BY n")
                     .arg(nullAmounts));

        // The list, grouped by day: the header names the day, the footer
        // the day's last owner and amount; the summary the last row's.
        ListReport r = makeListReport(0);
        report_framework::QueryPipeline pipeline(&q);
        r.report->setDataPipeline(&pipeline);
        rpt::Group& g = r.report->addGroup();
        g.setBreakField("DATA_ALCADA");
        g.setKeepTogether(keepTogether);
        g.header().setHeight(4);
        auto& day = g.header().add<rpt::DBText>("ppDia");
        day.setDataField("data_alcada");
        day.setGeometry(1, 0, 30, 3.5);
        g.footer().setHeight(4);
        const auto lastOf = [](rpt::Band& band, const QString& prefix) {
            auto& label = band.add<rpt::Label>(prefix + "Fim");
            label.setCaption(prefix);
            label.setGeometry(1, 0, 20, 3.5);
            auto& owner = band.add<rpt::DBText>(prefix + "Dono");
            owner.setDataField("pecuarista");
            owner.setGeometry(36, 0, 50, 3.5);
            auto& amount = band.add<rpt::DBText>(prefix + "Valor");
            amount.setDataField("valor");
            amount.setDisplayFormat("#,##0.00");
            amount.setGeometry(120, 0, 30, 3.5);
        };
        lastOf(g.footer(), "Fim do dia");
        r.report->summary().setHeight(4);
        lastOf(r.report->summary(), "Fim");

        q.open();
        r.report->printToDevices();
        const QStringList whole = allTexts(*r.report);
        QVERIFY(r.report->pageCount() >= minPages);

        q.setForwardOnly(true);
        q.open();
        r.report->printToDevices();
        QCOMPARE(allTexts(*r.report), whole);
        // The query held the rows it was on, not the report's.
        QVERIFY(q.heldRowCount() <= 1);
        QCOMPARE(q.recordCount(), days.size());
        // A second pass cannot go back to the rows let go: it fails rather
        // than print a report without them.
        if (days.size() > 1)
            QVERIFY_THROWS_EXCEPTION(core::Error, r.report->printToDevices());

        // Read as needed: the rows come as the layout asks for them and
        // stay, so a second pass gives the same pages without reading.
        q.setReadAsNeeded(true);
        q.open();
        QCOMPARE(q.recordCount(), int(qMin(days.size(), nullAmounts + 1)));
        QCOMPARE(pipeline.expectedRowCount(), 0);   // not known yet
        r.report->printToDevices();
        QCOMPARE(allTexts(*r.report), whole);
        QVERIFY(q.allRead());
        QCOMPARE(q.recordCount(), days.size());
        QCOMPARE(pipeline.expectedRowCount(), days.size());
        r.report->printToDevices();
        QCOMPARE(allTexts(*r.report), whole);
        q.close();
        conn.detachHandle();
    }
};

QTEST_MAIN(TestQueryPipeline)
#include "tst_query_pipeline.moc"
