#pragma once
// Key preview and the Enter rule of the system's windows (report windows and
// the simple and consult window bases share this one object).
//
// The window sees every key typed in it before the focused control: the
// key's character goes to the window's key-press handler (its FormKeyPress),
// which may change it or consume it (set it to null). Enter is the exception
// that keeps the order users know from the enterprise system: the focused
// control handles the key going down first (its own Enter handling, a
// numeric field's key-down handlers), then the window's handler sees the
// character; in an ordinary field the control never types it.
//
// The rule itself (apply): in a data grid Enter selects the next column,
// wrapping to the first, and the grid keeps its key; in a memo Enter is left
// alone so that it breaks the line; anywhere else Enter is consumed and the
// focus moves to the next control in tab order.
#include <QObject>
#include <functional>

class QKeyEvent;
class QWidget;

namespace controls {

class EnterRule : public QObject {
    Q_OBJECT
public:
    using KeyPress = std::function<void(QChar& key)>;

    // Watches the keys typed in window (which owns the rule) for as long as
    // the rule lives; keyPress is the window's key-press handler.
    EnterRule(QWidget* window, KeyPress keyPress);
    ~EnterRule() override;

    // The rule, for the window's key-press handler: key 13 is Enter.
    void apply(QChar& key) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool preview(QWidget* target, QKeyEvent* key);
    void keyDown(QWidget* control, const QKeyEvent& key);

    QWidget* window_;
    KeyPress keyPress_;
    QWidget* deliveringTo_ = nullptr;
    const QEvent* deliveringEvent_ = nullptr;
};

} // namespace controls
