// The module's side of bench-module-load: the same application object and
// hidden widget as the bare library, then the module's real first start
// through its own export: DBSync with a host's database runs the start-up
// (the web-service bindings and field maps, the search dialogs, the error
// dialog, the data module) and the hand-over of the host's rows; the events
// it leaves in the queue are delivered too, as the host's loop would next.
// The host's database and its rows are made here first, in a folder of their
// own, and that time is handed back to be left out: making them is the
// host's work, not the module's. So is the check, afterwards, that the start
// made everything it should: a start cut short must not pass for a fast one.
#include "bench/common/Timing.h"
#include "db/KaldoDatabase.h"

#include <QApplication>
#include <QStringList>
#include <QTemporaryDir>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <sqlite3.h>

namespace {
int g_argc = 1;
char g_arg0[] = "abt050";
char* g_argv[] = {g_arg0, nullptr};

// In the clock the program times with (cpu: this process's CPU time), so
// that what is left out is taken from the same count.
double nowMs(bool cpu)
{
    return bench::nowMs(cpu ? bench::Clock::ProcessCpu : bench::Clock::Wall);
}

[[noreturn]] void fail(const QString& what)
{
    std::fprintf(stderr, "bench-module-load: %s\n", qPrintable(what));
    std::exit(1);
}

int handOverRows(sqlite3* db)
{
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT count(*) FROM kaldo.kaldo_session WHERE name LIKE '*BDE*%'", -1, &st, nullptr)
        != SQLITE_OK)
        fail(QString::fromUtf8(sqlite3_errmsg(db)));
    const int n = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int(st, 0) : -1;
    sqlite3_finalize(st);
    return n;
}

// What the first start leaves behind: the module-wide windows, hidden, and
// the host's rows read (and so deleted) through the data module.
void checkStarted(sqlite3* db)
{
    QStringList missing{QStringLiteral("F_PesquisaGlobal"), QStringLiteral("F_PesquisaGlobal2"),
                        QStringLiteral("F_PesquisaGlobal5"), QStringLiteral("F_Erro")};
    for (QWidget* w : QApplication::topLevelWidgets())
        if (!w->isVisible())
            missing.removeAll(w->objectName());
    if (!missing.isEmpty())
        fail(QStringLiteral("the start did not make %1").arg(missing.join(QStringLiteral(", "))));
    if (handOverRows(db) != 0)
        fail(QStringLiteral("the hand-over rows were not read"));
}
} // namespace

extern "C" __attribute__((visibility("default"))) double bench_start(void* module, int cpu)
{
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    if (!QCoreApplication::instance())
        new QApplication(g_argc, g_argv);
    static QWidget* hidden = new QWidget;
    (void)hidden;

    double hostBegin = nowMs(cpu);
    static QTemporaryDir dir;
    static data::sqlite::DatabasePtr db = kaldo::openDatabase(dir.path(), true);
    kaldo::startSession(db.get(), QStringLiteral("BENCH"), 1);
    // The rows a host writes for the hand-over.
    char* error = nullptr;
    if (sqlite3_exec(db.get(),
                     "INSERT INTO kaldo.kaldo_session (name, c_value, n_value) VALUES"
                     " ('*BDE*USER NAME', 'BENCH', 1), ('*BDE*LANGUAGE', '1', 2)",
                     nullptr, nullptr, &error)
        != SQLITE_OK)
        fail(QString::fromUtf8(error));
    double hostMs = nowMs(cpu) - hostBegin;

    auto dbSync = reinterpret_cast<void (*)(int, void*, int)>(dlsym(module, "DBSync"));
    if (!dbSync) {
        std::fprintf(stderr, "bench-module-load: DBSync: %s\n", dlerror());
        std::exit(1);
    }
    dbSync(0, db.get(), 0);
    QCoreApplication::processEvents();

    hostBegin = nowMs(cpu);
    checkStarted(db.get());
    hostMs += nowMs(cpu) - hostBegin;
    return hostMs;
}
