// bench-export [--rows N] [--runs N] [--cpu] [--peaks]
// The export dialog's workbook: N rows (100,000 by default) of 14 columns
// (texts, integers, floats, dates) read from a real SQLite table, through
// our data layer and the writer of exportar_excel2 (the workbook written
// aside and put in place when whole), against bare libxlsxwriter in
// constant-memory mode writing the same cells from the same statement
// stepped through the bare sqlite3 C API. Best of several interleaved runs.
// The peak resident memory of the process goes to standard error, for our
// run once the query was opened and once the rows were written. The query
// reads forward only, as an export that opens its own query does: it holds
// one row, so neither the reading nor the writer grows with the row count.
// --cpu times with this thread's CPU clock instead of the wall clock.
// --peaks, alone: the peak memory (VmHWM) of a process that fills the table
// and writes the workbook once, ours and bare each in a process of its own
// (this program again, with --peak-case), as the line
// "PEAK export_xlsx ours_kib=<x> baseline_kib=<y> ratio=<x/y>".
#include "bench/common/PeakMemory.h"
#include "bench/common/Timing.h"
#include "platform/data/Connection.h"
#include "platform/data/Query.h"
#include "platform/data/Sqlite.h"
#include "report_framework/ExportXlsx.h"

#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <algorithm>
#include <sqlite3.h>
#include <sys/resource.h>
#include <xlsxwriter.h>

namespace {

[[noreturn]] void fail(const QString& text)
{
    std::fprintf(stderr, "bench-export: %s\n", qPrintable(text));
    std::exit(1);
}

const char* const Select =
    "SELECT codigo, nome, especie, observacao, quantidade, lote, dias, peso, valor, preco, desconto, "
    "nascimento, compra, abate FROM linhas";

void fill(sqlite3* db, int rows)
{
    data::sqlite::exec(db, QStringLiteral(
        "CREATE TABLE linhas (codigo TEXT, nome TEXT, especie TEXT, observacao TEXT, quantidade INTEGER, "
        "lote INTEGER, dias INTEGER, peso REAL, valor REAL, preco REAL, desconto REAL, nascimento DATE, "
        "compra DATE, abate DATE)"));
    data::sqlite::exec(db, QStringLiteral(
        "INSERT INTO linhas WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
        "SELECT printf('%05d', i), 'Proprietario ' || (i % 977), CASE i % 3 WHEN 0 THEN 'Nelore' WHEN 1 THEN 'Angus' "
        "ELSE 'Brahman' END, 'Lote de ' || (i % 50) || ' cabecas para abate', i % 500, i / 40, i % 365, "
        "380 + (i % 200) * 0.5, i * 12.75, 280.0 + (i % 90) / 4.0, (i % 7) * 1.5, "
        "date('2020-01-01', '+' || (i % 1500) || ' days'), date('2024-01-01', '+' || (i % 700) || ' days'), "
        "date('2025-01-01', '+' || (i % 300) || ' days') FROM n").arg(rows));
}

// The same cells through the bare APIs: numbers as numbers, texts as texts,
// the ISO dates as date cells.
void bare(sqlite3* db, const QByteArray& file)
{
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    lxw_workbook* wb = workbook_new_opt(file.constData(), &options);
    lxw_worksheet* ws = workbook_add_worksheet(wb, "Relatório");
    workbook_add_worksheet(wb, nullptr);
    lxw_format* date = workbook_add_format(wb);
    format_set_num_format(date, "dd/mm/yyyy");
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, Select, -1, &st, nullptr) != SQLITE_OK)
        fail(QString::fromUtf8(sqlite3_errmsg(db)));
    const int columns = sqlite3_column_count(st);
    for (int c = 0; c < columns; ++c)
        worksheet_write_string(ws, 0, lxw_col_t(c), sqlite3_column_name(st, c), nullptr);
    lxw_row_t row = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
        ++row;
        for (int c = 0; c < columns; ++c) {
            const lxw_col_t col = lxw_col_t(c);
            switch (sqlite3_column_type(st, c)) {
            case SQLITE_INTEGER:
            case SQLITE_FLOAT: worksheet_write_number(ws, row, col, sqlite3_column_double(st, c), nullptr); break;
            case SQLITE_NULL: break;
            default: {
                const char* text = reinterpret_cast<const char*>(sqlite3_column_text(st, c));
                if (c >= 11) {
                    lxw_datetime d{};
                    if (std::sscanf(text, "%d-%d-%d", &d.year, &d.month, &d.day) == 3) {
                        worksheet_write_datetime(ws, row, col, &d, date);
                        break;
                    }
                }
                worksheet_write_string(ws, row, col, text, nullptr);
            }
            }
        }
    }
    sqlite3_finalize(st);
    if (workbook_close(wb) != LXW_NO_ERROR)
        fail(QStringLiteral("the bare workbook was not written"));
}

long peakKb()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

// Peak resident memory once the query was opened, and once the rows were written.
long peakRead = 0, peakWritten = 0;

void ours(const QString& file)
{
    data::Query q;
    q.setSql(QString::fromLatin1(Select));
    q.setForwardOnly(true);
    q.open();
    peakRead = peakKb();
    report_framework::OpcoesXlsx opcoes;
    opcoes.planilhasVazias = 1;
    report_framework::gravarXlsx(q, file, opcoes);
    peakWritten = peakKb();
}

// The peak of a child running one case ("ours" or "bare") over `rows` rows.
long childPeak(const char* which, int rows)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--rows"), QString::number(rows), QStringLiteral("--peak-case"), QString::fromLatin1(which)});
    if (!child.waitForFinished(-1) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
        fail(QStringLiteral("the %1 case failed").arg(QString::fromLatin1(which)));
    return child.readAllStandardOutput().trimmed().toLong();
}

// --cpu: this thread's CPU time instead of the wall clock.
bench::Clock timingClock = bench::Clock::Wall;

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    int rows = 100000;
    int runs = 3;
    bool peaks = false;
    QString peakCase;
    const QStringList args = app.arguments().mid(1);
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == QLatin1String("--rows") && i + 1 < args.size())
            rows = args[++i].toInt();
        else if (a == QLatin1String("--runs") && i + 1 < args.size())
            runs = args[++i].toInt();
        else if (a == QLatin1String("--cpu"))
            timingClock = bench::Clock::ThreadCpu;
        else if (a == QLatin1String("--peaks"))
            peaks = true;
        else if (a == QLatin1String("--peak-case") && i + 1 < args.size())
            peakCase = args[++i];
        else
            fail(QStringLiteral("usage: bench-export [--rows N] [--runs N] [--cpu] [--peaks]"));
    }
    if (rows <= 0 || runs <= 0)
        fail(QStringLiteral("--rows and --runs must be positive"));
    if (peaks) {
        const long bareKib = childPeak("bare", rows), oursKib = childPeak("ours", rows);
        std::printf("PEAK export_xlsx ours_kib=%ld baseline_kib=%ld ratio=%.3f\n", oursKib, bareKib,
                    double(oursKib) / double(bareKib));
        return 0;
    }

    QTemporaryDir dir;
    if (!dir.isValid())
        fail(dir.errorString());
    const auto db = data::sqlite::open(dir.filePath(QStringLiteral("bench.sqlite")), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    fill(db.get(), rows);
    data::Connection connection;
    connection.setDatabaseName(QStringLiteral("Data_Base"));
    connection.attachHandle(db.get());

    const QString oursFile = dir.filePath(QStringLiteral("ours.xlsx"));
    const QByteArray bareFile = QFile::encodeName(dir.filePath(QStringLiteral("bare.xlsx")));
    if (peakCase == QLatin1String("ours") || peakCase == QLatin1String("bare")) {
        peakCase == QLatin1String("ours") ? ours(oursFile) : bare(db.get(), bareFile);
        std::printf("%ld\n", bench::peakKib());
        return 0;
    }
    bench::Best best;
    for (int r = 0; r < runs; ++r) {
        best.base = std::min(best.base, bench::timed(timingClock, [&] { bare(db.get(), bareFile); }));
        std::fprintf(stderr, "bench-export: after the bare run, peak RSS %ld KiB\n", peakKb());
        best.ours = std::min(best.ours, bench::timed(timingClock, [&] { ours(oursFile); }));
        std::fprintf(stderr, "bench-export: our run, peak RSS %ld KiB with the query open, %ld KiB once written\n",
                     peakRead, peakWritten);
    }
    std::fprintf(stderr, "bench-export: %d rows; workbooks of %lld (ours) and %lld (bare) bytes\n", rows,
                 QFile(oursFile).size(), QFile(QString::fromLocal8Bit(bareFile)).size());
    best.line("export_xlsx");
    return 0;
}
