// The baseline of bench-module-load: a library that links Qt Widgets and,
// when started, makes what any widget library makes first: the application
// object and a hidden widget, with whatever that leaves in the event queue.
#include <QApplication>
#include <QWidget>

namespace {
int g_argc = 1;
char g_arg0[] = "bare";
char* g_argv[] = {g_arg0, nullptr};
} // namespace

extern "C" __attribute__((visibility("default"))) double bench_start(void*, int)
{
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    if (!QCoreApplication::instance())
        new QApplication(g_argc, g_argv);
    static QWidget* hidden = new QWidget;
    (void)hidden;
    // The queue is emptied as on the module's side.
    QCoreApplication::processEvents();
    return 0;
}
