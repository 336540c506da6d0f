// A host without Qt: the module must bring its own application object, and
// take it away again when it is unloaded.
#include "KaldoFixture.h"

#include "host/HostSession.h"

#include <QApplication>
#include <QWidget>
#include <cstdio>
#include <dlfcn.h>

namespace {
int passed = 0, failed = 0;
// A failed check only counts and prints; main runs on, so later steps must cope with an earlier
// failure.
void check(bool ok, const char* what)
{
    std::printf("%s: %s\n", ok ? "PASS" : "FAIL", what);
    ok ? ++passed : ++failed;
}
} // namespace

int main()
{
    {
        KaldoFixture fx;
        check(QCoreApplication::instance() == nullptr, "the host has no application object");
        {
            // The inner scope destroys lib before the probe below, while fx and its database live
            // on.
            host::ModuleLibrary lib(QStringLiteral(ABT050_LIBRARY_PATH));
            lib.DBSync(0, fx.db, 0);
            check(qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr,
                  "DBSync made the module's own application object");
            // The 0 asks for a modeless window, so the call returns with the window still open;
            // nothing here could close a modal one.
            lib.Ex_F_RSaldoDisponivelVencimento(0, 0);
            bool shown = false;
            for (QWidget* w : QApplication::topLevelWidgets())
                shown = shown || (w->isVisible() && w->objectName() == QLatin1String("F_RSaldoDisponivelVencimento"));
            check(shown, "the modeless window is shown");
            lib.LibExit();
        }
        // RTLD_NOLOAD only finds a library that is already resident, so the probe cannot load the
        // module again. If it is still resident, the next check is skipped and the total is 4, not
        // 5.
        const bool unloaded = dlopen(ABT050_LIBRARY_PATH, RTLD_NOW | RTLD_NOLOAD) == nullptr;
        if (unloaded)
            check(QCoreApplication::instance() == nullptr, "unloading took the application object away");
        // No company was added to this fixture, hence 0.
        check(fx.scalar(QStringLiteral("select count(*) from kaldo_fis.empresa")) == QLatin1String("0"),
              "the host's database still works");
    }
    std::printf("%d passed, %d failed\n", passed, failed);
    return failed == 0 ? 0 : 1;
}
