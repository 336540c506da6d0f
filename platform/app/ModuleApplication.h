#pragma once
// The module's application object. Qt allows one QApplication per process:
// the module adopts the host's and creates its own only when the host has
// none. It owns the module-wide components (the data module, the module-wide
// dialogs), gives the hidden application window, and holds the handler of
// errors that no code of the module catches.
#include <QIcon>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <exception>
#include <functional>

namespace app {

class ModuleApplication : public QObject {
    Q_OBJECT
public:
    // Makes sure a QApplication exists (created by the module if the host
    // has none) and returns the module's object.
    static ModuleApplication& instance();
    static ModuleApplication* existing();
    // Destroys the module's object, its components, and the QApplication if
    // the module created it. Called when the library is unloaded.
    static void shutdown();

    // The hidden application window, created on first use.
    QWidget* handle();

    // Owner of module-wide components created "by the application".
    QObject* owner() { return this; }
    // Takes a top-level window into the application's ownership: it is
    // destroyed with the application object unless someone destroys it first.
    void adopt(QWidget* window);

    using ExceptionHandler = std::function<void(QObject* sender, const std::exception& e)>;
    void setOnException(ExceptionHandler handler) { onException_ = std::move(handler); }
    bool hasExceptionHandler() const { return bool(onException_); }
    void handleException(QObject* sender, const std::exception& e);
    // The toolkit's default error box: the error's text with the error icon.
    static void showException(const std::exception& e);

    // The module's own icon: every window of the module carries it, not the
    // host's nor the desktop's placeholder (the host's application icon is
    // the host's). The window bases set it; a box or dialog owned by one of
    // them inherits it.
    static QIcon icon();

    // Lets Qt deliver the events pending in its queue.
    static void processMessages();

    // Releases a per-use window through the message queue (after the event
    // that is running now), and remembers it so that the module's release
    // can finish the job while the module's code is still loaded.
    static void releaseLater(QObject* object);
    // Destroys the objects released through the queue that are still
    // waiting; nothing else of the queue is touched (the host's pending
    // deletions are the host's).
    static void flushReleased();

private:
    ModuleApplication();
    ~ModuleApplication() override;

    QPointer<QWidget> handle_;
    QList<QPointer<QWidget>> windows_;
    ExceptionHandler onException_;
};

} // namespace app
