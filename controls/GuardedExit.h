#pragma once
// A field whose value can refuse to let the focus go (a number out of its
// range, a date that does not exist). The keyboard, a click on another
// control and the window's commands ask the field before the focus moves,
// so no other control is entered and left while it keeps the focus.
#include <QObject>
#include <QPointer>
#include <QWidget>

namespace controls {

class GuardedExit {
public:
    virtual ~GuardedExit() = default;
    // Checks the value; on failure the field has told the user, selected its
    // text and kept the focus.
    virtual bool exitAllowed() = 0;
};

// Whether the window's focused field lets the focus go; true when the
// focused control is no such field.
bool focusMayLeave(const QWidget* window);

// Ends the edit of the window's focused control, so that its exit processing
// runs before a command reads the values. False when the field refused and
// kept the focus.
bool leaveFocusedField(QWidget* window);

// The focus around a window's command: the control focused when the command
// starts gets the focus back when it ends, unless the command put the focus
// on another control itself. A warning, a dialog or a cancel then leaves
// the user in the field or on the command in use: the focus the command
// took from the field (leaveFocusedField) would otherwise come back, when
// the window is active again, to the first stop of its Tab ring, a command
// of the tool bar.
class CommandFocus {
public:
    explicit CommandFocus(QWidget* window);
    ~CommandFocus();
    CommandFocus(const CommandFocus&) = delete;
    CommandFocus& operator=(const CommandFocus&) = delete;

private:
    QPointer<QWidget> window_;
    QPointer<QWidget> control_;
};

// Holds back a mouse press that would take the focus from `field` to
// another control of its window while the field refuses to be left. One per
// guarded field, owned by it.
class ExitGuard : public QObject {
public:
    explicit ExitGuard(QWidget* field);
    ~ExitGuard() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* field_;
};

} // namespace controls
