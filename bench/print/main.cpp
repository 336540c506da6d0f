// bench-print --db DIR [--empresa N] [--ano YYYY] [--years N] [--runs N]
// The long analytic report (ten years up to the year asked for, on the large
// demo database: abt050-demo-db --years 10 --orders 100000) printed on a
// queue of a print server of the benchmark's own (Debian's cupsd, started as
// the tests start it, its queue printing into a file): from the command to
// the job handed to the server, as the window's print does it (queries,
// layout, the engine's PDF into the job's file, the job sent). Against it,
// in the same run, the same report written by our PDF writer into a file as
// abt050-report --pdf does. Best of --runs interleaved runs:
//   BENCH print_analitico_<N>y ours_ms=<print> baseline_ms=<pdf> ratio=<x/y>
// Then each side in a process of its own (this program with --peak-case),
// for the peak memory of the whole process (VmHWM):
//   PEAK print_analitico_<N>y peak_kib=<x> before_kib=<y> pages=<n>
//   PEAK pdf_analitico_<N>y ...
// The sizes of the job's file and of the PDF go to standard error.
#include "CupsServer.h"
#include "bench/common/PeakMemory.h"
#include "db/KaldoDatabase.h"
#include "host_interface/SessionHelpers.h"
#include "platform/data/Connection.h"
#include "platform/data/Query.h"
#include "platform/report_engine/Printing.h"
#include "platform/report_engine/Report.h"
#include "reports/abt050/RelatoriosSaldoDisponivel.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLocale>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <limits>

namespace {

using Filtro = RelatoriosSaldoDisponivel::Filtro;
const QString Queue = QStringLiteral("bench");

[[noreturn]] void fail(const QString& text)
{
    std::fprintf(stderr, "bench-print: %s\n", qPrintable(text));
    std::exit(1);
}

double timed(const std::function<void()>& run)
{
    QElapsedTimer t;
    t.start();
    run();
    return double(t.nsecsElapsed()) / 1e6;
}

// Waits until the server has printed every job of the queue (so that one
// run's spooling does not weigh on the next).
void drain(const CupsServer& cups)
{
    for (int i = 0; i < 600; ++i) {
        if (cups.run(QStringLiteral("lpstat"), {QStringLiteral("-o"), Queue}).trimmed().isEmpty())
            return;
        QThread::msleep(50);
    }
    fail(QStringLiteral("the queue did not print its jobs: %1").arg(cups.log()));
}

struct Run {
    RelatoriosSaldoDisponivel reports;
    Filtro filter;
    QPrinter printer{QPrinter::HighResolution};

    // As the window prints: the rows read once, forward only.
    int print()
    {
        const auto e = reports.executar(RelatoriosSaldoDisponivel::Finalidade::Imprimir,
                                        RelatoriosSaldoDisponivel::Forma::Analitico, filter);
        e.relatorio->setPrinter(&printer);
        const rpt::PrintOutcome out = rpt::printOnPrinter(*e.relatorio);
        if (out.kind != rpt::PrintOutcome::Kind::Queued)
            fail(QStringLiteral("the queue did not take the job"));
        return out.pages;
    }
    // As abt050-report --pdf writes it: the rows read forward only.
    int pdf(const QString& file)
    {
        rpt::Report& report = *reports.RelatorioAnalitico;
        report.setDeviceType(rpt::Report::PDFFile);
        report.setTextFileName(file);
        reports.executar(RelatoriosSaldoDisponivel::Finalidade::GravarArquivo, RelatoriosSaldoDisponivel::Forma::Analitico,
                         filter)
            .relatorio->print();
        return report.lastPageCount();
    }
};

} // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));

    QString dir, peakCase;
    int empresa = 1, ano = QDate::currentDate().year() - 1, years = 10, runs = 3;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        const QString& a = args[i];
        const bool hasValue = i + 1 < args.size();
        if (a == QLatin1String("--db") && hasValue)
            dir = args[++i];
        else if (a == QLatin1String("--empresa") && hasValue)
            empresa = args[++i].toInt();
        else if (a == QLatin1String("--ano") && hasValue)
            ano = args[++i].toInt();
        else if (a == QLatin1String("--years") && hasValue)
            years = qMax(1, args[++i].toInt());
        else if (a == QLatin1String("--runs") && hasValue)
            runs = qMax(1, args[++i].toInt());
        else if (a == QLatin1String("--peak-case") && hasValue)
            peakCase = args[++i];
        else
            fail(QStringLiteral("usage: bench-print --db DIR [--empresa N] [--ano YYYY] [--years N] [--runs N]"));
    }
    if (dir.isEmpty())
        fail(QStringLiteral("--db DIR is required (abt050-demo-db --out DIR --years 10 --orders 100000)"));

    // The server first: libcups and Qt's printing read CUPS_SERVER once.
    CupsServer cups;
    if (peakCase.isEmpty() || peakCase == QLatin1String("print")) {
        if (!cups.start())
            fail(cups.error());
        if (!cups.addQueue(Queue, true))
            fail(cups.error());
    }

    data::sqlite::DatabasePtr handle;
    try {
        handle = kaldo::openDatabase(dir);
        kaldo::startSession(handle.get(), QStringLiteral("KALDO_DEMO"), empresa);
    } catch (const std::exception& e) {
        fail(QString::fromUtf8(e.what()));
    }
    data::Connection conn;
    conn.setDatabaseName(data::DefaultAlias);
    conn.attachHandle(handle.get());
    QTemporaryDir tmp;
    const QString pdfFile = tmp.filePath(QStringLiteral("ours.pdf"));
    const QString name = QStringLiteral("analitico_%1y").arg(years);

    Run run;
    run.filter = Filtro{double(empresa), QDate(ano - years + 1, 1, 1), QDate(ano, 12, 31),
                        QStringLiteral("( 01) EMPRESA"), UsuarioBanco(), ArquivoLogotipoEmpresa()};
    run.printer.setPrinterName(Queue);

    if (!peakCase.isEmpty()) {
        const long before = bench::peakKib();
        const int pages = peakCase == QLatin1String("print") ? run.print() : run.pdf(pdfFile);
        std::printf("PEAK %s_%s peak_kib=%ld before_kib=%ld pages=%d\n", qPrintable(peakCase), qPrintable(name),
                    bench::peakKib(), before, pages);
        return 0;
    }

    double print = std::numeric_limits<double>::max();
    double pdf = std::numeric_limits<double>::max();
    int printed = 0, written = 0;
    for (int i = 0; i < runs; ++i) {
        pdf = std::min(pdf, timed([&] { written = run.pdf(pdfFile); }));
        drain(cups);
        print = std::min(print, timed([&] { printed = run.print(); }));
    }
    drain(cups);
    if (printed != written)
        fail(QStringLiteral("the queue got %1 pages, the PDF has %2").arg(printed).arg(written));
    std::printf("BENCH print_%s ours_ms=%.2f baseline_ms=%.2f ratio=%.3f\n", qPrintable(name), print, pdf,
                print / pdf);
    std::fflush(stdout);
    std::fprintf(stderr, "bench-print: %d pages: job's file %lld bytes, PDF %lld bytes\n", printed,
                 static_cast<long long>(QFile(cups.output(Queue)).size()),
                 static_cast<long long>(QFile(pdfFile).size()));

    for (const char* side : {"print", "pdf"}) {
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QStringList childArgs = args.mid(1);
        childArgs << QStringLiteral("--peak-case") << QString::fromLatin1(side);
        child.start(QCoreApplication::applicationFilePath(), childArgs);
        if (!child.waitForFinished(-1) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
            fail(QStringLiteral("the %1 case failed").arg(QString::fromLatin1(side)));
        std::fputs(child.readAllStandardOutput().constData(), stdout);
        std::fflush(stdout);
    }
    return 0;
}
