// The analytic report read month by month, on demo data made by the test:
// the same rows as its statement run once over the whole period, in every
// way of reading, and the preview's first page shown before the last month
// is read, with the whole report printed from that preview. Another user's
// commit or lock while the months are read changes nothing in the report.
#include "KaldoFixture.h"
#include "ModalWatcher.h"

#include "controls/DBLookupComboBox.h"
#include "controls/DateEdit.h"
#include "db/demo/DemoData.h"
#include "module/Library.h"
#include "platform/app/Messages.h"
#include "platform/app/ModuleApplication.h"
#include "platform/core/Errors.h"
#include "platform/core/SaveFile.h"
#include "platform/data/Query.h"
#include "platform/report_engine/Document.h"
#include "platform/report_engine/Printing.h"
#include "platform/report_engine/Report.h"
#include "platform/report_engine/Viewer.h"
#include "report_framework/U_Preview.h"
#include "reports/abt050/RelatoriosSaldoDisponivel.h"
#include "reports/abt050/U_RSaldoDisponivelVencimento.h"

#include <QDateEdit>
#include <QPrinter>
#include <QProcess>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>
#include <memory>

using report_framework::TF_Print_Form5;

namespace {

constexpr int LastYear = 2025;   // the demo data covers 2023 to 2025

// One value as read: its kind and its bytes (texts as stored, numbers as
// the double they are), so that equal means byte-equal and number-equal.
using Row = QList<std::pair<int, QByteArray>>;

QList<Row> rowsOf(data::Query& q)
{
    QList<Row> rows;
    for (q.first(); !q.eof(); q.next()) {
        Row row;
        for (int c = 0; c < q.fieldCount(); ++c) {
            const int r = q.recNo();
            if (q.cellIsNull(r, c)) {
                row.append({0, QByteArray()});
            } else if (const QByteArrayView text = q.cellText(r, c); !text.isNull()) {
                row.append({1, text.toByteArray()});
            } else {
                const double d = q.cellAsFloat(r, c);
                row.append({2, QByteArray(reinterpret_cast<const char*>(&d), sizeof d)});
            }
        }
        rows.append(row);
    }
    return rows;
}

int traceStatement(unsigned, void* ctx, void* stmt, void*)
{
    // The analytic statement's text, and only its, names this column.
    if (QByteArray(sqlite3_sql(static_cast<sqlite3_stmt*>(stmt))).contains("parcela_comprado"))
        ++*static_cast<int*>(ctx);
    return 0;
}

QString pdfText(const QString& file)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
    if (!p.waitForFinished() || p.exitCode() != 0)
        return {};
    // The time of emission is the print's own.
    return QString::fromUtf8(p.readAllStandardOutput())
        .replace(QRegularExpression(QStringLiteral("\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d")), QStringLiteral("(emissão)"));
}

// Another user's change, committed on a connection of its own: every
// owner renamed and every day's "caixa previsto" doubled; `undo` puts back
// the values as they were, exactly.
void anotherUserCommits(const QString& folder, bool undo = false)
{
    const data::sqlite::DatabasePtr other = kaldo::openDatabase(folder);
    data::sqlite::exec(other.get(), undo ? QStringLiteral("BEGIN;"
                                                          "UPDATE kaldo_ven.entidade SET nome = substr(nome, 2);"
                                                          "UPDATE kaldo_pec.alcada_compra_diaria SET caixa_previsto = caixa_previsto / 2;"
                                                          "COMMIT")
                                         : QStringLiteral("BEGIN;"
                                                          "UPDATE kaldo_ven.entidade SET nome = 'Z' || nome;"
                                                          "UPDATE kaldo_pec.alcada_compra_diaria SET caixa_previsto = caixa_previsto * 2;"
                                                          "COMMIT"));
}

// The amounts of a printed line, as numbers ("1.234,56" or "1,234.56").
QList<double> amountsOf(const QString& line)
{
    static const QRegularExpression amount(QStringLiteral("(?<![\\d/])(-?)(\\d{1,3}(?:[.,]\\d{3})*[.,]\\d{2})(?![\\d/])"));
    QList<double> out;
    for (auto it = amount.globalMatch(line); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        QString digits = m.captured(2);
        digits.remove(QLatin1Char('.')).remove(QLatin1Char(','));
        out << (m.captured(1).isEmpty() ? 1 : -1) * digits.toDouble() / 100;
    }
    return out;
}

// Checks that the TOTAL line of a printed analytic report is, column by
// column, the sum of its day lines (to the cent, for each line rounded),
// when every day of the period has its line: a day whose only installments
// are of orders no longer open has none, and its amounts count in the
// TOTAL alone.
void totalIsTheSumOfTheDays(const QString& text, int daysInPeriod)
{
    static const QRegularExpression dayLine(QStringLiteral("^\\s*\\d\\d/\\d\\d/\\d{4}\\b"));
    QList<double> sums(5, 0.0);
    QList<double> total;
    int days = 0;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        const QList<double> a = amountsOf(line);
        if (dayLine.match(line).hasMatch() && a.size() == 5) {
            ++days;
            for (int c = 0; c < 5; ++c)
                sums[c] += a[c];
        } else if (line.contains(QLatin1String("TOTAL")) && a.size() == 5) {
            QVERIFY2(total.isEmpty(), "two TOTAL lines");
            total = a;
        }
    }
    QCOMPARE(total.size(), 5);
    if (days != daysInPeriod)
        return;
    for (int c = 0; c < 5; ++c)
        QVERIFY2(qAbs(total[c] - sums[c]) <= 0.005 * days + 0.001,
                 qPrintable(QStringLiteral("column %1: TOTAL %2, the %3 days %4").arg(c).arg(total[c], 0, 'f', 2).arg(days).arg(sums[c], 0, 'f', 2)));
}

// Notes, at the first paint of a page in a preview, how many rows the
// query held and whether it had read them all.
class FirstPaint : public QObject {
public:
    explicit FirstPaint(const data::Query* query) : query_(query) { qApp->installEventFilter(this); }
    ~FirstPaint() override { qApp->removeEventFilter(this); }
    int rowsHeld = -1;
    bool allRead = true;
    // Done right after that paint, from the event loop.
    std::function<void()> then;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() != QEvent::Paint || rowsHeld >= 0)
            return false;
        auto* viewer = o->parent() ? qobject_cast<rpt::Viewer*>(o->parent()) : nullptr;
        if (!viewer || viewer->pageCount() == 0)
            return false;
        rowsHeld = query_->recordCount();
        allRead = query_->allRead();
        if (then)
            QTimer::singleShot(0, this, then);
        return false;
    }

private:
    const data::Query* query_;
};

} // namespace

class TestSlices : public QObject {
    Q_OBJECT

    std::unique_ptr<KaldoFixture> fx;

private slots:
    void initTestCase()
    {
        fx = std::make_unique<KaldoFixture>(QString::fromLatin1(kaldo::DemoUser), 1);
        kaldo::fillDemoData(fx->db, 3, 4500, LastYear);
        // A stretch of days without anything due.
        fx->exec(QStringLiteral(
            "DELETE FROM kaldo_pec.forma_pagamento_ordem_compra WHERE data BETWEEN '2024-06-10' AND '2024-06-20';"
            "DELETE FROM kaldo_pec.acerto_forma_pagamento WHERE sequencial_titulo_pagar IN (SELECT sequencial_titulo_pagar "
            "FROM kaldo_fin.titulo_pagar WHERE data_vencimento BETWEEN '2024-06-10' AND '2024-06-20');"
            "UPDATE kaldo_pec.alcada_compra_diaria SET valor_comprado = 0, valor_faturado = 0 "
            "WHERE data BETWEEN '2024-06-10' AND '2024-06-20';"));
        module::ensureStarted();
        module::DBSync(fx->db);
    }

    void cleanupTestCase()
    {
        module::LibExit();
        fx.reset();
    }

    void sameRowsAsOneRun_data()
    {
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<int>("runs");   // of the statement, one a month
        QTest::newRow("one day") << QDate(2024, 3, 5) << QDate(2024, 3, 5) << 1;
        QTest::newRow("inside a month") << QDate(2024, 4, 3) << QDate(2024, 4, 27) << 1;
        QTest::newRow("across a month's end") << QDate(2024, 4, 20) << QDate(2024, 5, 10) << 2;
        QTest::newRow("across a year's end") << QDate(2023, 12, 15) << QDate(2024, 1, 15) << 2;
        QTest::newRow("a leap February") << QDate(2024, 2, 1) << QDate(2024, 2, 29) << 1;
        QTest::newRow("leap day to March") << QDate(2024, 2, 29) << QDate(2024, 3, 1) << 2;
        QTest::newRow("several years") << QDate(2023, 1, 1) << QDate(2025, 12, 31) << 36;
        QTest::newRow("days with nothing due") << QDate(2024, 6, 8) << QDate(2024, 7, 2) << 2;
        QTest::newRow("an empty period") << QDate(2010, 1, 1) << QDate(2010, 3, 31) << 3;
    }

    // Read as needed, month by month gives the rows, columns and values of
    // the statement run once over the period, in the same order.
    void sameRowsAsOneRun()
    {
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(int, runs);
        RelatoriosSaldoDisponivel relatorios(nullptr, RelatoriosSaldoDisponivel::SoAnalitico);
        const RelatoriosSaldoDisponivel::Filtro filtro{1, from, to, {}, {}, {}};

        data::Query once(data::Statement::load(QStringLiteral("abt050/Q_Analitico")));
        relatorios.abrir(&once, filtro);
        const QList<Row> expected = rowsOf(once);
        if (from.year() != 2010)
            QVERIFY(expected.size() > 0);

        data::Query* sliced = relatorios.Q_Analitico;
        int ran = 0;
        sqlite3_trace_v2(fx->db, SQLITE_TRACE_STMT, traceStatement, &ran);
        const auto quiet = qScopeGuard([this] { sqlite3_trace_v2(fx->db, 0, nullptr, nullptr); });
        // On screen (forward only, month by month, none kept behind the
        // row read) an empty period is refused, once its months are read.
        try {
            relatorios.executar(RelatoriosSaldoDisponivel::Finalidade::Visualizar,
                                RelatoriosSaldoDisponivel::Forma::Analitico, filtro);
        } catch (const RelatoriosSaldoDisponivel::RelatorioVazio&) {
            QVERIFY(expected.isEmpty());
        }
        const QList<Row> got = rowsOf(*sliced);
        QVERIFY(sliced->allRead());
        QCOMPARE(sliced->fieldNames(), once.fieldNames());
        for (int c = 0; c < once.fieldCount(); ++c)
            QCOMPARE(sliced->field(c).dataType(), once.field(c).dataType());
        QVERIFY2(got == expected, qPrintable(QStringLiteral("%1 rows, %2 expected").arg(got.size()).arg(expected.size())));
        QCOMPARE(ran, runs);
        QVERIFY2(sliced->heldRowCount() <= 1, qPrintable(QString::number(sliced->heldRowCount())));
        // Read as needed over the same slices, the rows stay: going over
        // them again runs nothing.
        sliced->setReadAsNeeded(true);
        ran = 0;
        relatorios.abrir(sliced, filtro);
        QVERIFY(rowsOf(*sliced) == expected);
        QCOMPARE(ran, runs);
        QVERIFY(rowsOf(*sliced) == expected);
        QCOMPARE(ran, runs);
        // Read whole, the statement runs once.
        ran = 0;
        relatorios.executar(RelatoriosSaldoDisponivel::Finalidade::Exportar, RelatoriosSaldoDisponivel::Forma::Analitico,
                            filtro);
        QCOMPARE(ran, 1);
    }

    // What a run is for decides how it reads: the screen and the printer
    // month by month as asked, keeping the rows; the export dialog and two
    // files whole at once; one file as the rows come, keeping none. An empty
    // report is refused everywhere but in the export dialog.
    void eachPurposeReadsAsItNeeds_data()
    {
        using F = RelatoriosSaldoDisponivel::Finalidade;
        QTest::addColumn<int>("finalidade");
        QTest::addColumn<int>("runsAtOpen");   // of the statement, over two months
        QTest::addColumn<int>("runs");         // once every row was read
        QTest::addColumn<bool>("kept");        // the first row there again after the last
        QTest::addColumn<bool>("emptyRefused");
        QTest::newRow("view") << int(F::Visualizar) << 1 << 2 << false << true;
        QTest::newRow("print") << int(F::Imprimir) << 1 << 1 << false << true;
        QTest::newRow("export dialog") << int(F::Exportar) << 1 << 1 << true << false;
        QTest::newRow("one file") << int(F::GravarArquivo) << 1 << 1 << false << true;
        QTest::newRow("two files") << int(F::GravarArquivos) << 1 << 1 << true << true;
    }

    void eachPurposeReadsAsItNeeds()
    {
        QFETCH(int, finalidade);
        QFETCH(int, runsAtOpen);
        QFETCH(int, runs);
        QFETCH(bool, kept);
        QFETCH(bool, emptyRefused);
        const auto f = RelatoriosSaldoDisponivel::Finalidade(finalidade);
        RelatoriosSaldoDisponivel relatorios(nullptr, RelatoriosSaldoDisponivel::SoAnalitico);
        data::Query& q = *relatorios.Q_Analitico;
        int ran = 0;
        sqlite3_trace_v2(fx->db, SQLITE_TRACE_STMT, traceStatement, &ran);
        const auto quiet = qScopeGuard([this] { sqlite3_trace_v2(fx->db, 0, nullptr, nullptr); });
        // A run after one of another purpose reads its own way.
        for (const auto antes : {RelatoriosSaldoDisponivel::Finalidade::GravarArquivo, RelatoriosSaldoDisponivel::Finalidade::Visualizar}) {
            relatorios.executar(antes, RelatoriosSaldoDisponivel::Forma::Analitico, {1, QDate(2024, 3, 1), QDate(2024, 3, 2), {}, {}, {}});
            q.close();
            ran = 0;
            relatorios.executar(f, RelatoriosSaldoDisponivel::Forma::Analitico, {1, QDate(2024, 4, 20), QDate(2024, 5, 10), {}, {}, {}});
            QCOMPARE(ran, runsAtOpen);
            int rows = 1;
            for (q.next(); !q.eof(); q.next())
                ++rows;
            QCOMPARE(ran, runs);
            QVERIFY(rows > 10);
            if (kept) {
                q.first();
                QCOMPARE(q.recNo(), 0);
                QCOMPARE(q.recordCount(), rows);
            } else {
                QVERIFY_THROWS_EXCEPTION(std::exception, q.first());
            }
        }

        const RelatoriosSaldoDisponivel::Filtro vazio{1, QDate(2010, 1, 1), QDate(2010, 1, 31), {}, {}, {}};
        if (emptyRefused)
            QVERIFY_THROWS_EXCEPTION(RelatoriosSaldoDisponivel::RelatorioVazio,
                                     relatorios.executar(f, RelatoriosSaldoDisponivel::Forma::Analitico, vazio));
        else
            QVERIFY(relatorios.executar(f, RelatoriosSaldoDisponivel::Forma::Analitico, vazio).consulta->isEmpty());
        // A reversed period is refused before anything runs.
        ran = 0;
        QVERIFY_THROWS_EXCEPTION(RelatoriosSaldoDisponivel::PeriodoInvertido,
                                 relatorios.executar(f, RelatoriosSaldoDisponivel::Forma::Analitico,
                                                     {1, QDate(2024, 5, 10), QDate(2024, 4, 20), {}, {}, {}}));
        QCOMPARE(ran, 0);
    }

    // The preview shows page 1 while later months are still unread; Ctrl+P
    // there prints the whole report, as read whole from one run.
    void previewShowsPageOneBeforeTheLastMonthIsRead()
    {
        const QDate from(2024, 1, 1), to(2025, 12, 31);
        std::unique_ptr<TF_RSaldoDisponivelVencimento> w(TF_Print_Form5::Create<TF_RSaldoDisponivelVencimento>());
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        w->rbAnalitico->setChecked(true);
        w->AdrockDateTimeEdit1->setDate(from);
        w->AdrockDateTimeEdit2->setDate(to);
        data::Query* query = w->Relatorios().Q_Analitico;
        rpt::Report* report = w->Relatorios().RelatorioAnalitico;

        QTemporaryDir dir;
        const QString printed = dir.filePath(QStringLiteral("preview.pdf"));
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(printed);
        report->setShowPrintDialog(false);
        report->setPrinter(&printer);

        QStringList errors;
        app::ModuleApplication::instance().setOnException(
            [&](QObject*, const std::exception& e) { errors << core::errorText(e); });
        const auto restore = qScopeGuard([] { app::ModuleApplication::instance().setOnException({}); });
        QStringList told;
        app::Messages::setResponder([&](const app::MessageRequest& r) {
            told << r.text;
            return app::MsgResult::Ok;
        });
        const auto noResponder = qScopeGuard([] { app::Messages::setResponder({}); });
        FirstPaint first(query);
        ModalWatcher watcher;
        int screenPages = 0;
        watcher.actions << [&](QWidget* preview) {
            QTRY_VERIFY(first.rowsHeld >= 0);
            QTest::keyClick(preview, Qt::Key_P, Qt::ControlModifier);
            screenPages = report->pageCount();
            QTest::keyClick(preview, Qt::Key_Escape);
        };
        QTest::mouseClick(w->B_Visualiza, Qt::LeftButton);
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join(QLatin1Char('\n'))));
        QCOMPARE(watcher.shown.size(), 1);
        QCOMPARE(told, QStringList{QStringLiteral("O relatório foi gravado no arquivo \"%1\".").arg(printed)});

        // The same report read whole from one run of the statement.
        RelatoriosSaldoDisponivel whole(nullptr, RelatoriosSaldoDisponivel::SoAnalitico);
        const RelatoriosSaldoDisponivel::Filtro filtro{1, from, to, w->DBLookupComboBox1->text(),
                                                       QString::fromLatin1(kaldo::DemoUser), QByteArray()};
        whole.executar(RelatoriosSaldoDisponivel::Finalidade::Exportar, RelatoriosSaldoDisponivel::Forma::Analitico, filtro);
        const int total = whole.Q_Analitico->recordCount();
        QVERIFY2(first.rowsHeld > 0 && first.rowsHeld < total / 4,
                 qPrintable(QStringLiteral("%1 of %2 rows held at the first paint").arg(first.rowsHeld).arg(total)));
        QVERIFY(!first.allRead);
        QVERIFY(query->allRead());
        QCOMPARE(query->recordCount(), total);
        // The pages keep what was shown and printed: not the rows.
        QVERIFY2(query->heldRowCount() <= 2, qPrintable(QString::number(query->heldRowCount())));

        const QString expectedPdf = dir.filePath(QStringLiteral("whole.pdf"));
        QPrinter wholePrinter(QPrinter::HighResolution);
        wholePrinter.setOutputFormat(QPrinter::PdfFormat);
        wholePrinter.setOutputFileName(expectedPdf);
        whole.RelatorioAnalitico->setPrinter(&wholePrinter);
        QCOMPARE(rpt::printOnPrinter(*whole.RelatorioAnalitico).kind, rpt::PrintOutcome::Kind::File);
        const QString expected = pdfText(expectedPdf);
        QVERIFY(expected.count(QLatin1Char('\f')) > 10);
        QCOMPARE(expected.count(QLatin1Char('\f')), screenPages);
        QCOMPARE(pdfText(printed), expected);
    }

    // Another user commits between two months of a run read month by month
    // (as the preview reads it): the report is the state of the run's start
    // throughout, the same text as that state read whole, and its TOTAL is
    // the sum of its day lines.
    void oneStateWhileAnotherUserCommits_data() { sameRowsAsOneRun_data(); }

    void oneStateWhileAnotherUserCommits()
    {
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        const RelatoriosSaldoDisponivel::Filtro filtro{1, from, to, QStringLiteral("1 - Empresa"),
                                                       QString::fromLatin1(kaldo::DemoUser), {}};
        QTemporaryDir dir;
        const auto printed = [&](bool asNeeded, const std::function<void()>& meanwhile) {
            RelatoriosSaldoDisponivel relatorios(nullptr, RelatoriosSaldoDisponivel::SoAnalitico);
            const auto run = relatorios.executar(asNeeded ? RelatoriosSaldoDisponivel::Finalidade::Visualizar
                                                          : RelatoriosSaldoDisponivel::Finalidade::Exportar,
                                                 RelatoriosSaldoDisponivel::Forma::Analitico, filtro);
            if (meanwhile)
                meanwhile();
            const QString file = dir.filePath(asNeeded ? QStringLiteral("month by month.pdf") : QStringLiteral("whole.pdf"));
            core::SaveFile pdf(file);
            if (!pdf.open())
                qFatal("%s", qPrintable(pdf.errorString()));
            run.relatorio->writePdf(pdf);
            if (!pdf.commit())
                qFatal("%s", qPrintable(pdf.errorString()));
            return pdfText(file);
        };
        const QString before = printed(false, {});
        QVERIFY(!before.isEmpty());
        if (from.year() == 2010) {
            // On screen an empty period is refused.
            QVERIFY_THROWS_EXCEPTION(RelatoriosSaldoDisponivel::RelatorioVazio, printed(true, {}));
            return;
        }
        const auto undo = qScopeGuard([this] { anotherUserCommits(fx->path(), true); });
        const QString during = printed(true, [this] { anotherUserCommits(fx->path()); });
        QCOMPARE(during, before);
        if (from.year() != 2010)
            totalIsTheSumOfTheDays(during, int(from.daysTo(to)) + 1);
        // The change is there for the next run.
        QVERIFY(fx->scalar(QStringLiteral("SELECT count(*) FROM kaldo_ven.entidade WHERE nome LIKE 'Z%'")).toInt() > 0);
    }

    // A run on a handle whose host has a transaction of its own open reads
    // inside it and leaves it open: the host's work is neither committed
    // nor rolled back by the module.
    void hostTransactionLeftAlone()
    {
        fx->exec(QStringLiteral("BEGIN; UPDATE kaldo_pec.alcada_compra_diaria SET caixa_disponivel = 0 "
                                "WHERE data = '2024-04-05' AND codigo_empresa = 1"));
        const auto rollback = qScopeGuard([this] { fx->exec(QStringLiteral("ROLLBACK")); });
        {
            RelatoriosSaldoDisponivel relatorios(nullptr, RelatoriosSaldoDisponivel::SoAnalitico);
            const RelatoriosSaldoDisponivel::Filtro filtro{1, QDate(2024, 3, 1), QDate(2024, 5, 31), {}, {}, {}};
            relatorios.executar(RelatoriosSaldoDisponivel::Finalidade::Visualizar,
                                RelatoriosSaldoDisponivel::Forma::Analitico, filtro);
            relatorios.Q_Analitico->last();
            QVERIFY(relatorios.Q_Analitico->allRead());
            // The host's own change is what the run read.
            QCOMPARE(relatorios.Q_TotalGeral->fieldByName(QStringLiteral("caixa_disponivel")).asFloat(),
                     fx->scalar(QStringLiteral("SELECT sum(caixa_disponivel) FROM kaldo_pec.alcada_compra_diaria "
                                               "WHERE codigo_empresa = 1 AND data BETWEEN '2024-03-01' AND '2024-05-31'"))
                         .toDouble());
        }
        QVERIFY(!sqlite3_get_autocommit(fx->db));
        QCOMPARE(sqlite3_txn_state(fx->db, "kaldo_pec"), SQLITE_TXN_WRITE);
    }

    // Another program holds the write lock while page 1 is shown: the
    // preview stays, lays the rest out, and the report is whole; and the
    // transaction ends with the last row, so the writer then commits.
    void writerHoldingTheLockWhilePageOneIsShown()
    {
        std::unique_ptr<TF_RSaldoDisponivelVencimento> w(TF_Print_Form5::Create<TF_RSaldoDisponivelVencimento>());
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        w->rbAnalitico->setChecked(true);
        w->AdrockDateTimeEdit1->setDate(QDate(2023, 1, 1));
        w->AdrockDateTimeEdit2->setDate(QDate(2025, 12, 31));
        data::Query* query = w->Relatorios().Q_Analitico;
        rpt::Report* report = w->Relatorios().RelatorioAnalitico;
        QStringList errors;
        app::ModuleApplication::instance().setOnException(
            [&](QObject*, const std::exception& e) { errors << core::errorText(e); });
        const auto restore = qScopeGuard([] { app::ModuleApplication::instance().setOnException({}); });

        const data::sqlite::DatabasePtr writer = kaldo::openDatabase(fx->path(), false, 0);
        FirstPaint first(query);
        first.then = [&] {
            try {
                data::sqlite::exec(writer.get(), QStringLiteral("BEGIN EXCLUSIVE; UPDATE kaldo_pec.alcada_compra_diaria "
                                                                "SET caixa_previsto = caixa_previsto WHERE id_alcada_compra_diaria = 1"));
            } catch (const std::exception& e) {
                errors << QStringLiteral("the writer: ") + core::errorText(e);
            }
        };
        ModalWatcher watcher;
        bool wholeWhileLocked = false;
        int pages = 0;
        watcher.actions << [&](QWidget* preview) {
            QTRY_VERIFY(!sqlite3_get_autocommit(writer.get()) || !errors.isEmpty());
            QVERIFY(!first.allRead);
            // The layout goes on to its end while the lock is held.
            QTRY_VERIFY_WITH_TIMEOUT(query->allRead() || !errors.isEmpty(), 60000);
            wholeWhileLocked = !sqlite3_get_autocommit(writer.get());
            data::sqlite::exec(writer.get(), QStringLiteral("COMMIT"));
            QTRY_VERIFY(report->pageCount() > 0);
            pages = report->pageCount();
            QTest::keyClick(preview, Qt::Key_Escape);
        };
        QTest::mouseClick(w->B_Visualiza, Qt::LeftButton);
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join(QLatin1Char('\n'))));
        QCOMPARE(watcher.shown.size(), 1);
        QVERIFY(wholeWhileLocked);
        QVERIFY(query->allRead());

        RelatoriosSaldoDisponivel whole(nullptr, RelatoriosSaldoDisponivel::SoAnalitico);
        const RelatoriosSaldoDisponivel::Filtro filtro{1, QDate(2023, 1, 1), QDate(2025, 12, 31), {}, {}, {}};
        whole.executar(RelatoriosSaldoDisponivel::Finalidade::Exportar, RelatoriosSaldoDisponivel::Forma::Analitico, filtro);
        QCOMPARE(query->recordCount(), whole.Q_Analitico->recordCount());
        QVERIFY(pages > 10);
        // No transaction of the run's is left on the host's handle.
        QVERIFY(sqlite3_get_autocommit(fx->db));
    }

    // Esc on page 1 ends the command with the months it did not come to
    // unread, and their statement ends with it.
    void escOnPageOneLeavesNoStatementOpen()
    {
        std::unique_ptr<TF_RSaldoDisponivelVencimento> w(TF_Print_Form5::Create<TF_RSaldoDisponivelVencimento>());
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        w->rbAnalitico->setChecked(true);
        w->AdrockDateTimeEdit1->setDate(QDate(2023, 1, 1));
        w->AdrockDateTimeEdit2->setDate(QDate(2025, 12, 31));
        data::Query* query = w->Relatorios().Q_Analitico;
        FirstPaint first(query);
        first.then = [] {
            if (report_framework::F_Preview)
                QTest::keyClick(report_framework::F_Preview.data(), Qt::Key_Escape);
        };
        // The preview waits for its Esc (if the watcher sees it at all).
        ModalWatcher watcher;
        watcher.actions << [&](QWidget*) { QTRY_VERIFY(first.rowsHeld >= 0); };
        QTest::mouseClick(w->B_Visualiza, Qt::LeftButton);
        watcher.actions.clear();
        // The preview goes before the next command, as between two clicks.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(first.rowsHeld > 0);
        QVERIFY(!first.allRead);
        QVERIFY(!query->isActive());
        for (sqlite3_stmt* st = sqlite3_next_stmt(fx->db, nullptr); st; st = sqlite3_next_stmt(fx->db, st))
            QVERIFY2(!sqlite3_stmt_busy(st), sqlite3_sql(st));

        // The next command reads the period again; its last page, to the end.
        watcher.actions << [&](QWidget* preview) {
            QTRY_VERIFY(w->Relatorios().RelatorioAnalitico->pageCount() > 0);
            auto* last = preview->findChild<QToolButton*>(QStringLiteral("SpeedButton6"));
            QVERIFY(last);
            QTest::mouseClick(last, Qt::LeftButton);
            QTest::keyClick(preview, Qt::Key_Escape);
        };
        QTest::mouseClick(w->B_Visualiza, Qt::LeftButton);
        QVERIFY(watcher.actions.isEmpty());
        QVERIFY(query->isActive() && query->allRead());
        QVERIFY(query->recordCount() > first.rowsHeld * 4);
    }
};

QTEST_MAIN(TestSlices)
#include "tst_slices.moc"
