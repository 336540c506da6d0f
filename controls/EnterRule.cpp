#include "controls/EnterRule.h"

#include "controls/TabOrder.h"
#include "controls/GuardedExit.h"

#include "controls/NumEdit.h"
#include "platform/app/Dispatcher.h"
#include "platform/app/WaitCursor.h"
#include "platform/core/ScopeExit.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTableView>
#include <QTextEdit>
#include <memory>

namespace controls {

namespace {

bool isMemo(const QWidget* w)
{
    return qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QTextEdit*>(w);
}

bool isEnter(const QKeyEvent* key) { return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter; }

// The dialog manager's next-control step: the window's own focus chain
// (a date field's override would step through its sections instead).
struct FocusChain : QWidget {
    using QWidget::focusNextPrevChild;
};

void focusNextControl(QWidget* window)
{
    // A field that refuses its value keeps the focus; nothing else is entered.
    if (!focusMayLeave(window))
        return;
    // A move by the keyboard shows where the keys go, as Tab does.
    window->window()->setAttribute(Qt::WA_KeyboardFocusChange, true);
    bool (QWidget::*next)(bool) = &FocusChain::focusNextPrevChild;
    QWidget* top = window->window();
    if (!top->focusWidget())
        // From no focus the first field, not the commands that close the ring.
        if (QWidget* field = firstField(top)) {
            field->setFocus(Qt::TabFocusReason);
            return;
        }
    (window->*next)(true);
}

void selectNextColumn(QTableView* grid)
{
    QAbstractItemModel* model = grid->model();
    if (!model)
        return;
    const QModelIndex current = grid->currentIndex();
    const int column = current.column() < model->columnCount() - 1 ? current.column() + 1 : 0;
    grid->setCurrentIndex(model->index(qMax(current.row(), 0), column));
}

} // namespace

EnterRule::EnterRule(QWidget* window, KeyPress keyPress)
    : QObject(window), window_(window), keyPress_(std::move(keyPress))
{
    setObjectName(QStringLiteral("EnterRule"));
    // Key preview: the window sees every key before the focused control.
    qApp->installEventFilter(this);
}

EnterRule::~EnterRule()
{
    qApp->removeEventFilter(this);
}

void EnterRule::apply(QChar& key) const
{
    if (key != QChar(13))
        return;
    QWidget* active = window_->focusWidget();
    if (auto* grid = qobject_cast<QTableView*>(active)) {
        selectNextColumn(grid);
        return;   // the grid keeps its Enter
    }
    if (isMemo(active))
        return;
    key = QChar();
    focusNextControl(window_);
}

bool EnterRule::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    auto* target = qobject_cast<QWidget*>(watched);
    if (!target)
        return false;
    if (event == deliveringEvent_)
        // The control's own key-down is the control's alone: an Enter it
        // ignores does not travel on to its parents.
        return target != deliveringTo_;
    if (target != window_ && !window_->isAncestorOf(target))
        return false;
    // Only the first delivery, to the focused control; an ignored key
    // travelling up to the parents is not seen twice.
    QWidget* focus = window_->focusWidget();
    if (target != (focus ? focus : window_))
        return false;
    return preview(target, static_cast<QKeyEvent*>(event));
}

bool EnterRule::preview(QWidget* target, QKeyEvent* key)
{
    QChar ch;
    if (isEnter(key))
        ch = QChar(13);
    else if (!key->text().isEmpty())
        ch = key->text().at(0);
    else
        return false;

    QPointer<QWidget> window(window_);
    QPointer<QWidget> control(target);
    // A memo breaks the line on the same key press: it gets Enter after the
    // window, like any typed character.
    const bool ownKeyDown = ch == QChar(13) && target != window_ && !isMemo(target);
    if (ownKeyDown) {
        keyDown(target, *key);
        if (!window)
            return true;
    }
    bool consumed = false;
    app::dispatch(window_, [&] {
        keyPress_(ch);
        consumed = ch.isNull();
    });
    // A control that has had its key-down does not get the key again.
    return consumed || ownKeyDown || !control;
}

void EnterRule::keyDown(QWidget* control, const QKeyEvent& key)
{
    std::unique_ptr<QKeyEvent> copy(key.clone());
    QMetaObject::Connection typed;
    if (auto* number = qobject_cast<TNumEdit*>(control))
        // After the field's own key-down handlers the window takes the key:
        // the field would refuse to type it, with a beep.
        typed = connect(number, &TNumEdit::keyDown, this, [](int& k, Qt::KeyboardModifiers) { k = 0; });
    deliveringTo_ = control;
    deliveringEvent_ = copy.get();
    QPointer<EnterRule> self(this);   // a key-down handler may close the window
    core::ScopeExit done([&] {
        disconnect(typed);
        if (self) {
            deliveringTo_ = nullptr;
            deliveringEvent_ = nullptr;
        }
    });
    QCoreApplication::sendEvent(control, copy.get());
}

} // namespace controls
