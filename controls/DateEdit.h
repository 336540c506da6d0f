#pragma once
// The date field of the system's windows. Tab and Shift+Tab leave it, as
// they leave every other field; the arrow keys and typing move between day,
// month and year. A text that is no date (31/02, a section half typed) is
// kept as typed and refused when the focus would leave: the user is told
// and the field keeps the focus, so nothing runs with a date the user did
// not type.
#include "controls/GuardedExit.h"

#include <QDateEdit>

namespace controls {

class TDateEdit : public QDateEdit, public GuardedExit {
    Q_OBJECT
public:
    explicit TDateEdit(QWidget* parent = nullptr);

    // Whether the text reads as a date, as typed (a missing leading zero
    // aside).
    bool textIsDate() const;
    bool exitAllowed() override;

    QValidator::State validate(QString& input, int& pos) const override;
    void fixup(QString& input) const override;

protected:
    bool focusNextPrevChild(bool next) override;
    void focusOutEvent(QFocusEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void changeEvent(QEvent* e) override;
};

} // namespace controls
