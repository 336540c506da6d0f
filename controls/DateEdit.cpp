#include "controls/DateEdit.h"

namespace controls {

TDateEdit::TDateEdit(QWidget* parent) : QDateEdit(parent) {}

bool TDateEdit::focusNextPrevChild(bool next)
{
    // The window's focus chain, not the field's sections.
    return QWidget::focusNextPrevChild(next);
}

} // namespace controls
