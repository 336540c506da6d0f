// The module's side of bench-module-load: the same application object and
// hidden widget as the bare library, then the module's real first start
// through its own export: DBSync with a host's database runs the start-up
// (the web-service bindings and field maps, the search dialogs, the error
// dialog, the data module) and the hand-over. The host's database is made
// here first, in a folder of its own, and that time is handed back to be
// left out: making it is the host's work, not the module's.
#include "db/KaldoDatabase.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>

namespace {
int g_argc = 1;
char g_arg0[] = "abt050";
char* g_argv[] = {g_arg0, nullptr};
} // namespace

extern "C" __attribute__((visibility("default"))) double bench_start(void* module)
{
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    if (!QCoreApplication::instance())
        new QApplication(g_argc, g_argv);
    static QWidget* hidden = new QWidget;
    (void)hidden;

    QElapsedTimer host;
    host.start();
    static QTemporaryDir dir;
    static data::sqlite::DatabasePtr db = kaldo::openDatabase(dir.path(), true);
    kaldo::startSession(db.get(), QStringLiteral("BENCH"), 1);
    const double hostMs = double(host.nsecsElapsed()) / 1e6;

    auto dbSync = reinterpret_cast<void (*)(int, void*, int)>(dlsym(module, "DBSync"));
    if (!dbSync) {
        std::fprintf(stderr, "bench-module-load: DBSync: %s\n", dlerror());
        std::exit(1);
    }
    dbSync(0, db.get(), 0);
    return hostMs;
}
