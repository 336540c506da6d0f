#include "controls/TabOrder.h"

#include <QAbstractButton>
#include <QToolButton>
#include <QWidget>

namespace controls {

void reachCommandsWithTab(QWidget* window)
{
    // Tool buttons only: a grid's corner button and the like are parts of
    // their control, not commands.
    QList<QAbstractButton*> commands;
    for (QToolButton* b : window->findChildren<QToolButton*>())
        if (!(b->focusPolicy() & Qt::ClickFocus) && b->window() == window)
            commands << b;
    if (commands.isEmpty())
        return;
    // The last widget of the chain that is no such command.
    QWidget* last = nullptr;
    for (QWidget* w = window->nextInFocusChain(); w && w != window; w = w->nextInFocusChain())
        if (!commands.contains(qobject_cast<QAbstractButton*>(w)) && (w->focusPolicy() & Qt::TabFocus)
            && !w->focusProxy())
            last = w;
    for (QAbstractButton* b : commands) {
        b->setFocusPolicy(Qt::TabFocus);
        if (last)
            QWidget::setTabOrder(last, b);
        last = b;
    }
    // The ring's first stop may now be a command: the window still opens on
    // its first field.
    QWidget* focus = window->focusWidget();
    if (!focus || isTabOnlyCommand(focus))
        if (QWidget* field = firstField(window))
            field->setFocus(Qt::OtherFocusReason);
}

QWidget* firstField(QWidget* window)
{
    for (QWidget* w = window->nextInFocusChain(); w && w != window; w = w->nextInFocusChain())
        if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisibleTo(window) && !w->focusProxy()
            && !isTabOnlyCommand(w) && w->window() == window)
            return w;
    return nullptr;
}

bool isTabOnlyCommand(const QWidget* w)
{
    return qobject_cast<const QToolButton*>(w) && w->focusPolicy() == Qt::TabFocus;
}

} // namespace controls
