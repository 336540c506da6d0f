// The ABT050 statements on small fixtures: the analytic statement's three
// branches, the company list and the totals; and the analytic statement's
// rewrite against a plain transcription of its Oracle text (plain/).
#include "KaldoFixture.h"

#include "platform/data/Connection.h"
#include "platform/data/Query.h"

#include <QFile>
#include <QtTest>
#include <memory>

namespace {
// Owners 1001 and 1002; company 1 is the one asked for, company 2 another.
const char* const Base =
    "INSERT INTO kaldo_ven.entidade (id_entidade, nome) VALUES (1001, 'João da Silva'), (1002, NULL);"
    "INSERT INTO kaldo_fis.empresa (codigo_empresa, razao_social) VALUES (1, 'Matriz'), (2, 'Filial');";

// Days in March 2026 as ISO text, so day(2) is "2026-03-02", the same form as the dates written
// out in the SQL literals.
QString day(int d) { return QDate(2026, 3, d).toString(Qt::ISODate); }

// Data full of what the rewrite must not get wrong: unknown totals,
// percentages and names, owners missing or unknown, orders cancelled,
// pending, without a state, open and settled, titles shared by two payments,
// days with null amounts, a day with an order and nothing due, two companies.
const char* const Mixed = R"(
INSERT INTO kaldo_ven.entidade (id_entidade, nome) VALUES (1003, 'Édson'), (1004, '');
INSERT INTO kaldo_pec.alcada_compra_diaria (codigo_empresa, data, caixa_previsto, valor_comprado, valor_faturado, caixa_disponivel) VALUES
  (1, '2026-03-01', NULL, NULL, NULL, NULL), (1, '2026-03-02', 1000, 300, NULL, 700),
  (1, '2026-03-03', 100, 0, 230, NULL), (1, '2026-03-04', NULL, 0, 0, 5),
  (1, '2026-03-05', 10, 0, 0, 10), (1, '2026-03-06', 0, 50, 50, 0), (1, '2026-03-07', 1, NULL, 0, 1),
  (2, '2026-03-01', 5, 70, 0, 5), (2, '2026-03-02', 5, 0, 0, 5);
INSERT INTO kaldo_pec.ordem_compra_gado (id_ordem_compra_gado, codigo_empresa, id_entidade_proprietario, situacao, valor_total, data_abate) VALUES
  (11, 1, 1001, 'AB', NULL, '2026-02-20'), (12, 1, 1002, 'AB', 1000, NULL), (13, 1, 9999, 'AB', 500, '2026-02-21'),
  (14, 1, NULL, 'AB', 500, '2026-02-21'), (15, 1, 1001, 'CA', 500, '2026-02-21'), (16, 1, 1001, 'PE', 500, '2026-02-21'),
  (17, 1, 1001, NULL, 500, '2026-02-21'), (18, 1, 1003, 'FE', 900, '2026-02-22'), (19, 1, 1004, 'AB', 400, '2026-02-23'),
  (20, 2, 1001, 'AB', 700, '2026-02-24'), (21, 1, 1003, 'FE', 100, '2026-02-25');
INSERT INTO kaldo_pec.forma_pagamento_ordem_compra (id_ordem_compra_gado, data, valor_parcela, porcentagem) VALUES
  (11, '2026-03-01', 0, 50), (11, '2026-03-02', NULL, NULL), (12, '2026-03-01', NULL, NULL), (12, '2026-03-02', 300, NULL),
  (12, '2026-03-02', 0, 20), (12, '2026-03-07', 0, 10), (13, '2026-03-02', 500, NULL), (14, '2026-03-02', 500, NULL),
  (15, '2026-03-02', 500, NULL), (16, '2026-03-02', 500, NULL), (17, '2026-03-02', 500, NULL), (19, '2026-03-06', 0, NULL),
  (19, '2026-03-06', 50, NULL), (20, '2026-03-01', 70, NULL), (21, '2026-03-05', 100, NULL), (12, '2026-03-31', 5, NULL);
INSERT INTO kaldo_pec.acerto (id_acerto, id_ordem_compra_gado, encerrado) VALUES (80, 18, 1), (81, 19, 0), (82, 21, 1), (83, 18, 1);
INSERT INTO kaldo_fin.titulo_pagar (sequencial_titulo_pagar, data_vencimento, valor_aberto) VALUES
  (501, '2026-03-03', 150), (502, '2026-03-03', NULL), (503, '2026-03-03', 80), (504, '2026-03-03', 40),
  (505, '2026-03-06', 50), (506, '2026-03-09', 10);
INSERT INTO kaldo_pec.acerto_forma_pagamento (id_acerto, sequencial_titulo_pagar, situacao_pagamento, data) VALUES
  (80, 501, 'C', NULL), (80, 502, 'C', NULL), (80, 503, 'C', NULL), (83, 503, 'C', NULL), (80, 504, 'A', NULL),
  (82, 505, 'C', NULL), (80, 506, 'C', NULL), (81, NULL, 'C', NULL);
)";

// Reads a UTF-8 text below the source directory. A file that can't be opened comes back as an
// empty string, just like an empty file, so the caller has to check for emptiness before using the
// text.
QString readSource(const QString& relative)
{
    QFile f(QStringLiteral(ABT050_SOURCE_DIR "/") + relative);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}
} // namespace

// QtTest runs init() before and cleanup() after each test function, and for a data-driven one
// around each data row. Every case therefore starts from a new fixture holding only the Base rows,
// adds its own rows, runs a statement loaded by name and compares the rows as text. This is why
// the same ids, such as order 7, can be reused from case to case.
class TestStatements : public QObject {
    Q_OBJECT

    std::unique_ptr<KaldoFixture> fx;
    // Attached to the database handle that fx holds, so it is declared after fx. Members are
    // destroyed in reverse order, which lets the connection go first, as cleanup() also does
    // explicitly.
    std::unique_ptr<data::Connection> conn;

    // Runs the analytic statement for one company over days of March 2026 and turns each row into
    // eight cells joined by "|". The rows stay in the order the statement gives them, so a
    // comparison with the result checks the sort too. The columns are read by name, so their
    // position in the statement doesn't matter here.
    QStringList analitico(int empresa, int from, int to)
    {
        data::Query q;
        q.setStatement(data::Statement::load(QStringLiteral("abt050/Q_Analitico")));
        q.paramByName(QStringLiteral("codigo_empresa")).setAsFloat(empresa);
        q.paramByName(QStringLiteral("data_inicial")).setAsDate(QDate(2026, 3, from));
        q.paramByName(QStringLiteral("data_final")).setAsDate(QDate(2026, 3, to));
        q.open();
        QStringList rows;
        for (q.first(); !q.eof(); q.next()) {
            QStringList cells;
            for (const char* col : {"data_alcada", "total_pagar", "ordem_compra_gado", "data_parcela", "parcela_comprado",
                                    "parcela_faturado", "abate", "pecuarista"}) {
                const data::Field& f = q.fieldByName(QString::fromLatin1(col));
                // Null is tested before the text is taken, so an expected "-" means a real null
                // and can't be confused with a 0 or an empty text.
                cells << (f.isNull() ? QStringLiteral("-") : f.displayText());
            }
            rows << cells.join(QLatin1Char('|'));
        }
        return rows;
    }

private slots:
    // The fixture must exist before the connection, which takes its handle. The queries in the
    // tests are never given conn by hand; they depend on this set-up having run.
    void init()
    {
        fx = std::make_unique<KaldoFixture>();
        fx->exec(QString::fromUtf8(Base));
        conn = std::make_unique<data::Connection>();
        conn->setDatabaseName(QStringLiteral("Data_Base"));
        conn->attachHandle(fx->db);
    }

    void cleanup()
    {
        // The connection goes before the fixture, because it still refers to the fixture's
        // database handle.
        conn.reset();
        fx.reset();
    }

    // Each case is built from SQL pieces that are filled in with arg() and joined. A call to arg()
    // replaces the lowest-numbered marker left, so the order of the calls matters:
    // order.arg(1).arg("AB") sets company 1 and then state AB. The pieces share fixed ids, order 7
    // and settlement 70, so a case can hold one order at most, with several installments or
    // titles.
    void analitico_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QStringList>("rows");

        // Bought 0 and invoiced NULL: the stored total of this day must come out as 0, not as
        // null.
        const QString zeroDay2 = QStringLiteral(
            "INSERT INTO kaldo_pec.alcada_compra_diaria (codigo_empresa, data, caixa_previsto, valor_comprado, valor_faturado, caixa_disponivel) "
            "VALUES (1, '%1', 1000, 0, NULL, 1000);").arg(day(2));
        // Stored total of 250 (250 bought, 0 invoiced) on 3 March, the day ownerRow describes.
        const QString bought = QStringLiteral(
            "INSERT INTO kaldo_pec.alcada_compra_diaria (codigo_empresa, data, caixa_previsto, valor_comprado, valor_faturado, caixa_disponivel) "
            "VALUES (1, '%1', 1000, 250, 0, 750);").arg(day(3));
        const QString order = QStringLiteral(
            "INSERT INTO kaldo_pec.ordem_compra_gado (id_ordem_compra_gado, codigo_empresa, id_entidade_proprietario, situacao, valor_total, data_abate) "
            "VALUES (7, %1, 1001, '%2', 1000, '2026-02-27');");
        const QString installment = QStringLiteral(
            "INSERT INTO kaldo_pec.forma_pagamento_ordem_compra (id_ordem_compra_gado, data, valor_parcela, porcentagem) VALUES (7, '%1', %2, %3);");
        // Stored total of 150 (0 bought, 150 invoiced) on 4 March, used by the cases about titles.
        const QString invoiced = QStringLiteral(
            "INSERT INTO kaldo_pec.alcada_compra_diaria (codigo_empresa, data, caixa_previsto, valor_comprado, valor_faturado, caixa_disponivel) "
            "VALUES (1, '%1', 500, 0, 150, 350);").arg(day(4));
        const QString settled = QStringLiteral(
            "INSERT INTO kaldo_pec.acerto (id_acerto, id_ordem_compra_gado, encerrado) VALUES (70, 7, %1);");
        // The %1 occurs in both inserts and one arg() call fills both, which keeps the title and
        // its payment linked. The payment's own date is fixed at 1 January, outside the period
        // asked for, so a title can only show up on its due date, data_vencimento.
        const QString title = QStringLiteral(
            "INSERT INTO kaldo_fin.titulo_pagar (sequencial_titulo_pagar, data_vencimento, valor_aberto) VALUES (%1, '%2', %3);"
            "INSERT INTO kaldo_pec.acerto_forma_pagamento (id_acerto, sequencial_titulo_pagar, situacao_pagamento, data) VALUES (70, %1, '%4', '2026-01-01');");

        // The day's own row: total 0, no order, no slaughter date and no owner. The run of spaces
        // between the date and the weekday is part of the expected text.
        const QString emptyDay = QStringLiteral("02/03/2026       SEG|0|-|02/03/2026|0|0|-|-");
        // The row of order 7 on 3 March. Its one marker is parcela_comprado, the amount worked out
        // from the installments; the 250 before it is the day's stored total and doesn't follow
        // the installments.
        const QString ownerRow = QStringLiteral("03/03/2026       TER|250|OC 7|03/03/2026|%1|0|Abate: 27/02/2026|Pecuarista: 1001 - João da Silva");

        QTest::newRow("a day with nothing due") << zeroDay2 << QStringList{emptyDay};
        // The day's own row disappears although the 100 is due in company 2: the check for
        // something due that day looks across companies.
        QTest::newRow("another company's installment that day")
            << zeroDay2 + order.arg(2).arg("AB") + installment.arg(day(2)).arg(100).arg("NULL") << QStringList{};
        // An installment with value 0 doesn't suppress the day's own row, even with a percentage
        // of 10. In the order rows the same kind of installment is worked out from its percentage,
        // so the two parts of the statement treat a 0 value differently.
        QTest::newRow("a zero installment that day does not count")
            << zeroDay2 + order.arg(2).arg("AB") + installment.arg(day(2)).arg(0).arg(10) << QStringList{emptyDay};
        // The title has nothing open and situation X, so it would give no row of its own, yet its
        // presence on that day is enough to suppress the day's own row.
        QTest::newRow("another company's title that day")
            << zeroDay2 + order.arg(2).arg("AB") + settled.arg(1) + title.arg(9).arg(day(2)).arg(0).arg("X")
            << QStringList{};
        // The day's own row is for a stored total of 0. Here the total is 250 and no order
        // explains it, so nothing is listed.
        QTest::newRow("stored amounts but nothing due") << bought << QStringList{};
        // The order gives a row with its 300 and its owner, but with a stored total of 0 the order
        // number and the slaughter date come out null, although order 7 has both.
        QTest::newRow("stored 0, an open order's installment due")
            << zeroDay2 + order.arg(1).arg("AB") + installment.arg(day(2)).arg(300).arg("NULL")
            << QStringList{"02/03/2026       SEG|0|-|02/03/2026|300|0|-|Pecuarista: 1001 - João da Silva"};
        // With no fixed value the installment is a share of the order's total: 25% of 1000 is 250.
        QTest::newRow("installment by percentage")
            << bought + order.arg(1).arg("AB") + installment.arg(day(3)).arg("NULL").arg(25) << QStringList{ownerRow.arg(250)};
        // 25% of a null total is null. The row must stay, with 0 as its amount, instead of being
        // dropped or showing a null.
        QTest::newRow("an open order of unknown total counts 0")
            << bought
                   + QStringLiteral("INSERT INTO kaldo_pec.ordem_compra_gado (id_ordem_compra_gado, codigo_empresa, id_entidade_proprietario, situacao, valor_total, data_abate) "
                                    "VALUES (7, 1, 1001, 'AB', NULL, '2026-02-27');")
                   + installment.arg(day(3)).arg("NULL").arg(25)
            << QStringList{ownerRow.arg(0)};
        QTest::newRow("an installment of unknown percentage counts 0")
            << bought + order.arg(1).arg("AB") + installment.arg(day(3)).arg(0).arg("NULL") << QStringList{ownerRow.arg(0)};
        // A value of 0 is handled like a missing one and falls back to the percentage: 25% of 1000
        // gives 250, not 0.
        QTest::newRow("installment of value 0 by percentage")
            << bought + order.arg(1).arg("AB") + installment.arg(day(3)).arg(0).arg(25) << QStringList{ownerRow.arg(250)};
        // Installments are added up per order and day: 100 + 150 gives one row of 250, not two
        // rows.
        QTest::newRow("two installments of one order on one day")
            << bought + order.arg(1).arg("AB") + installment.arg(day(3)).arg(100).arg("NULL")
                   + installment.arg(day(3)).arg(150).arg("NULL")
            << QStringList{ownerRow.arg(250)};
        QTest::newRow("order PE") << bought + order.arg(1).arg("PE") + installment.arg(day(3)).arg(100).arg("NULL") << QStringList{};
        QTest::newRow("order CA") << bought + order.arg(1).arg("CA") + installment.arg(day(3)).arg(100).arg("NULL") << QStringList{};
        // Once the settlement is closed the installments no longer count; the order is then due
        // through its titles, and it has none here.
        QTest::newRow("order with a closed settlement")
            << bought + order.arg(1).arg("AB") + installment.arg(day(3)).arg(100).arg("NULL") + settled.arg(1) << QStringList{};
        // An open settlement (encerrado 0) leaves the installments in force, also for an order in
        // state FE.
        QTest::newRow("order with an open settlement")
            << bought + order.arg(1).arg("FE") + installment.arg(day(3)).arg(250).arg("NULL") + settled.arg(0)
            << QStringList{ownerRow.arg(250)};
        // The titles are summed into one row as the installments are, 100 + 50 = 150, but the
        // amount goes to parcela_faturado and parcela_comprado is 0.
        QTest::newRow("two open titles of one order on one day")
            << invoiced + order.arg(1).arg("FE") + settled.arg(1) + title.arg(901).arg(day(4)).arg(100).arg("C")
                   + title.arg(902).arg(day(4)).arg(50).arg("C")
            << QStringList{"04/03/2026       QUA|150|OC 7|04/03/2026|0|150|Abate: 27/02/2026|Pecuarista: 1001 - João da Silva"};
        // Equal amounts catch a sum over distinct values, which would give 75 instead of 75 + 75 =
        // 150.
        QTest::newRow("two titles with the same open amount both count")
            << invoiced + order.arg(1).arg("FE") + settled.arg(1) + title.arg(901).arg(day(4)).arg(75).arg("C")
                   + title.arg(902).arg(day(4)).arg(75).arg("C")
            << QStringList{"04/03/2026       QUA|150|OC 7|04/03/2026|0|150|Abate: 27/02/2026|Pecuarista: 1001 - João da Silva"};
        QTest::newRow("a title with nothing open") << invoiced + order.arg(1).arg("FE") + settled.arg(1)
                                                          + title.arg(901).arg(day(4)).arg(0).arg("C")
                                                   << QStringList{};
        // The counterpart of the closed settlement above: titles count only after the settlement
        // is closed, so an order isn't shown both by installments and by titles.
        QTest::newRow("a title of a settlement still open") << invoiced + order.arg(1).arg("FE") + settled.arg(0)
                                                                   + title.arg(901).arg(day(4)).arg(150).arg("C")
                                                            << QStringList{};
        QTest::newRow("a title not paid by title") << invoiced + order.arg(1).arg("FE") + settled.arg(1)
                                                          + title.arg(901).arg(day(4)).arg(150).arg("D")
                                                   << QStringList{};
        QTest::newRow("another company's order on our day")
            << bought + order.arg(2).arg("AB") + installment.arg(day(3)).arg(250).arg("NULL") << QStringList{};
        // Oracle joins a null as empty text, while || in SQLite makes the whole result null. The
        // row must keep the owner's number and the trailing " - ".
        QTest::newRow("owner without a name")
            << bought
                   + QStringLiteral("UPDATE kaldo_ven.entidade SET nome = NULL WHERE id_entidade = 1001;")
                   + order.arg(1).arg("AB") + installment.arg(day(3)).arg(250).arg("NULL")
            << QStringList{"03/03/2026       TER|250|OC 7|03/03/2026|250|0|Abate: 27/02/2026|Pecuarista: 1001 - "};
        // Day 4 is inserted before day 2, so the expected order has to come from the statement's
        // sort. Days 1 and 9 lie just outside the period of 2 to 8 March and have null amounts; if
        // the limits slipped by a day they would be drawn in.
        QTest::newRow("days in order, outside the period left out")
            << invoiced + zeroDay2
                   + QStringLiteral("INSERT INTO kaldo_pec.alcada_compra_diaria (codigo_empresa, data) VALUES (1, '%1'), (1, '%2');")
                         .arg(day(1), day(9))
                   + order.arg(1).arg("FE") + settled.arg(1) + title.arg(901).arg(day(4)).arg(150).arg("C")
            << QStringList{emptyDay,
                           "04/03/2026       QUA|150|OC 7|04/03/2026|0|150|Abate: 27/02/2026|Pecuarista: 1001 - João da Silva"};
    }

    void analitico()
    {
        QFETCH(QString, setup);
        QFETCH(QStringList, rows);
        fx->exec(setup);
        // The setup comes on top of Base, and the question is always company 1 from 2 to 8 March,
        // so the cases differ in their data alone.
        QCOMPARE(analitico(1, 2, 8), rows);
    }

    // The rewrite gives the rows of the Oracle text written out plainly,
    // value for value, whatever order they come in.
    void sameRowsAsTheOracleText_data()
    {
        // The cases differ in company and period only; the data is the same Mixed set each time.
        // Days are numbers in March 2026.
        QTest::addColumn<int>("empresa");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::newRow("the month") << 1 << 1 << 31;
        QTest::newRow("the other company") << 2 << 1 << 31;
        // On 1 March company 1 has a day with four null amounts, an installment of 50% on an order
        // of unknown total, and one with neither value nor percentage.
        QTest::newRow("one day of nulls") << 1 << 1 << 1;
        // On 3 March title 503 is reached through settlements 80 and 83 of the same order, title
        // 502 has a null open amount and title 504 has situation A.
        QTest::newRow("one day of titles") << 1 << 3 << 3;
        QTest::newRow("one day, an order and nothing due") << 1 << 7 << 7;
        QTest::newRow("a company without days") << 3 << 1 << 31;
        QTest::newRow("a period the wrong way round") << 1 << 31 << 1;
    }

    void sameRowsAsTheOracleText()
    {
        QFETCH(int, empresa);
        QFETCH(int, from);
        QFETCH(int, to);
        fx->exec(QString::fromUtf8(Mixed));
        const QString plain = readSource(QStringLiteral("tests/abt050/plain/Q_Analitico.sql"));
        // Stops here if the transcription couldn't be read, so that a missing file is reported as
        // such and not as a difference in rows.
        QVERIFY(!plain.isEmpty());

        // Runs either statement with the same parameters and turns its rows into text. It goes
        // through the fields by position and takes all of them, so a missing, extra or moved
        // column shows up as a difference, unlike in analitico(), which picks eight by name.
        auto rowsOf = [&](const data::Statement& statement) {
            data::Query q;
            q.setStatement(statement);
            q.paramByName(QStringLiteral("codigo_empresa")).setAsFloat(empresa);
            q.paramByName(QStringLiteral("data_inicial")).setAsDate(QDate(2026, 3, from));
            q.paramByName(QStringLiteral("data_final")).setAsDate(QDate(2026, 3, to));
            q.open();
            QStringList rows;
            for (q.first(); !q.eof(); q.next()) {
                QStringList cells;
                for (int c = 0; c < q.fieldCount(); ++c) {
                    const data::Field& f = q.field(c);
                    const QVariant v = f.value();
                    // Nulls get a mark of their own, so a null in one statement and an empty text
                    // in the other don't pass as equal.
                    if (f.isNull())
                        cells << QStringLiteral("NULL");
                    else if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int)
                        cells << QString::number(v.toDouble(), 'f', 6);
                    else
                        cells << v.toString();
                }
                rows << cells.join(QLatin1Char('|'));
            }
            return rows;
        };
        data::Statement transcription;
        // Both texts of the statement are set to the transcription, so the same SQL runs whichever
        // of the two is picked.
        transcription.oracle = transcription.sqlite = plain;
        QStringList expected = rowsOf(transcription);
        QStringList got = rowsOf(data::Statement::load(QStringLiteral("abt050/Q_Analitico")));
        // Sorting takes the row order out of the comparison but keeps repeated rows, so a row
        // returned once too often still fails. The order has its own check in
        // analiticoSortsNullOrderLast().
        expected.sort();
        got.sort();
        QCOMPARE(got, expected);
    }

    // Oracle puts a null last in an ascending sort: a day's own row (no
    // order) after its orders, and the days in order.
    void analiticoSortsNullOrderLast()
    {
        // Uses Mixed because on 7 March it gives both kinds of row at once: order 12 has an
        // installment with value 0 and 10%, which is due as 100 of its 1000 but doesn't suppress
        // the day's own row.
        fx->exec(QString::fromUtf8(Mixed));
        data::Query q;
        q.setStatement(data::Statement::load(QStringLiteral("abt050/Q_Analitico")));
        q.paramByName(QStringLiteral("codigo_empresa")).setAsFloat(1);
        q.paramByName(QStringLiteral("data_inicial")).setAsDate(QDate(2026, 3, 1));
        q.paramByName(QStringLiteral("data_final")).setAsDate(QDate(2026, 3, 31));
        q.open();
        QStringList day7;
        QDate last;
        for (q.first(); !q.eof(); q.next()) {
            const QDate d = q.fieldByName(QStringLiteral("data_parcela")).asDateTime().date();
            // The dates may repeat but never go back. On the first row last is still an invalid
            // date, so there is nothing to compare with yet.
            QVERIFY2(!last.isValid() || last <= d, qPrintable(d.toString(Qt::ISODate)));
            last = d;
            if (d == QDate(2026, 3, 7)) {
                const data::Field& owner = q.fieldByName(QStringLiteral("pecuarista"));
                // The day's own row has a null owner and becomes "-", which tells it from the row
                // of order 12, whose owner 1002 exists but has no name.
                day7 << (owner.isNull() ? QStringLiteral("-") : owner.asString());
            }
        }
        // The order's row comes first and the day's own row last. SQLite by default sorts nulls
        // first in an ascending sort and would swap the two.
        QCOMPARE(day7, (QStringList{QStringLiteral("Pecuarista: 1002 - "), QStringLiteral("-")}));
    }

    // Fixes the statement's interface: three parameters, and these columns in this order. No days
    // are inserted, so the names are checked without relying on a row coming back.
    void analiticoColumns()
    {
        data::Query q;
        q.setStatement(data::Statement::load(QStringLiteral("abt050/Q_Analitico")));
        QCOMPARE(q.paramCount(), 3);
        q.paramByName(QStringLiteral("codigo_empresa")).setAsFloat(1);
        q.paramByName(QStringLiteral("data_inicial")).setAsDate(QDate(2026, 3, 1));
        q.paramByName(QStringLiteral("data_final")).setAsDate(QDate(2026, 3, 31));
        q.open();
        QCOMPARE(q.fieldNames(),
                 (QStringList{"id_alcada_compra_diaria", "codigo_empresa", "data_alcada", "caixa_previsto", "valor_comprado",
                              "valor_faturado", "caixa_disponivel", "total_pagar", "ordem_compra_gado", "data_parcela",
                              "parcela_comprado", "parcela_faturado", "abate", "pecuarista"}));
    }

    // The texts follow Oracle's number format with a two-digit mask: 1 becomes " 01", with a
    // leading place for the sign, and 105 doesn't fit and becomes "###". Exportação comes after
    // Matriz, so the list isn't sorted by the bare company name.
    void empresas_data()
    {
        QTest::addColumn<QString>("usuario");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("allowed companies after all") << "TESTE" << QStringList{"0|< Todas >", "1|( 01) Matriz", "105|(###) Exportação"};
        QTest::newRow("another user") << "OUTRO" << QStringList{"0|< Todas >", "2|( 02) Filial"};
    }

    void empresas()
    {
        QFETCH(QString, usuario);
        QFETCH(QStringList, rows);
        // The permissions are inserted with 105 before 1, so the expected order can't come from
        // the order of insertion. Companies 1 and 2 are already there from Base.
        fx->exec(QStringLiteral("INSERT INTO kaldo_fis.empresa (codigo_empresa, razao_social) VALUES (105, 'Exportação');"
                                "INSERT INTO kaldo.permissao_empresa VALUES ('TESTE', 105), ('TESTE', 1), ('OUTRO', 2);"));
        // The statement gets no parameter; the user it filters by comes from the session, so the
        // session must be started before the query is opened.
        kaldo::startSession(fx->db, usuario, 1);
        data::Query q;
        q.setStatement(data::Statement::load(QStringLiteral("abt050/Q_empresa")));
        q.open();
        QStringList got;
        for (q.first(); !q.eof(); q.next())
            got << q.fieldByName(QStringLiteral("Código")).displayText() + QLatin1Char('|')
                       + q.fieldByName(QStringLiteral("Descrição")).asString();
        QCOMPARE(got, rows);
    }

    // Nulls count as 0 in the sums. For company 1 that gives 100 + null = 100, 10 + 5 = 15, null +
    // 2.5 = 2,5 and 90 + null = 90, with 15 + 2.5 = 17,5 as the amount to pay. The 999s of company
    // 2 would stand out if they got in.
    void totais()
    {
        fx->exec(QStringLiteral(
            "INSERT INTO kaldo_pec.alcada_compra_diaria (codigo_empresa, data, caixa_previsto, valor_comprado, valor_faturado, caixa_disponivel) "
            "VALUES (1, '2026-03-02', 100, 10, NULL, 90), (1, '2026-03-03', NULL, 5, 2.5, NULL), (2, '2026-03-02', 999, 999, 999, 999)"));
        // Company 0 has no days. A sum over no rows is null in SQL, but the statement must still
        // return its one row, with 0 in each column.
        for (auto [empresa, expected] : {std::pair{1, QStringList{"100", "15", "2,5", "90", "17,5"}},
                                         std::pair{0, QStringList{"0", "0", "0", "0", "0"}}}) {
            data::Query q;
            q.setStatement(data::Statement::load(QStringLiteral("abt050/Q_TotalGeral")));
            q.paramByName(QStringLiteral("codigo_empresa")).setAsFloat(empresa);
            q.paramByName(QStringLiteral("data_inicial")).setAsDate(QDate(2026, 3, 1));
            q.paramByName(QStringLiteral("data_final")).setAsDate(QDate(2026, 3, 3));
            q.open();
            QCOMPARE(q.recordCount(), 1);
            QStringList got;
            // The cells are compared by position, so the expected lists also fix the number and
            // order of the columns.
            for (int c = 0; c < q.fieldCount(); ++c)
                got << q.field(c).displayText();
            QCOMPARE(got, expected);
        }
    }

    // One row per day, sorted by date although the 8th is inserted first, with both ends of the
    // period included. Nulls count as 0: the 7th has 5 + 2.5 = 7,5 to pay and an expected cash of
    // 0, the 8th has 10 + null = 10.
    void sintetico()
    {
        fx->exec(QStringLiteral(
            "INSERT INTO kaldo_pec.alcada_compra_diaria (codigo_empresa, data, caixa_previsto, valor_comprado, valor_faturado, caixa_disponivel) "
            "VALUES (1, '2026-03-08', 100, 10, NULL, 90), (1, '2026-03-07', NULL, 5, 2.5, NULL)"));
        data::Query q;
        q.setStatement(data::Statement::load(QStringLiteral("abt050/Q_Sintetico")));
        q.paramByName(QStringLiteral("codigo_empresa")).setAsFloat(1);
        q.paramByName(QStringLiteral("data_inicial")).setAsDate(QDate(2026, 3, 7));
        q.paramByName(QStringLiteral("data_final")).setAsDate(QDate(2026, 3, 8));
        q.open();
        QStringList got;
        for (q.first(); !q.eof(); q.next())
            got << q.fieldByName(QStringLiteral("data_alcada")).asString() + QLatin1Char('|')
                       + q.fieldByName(QStringLiteral("caixa_previsto")).displayText() + QLatin1Char('|')
                       + q.fieldByName(QStringLiteral("total_pagar")).displayText();
        // The day arrives as text, already formatted with its weekday, so the accent in SÁB and
        // the spaces are part of what is compared.
        QCOMPARE(got, (QStringList{"07/03/2026       SÁB|0|7,5", "08/03/2026       DOM|100|10"}));
    }
};

// Supplies main(). The generated .moc file is included after it because the class with Q_OBJECT is
// defined in this .cpp and the generated code needs its full definition.
QTEST_MAIN(TestStatements)
#include "tst_statements.moc"
