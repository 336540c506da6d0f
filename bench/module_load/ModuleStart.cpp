// The module's side of bench-module-load: the same application object and
// hidden widget as the bare library, then the registrations that the
// module's first start runs (every web-service binding, the freight
// platform's included, and the field maps). The library itself exports
// nothing but its entry points, and the first of those to start the module
// without a host database would open a window; so the registrations run
// here, through this library's own copy of the bindings, after the module
// has been loaded.
#include "webservices/Registrations.h"

#include <QApplication>
#include <QWidget>

namespace {
int g_argc = 1;
char g_arg0[] = "abt050";
char* g_argv[] = {g_arg0, nullptr};
} // namespace

extern "C" __attribute__((visibility("default"))) void bench_start()
{
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    if (!QCoreApplication::instance())
        new QApplication(g_argc, g_argv);
    static QWidget* hidden = new QWidget;
    (void)hidden;
    webservices::registerAll();
}
