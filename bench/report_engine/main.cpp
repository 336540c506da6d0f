// bench-report-engine [--rows N] [--peaks]: a grouped report of N detail rows (about
// 55 a day) generated to PDF and to the page cache, against a bare
// QPdfWriter run that draws the same text items at the same places.
// report_engine_pdf is the engine's own PDF writer, layout included;
// report_engine_pdf_qt the same report through the QPdfWriter fallback;
// report_engine_page_cache the layout into the screen's page cache against
// a bare layout of the same rows (formatting and measuring, no drawing).
// The page count and the sizes of the files go to standard error.
// --peaks, alone: the peak memory (VmHWM) of a process that writes the
// report of 20,000, 50,000 and 100,000 rows to PDF once, each in a process
// of its own (this program again, with --peak-case), its rows made as the
// layout asks for them, as a query read forward only gives them:
// "PEAK report_engine_pdf_<rows> peak_kib=<x> before_kib=<y> pages=<n>".
#include "bench/common/BarePdf.h"
#include "bench/common/PeakMemory.h"
#include "bench/common/Timing.h"
#include "platform/report_engine/Document.h"
#include "platform/report_engine/PdfWriter.h"
#include "platform/report_engine/Pipeline.h"
#include "platform/report_engine/Report.h"

#include <QApplication>
#include <QDate>
#include <QFile>
#include <QFontMetricsF>
#include <QLocale>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>
#include <limits>

namespace {

constexpr int RowsPerDay = 55;
constexpr int Runs = 5;

const QStringList Columns{"DATA_ALCADA", "CAIXA_PREVISTO", "VALOR_COMPRADO", "VALOR_FATURADO", "TOTAL_PAGAR",
                          "CAIXA_DISPONIVEL", "ORDEM_COMPRA_GADO", "ABATE", "PECUARISTA", "PARCELA_COMPRADO",
                          "PARCELA_FATURADO"};

std::vector<QVariant> rowValues(int i)
{
    const int day = i / RowsPerDay;
    return {QDate(2024, 1, 1).addDays(day).toString("dd/MM/yyyy"), 150000.0 + day,
            90000.25 + day, 40000.5 + day, 130000.75 + day, 20000.0 - day,
            QString::number(100000 + i), QString::number(5000 + i % 300),
            QString("PECUARISTA DA FAZENDA %1 LTDA").arg(i % 997), 1234.56 + i, 789.01 * (i % 7)};
}

// The same rows, each made when the layout asks for it and dropped when
// the next comes: the engine's own memory, without rows kept.
class StreamedRows : public rpt::Pipeline {
public:
    explicit StreamedRows(int n) : n_(n) {}
    int rowCount() const override { return n_; }
    int columnIndex(const QString& name) const override
    {
        for (int i = 0; i < Columns.size(); ++i)
            if (Columns[i].compare(name, Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    }
    bool fetch(int row) override
    {
        if (row < 0 || row >= n_)
            return false;
        previous_ = std::move(current_);
        current_ = rowValues(row);
        row_ = row;
        return true;
    }
    QVariant value(int row, int column) const override
    {
        const std::vector<QVariant>& r = row == row_ ? current_ : previous_;
        return (row == row_ || row == row_ - 1) && size_t(column) < r.size() ? r[size_t(column)] : QVariant();
    }

private:
    int n_;
    int row_ = -1;
    std::vector<QVariant> current_, previous_;
};

// The analytic layout in miniature: a shaded day line with six figures,
// detail lines with three texts and two amounts, totals, and the footer
// with the generation time and the page count.
struct Bench {
    rpt::MemoryPipeline rows{Columns};
    std::unique_ptr<StreamedRows> streamed;
    rpt::MemoryPipeline totals{{"CAIXA_PREVISTO", "VALOR_COMPRADO", "VALOR_FATURADO", "TOTAL_PAGAR",
                                "CAIXA_DISPONIVEL"}};
    rpt::Report report;

    explicit Bench(int n, bool stream = false)
    {
        if (stream) {
            streamed = std::make_unique<StreamedRows>(n);
            report.setDataPipeline(streamed.get());
        } else {
            for (int i = 0; i < n; ++i)
                rows.addRow(rowValues(i));
            report.setDataPipeline(&rows);
        }
        totals.addRow({1.5e7, 9.0e6, 4.0e6, 1.3e7, 2.0e6});
        report.setShowPrintDialog(false);

        auto text = [](rpt::Band& band, const QString& name, double left, double width, int size, bool bold) -> rpt::TextComponent& {
            auto& l = band.add<rpt::Label>(name);
            l.setCaption(name);
            QFont f("Arial", size);
            f.setBold(bold);
            l.setFont(f);
            l.setGeometry(left, 20, width, 4);
            return l;
        };
        rpt::Band& header = report.pageHeader();
        header.setHeight(34.131);
        auto& title = text(header, "Relatório de Caixa Disponível (Analitico)", 45, 120, 16, true);
        title.setGeometry(45, 2, 120, 8);
        header.add<rpt::Line>("ppLine1").setGeometry(0, 12, 197.379, 1);
        auto& code = header.add<rpt::Shape>("ppShape9");
        code.setFillColor(QColor(215, 215, 215));
        code.setBorder(false);
        code.setGeometry(180, 14, 17, 5);
        const char* heads[] = {"Data", "Caixa Previsto", "Valor Comprado", "Valor Faturado", "Total a Pagar",
                               "Caixa Disponível"};
        const double cols[] = {1, 64, 96, 120, 145, 167};
        for (int c = 0; c < 6; ++c)
            text(header, heads[c], cols[c], 28, 7, true).setGeometry(cols[c], 28, 28, 4);

        auto amount = [](rpt::Band& band, const QString& field, double left, double width) {
            auto& t = band.add<rpt::DBText>(field);
            t.setDataField(field);
            t.setDisplayFormat("#,##0.00");
            t.setAlignment(rpt::Alignment::Right);
            t.setFont(QFont("Arial", 6));
            t.setGeometry(left, 0, width, 3.5);
            return &t;
        };
        rpt::Group& g = report.addGroup();
        g.setBreakField("data_alcada");
        g.setKeepTogether(true);
        g.header().setHeight(3.704);
        auto& shade = g.header().add<rpt::Shape>("ppShape1");
        shade.setFillColor(QColor(192, 192, 192));
        shade.setBorder(false);
        shade.setGeometry(0, 0, 197.379, 3.704);
        auto& day = g.header().add<rpt::DBText>("ppDBText7");
        day.setDataField("data_alcada");
        day.setFont(QFont("Arial", 6));
        day.setSuppressRepeatedValues(true);
        day.setGeometry(1, 0, 20, 3.5);
        const char* dayFields[] = {"caixa_previsto", "valor_comprado", "valor_faturado", "total_pagar",
                                   "caixa_disponivel"};
        for (int c = 0; c < 5; ++c)
            amount(g.header(), dayFields[c], cols[c + 1], 28);

        report.detail().setHeight(3.969);
        const char* texts[] = {"ordem_compra_gado", "abate", "pecuarista"};
        const double left[] = {1, 11, 28}, width[] = {10, 17, 61};
        for (int c = 0; c < 3; ++c) {
            auto& t = report.detail().add<rpt::DBText>(texts[c]);
            t.setDataField(texts[c]);
            t.setFont(QFont("Arial", 6));
            t.setGeometry(left[c], 0, width[c], 3.5);
        }
        amount(report.detail(), "parcela_comprado", cols[2], 22);
        amount(report.detail(), "parcela_faturado", cols[3], 22);

        report.summary().setHeight(4.498);
        report.summary().add<rpt::Line>("ppLine5").setGeometry(0, 0, 197.379, 1);
        for (int c = 0; c < 5; ++c)
            amount(report.summary(), dayFields[c], cols[c + 1], 28)->setDataPipeline(&totals);

        rpt::Band& footer = report.pageFooter();
        footer.setHeight(4.498);
        footer.add<rpt::Line>("ppLine2").setGeometry(0, 0, 197.379, 1);
        text(footer, "Emissão:", 120, 0, 8, false).setGeometry(120, 1, 0, 3);
        auto& when = footer.add<rpt::SystemVariable>("ppSystemVariable1");
        when.setDisplayFormat("dd/mm/yyyy hh:nn");
        when.setGeometry(135, 1, 25, 3);
        text(footer, "Pag.:", 175, 0, 8, false).setGeometry(175, 1, 0, 3);
        auto& total = footer.add<rpt::SystemVariable>("ppSystemVariable4");
        total.setVarType(rpt::SystemVariable::VarType::PageCount);
        total.setAlignment(rpt::Alignment::Right);
        total.setGeometry(185, 1, 12, 3);
    }
};


// The page cache's baseline: laying the same rows out bare, with no
// drawing. Each value of a line is formatted once and measured in its font
// (what a layout must know to place it), lines are counted into pages, and
// a day's line starts a group. Returns the page count.
int bareLayout(int n)
{
    const QLocale locale;
    const QFont font(QStringLiteral("Arial"), 6);
    const QFontMetricsF metrics(font);
    constexpr double PageBody = 297.0 - 2 * 6.35 - 34.131 - 4.498;   // mm between header and footer
    constexpr double Line = 3.969, DayLine = 3.704;
    double used = 0, widths = 0;
    int pages = 1;
    auto place = [&](double height) {
        if (used + height > PageBody) {
            ++pages;
            used = 0;
        }
        used += height;
    };
    auto amount = [&](double v) { widths += metrics.horizontalAdvance(locale.toString(v, 'f', 2)); };
    int lastDay = -1;
    for (int i = 0; i < n; ++i) {
        const int day = i / RowsPerDay;
        if (day != lastDay) {
            lastDay = day;
            place(DayLine);
            widths += metrics.horizontalAdvance(QDate(2024, 1, 1).addDays(day).toString(QStringLiteral("dd/MM/yyyy")));
            for (double v : {150000.0 + day, 90000.25 + day, 40000.5 + day, 130000.75 + day, 20000.0 - day})
                amount(v);
        }
        place(Line);
        widths += metrics.horizontalAdvance(QString::number(100000 + i));
        widths += metrics.horizontalAdvance(QString::number(5000 + i % 300));
        widths += metrics.horizontalAdvance(QStringLiteral("PECUARISTA DA FAZENDA %1 LTDA").arg(i % 997));
        amount(1234.56 + i);
        amount(789.01 * (i % 7));
    }
    // Keeps the measuring from being thrown away.
    return widths > 0 ? pages : 0;
}

int peakCase(int rows)
{
    QTemporaryDir dir;
    Bench bench(rows, true);
    bench.report.setDeviceType(rpt::Report::PDFFile);
    bench.report.setTextFileName(dir.filePath("peak.pdf"));
    const long before = bench::peakKib();
    bench.report.print();
    std::printf("PEAK report_engine_pdf_%d peak_kib=%ld before_kib=%ld pages=%d\n", rows, bench::peakKib(), before,
                bench.report.lastPageCount());
    return 0;
}

int peaks()
{
    for (const int rows : {20000, 50000, 100000}) {
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(), {"--peak-case", QString::number(rows)});
        if (!child.waitForFinished(-1) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0) {
            std::fprintf(stderr, "bench-report-engine: the case of %d rows failed\n", rows);
            return 1;
        }
        std::fputs(child.readAllStandardOutput().constData(), stdout);
        std::fflush(stdout);
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    int rows = 5000;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == "--peaks")
            return peaks();
        if (args[i] == "--peak-case" && i + 1 < args.size())
            return peakCase(args[i + 1].toInt());
        if (args[i] == "--rows" && i + 1 < args.size())
            rows = args[i + 1].toInt();
    }

    QTemporaryDir dir;
    Bench bench(rows);
    const QString ours = dir.filePath("ours.pdf");
    const QString base = dir.filePath("bare.pdf");
    bench.report.setDeviceType(rpt::Report::PDFFile);
    bench.report.setTextFileName(ours);
    const auto doc = bench.report.generate();

    // Interleaved, so that a noisy neighbour hurts both sides alike.
    double oursPdf = std::numeric_limits<double>::max(), barePdf = oursPdf, oursCache = oursPdf, qtPdf = oursPdf,
           bareLaidOut = oursPdf;
    qint64 oursSize = 0, qtSize = 0;
    for (int i = 0; i < Runs; ++i) {
        barePdf = std::min(barePdf, bench::timed([&] { bench::barePdf(*doc, base); }));
        bench.report.setPdfWriter(rpt::Report::PdfWriter::Native);
        oursPdf = std::min(oursPdf, bench::timed([&] { bench.report.print(); }));
        oursSize = QFile(ours).size();
        bench.report.setPdfWriter(rpt::Report::PdfWriter::Qt);
        qtPdf = std::min(qtPdf, bench::timed([&] { bench.report.print(); }));
        qtSize = QFile(ours).size();
        oursCache = std::min(oursCache, bench::timed([&] { bench.report.printToDevices(); }));
        bareLaidOut = std::min(bareLaidOut, bench::timed([&] { bareLayout(rows); }));
    }
    std::fprintf(stderr, "bench-report-engine: %d rows, %d pages; PDF %lld bytes (QPdfWriter path %lld, bare %lld)\n",
                 rows, doc->pageCount(), static_cast<long long>(oursSize), static_cast<long long>(qtSize),
                 static_cast<long long>(QFile(base).size()));
    // The deflate levels, on the writer alone: the default is where the
    // files stop shrinking for the time spent.
    for (int level : {1, 3, 4, 6, 9}) {
        const QString file = dir.filePath(QString("level%1.pdf").arg(level));
        double best = std::numeric_limits<double>::max();
        for (int i = 0; i < 3; ++i)
            best = std::min(best, bench::timed([&] {
                QFile out(file);
                if (!out.open(QIODevice::WriteOnly))
                    std::abort();
                rpt::PdfWriter(out, level).write(*doc);   // a failure ends the bench
            }));
        std::fprintf(stderr, "bench-report-engine: deflate level %d: %.1f ms, %lld bytes\n", level, best,
                     static_cast<long long>(QFile(file).size()));
    }
    bench::benchLine("report_engine_pdf", oursPdf, barePdf, 1);
    bench::benchLine("report_engine_pdf_qt", qtPdf, barePdf, 1);
    // Laying out only, on both sides.
    bench::benchLine("report_engine_page_cache", oursCache, bareLaidOut, 1);
    return 0;
}
