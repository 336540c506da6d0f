#include "platform/app/ModuleApplication.h"

#include "platform/app/Dispatcher.h"
#include "platform/core/Errors.h"
#include "platform/app/Messages.h"

#include <QApplication>
#include <QList>
#include <QPointer>
#include <utility>
#include <QFont>

namespace app {

namespace {
ModuleApplication* g_instance = nullptr;
QApplication* g_ownQApp = nullptr;

// QApplication keeps references to argc and argv for its whole life.
int g_argc = 1;
char g_arg0[] = "abt050";
char* g_argv[] = {g_arg0, nullptr};
} // namespace

ModuleApplication& ModuleApplication::instance()
{
    if (!g_instance) {
        if (!QCoreApplication::instance()) {
            g_ownQApp = new QApplication(g_argc, g_argv);
        } else if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
            throw core::Error(QStringLiteral("O objeto de aplicação do programa hospedeiro não pode exibir janelas"));
        }
        // The windows' designs name the fonts of the enterprise system.
        QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
        QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
        g_instance = new ModuleApplication();
    }
    return *g_instance;
}

ModuleApplication* ModuleApplication::existing() { return g_instance; }

QIcon ModuleApplication::icon()
{
    // Made per call: no picture outlives the application that drew it.
    QIcon icon;
    for (const int side : {16, 32, 48, 256})
        icon.addFile(QStringLiteral(":/icons/abt050-%1.png").arg(side), QSize(side, side));
    return icon;
}

void ModuleApplication::shutdown()
{
    delete g_instance;
    g_instance = nullptr;
    delete g_ownQApp;
    g_ownQApp = nullptr;
}

ModuleApplication::ModuleApplication()
{
    setObjectName(QStringLiteral("Application"));
}

ModuleApplication::~ModuleApplication()
{
    // Without a QApplication the widgets are gone or can no longer be
    // destroyed safely; the process is ending then anyway.
    if (!QCoreApplication::instance())
        return;
    for (const QPointer<QWidget>& w : std::as_const(windows_))
        delete w.data();
    delete handle_.data();
}

void ModuleApplication::adopt(QWidget* window)
{
    windows_.removeAll(nullptr);
    windows_.append(window);
}

QWidget* ModuleApplication::handle()
{
    if (!handle_) {
        auto* w = new QWidget(nullptr, Qt::Tool);
        w->setObjectName(QStringLiteral("ApplicationWindow"));
        w->setAttribute(Qt::WA_DontShowOnScreen);
        handle_ = w;
    }
    return handle_;
}

void ModuleApplication::handleException(QObject* sender, const std::exception& e)
{
    if (dynamic_cast<const core::SilentAbort*>(&e))
        return;
    if (onException_)
        onException_(sender, e);
    else
        showException(e);
}

void ModuleApplication::showException(const std::exception& e)
{
    Messages::show(core::errorText(e), MsgType::Error, MsgButtons::Ok);
}

void ModuleApplication::processMessages()
{
    QCoreApplication::processEvents();
}

void handleException(QObject* sender, const std::exception& e) noexcept
{
    try {
        if (auto* a = ModuleApplication::existing())
            a->handleException(sender, e);
        else
            ModuleApplication::showException(e);
    } catch (...) {
        // The handler itself failed: nothing sensible is left to report to.
    }
}

void handleUnknownException(QObject* sender) noexcept
{
    handleException(sender, core::Error(QStringLiteral("Erro desconhecido")));
}

namespace {
QList<QPointer<QObject>>& released()
{
    static QList<QPointer<QObject>> list;
    return list;
}
} // namespace

void ModuleApplication::releaseLater(QObject* object)
{
    if (!object)
        return;
    released().removeAll(nullptr);
    released().append(object);
    object->deleteLater();
}

void ModuleApplication::flushReleased()
{
    const QList<QPointer<QObject>> pending = std::exchange(released(), {});
    for (const QPointer<QObject>& o : pending) {
        // Through its own deferred deletion first, so a window's release
        // handling runs as it would from the event loop.
        if (o)
            QCoreApplication::sendPostedEvents(o.data(), QEvent::DeferredDelete);
        delete o.data();
    }
}

} // namespace app
