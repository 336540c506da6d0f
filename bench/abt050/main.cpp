// bench-abt050 --db DIR [--empresa N] [--ano YYYY] [--runs N] [--plan] [--sql TEXT]
//              [--cpu] [--peaks]
// bench-abt050 --odbc DSN [--empresa N] [--ano YYYY] [--runs N] [--cpu]
// One company-year of the large demo database (abt050-demo-db --years 10
// --orders 100000), best of several interleaved runs:
// - abt050_analitico_query, abt050_sintetico_query: the statement opened
//   through our data layer with every field of every row read, against the
//   same SQLite text through the bare sqlite3 C API (prepare, bind, step,
//   every column read in its stored type).
// - abt050_analitico_sql: the analytic statement's SQLite text against its
//   first version (Q_Analitico_primeiro.sqlite.sql), both through the bare C
//   API; before timing, both texts' rows are compared, both ways, for every
//   company over the whole database, and a difference ends the benchmark.
// - abt050_analitico_pdf: the whole analytic run as the report program does
//   it (totals and analytic queries, the analytic rows read forward only,
//   before-print texts, layout, PDF file),
//   against the bare statements plus a bare QPdfWriter drawing the very same
//   laid-out texts, rules and shades.
// - abt050_analitico_pdf_10y: the same over the ten years up to the year
//   asked for (three runs at most); the sizes of both files go to standard
//   error.
// - abt050_analitico_odbc (with --odbc, alone): the analytic statement
//   through our data layer on the ODBC engine (DSN: a data source name or a
//   connection string to the rendition through SQLite's ODBC driver),
//   against the same statement through our layer on the native SQLite
//   engine on the same database files: what the ODBC layer costs.
// - with --peaks, alone: the peak memory of the whole process (VmHWM) for the
//   analytic PDF and for its rows' workbook (read forward only) over 1, 2,
//   5 and 10 years up to the year asked for, each case in a process of its
//   own (this program again, with --peak-case); beside each, the peak the
//   process had reached before the case, with the database open and the
//   session started. Lines "PEAK <name> peak_kib=<x> before_kib=<y>".
// --plan prints the statements' query plans on standard error; --sql runs
// SQL on the connection first, to try pragmas and indexes on a copy; --cpu
// times with this thread's CPU clock instead of the wall clock, which
// steadies the ratios on a machine shared with other work.
#include "bench/common/BarePdf.h"
#include "bench/common/PeakMemory.h"
#include "bench/common/Timing.h"
#include "db/KaldoDatabase.h"
#include "db/KaldoOdbc.h"
#include "host_interface/OwnLogin.h"
#include "host_interface/SessionHelpers.h"
#include "platform/data/Connection.h"
#include "platform/data/Odbc.h"
#include "platform/data/Query.h"
#include "platform/data/Sqlite.h"
#include "platform/report_engine/Document.h"
#include "platform/report_engine/Report.h"
#include "report_framework/ExportXlsx.h"
#include "reports/abt050/RelatoriosSaldoDisponivel.h"

#include <QApplication>
#include <QFile>
#include <QLocale>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <iterator>
#include <memory>
#include <sqlite3.h>

namespace {

using Filtro = RelatoriosSaldoDisponivel::Filtro;

// Keeps the compiler from dropping reads whose results nobody uses.
volatile double sink = 0;

[[noreturn]] void fail(const QString& text)
{
    std::fprintf(stderr, "bench-abt050: %s\n", qPrintable(text));
    std::exit(1);
}

// The statement through the bare C API: bound as our layer binds (numbers
// as doubles, dates as ISO text), every column of every row read.
int bare(sqlite3* db, const QByteArray& sql, const Filtro& f)
{
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &raw, nullptr) != SQLITE_OK)
        fail(QString::fromUtf8(sqlite3_errmsg(db)));
    data::sqlite::StatementPtr st(raw);
    const QByteArray de = f.dataInicial.toString(Qt::ISODate).toUtf8();
    const QByteArray ate = f.dataFinal.toString(Qt::ISODate).toUtf8();
    for (int i = 1; i <= sqlite3_bind_parameter_count(raw); ++i) {
        const char* name = sqlite3_bind_parameter_name(raw, i);
        if (qstrcmp(name, ":codigo_empresa") == 0)
            sqlite3_bind_double(raw, i, f.codigoEmpresa);
        else if (qstrcmp(name, ":data_inicial") == 0)
            sqlite3_bind_text(raw, i, de.constData(), int(de.size()), SQLITE_STATIC);
        else
            sqlite3_bind_text(raw, i, ate.constData(), int(ate.size()), SQLITE_STATIC);
    }
    const int cols = sqlite3_column_count(raw);
    int rows = 0;
    double acc = 0;
    int rc;
    while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
        for (int c = 0; c < cols; ++c) {
            switch (sqlite3_column_type(raw, c)) {
            case SQLITE_INTEGER: acc += double(sqlite3_column_int64(raw, c)); break;
            case SQLITE_FLOAT: acc += sqlite3_column_double(raw, c); break;
            case SQLITE_TEXT:
                acc += *sqlite3_column_text(raw, c) + sqlite3_column_bytes(raw, c);
                break;
            case SQLITE_BLOB: acc += sqlite3_column_bytes(raw, c); break;
            default: break;
            }
        }
        ++rows;
    }
    if (rc != SQLITE_DONE)
        fail(QString::fromUtf8(sqlite3_errmsg(db)));
    sink = sink + acc;
    return rows;
}

// Every field of every row of an open query, each read as its type reads.
int readAll(data::Query& q)
{
    double acc = 0;
    for (q.first(); !q.eof(); q.next()) {
        for (int c = 0; c < q.fieldCount(); ++c) {
            const data::Field& f = q.field(c);
            switch (f.dataType()) {
            case data::FieldType::Float: acc += f.asFloat(); break;
            case data::FieldType::String: acc += f.asString().size(); break;
            default: acc += f.value().isNull() ? 0 : 1; break;
            }
        }
    }
    sink = sink + acc;
    return q.recordCount();
}


// A row as bytes: each value's type, then its bits (numbers) or its bytes
// (texts, blobs), so that rows compare to the last bit of every amount.
QByteArray rowBytes(sqlite3_stmt* st, int cols)
{
    QByteArray row;
    for (int c = 0; c < cols; ++c) {
        const int type = sqlite3_column_type(st, c);
        row.append(char(type));
        if (type == SQLITE_INTEGER) {
            const qint64 v = sqlite3_column_int64(st, c);
            row.append(reinterpret_cast<const char*>(&v), sizeof v);
        } else if (type == SQLITE_FLOAT) {
            const double v = sqlite3_column_double(st, c);
            row.append(reinterpret_cast<const char*>(&v), sizeof v);
        } else if (type != SQLITE_NULL) {
            const int n = sqlite3_column_bytes(st, c);
            row.append(reinterpret_cast<const char*>(&n), sizeof n);
            row.append(static_cast<const char*>(sqlite3_column_blob(st, c)), n);
        }
    }
    return row;
}

std::vector<QByteArray> rowsOf(sqlite3* db, const QByteArray& sql, const Filtro& f)
{
    const QByteArray de = f.dataInicial.toString(Qt::ISODate).toUtf8();
    const QByteArray ate = f.dataFinal.toString(Qt::ISODate).toUtf8();
    const auto owned = data::sqlite::prepare(db, QString::fromUtf8(sql));
    sqlite3_stmt* st = owned.get();
    for (int i = 1; i <= sqlite3_bind_parameter_count(st); ++i) {
        const char* name = sqlite3_bind_parameter_name(st, i);
        if (qstrcmp(name, ":codigo_empresa") == 0)
            sqlite3_bind_double(st, i, f.codigoEmpresa);
        else if (qstrcmp(name, ":data_inicial") == 0)
            sqlite3_bind_text(st, i, de.constData(), int(de.size()), SQLITE_TRANSIENT);
        else
            sqlite3_bind_text(st, i, ate.constData(), int(ate.size()), SQLITE_TRANSIENT);
    }
    std::vector<QByteArray> rows;
    const int cols = sqlite3_column_count(st);
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW)
        rows.push_back(rowBytes(st, cols));
    if (rc != SQLITE_DONE)
        fail(QString::fromUtf8(sqlite3_errmsg(db)));
    return rows;
}

// The rows of `sql` and of `first` for every company over every day the
// database holds: each row of one is a row of the other, as many times.
void compareWithFirst(sqlite3* db, const QByteArray& sql, const QByteArray& first)
{
    const auto range = data::sqlite::prepare(
        db, QStringLiteral("select codigo_empresa, min(data), max(data) from kaldo_pec.alcada_compra_diaria "
                           "group by codigo_empresa order by codigo_empresa"));
    int companies = 0;
    size_t total = 0;
    while (sqlite3_step(range.get()) == SQLITE_ROW) {
        const Filtro f{sqlite3_column_double(range.get(), 0),
                       QDate::fromString(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(range.get(), 1))), Qt::ISODate),
                       QDate::fromString(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(range.get(), 2))), Qt::ISODate),
                       QString(), QString(), QByteArray()};
        std::vector<QByteArray> ours = rowsOf(db, sql, f);
        std::vector<QByteArray> theirs = rowsOf(db, first, f);
        const bool sameOrder = ours == theirs;
        std::sort(ours.begin(), ours.end());
        std::sort(theirs.begin(), theirs.end());
        std::vector<QByteArray> onlyOurs, onlyTheirs;
        std::set_difference(ours.begin(), ours.end(), theirs.begin(), theirs.end(), std::back_inserter(onlyOurs));
        std::set_difference(theirs.begin(), theirs.end(), ours.begin(), ours.end(), std::back_inserter(onlyTheirs));
        if (!onlyOurs.empty() || !onlyTheirs.empty())
            fail(QStringLiteral("company %1, %2 to %3: %4 rows only in the analytic statement, %5 only in its first text")
                     .arg(f.codigoEmpresa)
                     .arg(f.dataInicial.toString(Qt::ISODate), f.dataFinal.toString(Qt::ISODate))
                     .arg(onlyOurs.size())
                     .arg(onlyTheirs.size()));
        std::fprintf(stderr, "bench-abt050: company %g, %s to %s: the same %zu analytic rows as the first text%s\n",
                     f.codigoEmpresa, qPrintable(f.dataInicial.toString(Qt::ISODate)),
                     qPrintable(f.dataFinal.toString(Qt::ISODate)), ours.size(),
                     sameOrder ? ", in the same order" : " (in another order)");
        ++companies;
        total += ours.size();
    }
    if (companies == 0 || total == 0)
        fail(QStringLiteral("no analytic rows to compare"));
}

// --cpu: this thread's CPU time instead of the wall clock.
bench::Clock timingClock = bench::Clock::Wall;

void explain(sqlite3* db, const char* name, const QByteArray& sql, const Filtro& f)
{
    const QByteArray text = "EXPLAIN QUERY PLAN " + sql;
    const auto owned = data::sqlite::prepare(db, QString::fromUtf8(text));
    sqlite3_stmt* st = owned.get();
    sqlite3_bind_double(st, sqlite3_bind_parameter_index(st, ":codigo_empresa"), f.codigoEmpresa);
    std::fprintf(stderr, "-- plan of %s\n", name);
    while (sqlite3_step(st) == SQLITE_ROW)
        std::fprintf(stderr, "%3d %3d %s\n", sqlite3_column_int(st, 0), sqlite3_column_int(st, 1),
                     reinterpret_cast<const char*>(sqlite3_column_text(st, 3)));
}

// The analytic statement of a company-year through the ODBC engine and
// through the native one, each on a connection of its own over the same
// files.
int benchOdbc(const QString& source, int empresa, int ano, int runs)
{
    // Both sessions opened as the module opens one of its own.
    data::Connection viaOdbc;
    viaOdbc.setDatabaseName(QStringLiteral("Odbc"));
    data::Connection nativa;
    nativa.setDatabaseName(QStringLiteral("Nativa"));
    try {
        host_interface::OwnSession own;
        own.user = QStringLiteral("KALDO_DEMO");
        own.company = empresa;
        own.engine = DeploymentSettings::Engine::Odbc;
        own.serverName = source;
        host_interface::openOwnSession(viaOdbc, own);
        if (viaOdbc.dialect() != data::Dialect::Sqlite)
            fail(QStringLiteral("--odbc: the data source must reach the SQLite rendition, to compare with the native engine"));
        own.engine = DeploymentSettings::Engine::Sqlite;
        own.serverName = kaldo::folderOf(viaOdbc.odbcHandle());
        host_interface::openOwnSession(nativa, own);
    } catch (const std::exception& e) {
        fail(QString::fromUtf8(e.what()));
    }

    const data::Statement analitico = data::Statement::load(QStringLiteral("abt050/Q_Analitico"));
    auto run = [&](const QString& alias) {
        data::Query q(analitico, alias);
        q.paramByName(QStringLiteral("codigo_empresa")).setAsFloat(empresa);
        q.paramByName(QStringLiteral("data_inicial")).setAsDate(QDate(ano, 1, 1));
        q.paramByName(QStringLiteral("data_final")).setAsDate(QDate(ano, 12, 31));
        q.open();
        return readAll(q);
    };
    // A first pass fills both page caches and checks both sides agree.
    const int rows = run(QStringLiteral("Nativa"));
    if (rows == 0 || run(QStringLiteral("Odbc")) != rows)
        fail(QStringLiteral("no analytic rows, or the two engines disagree, for company %1 in %2").arg(empresa).arg(ano));
    std::fprintf(stderr, "bench-abt050: company %d, %d: %d analytic rows through ODBC and natively\n", empresa, ano, rows);
    bench::Best best;
    for (int i = 0; i < runs; ++i) {
        best.base = std::min(best.base, bench::timed(timingClock, [&] { run(QStringLiteral("Nativa")); }));
        best.ours = std::min(best.ours, bench::timed(timingClock, [&] { run(QStringLiteral("Odbc")); }));
    }
    best.line("abt050_analitico_odbc");
    return 0;
}

const int PeakYears[] = {1, 2, 5, 10};

// One case of --peaks, in this process: "pdf" or "xlsx" over `years` years.
int peakCase(sqlite3* db, const QString& kind, int empresa, int ano, int years)
{
    data::Connection conn;
    conn.setDatabaseName(data::DefaultAlias);
    conn.attachHandle(db);
    const Filtro f{double(empresa), QDate(ano - years + 1, 1, 1), QDate(ano, 12, 31), QStringLiteral("( 01) EMPRESA"),
                   UsuarioBanco(), ArquivoLogotipoEmpresa()};
    QTemporaryDir tmp;
    RelatoriosSaldoDisponivel r;
    const long before = bench::peakKib();
    int pages = 0;
    if (kind == QLatin1String("pdf")) {
        rpt::Report& report = *r.RelatorioAnalitico;
        report.setDeviceType(rpt::Report::PDFFile);
        report.setTextFileName(tmp.filePath(QStringLiteral("peak.pdf")));
        // As the report program writes a PDF alone: the rows read as they come.
        r.executar(RelatoriosSaldoDisponivel::Finalidade::GravarArquivo, RelatoriosSaldoDisponivel::Forma::Analitico, f)
            .relatorio->print();
        pages = report.lastPageCount();
    } else if (kind == QLatin1String("xlsx")) {
        // As the export of the analytic rows: the workbook of the window's
        // first export.
        data::Query q;
        q.setStatement(data::Statement::load(QStringLiteral("abt050/Q_Analitico")));
        q.setForwardOnly(true);
        r.abrir(&q, f);
        report_framework::OpcoesXlsx opcoes;
        opcoes.planilhasVazias = 1;
        report_framework::gravarXlsx(q, tmp.filePath(QStringLiteral("peak.xlsx")), opcoes);
        pages = q.recordCount();
    } else if (kind == QLatin1String("statement")) {
        // The floor: the bare statement stepped through, nothing kept.
        pages = bare(db, data::Statement::load(QStringLiteral("abt050/Q_Analitico")).sqlite.toUtf8(), f);
    } else {
        fail(QStringLiteral("--peak-case: pdf, xlsx or statement"));
    }
    const long peak = bench::peakKib();
    std::printf("PEAK abt050_analitico_%s_%dy peak_kib=%ld before_kib=%ld %s=%d\n", qPrintable(kind), years, peak,
                before, kind == QLatin1String("pdf") ? "pages" : "rows", pages);
    return 0;
}

// Every case of --peaks, each in a process of its own so that one case's
// peak is not another's.
int peaks(const QStringList& args)
{
    for (const char* kind : {"pdf", "xlsx", "statement"})
        for (const int years : PeakYears) {
            QProcess child;
            child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            QStringList childArgs = args.mid(1);
            childArgs.removeAll(QStringLiteral("--peaks"));
            childArgs << QStringLiteral("--peak-case") << QString::fromLatin1(kind) << QStringLiteral("--years")
                      << QString::number(years);
            child.start(QCoreApplication::applicationFilePath(), childArgs);
            if (!child.waitForFinished(-1) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
                fail(QStringLiteral("the case %1 over %2 years failed").arg(QString::fromLatin1(kind)).arg(years));
            std::fputs(child.readAllStandardOutput().constData(), stdout);
            std::fflush(stdout);
        }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));

    QString dir, odbc;
    int empresa = 1, ano = QDate::currentDate().year() - 1, runs = 9;
    bool plan = false, peakRuns = false;
    int peakYears = 0;
    QString extraSql, peakKind;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        const QString& a = args[i];
        const bool hasValue = i + 1 < args.size();
        if (a == QLatin1String("--db") && hasValue)
            dir = args[++i];
        else if (a == QLatin1String("--odbc") && hasValue)
            odbc = args[++i];
        else if (a == QLatin1String("--empresa") && hasValue)
            empresa = args[++i].toInt();
        else if (a == QLatin1String("--ano") && hasValue)
            ano = args[++i].toInt();
        else if (a == QLatin1String("--runs") && hasValue)
            runs = qMax(1, args[++i].toInt());
        else if (a == QLatin1String("--sql") && hasValue)
            extraSql = args[++i];
        else if (a == QLatin1String("--cpu"))
            timingClock = bench::Clock::ThreadCpu;
        else if (a == QLatin1String("--plan"))
            plan = true;
        else if (a == QLatin1String("--peaks"))
            peakRuns = true;
        else if (a == QLatin1String("--peak-case") && hasValue)
            peakKind = args[++i];
        else if (a == QLatin1String("--years") && hasValue)
            peakYears = args[++i].toInt();
        else
            fail(QStringLiteral("usage: bench-abt050 (--db DIR [--plan] [--sql TEXT] | --odbc DSN) [--empresa N] "
                                "[--ano YYYY] [--runs N] [--cpu] [--peaks]"));
    }
    if (!odbc.isEmpty())
        return benchOdbc(odbc, empresa, ano, runs);
    if (dir.isEmpty())
        fail(QStringLiteral("--db DIR is required (abt050-demo-db --out DIR --years 10 --orders 100000)"));

    data::sqlite::DatabasePtr handle;
    try {
        handle = kaldo::openDatabase(dir);
        // Before the session: a change of temp_store drops the temp tables.
        if (!extraSql.isEmpty())
            data::sqlite::exec(handle.get(), extraSql);
        kaldo::startSession(handle.get(), QStringLiteral("KALDO_DEMO"), empresa);
    } catch (const std::exception& e) {
        fail(QString::fromUtf8(e.what()));
    }
    sqlite3* db = handle.get();
    if (peakRuns)
        return peaks(args);
    if (!peakKind.isEmpty())
        return peakCase(db, peakKind, empresa, ano, qMax(1, peakYears));
    {
        data::Connection conn;
        conn.setDatabaseName(data::DefaultAlias);
        conn.attachHandle(db);

        RelatoriosSaldoDisponivel r;
        // As the window hands them over: the session's user and the logo.
        const Filtro f{double(empresa), QDate(ano, 1, 1), QDate(ano, 12, 31), QStringLiteral("( 01) EMPRESA"),
                       UsuarioBanco(), ArquivoLogotipoEmpresa()};

        const QByteArray analitico = data::Statement::load(QStringLiteral("abt050/Q_Analitico")).sqlite.toUtf8();
        QFile firstFile(QStringLiteral(":/bench/Q_Analitico_primeiro.sqlite.sql"));
        if (!firstFile.open(QIODevice::ReadOnly))
            fail(QStringLiteral("the first analytic text is not embedded"));
        const QByteArray primeiro = firstFile.readAll();
        compareWithFirst(db, analitico, primeiro);
        const QByteArray sintetico = data::Statement::load(QStringLiteral("abt050/Q_Sintetico")).sqlite.toUtf8();
        const QByteArray totais = data::Statement::load(QStringLiteral("abt050/Q_TotalGeral")).sqlite.toUtf8();
        if (plan) {
            explain(db, "Q_Analitico", analitico, f);
            explain(db, "Q_Sintetico", sintetico, f);
        }

        QTemporaryDir tmp;
        const QString oursFile = tmp.filePath(QStringLiteral("ours.pdf"));
        const QString bareFile = tmp.filePath(QStringLiteral("bare.pdf"));
        rpt::Report& report = *r.RelatorioAnalitico;
        report.setDeviceType(rpt::Report::PDFFile);
        report.setTextFileName(oursFile);

        // The report program's PDF reads the rows forward only; the bare
        // side's pages come from a layout of the rows held whole.
        const auto adiante = RelatoriosSaldoDisponivel::Finalidade::GravarArquivo;
        const auto inteira = RelatoriosSaldoDisponivel::Finalidade::Exportar;
        // A first pass fills the page cache and checks both sides agree.
        const int bareRows = bare(db, analitico, f);
        r.abrir(r.Q_Analitico, f);
        if (readAll(*r.Q_Analitico) != bareRows || bareRows == 0)
            fail(QStringLiteral("no analytic rows, or the two sides disagree, for company %1 in %2").arg(empresa).arg(ano));
        r.executar(inteira, RelatoriosSaldoDisponivel::Forma::Analitico, f);
        const std::shared_ptr<const rpt::Document> doc = report.generate();
        std::fprintf(stderr, "bench-abt050: company %d, %d: %d analytic rows, %d pages\n", empresa, ano, bareRows,
                     doc->pageCount());

        bench::Best qa, qs, pdf, sql;
        for (int i = 0; i < runs; ++i) {
            sql.base = std::min(sql.base, bench::timed(timingClock, [&] { bare(db, primeiro, f); }));
            sql.ours = std::min(sql.ours, bench::timed(timingClock, [&] { bare(db, analitico, f); }));
            qa.base = std::min(qa.base, bench::timed(timingClock, [&] { bare(db, analitico, f); }));
            r.Q_Analitico->setForwardOnly(false);
            qa.ours = std::min(qa.ours, bench::timed(timingClock, [&] {
                r.abrir(r.Q_Analitico, f);
                readAll(*r.Q_Analitico);
            }));
            qs.base = std::min(qs.base, bench::timed(timingClock, [&] { bare(db, sintetico, f); }));
            qs.ours = std::min(qs.ours, bench::timed(timingClock, [&] {
                r.abrir(r.Q_Sintetico, f);
                readAll(*r.Q_Sintetico);
            }));
            pdf.base = std::min(pdf.base, bench::timed(timingClock, [&] {
                bare(db, totais, f);
                bare(db, analitico, f);
                bench::barePdf(*doc, bareFile);
            }));
            pdf.ours = std::min(pdf.ours, bench::timed(timingClock, [&] {
                r.executar(adiante, RelatoriosSaldoDisponivel::Forma::Analitico, f).relatorio->print();
            }));
        }
        sql.line("abt050_analitico_sql");
        qa.line("abt050_analitico_query");
        qs.line("abt050_sintetico_query");
        pdf.line("abt050_analitico_pdf");

        // The long report: ten years in one run.
        const Filtro dez{double(empresa), QDate(ano - 9, 1, 1), QDate(ano, 12, 31), QStringLiteral("( 01) EMPRESA"),
                         f.usuario, f.logotipo};
        r.executar(inteira, RelatoriosSaldoDisponivel::Forma::Analitico, dez);
        const std::shared_ptr<const rpt::Document> longDoc = report.generate();
        bench::Best longPdf;
        for (int i = 0; i < std::min(runs, 3); ++i) {
            longPdf.base = std::min(longPdf.base, bench::timed(timingClock, [&] {
                bare(db, totais, dez);
                bare(db, analitico, dez);
                bench::barePdf(*longDoc, bareFile);
            }));
            longPdf.ours = std::min(longPdf.ours, bench::timed(timingClock, [&] {
                r.executar(adiante, RelatoriosSaldoDisponivel::Forma::Analitico, dez).relatorio->print();
            }));
        }
        const qint64 oursSize = QFile(oursFile).size();
        report.setPdfWriter(rpt::Report::PdfWriter::Qt);
        r.executar(inteira, RelatoriosSaldoDisponivel::Forma::Analitico, dez).relatorio->print();
        report.setPdfWriter(rpt::Report::PdfWriter::Native);
        std::fprintf(stderr, "bench-abt050: ten years, %d pages: PDF %lld bytes (QPdfWriter path %lld, bare %lld)\n",
                     longDoc->pageCount(), static_cast<long long>(oursSize),
                     static_cast<long long>(QFile(oursFile).size()), static_cast<long long>(QFile(bareFile).size()));
        longPdf.line("abt050_analitico_pdf_10y");
    }
    return 0;
}
