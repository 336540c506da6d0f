#include "controls/DateEdit.h"

#include "platform/app/Messages.h"
#include "platform/i18n/LangDispatcher.h"

#include <QCalendarWidget>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QWheelEvent>

#include <utility>

namespace controls {

namespace {
// Whether two texts hold the same numbers in the same order (leading zeros
// aside): "5/03/2026" and "05/03/2026" do, "31/02/2026" and "28/02/2026" not.
bool sameNumbers(const QString& a, const QString& b)
{
    static const QRegularExpression nonDigits(QStringLiteral("\\D+"));
    const QStringList x = a.split(nonDigits, Qt::SkipEmptyParts);
    const QStringList y = b.split(nonDigits, Qt::SkipEmptyParts);
    if (x.size() != y.size())
        return false;
    for (qsizetype i = 0; i < x.size(); ++i)
        if (x[i].toLongLong() != y[i].toLongLong())
            return false;
    return true;
}

const QRegularExpression& digitRuns()
{
    static const QRegularExpression runs(QStringLiteral("\\d+"));
    return runs;
}

// The year as typed: the text's last number.
int typedYear(const QString& text)
{
    int year = -1;
    for (const auto& m : digitRuns().globalMatch(text))
        year = m.captured().toInt();
    return year;
}

// The parts of a display format of fixed-width numbers ("dd/MM/yyyy") and
// the literal texts around them. Such a format shows every date at the same
// width, so a part is always at the same place in the text. Empty for any
// other format (names of months, unpadded numbers, times), left to the base.
struct Mask {
    enum Kind { Day, Month, Year };
    struct Part {
        Kind kind;
        int start;
        int width;
    };
    QList<Part> parts;
    QString literals;   // the characters between and around the parts
    int size = 0;

    static Mask of(const QString& format)
    {
        Mask mask;
        for (qsizetype i = 0; i < format.size();) {
            const QChar c = format[i];
            qsizetype n = 1;
            while (i + n < format.size() && format[i + n] == c)
                ++n;
            if (c == u'd' || c == u'M' || c == u'y') {
                if ((c != u'y' && n != 2) || (c == u'y' && n != 2 && n != 4))
                    return {};
                mask.parts.append({c == u'd' ? Day : c == u'M' ? Month : Year, int(i), int(n)});
            } else if (c.isLetter() || c == u'\'' || c.isDigit()) {
                return {};
            } else {
                mask.literals += c;
            }
            i += n;
        }
        mask.size = int(format.size());
        return mask;
    }

    // Whether the text is laid out as the format lays it out: digits in the
    // parts, the format's literals elsewhere.
    bool fits(const QString& text) const
    {
        if (parts.isEmpty() || text.size() != size)
            return false;
        int at = 0;
        for (const Part& p : parts) {
            for (; at < p.start; ++at)
                if (text[at].isDigit())
                    return false;
            for (; at < p.start + p.width; ++at)
                if (text[at] < u'0' || text[at] > u'9')
                    return false;
        }
        for (; at < size; ++at)
            if (text[at].isDigit())
                return false;
        return true;
    }

    // The part at a cursor position: the last one starting at or before it.
    int partAt(int position) const
    {
        int index = 0;
        for (int i = 0; i < parts.size(); ++i)
            if (parts[i].start <= position)
                index = i;
        return index;
    }

    // Whether no further digit could belong to a part so far typed: all its
    // digits, or a first one that no second keeps in range (a day's 4, a
    // month's 2).
    static bool complete(const Part& p, const QString& digits)
    {
        const int value = digits.toInt();
        return digits.size() == p.width || (p.kind == Day && value * 10 > 31)
               || (p.kind == Month && value * 10 > 12);
    }
};
} // namespace

TDateEdit::TDateEdit(QWidget* parent) : QDateEdit(parent)
{
    new ExitGuard(this);
    // Every change the user makes is heard; the base's own rewrites of the
    // text are not (it blocks the editor's signals). Moving between the
    // sections of a text that is no date makes the base put back the last
    // date it took, silently: the typed text is put back at once.
    connect(lineEdit(), &QLineEdit::textChanged, this, [this](const QString& t) { typed_ = t; });
    connect(lineEdit(), &QLineEdit::cursorPositionChanged, this, [this] { keepTypedText(); });
    // A date set by the program replaces whatever was typed.
    connect(this, &QDateTimeEdit::dateChanged, this, [this] { typed_.clear(); });
    // A click lands in the line edit, not here.
    lineEdit()->installEventFilter(this);
    // The base takes every year it can show, so that a year out of the
    // system's range is typed in full and refused with its own message
    // instead of losing the digit that leaves the range.
    setDateRange(QDate(100, 1, 1), QDate(LastYear, 12, 31));
}

bool TDateEdit::textIsDate() const
{
    return isDateText(lineEdit()->text());
}

bool TDateEdit::isDateText(QString t) const
{
    int pos = 0;
    if (validate(t, pos) == QValidator::Acceptable)
        return true;
    fixup(t);
    return validate(t, pos) == QValidator::Acceptable;
}

bool TDateEdit::exitAllowed()
{
    if (!textIsDate()) {
        app::Messages::show(app::Messages::standardText(QStringLiteral("Data inválida")), app::MsgType::Warning);
        setFocus();
        keepTypedText();
        // The day, not the whole text: typing there corrects it at once.
        setSelectedSection(DaySection);
        return false;
    }
    const int year = typedYear(lineEdit()->text());
    if (year >= FirstYear && year <= LastYear)
        return true;
    QString field = accessibleName();
    if (field.isEmpty())
        field = app::Messages::standardText(QStringLiteral("Data"));
    // The text in the user's language first, then the values: a filled-in
    // text is in no catalogue.
    app::Messages::show(app::Messages::standardText(QStringLiteral("O ano do campo \"%1\" deve estar entre %2 e %3."))
                            .arg(field)
                            .arg(FirstYear)
                            .arg(LastYear),
                        app::MsgType::Warning);
    setFocus();
    setSelectedSection(YearSection);
    return false;
}

void TDateEdit::keepTypedText()
{
    QLineEdit* edit = lineEdit();
    if (typed_.isEmpty() || edit->text() == typed_ || isDateText(typed_))
        return;
    // Unheard by the base, which would otherwise step in again; the
    // section it chose stays selected.
    const int start = edit->selectionStart();
    const int length = edit->selectionLength();
    const int cursor = edit->cursorPosition();
    const QSignalBlocker quiet(edit);
    edit->setText(typed_);
    if (length > 0)
        edit->setSelection(start, length);
    else
        edit->setCursorPosition(cursor);
}

void TDateEdit::showCalendar()
{
    if (!calendarPopup() || isReadOnly())
        return;
    // The base opens its calendar only from a press on its arrow.
    QStyleOptionComboBox option;
    option.initFrom(this);
    option.editable = true;
    option.subControls = QStyle::SC_All;
    const QPoint arrow =
        style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, this).center();
    QMouseEvent press(QEvent::MouseButtonPress, arrow, mapToGlobal(arrow), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    mousePressEvent(&press);
}

void TDateEdit::followModuleLanguage()
{
    // The process's locale is the host's; the month and day names follow
    // the language the user chose for the module.
    const i18n::LangDispatcher* languages = i18n::LangDispatcher::main();
    const int language = languages ? languages->activeLanguage() : 1;
    const QLocale locale = language == 2   ? QLocale(QLocale::Spanish, QLocale::Spain)
                           : language == 3 ? QLocale(QLocale::English, QLocale::UnitedStates)
                                           : QLocale(QLocale::Portuguese, QLocale::Brazil);
    if (QCalendarWidget* calendar = calendarWidget())
        calendar->setLocale(locale);
}

void TDateEdit::stepTypedText(int steps)
{
    const int index = currentSectionIndex();
    const Section section = sectionAt(index);
    QString text = lineEdit()->text();
    int run = 0;
    for (const auto& m : digitRuns().globalMatch(text)) {
        if (run++ != index)
            continue;
        int n = m.captured().toInt() + steps;
        int width = 2;
        // Days and months go round, as on a calendar; the year stops at the
        // ends of what the field shows.
        if (section == DaySection)
            n = (n - 1 + 31 * 100) % 31 + 1;
        else if (section == MonthSection)
            n = (n - 1 + 12 * 100) % 12 + 1;
        else {
            n = qBound(minimumDate().year(), n, LastYear);
            width = 4;
        }
        text.replace(m.capturedStart(), m.capturedLength(), QStringLiteral("%1").arg(n, width, 10, QLatin1Char('0')));
        lineEdit()->setText(text);
        setSelectedSection(section);
        return;
    }
}

QValidator::State TDateEdit::validate(QString& input, int& pos) const
{
    QString probe = input;
    int probePos = pos;
    const QValidator::State state = QDateEdit::validate(probe, probePos);
    // Qt would turn a day past the month's end into the month's last day.
    if (!sameNumbers(input, probe))
        return QValidator::Intermediate;
    input = probe;
    pos = probePos;
    return state;
}

void TDateEdit::fixup(QString& input) const
{
    // Padding is fine; another day, month or year than typed is not.
    QString probe = input;
    QDateEdit::fixup(probe);
    if (sameNumbers(input, probe))
        input = probe;
}

bool TDateEdit::focusNextPrevChild(bool next)
{
    // The base takes a separator for Tab; it moves between the parts.
    if (separatorKey_)
        return QDateEdit::focusNextPrevChild(next);
    if (!exitAllowed())
        return true;
    // The window's focus chain, not the field's sections.
    return QWidget::focusNextPrevChild(next);
}

void TDateEdit::focusInEvent(QFocusEvent* e)
{
    forgetTyping();
    QDateEdit::focusInEvent(e);
    keepTypedText();
    // The base starts at the year when entered backwards; a date is typed
    // from its day whichever way the user came.
    if (e->reason() == Qt::BacktabFocusReason)
        setSelectedSection(sectionAt(0));
}

void TDateEdit::focusOutEvent(QFocusEvent* e)
{
    forgetTyping();
    if (textIsDate()) {
        QDateEdit::focusOutEvent(e);
        return;
    }
    // The base would replace the text by the nearest date; only the line
    // edit hears of the focus going.
    QCoreApplication::sendEvent(lineEdit(), e);
    if (e->reason() != Qt::ActiveWindowFocusReason && e->reason() != Qt::PopupFocusReason)
        exitAllowed();
}

void TDateEdit::keyPressEvent(QKeyEvent* e)
{
    if (editPart(e)) {
        e->accept();
        return;
    }
    // Any other key ends the typing of a part (a modifier alone does not:
    // some keyboards need Shift for a digit).
    if (e->key() != Qt::Key_Shift && e->key() != Qt::Key_Control && e->key() != Qt::Key_Alt
        && e->key() != Qt::Key_AltGr && e->key() != Qt::Key_Meta)
        forgetTyping();
    // Enter would make the base replace the text by the nearest date; the
    // window's Enter rule then asks the field whether it may be left.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && !textIsDate()) {
        e->ignore();
        return;
    }
    const Qt::KeyboardModifiers held = e->modifiers() & ~Qt::KeypadModifier;
    if (calendarPopup()
        && ((e->key() == Qt::Key_Down && held == Qt::AltModifier) || (e->key() == Qt::Key_F4 && held == Qt::NoModifier))) {
        showCalendar();
        e->accept();
        return;
    }
    // The base would step from the last date it took, throwing the typed
    // text away.
    if (!textIsDate() && held == Qt::NoModifier) {
        const int steps = e->key() == Qt::Key_Up         ? 1
                          : e->key() == Qt::Key_Down     ? -1
                          : e->key() == Qt::Key_PageUp   ? 10
                          : e->key() == Qt::Key_PageDown ? -10
                                                         : 0;
        if (steps != 0) {
            stepTypedText(steps);
            e->accept();
            return;
        }
    }
    const QString key = e->text();
    const QScopedValueRollback<bool> separator(separatorKey_,
                                               key.size() == 1 && key[0].isPrint() && !key[0].isLetterOrNumber());
    QDateEdit::keyPressEvent(e);
    keepTypedText();
}

bool TDateEdit::editPart(const QKeyEvent* e)
{
    QLineEdit* edit = lineEdit();
    const Qt::KeyboardModifiers held = e->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier);
    if (held != Qt::NoModifier || isReadOnly())
        return false;
    const Mask mask = Mask::of(displayFormat());
    QString text = edit->text();
    if (!mask.fits(text))
        return false;
    const QString key = e->text();
    const bool digit = key.size() == 1 && key[0] >= u'0' && key[0] <= u'9';
    const bool separator = key.size() == 1 && !digit && !key[0].isSpace() && mask.literals.contains(key[0]);
    const bool backspace = e->key() == Qt::Key_Backspace;
    const bool del = e->key() == Qt::Key_Delete;
    const int arrow = e->key() == Qt::Key_Left ? -1 : e->key() == Qt::Key_Right ? 1 : 0;
    if (!digit && !separator && !backspace && !del && arrow == 0)
        return false;

    const int index = mask.partAt(edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition());
    const Mask::Part& part = mask.parts[index];
    const bool last = index + 1 == mask.parts.size();
    auto selectPart = [&](int i) { showTyped(text, mask.parts[i].start, mask.parts[i].width); };
    // Typing goes on in this part only while it shows what was typed and
    // nothing else was done in between.
    QString digits;
    const bool goingOn = typingPart_ == index && !edit->hasSelectedText()
                         && text.mid(part.start, part.width) == typingDigits_.rightJustified(part.width, u'0');
    if (goingOn)
        digits = typingDigits_;
    const bool movedOn = std::exchange(movedOn_, false);
    forgetTyping();

    if (arrow != 0) {
        selectPart(qBound(0, index + arrow, int(mask.parts.size()) - 1));
        return true;
    }
    if (separator) {
        // The mask has passed the separator already when the part before
        // it was complete; otherwise it ends the part being typed.
        if (!movedOn && !last)
            selectPart(index + 1);
        return true;
    }
    if (backspace && goingOn && digits.isEmpty()) {
        if (index > 0)
            selectPart(index - 1);
        return true;
    }
    if (backspace || del) {
        if (backspace && goingOn)
            digits.chop(1);
        else
            digits.clear();
    } else {
        // A complete last part takes no more digits: another would be a
        // typing slip, not a new year.
        if (goingOn && digits.size() == part.width)
            return true;
        digits += key;
    }
    text.replace(part.start, part.width, digits.rightJustified(part.width, u'0'));
    if (digit && Mask::complete(part, digits) && !last) {
        movedOn_ = true;
        selectPart(index + 1);
        return true;
    }
    showTyped(text, part.start + part.width, 0);
    typingPart_ = index;
    typingDigits_ = digits;
    return true;
}

void TDateEdit::showTyped(const QString& text, int start, int length)
{
    QLineEdit* edit = lineEdit();
    if (edit->text() != text) {
        // Heard by the base, which takes a date from it or notes that one is
        // pending; a text that is no date it would replace, and gets back.
        edit->setText(text);
        keepTypedText();
    }
    if (length > 0)
        edit->setSelection(start + length, -length);
    else
        edit->setCursorPosition(start);
    keepTypedText();
}

void TDateEdit::selectPartAt(int position)
{
    forgetTyping();
    QLineEdit* edit = lineEdit();
    const Mask mask = Mask::of(displayFormat());
    if (!mask.fits(edit->text()))
        return;
    const Mask::Part& p = mask.parts[mask.partAt(position)];
    showTyped(edit->text(), p.start, p.width);
}

void TDateEdit::forgetTyping()
{
    typingPart_ = -1;
    typingDigits_.clear();
    movedOn_ = false;
}

void TDateEdit::quietCalendar()
{
    QCalendarWidget* calendar = calendarWidget();
    if (!calendar)
        return;
    QObject* popup = calendar->parentWidget();
    // Moving about the calendar and closing it unchosen (Esc, a click
    // elsewhere) set the base's date, over the text as typed.
    disconnect(popup, SIGNAL(newDateSelected(QDate)), this, nullptr);
    disconnect(popup, SIGNAL(hidingCalendar(QDate)), this, nullptr);
}

bool TDateEdit::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != lineEdit())
        return QDateEdit::eventFilter(watched, event);
    const QEvent::Type type = event->type();
    if ((type == QEvent::MouseButtonRelease || type == QEvent::MouseButtonDblClick)
        && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        // The line edit first (a release on a selection would clear it),
        // then the part the click landed on is selected, so that typing
        // replaces it as after Tab.
        QLineEdit* edit = lineEdit();
        static_cast<QObject*>(edit)->event(event);
        if (hasFocus())
            selectPartAt(edit->cursorPositionAt(static_cast<QMouseEvent*>(event)->position().toPoint()));
        return true;
    }
    return QDateEdit::eventFilter(watched, event);
}

void TDateEdit::mousePressEvent(QMouseEvent* e)
{
    forgetTyping();
    if (calendarPopup()) {
        followModuleLanguage();
        quietCalendar();
    }
    QDateEdit::mousePressEvent(e);
    keepTypedText();
}

void TDateEdit::wheelEvent(QWheelEvent* e)
{
    forgetTyping();
    if (textIsDate()) {
        QDateEdit::wheelEvent(e);
        return;
    }
    const int steps = e->angleDelta().y() / 120;
    if (steps != 0)
        stepTypedText(steps);
    e->accept();
}

void TDateEdit::changeEvent(QEvent* e)
{
    // The base commits the text when its window is deactivated (a message
    // box opening), turning an impossible date into the nearest one.
    if (e->type() == QEvent::ActivationChange && !textIsDate()) {
        QWidget::changeEvent(e);
        return;
    }
    QDateEdit::changeEvent(e);
}

} // namespace controls
