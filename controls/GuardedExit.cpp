#include "controls/GuardedExit.h"

#include "controls/TabOrder.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

namespace controls {

namespace {
GuardedExit* guardedFocus(const QWidget* window)
{
    return window ? dynamic_cast<GuardedExit*>(window->window()->focusWidget()) : nullptr;
}

// The control a press at this point would give the focus to, as the
// application decides it: the first one up from the widget under the
// cursor that takes the focus by click, within its window.
QWidget* clickFocusTarget(QWidget* w)
{
    for (; w; w = w->parentWidget()) {
        QWidget* f = w->focusProxy() ? w->focusProxy() : w;
        if (f->isEnabled() && (f->focusPolicy() & Qt::ClickFocus))
            return f;
        if (w->isWindow())
            break;
    }
    return nullptr;
}
} // namespace

bool focusMayLeave(const QWidget* window)
{
    GuardedExit* field = guardedFocus(window);
    return !field || field->exitAllowed();
}

bool leaveFocusedField(QWidget* window)
{
    if (!focusMayLeave(window))
        return false;
    if (QWidget* w = window->window()->focusWidget())
        w->clearFocus();
    return true;
}

CommandFocus::CommandFocus(QWidget* window)
    : window_(window ? window->window() : nullptr), control_(window_ ? window_->focusWidget() : nullptr)
{
}

CommandFocus::~CommandFocus()
{
    if (!window_ || !control_ || !window_->isVisible())
        return;
    if (!control_->isVisible() || !control_->isEnabled() || control_->window() != window_)
        return;
    // A control the command chose (the field a message points at) keeps
    // the focus; none, or a tool-bar command the window fell back on, does
    // not.
    QWidget* now = window_->focusWidget();
    if (now == control_ || (now && !isTabOnlyCommand(now)))
        return;
    control_->setFocus(Qt::OtherFocusReason);
}

ExitGuard::ExitGuard(QWidget* field) : QObject(field), field_(field)
{
    qApp->installEventFilter(this);
}

ExitGuard::~ExitGuard()
{
    qApp->removeEventFilter(this);
}

bool ExitGuard::eventFilter(QObject* watched, QEvent* event)
{
    // The window system's press reaches the window before the application
    // moves the focus to the control under the cursor: the only point where
    // the move can still be held back.
    if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonDblClick)
        return false;
    if (!field_->hasFocus() || !qobject_cast<QWindow*>(watched))
        return false;
    auto* press = static_cast<QMouseEvent*>(event);
    QWidget* under = QApplication::widgetAt(press->globalPosition().toPoint());
    QWidget* target = clickFocusTarget(under);
    if (!target || target == field_ || field_->isAncestorOf(target) || target->window() != field_->window())
        return false;
    auto* guarded = dynamic_cast<GuardedExit*>(field_);
    return guarded && !guarded->exitAllowed();
}

} // namespace controls
