// The pipeline over a module query: the report reads the query's rows by
// column name, and a closed query reads as no rows.
#include "support.h"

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
};

QTEST_MAIN(TestQueryPipeline)
#include "tst_query_pipeline.moc"
