#pragma once
// What the search dialogs share of their menus and keys.
#include <QAction>
#include <QKeyEvent>
#include <QMenu>

namespace dialogs {

// An item of a context menu. Its short cut is shown in the menu; the window
// routes the key itself (keyPressEvent), by where the focus is, as a
// control's own menu answers before the window's.
inline QAction* acao(QMenu* menu, const QString& name, const QString& text, const QKeySequence& key)
{
    auto* a = menu->addAction(text);
    a->setObjectName(name);
    a->setShortcut(key);
    return a;
}

// Enter or the keypad's Enter, alone or with Shift.
inline bool ehEnter(const QKeyEvent* e)
{
    return (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
        && !(e->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier));
}

} // namespace dialogs
