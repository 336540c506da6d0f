#pragma once
// FormBase: what the window bases share, the report window's
// (TF_Print_Form5) and the simple windows' (TF_Global_Form5 and those on
// it):
// - two-phase creation: Create<T>() builds the whole window, the most
//   derived design included, and then runs FormCreate once;
// - FormShow on every show the program asks for (not on the desktop's own
//   re-show after a minimise);
// - the Esc rule, each base setting its own;
// - the guarded command: a handler bound with bindGuarded() runs inside a
//   guard, so that a second guarded command cannot start inside the loops of
//   the first (the preview, a message box, the print dialog). The guard
//   belongs to the button, not to the handler bound at creation, so a
//   handler bound after Create is guarded like one bound by the design.
#include <QAbstractButton>
#include <QDialog>
#include <QPointer>
#include <functional>
#include <map>
#include <memory>
#include <utility>

namespace controls {

class FormBase : public QDialog {
    Q_OBJECT
public:
    using NotifyEvent = std::function<void(QObject* sender)>;

    // Where an error of FormCreate goes.
    enum class CreateFailure {
        Reported,     // to the module's handler; Create returns the window
        Propagated,   // out of Create; the half-made window is discarded first
    };
    // What Esc does once the window's short cuts have passed it by.
    enum class EscKey {
        Cancels,   // the dialog's own rule: the window closes, rejected
        Ignored,   // nothing: only the window's own handlers close it
    };

    // T is the window to make; the caller owns it.
    template <class T, class... Args>
    static T* Create(Args&&... args)
    {
        std::unique_ptr<T, Discard> window(new T(std::forward<Args>(args)...));
        window->runFormCreate();
        return window.release();
    }

    explicit FormBase(QWidget* owner = nullptr);
    ~FormBase() override;

    // Published handlers. FormCreate lets the window's queued messages
    // through, once; FormShow does nothing here.
    virtual void FormCreate(QObject* sender);
    virtual void FormShow(QObject* sender);

    // Binds a button's click to a handler, replacing the one bound before;
    // the click runs through the module's dispatcher with the button as
    // sender.
    void onClick(QAbstractButton* button, NotifyEvent handler);
    // The same, and the button's command becomes a guarded one for good
    // (whatever onClick binds to it later included): the focused field is
    // left first (a value being typed is committed or refused), and a click
    // while any guarded command of this window runs is dropped.
    void bindGuarded(QAbstractButton* button, NotifyEvent handler);
    // True while a guarded command runs.
    bool commandRunning() const { return commandRunning_; }

protected:
    // Each base's policies, set in its constructor.
    void setCreateFailure(CreateFailure failure) { createFailure_ = failure; }
    void setEscKey(EscKey key) { escKey_ = key; }
    // The focused field is marked when the window opens, as one reached with
    // the keyboard is: the user sees where the keys go.
    void setMarkFocusOnShow(bool mark) { markFocusOnShow_ = mark; }

    // Frees a window whose FormCreate failed under CreateFailure::Propagated.
    // A base with clean-up handlers of its own (FormDestroy) runs them here.
    virtual void discardHalfMade();

    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    struct Discard {
        void operator()(FormBase* window) const
        {
            if (window)
                window->discardHalfMade();
        }
    };

    void runFormCreate();
    void runGuarded(const NotifyEvent& handler, QObject* sender);

    struct Click {
        QPointer<QAbstractButton> button;
        NotifyEvent handler;
        bool guarded = false;
    };
    std::map<QAbstractButton*, Click> clicks_;
    CreateFailure createFailure_ = CreateFailure::Propagated;
    EscKey escKey_ = EscKey::Cancels;
    bool markFocusOnShow_ = false;
    bool formCreated_ = false;
    bool commandRunning_ = false;
};

} // namespace controls
