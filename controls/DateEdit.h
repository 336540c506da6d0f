#pragma once
// The date field of the system's windows. Tab and Shift+Tab leave it, as
// they leave every other field, and entering it either way starts at the
// day; the arrow keys, the separator and typing move between day, month and
// year, never out of the field. Typing fills the part under the cursor as a
// mask does: a click selects the part it lands on, a part moves on to the
// next once no further digit could belong to it, and a separator right
// after that move is the one the mask already passed. A text that is no
// date (31/02, a part half typed) or a year the system does not keep is
// left as typed and refused when the focus would leave: the user is told
// and the field keeps the focus, so nothing runs with a date the user did
// not type. Alt+Down and F4 open the calendar, which speaks the module's
// language; only a day chosen there changes the field.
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
    bool eventFilter(QObject* watched, QEvent* event) override;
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
    // Digits, the separator, Backspace, Delete and the arrows to the sides
    // on the part under the cursor; false for a key (or a display format)
    // left to the base.
    bool editPart(const QKeyEvent* e);
    // Shows a text the user's key made, heard by the base (its date, or that
    // one is pending), with `length` characters from `start` selected (none:
    // the cursor at `start`).
    void showTyped(const QString& text, int start, int length);
    // Selects the part at a position of the text, as a click on it does.
    void selectPartAt(int position);
    void forgetTyping();
    // Only a day chosen in the calendar reaches the field: the base would
    // also put back its last date when the calendar closes unchosen.
    void quietCalendar();

    // The text as the user last changed it; empty once the program set a
    // date.
    QString typed_;
    // The part being typed and its digits so far (-1: none; the next digit
    // starts the part afresh).
    int typingPart_ = -1;
    QString typingDigits_;
    // The last digit completed a part and moved on to the next.
    bool movedOn_ = false;
    // A key the base may take for a separator is being handled by it (a
    // display format the mask leaves to the base).
    bool separatorKey_ = false;
};

} // namespace controls
