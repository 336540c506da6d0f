#pragma once
// The date field of the system's windows. Tab and Shift+Tab leave it, as
// they leave every other field, and entering it either way starts at the
// day; the arrow keys and typing move between day, month and year. A text
// that is no date (31/02, a section half typed) or a year the system does
// not keep is left as typed and refused when the focus would leave: the
// user is told and the field keeps the focus, so nothing runs with a date
// the user did not type. Alt+Down and F4 open the calendar, which speaks
// the module's language.
#include "controls/GuardedExit.h"

#include <QDateEdit>

namespace controls {

class TDateEdit : public QDateEdit, public GuardedExit {
    Q_OBJECT
public:
    explicit TDateEdit(QWidget* parent = nullptr);

    // The system's dates run from 1900 to 9999.
    static constexpr int FirstYear = 1900;
    static constexpr int LastYear = 9999;

    // Whether the text reads as a date, as typed (a missing leading zero
    // aside).
    bool textIsDate() const;
    bool exitAllowed() override;

    QValidator::State validate(QString& input, int& pos) const override;
    void fixup(QString& input) const override;

    // Opens the calendar on the field's date, in the module's language.
    void showCalendar();

protected:
    bool focusNextPrevChild(bool next) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    // Steps the selected section of a text that is no date, as typed: the
    // base would step from the last date it took instead.
    void stepTypedText(int steps);
    void followModuleLanguage();
    void keepTypedText();
    bool isDateText(QString text) const;

    // The text as the user last changed it; empty once the program set a
    // date.
    QString typed_;
};

} // namespace controls
