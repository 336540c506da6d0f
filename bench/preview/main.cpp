// bench-preview --db DIR [--empresa N] [--ano YYYY] [--runs N] [--years 1|10]
// The view command of the ABT050 window, as a user runs it, on the large
// demo database (abt050-demo-db --years 10 --orders 100000), offscreen:
// from the click on the view button to the first page of the analytic
// report painted in the preview, for the ten years that end with --ano and
// for that one year; best of several runs.
// - abt050_preview_1ano, abt050_preview_10anos: that time, against the bare
//   statements of the same period (totals and analytic, through the sqlite3
//   C API, every column read), each run once over the whole period: what a
//   window that reads the period whole before page 1 waits for (the preview
//   reads the analytic statement month by month, as its pages ask).
// - abt050_preview_pagina_1ano, abt050_preview_pagina_10anos: once the
//   layout has ended, the slowest of a set of pages chosen at random (the
//   same every run) and the last page, each from the click that asks for it
//   to the page painted, against the aim of 50 ms for any laid-out page.
// - PEAK abt050_preview_1ano, abt050_preview_10anos: the peak memory of the
//   whole process over the first run of that period (the peak is set back
//   before it, and the bare statements come after it), the layout to its end
//   included, against the aim of 64 MiB. The ten years run first: the one
//   year's figure can be no lower than what they left in the process, and
//   --years 1 runs that year alone in a process of its own.
// The pages laid out when the first one is painted, the end of the layout
// that goes on behind it, the memory held before the first run and SQLite's
// page cache after it go to standard error.
#include "bench/common/PeakMemory.h"
#include "controls/DateEdit.h"
#include "db/KaldoDatabase.h"
#include "module/Library.h"
#include "platform/data/Sqlite.h"
#include "platform/data/Statement.h"
#include "platform/report_engine/Document.h"
#include "platform/report_engine/Report.h"
#include "platform/report_engine/Viewer.h"
#include "report_framework/U_Preview.h"
#include "reports/abt050/RelatoriosSaldoDisponivel.h"
#include "reports/abt050/U_RSaldoDisponivelVencimento.h"

#include <QApplication>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QLocale>
#include <QPixmap>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QTimer>
#include <QToolButton>
#include <cstdio>
#include <limits>
#include <memory>
#include <sqlite3.h>

namespace {

volatile double sink = 0;

[[noreturn]] void fail(const QString& text)
{
    std::fprintf(stderr, "bench-preview: %s\n", qPrintable(text));
    std::exit(1);
}

// The statement through the bare C API, bound as our layer binds. Returns
// the milliseconds to its first row: no page can show before it.
double bare(sqlite3* db, const QByteArray& sql, double empresa, const QDate& de, const QDate& ate)
{
    QElapsedTimer clock;
    clock.start();
    double firstRow = -1;
    const auto owned = data::sqlite::prepare(db, QString::fromUtf8(sql));
    sqlite3_stmt* st = owned.get();
    const QByteArray d1 = de.toString(Qt::ISODate).toUtf8();
    const QByteArray d2 = ate.toString(Qt::ISODate).toUtf8();
    for (int i = 1; i <= sqlite3_bind_parameter_count(st); ++i) {
        const char* name = sqlite3_bind_parameter_name(st, i);
        if (qstrcmp(name, ":codigo_empresa") == 0)
            sqlite3_bind_double(st, i, empresa);
        else if (qstrcmp(name, ":data_inicial") == 0)
            sqlite3_bind_text(st, i, d1.constData(), int(d1.size()), SQLITE_TRANSIENT);
        else
            sqlite3_bind_text(st, i, d2.constData(), int(d2.size()), SQLITE_TRANSIENT);
    }
    const int cols = sqlite3_column_count(st);
    double acc = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
        if (firstRow < 0)
            firstRow = double(clock.nsecsElapsed()) / 1e6;
        for (int c = 0; c < cols; ++c) {
            switch (sqlite3_column_type(st, c)) {
            case SQLITE_INTEGER: acc += double(sqlite3_column_int64(st, c)); break;
            case SQLITE_FLOAT: acc += sqlite3_column_double(st, c); break;
            case SQLITE_TEXT: acc += sqlite3_column_bytes(st, c); break;
            default: break;
            }
        }
    }
    sink = sink + acc;
    return firstRow;
}

// Sets the process's peak memory back to what it holds now (Linux), so that
// a period's peak is its own. A system that cannot leaves the peak as it was,
// which the line then says.
bool resetPeak()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    return clear.open(QIODevice::WriteOnly) && clear.write("5") == 1;
}

// The process's resident memory now, in KiB (VmRSS).
long residentKib()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly))
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith("VmRSS:"))
                return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

// Milliseconds from asking the viewer for `page` to that page drawn as the
// screen shows it.
double showPage(rpt::Viewer* viewer, int page)
{
    QElapsedTimer t;
    t.start();
    viewer->gotoPage(page);
    const QPixmap shown = viewer->viewport()->grab();
    const double ms = double(t.nsecsElapsed()) / 1e6;
    if (viewer->absolutePageNo() != page || shown.isNull())
        fail(QStringLiteral("page %1 was not shown").arg(page));
    return ms;
}

// The times of pages shown once the layout has ended: the slowest of
// `samples` pages at random, and the last page.
struct PageTimes {
    double random = 0;
    double last = 0;
};

PageTimes timePages(rpt::Viewer* viewer, int samples)
{
    PageTimes t;
    const int pages = viewer->pageCount();
    QRandomGenerator random(50);
    for (int i = 0; i < samples; ++i)
        t.random = std::max(t.random, showPage(viewer, 1 + int(random.bounded(pages))));
    t.last = showPage(viewer, pages);
    return t;
}

// Notes the first paint of a page in a preview's viewer, then the end of
// the layout that goes on behind it, and closes that preview.
class FirstPage : public QObject {
public:
    QElapsedTimer clock;
    double ms = -1;
    double wholeMs = -1;
    int pagesAtFirstPaint = 0;   // laid out when the first page was painted
    PageTimes pages;             // pages shown once the layout ended

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() != QEvent::Paint || ms >= 0)
            return false;
        auto* viewer = o->parent() ? qobject_cast<rpt::Viewer*>(o->parent()) : nullptr;
        if (!viewer || viewer->pageCount() == 0)
            return false;
        pagesAtFirstPaint = viewer->pageCount();
        // Taken right after this paint, when the page is on the screen.
        QTimer::singleShot(0, this, [this, viewer] {
            ms = double(clock.nsecsElapsed()) / 1e6;
            waitForTheRest(viewer);
        });
        return false;
    }

private:
    void waitForTheRest(rpt::Viewer* viewer)
    {
        if (!viewer->complete()) {
            QTimer::singleShot(1, this, [this, viewer] { waitForTheRest(viewer); });
            return;
        }
        wholeMs = double(clock.nsecsElapsed()) / 1e6;
        pages = timePages(viewer, 20);
        if (report_framework::F_Preview)
            report_framework::F_Preview->close();
    }
};

} // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));

    QString dir;
    int empresa = 1, ano = QDate::currentDate().year() - 1, runs = 5, years = 0;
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
        else if (a == QLatin1String("--years") && hasValue && (args[i + 1] == QLatin1String("1") || args[i + 1] == QLatin1String("10")))
            years = args[++i].toInt();
        else if (a == QLatin1String("--runs") && hasValue)
            runs = qMax(1, args[++i].toInt());
        else
            fail(QStringLiteral("usage: bench-preview --db DIR [--empresa N] [--ano YYYY] [--runs N] [--years 1|10]"));
    }
    if (dir.isEmpty())
        fail(QStringLiteral("--db DIR is required (abt050-demo-db --out DIR --years 10 --orders 100000)"));

    data::sqlite::DatabasePtr handle;
    try {
        handle = kaldo::openDatabase(dir);
        kaldo::startSession(handle.get(), QStringLiteral("KALDO_DEMO"), empresa);
        module::ensureStarted();
        module::DBSync(handle.get());
    } catch (const std::exception& e) {
        fail(QString::fromUtf8(e.what()));
    }
    sqlite3* db = handle.get();
    const QByteArray analitico = data::Statement::load(QStringLiteral("abt050/Q_Analitico")).sqlite.toUtf8();
    const QByteArray totais = data::Statement::load(QStringLiteral("abt050/Q_TotalGeral")).sqlite.toUtf8();

    {
        std::unique_ptr<TF_RSaldoDisponivelVencimento> w(
            report_framework::TF_Print_Form5::Create<TF_RSaldoDisponivelVencimento>());
        w->show();
        QElapsedTimer wait;
        wait.start();
        while (!w->isVisible() && wait.elapsed() < 5000)
            QCoreApplication::processEvents();
        w->rbAnalitico->setChecked(true);

        FirstPage watch;
        app.installEventFilter(&watch);
        const struct {
            const char* name;
            QDate de;
        } periods[] = {{"abt050_preview_10anos", QDate(ano - 9, 1, 1)}, {"abt050_preview_1ano", QDate(ano, 1, 1)}};
        const QDate ate(ano, 12, 31);
        for (const auto& period : periods) {
            if (years != 0 && period.de.year() != ano - years + 1)
                continue;
            w->AdrockDateTimeEdit1->setDate(period.de);
            w->AdrockDateTimeEdit2->setDate(ate);
            double ours = std::numeric_limits<double>::max();
            long peakKib = 0;
            long beforeKib = 0;
            long cacheKib = 0;   // SQLite's page cache of the connection, after the run
            double base = std::numeric_limits<double>::max();
            double firstRow = std::numeric_limits<double>::max();
            double whole = std::numeric_limits<double>::max();
            PageTimes pages{std::numeric_limits<double>::max(), std::numeric_limits<double>::max()};
            const auto baseline = [&] {
                QElapsedTimer t;
                t.start();
                bare(db, totais, empresa, period.de, ate);
                const double before = double(t.nsecsElapsed()) / 1e6;
                firstRow = std::min(firstRow, before + bare(db, analitico, empresa, period.de, ate));
                base = std::min(base, double(t.nsecsElapsed()) / 1e6);
            };
            for (int i = 0; i < runs; ++i) {
                // The first run comes before the bare statements of its
                // period: their sort of the whole period, freed, stays in the
                // process, and its peak would be theirs. Later runs hold
                // what the one before left until it is released.
                const bool measurePeak = i == 0 && resetPeak();
                if (i == 0)
                    beforeKib = residentKib();
                else
                    baseline();
                watch.ms = -1;
                watch.clock.start();
                w->B_Visualiza->click();
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                if (watch.ms < 0)
                    fail(QStringLiteral("no page of %1 to %2 was shown").arg(period.de.toString(Qt::ISODate),
                                                                              ate.toString(Qt::ISODate)));
                ours = std::min(ours, watch.ms);
                whole = std::min(whole, watch.wholeMs);
                pages.random = std::min(pages.random, watch.pages.random);
                pages.last = std::min(pages.last, watch.pages.last);
                if (i == 0) {
                    peakKib = measurePeak ? bench::peakKib() : -1;
                    int used = 0, highwater = 0;
                    sqlite3_db_status(db, SQLITE_DBSTATUS_CACHE_USED, &used, &highwater, 0);
                    cacheKib = used / 1024;
                    baseline();
                }
            }
            std::printf("BENCH %s ours_ms=%.2f baseline_ms=%.2f ratio=%.3f\n", period.name, ours, base, ours / base);
            // Any laid-out page against the aim of 50 ms.
            std::printf("BENCH abt050_preview_pagina_%s ours_ms=%.2f baseline_ms=50.00 ratio=%.3f\n",
                        period.name + sizeof "abt050_preview_" - 1, std::max(pages.random, pages.last),
                        std::max(pages.random, pages.last) / 50.0);
            std::printf("PEAK %s peak_kib=%ld aim_kib=%d ratio=%.3f before_kib=%ld\n", period.name, peakKib, 64 * 1024,
                        double(peakKib) / (64 * 1024), beforeKib);
            std::fflush(stdout);
            size_t items = 0, texts = 0;
            const auto doc = w->Relatorios().RelatorioAnalitico->document();
            for (int p = 0; p < doc->pageCount(); ++p) {
                const auto page = doc->page(p);
                items += page->items.size();
                for (const rpt::PageItem& it : page->items)
                    texts += it.text.isEmpty() ? 0 : 1;
            }
            std::fprintf(stderr,
                         "bench-preview: %s to %s: %d pages (%zu items, %zu texts), first page in %.0f ms (%d pages laid out "
                         "then), the last laid out behind it in %.0f ms; then a page at random in %.1f ms at worst, "
                         "the last page in %.1f ms; "
                         "the bare statements give their first analytic row in %.0f ms; "
                         "peak memory over the first run %.1f MiB (%.1f MiB held when the view button was "
                         "clicked, SQLite's page cache %.1f MiB after the run)\n",
                         qPrintable(period.de.toString(Qt::ISODate)), qPrintable(ate.toString(Qt::ISODate)),
                         doc->pageCount(), items, texts, ours, watch.pagesAtFirstPaint, whole, pages.random, pages.last,
                         firstRow, double(peakKib) / 1024, double(beforeKib) / 1024, double(cacheKib) / 1024);
        }
        app.removeEventFilter(&watch);
    }
    module::LibExit();
    return 0;
}
