/*
 * A number field that keeps its value only as text: plain fixed-point text in the edit, and a
 * formatted version painted while the focus is elsewhere. A key passes from keyPressEvent()
 * through the keyDown and keyPress signals to typeCharacter(), which lets NumEditRules decide and
 * applies the outcome. checkRange() is the gate for leaving: Tab, focusOutEvent() and, through
 * exitAllowed(), the mouse guard ask it. entered_ remembers a visit to the field, so that enter
 * and exit are not repeated when the window loses activation in between.
 */
#include "controls/NumEdit.h"

#include "controls/NumEditRules.h"
#include "platform/core/FormatSettings.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLocale>
#include <QMetaMethod>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

namespace controls {

namespace {

// Horizontal space QLineEdit keeps between its frame and its text.
constexpr int kTextMargin = 2;

// The character a key types, as the field's filters see it: the control
// codes of Ctrl+letter, Backspace and Enter included; null for keys that
// type nothing (arrows, Home, Delete...), which go straight to the edit.
QChar typedCharacter(const QKeyEvent* e)
{
    const int key = e->key();
    const auto mods = e->modifiers() & ~Qt::KeypadModifier;
    if (key == Qt::Key_Backspace)
        return QChar(keychar::Backspace);
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        return QChar(keychar::Enter);
    if (key == Qt::Key_Escape)
        return QChar(27);
    // Ctrl together with Alt is let through to the key's text, because AltGr characters can arrive
    // that way. Ctrl and a letter becomes its control code, 1 to 26: Ctrl+C gives 3.
    if ((mods & Qt::ControlModifier) && !(mods & Qt::AltModifier)) {
        if (key >= Qt::Key_A && key <= Qt::Key_Z)
            return QChar(char16_t(key - Qt::Key_A + 1));
        return {};
    }
    const QString text = e->text();
    if (text.isEmpty() || text.at(0).unicode() < 32 || text.at(0).unicode() == 127)
        return {};
    return text.at(0);
}

} // namespace

TNumEdit::TNumEdit(QWidget* parent)
    : QLineEdit(parent)
{
    QLineEdit::setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    new ExitGuard(this);
}

double TNumEdit::value() const
{
    return NumEditRules::textToValue(text(), core::numberLocale(), objectName());
}

void TNumEdit::setValue(double v)
{
    setText(NumEditRules::fixedText(v, decimals_, core::numberLocale()));
    if (hasFocus())
        selectAll();
    update();
}

void TNumEdit::setDecimals(int decimals)
{
    decimals_ = qBound(0, decimals, 255);
    // The value makes a round trip through the text: 1.234 cut to two places is 1.23, and going
    // back to three gives 1.230.
    setValue(value());
}

void TNumEdit::setAlignment(Qt::Alignment alignment)
{
    const Qt::Alignment h = alignment & Qt::AlignHorizontal_Mask;
    if (h == (QLineEdit::alignment() & Qt::AlignHorizontal_Mask))
        return;
    QLineEdit::setAlignment(h | Qt::AlignVCenter);
    if (hasFocus())
        selectAll();
    update();
}

void TNumEdit::setShowSeparator(bool on)
{
    if (on == showSeparator_)
        return;
    showSeparator_ = on;
    update();
}

QString TNumEdit::paintedText() const
{
    const double v = value();
    return showSeparator_ ? NumEditRules::numberText(v, decimals_, core::numberLocale())
                          : NumEditRules::fixedText(v, decimals_, core::numberLocale());
}

void TNumEdit::beep()
{
    emit beeped();
    QApplication::beep();
}

bool TNumEdit::checkRange()
{
    // A limit of 0 counts as soon as the other is set: with 0 and 100, -1 fails while 0 and 100
    // pass.
    if (maxValue_ == 0 && minValue_ == 0)
        return true;
    const double v = value();
    if (v >= minValue_ && v <= maxValue_)
        return true;
    // A connected handler replaces the beep. It runs before the text is selected and the focus
    // taken back, so a message box it opens does not keep the focus.
    if (isSignalConnected(QMetaMethod::fromSignal(&TNumEdit::outOfRange)))
        emit outOfRange();
    else
        beep();
    selectAll();
    setFocus();
    return false;
}

bool TNumEdit::focusNextPrevChild(bool next)
{
    // Tab and Shift+Tab ask the range check before the focus moves, so the
    // neighbour is not entered when the field keeps the focus.
    if (!checkRange())
        return true;
    return QLineEdit::focusNextPrevChild(next);
}

bool TNumEdit::event(QEvent* e)
{
    // The window's short cuts come before the field's own keys (Ctrl+Z of a
    // menu is the menu's, not the edit's undo); a key no short cut takes
    // still reaches keyPressEvent.
    if (e->type() == QEvent::ShortcutOverride) {
        e->ignore();
        return false;
    }
    return QLineEdit::event(e);
}

void TNumEdit::keyPressEvent(QKeyEvent* e)
{
    int key = e->key();
    // Handlers can only swallow the key: a change to something other than 0 has no effect, as the
    // code below reads the event again.
    emit keyDown(key, e->modifiers());
    if (key == 0) {
        e->accept();
        return;
    }
    QChar ch = typedCharacter(e);
    if (ch.isNull() || isReadOnly()) {
        QLineEdit::keyPressEvent(e);
        return;
    }
    // Accepted before the filters run, so even a refused key does not go on to the parent; Enter
    // and Esc are included.
    e->accept();
    emit keyPress(ch);
    if (!ch.isNull())
        typeCharacter(ch);
}

void TNumEdit::typeCharacter(QChar ch)
{
    const QLocale& locale = core::numberLocale();
    EditState state;
    state.text = text();
    // With a selection the cursor may be at either end of it, so the start is what counts: 234
    // selected in 12345 gives caret 1 and length 3.
    state.caret = hasSelectedText() ? selectionStart() : cursorPosition();
    state.selLength = hasSelectedText() ? selectedText().size() : 0;

    const KeyOutcome out = NumEditRules::processKey(state, ch, decimals_,
                                                    NumEditRules::decimalSeparator(locale));
    if (out.changed) {
        // setText() drops the selection and the undo history and moves the cursor to the end, so
        // it is called only for a real change and the caret is set after it.
        if (out.text != text())
            setText(out.text);
        setCursorPosition(out.caret);
    }
    if (out.beep)
        beep();
    if (out.key.isNull())
        return;

    switch (out.key.unicode()) {
    case keychar::Copy: copy(); break;
    case keychar::Paste: paste(); break;
    case keychar::Cut: cut(); break;
    case keychar::Backspace: backspace(); break;
    default: {
        // Like an edit that does not scroll, the field takes no more text
        // than it can show.
        QString next = text();
        const int at = hasSelectedText() ? selectionStart() : cursorPosition();
        next.replace(at, hasSelectedText() ? selectedText().size() : 0, out.key);
        if (fitsWidth(next))
            insert(QString(out.key));
    }
    }
}

QRect TNumEdit::textRect() const
{
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    QRect r = style()->subElementRect(QStyle::SE_LineEditContents, &panel, this);
    return r.marginsRemoved(textMargins());
}

void TNumEdit::fitFontTo(double widest)
{
    const QString text = showSeparator_ ? NumEditRules::numberText(widest, decimals_, core::numberLocale())
                                        : NumEditRules::fixedText(widest, decimals_, core::numberLocale());
    QFont f = font();
    // The font is set in each pass because fitsWidth() measures with the field's own font. From 9
    // points the steps are 8.5, 8, 7.5 and 7, where it stops even if the text is still too wide.
    while (!fitsWidth(text) && f.pointSizeF() > 7) {
        f.setPointSizeF(f.pointSizeF() - 0.5);
        setFont(f);
    }
}

bool TNumEdit::fitsWidth(const QString& text) const
{
    return fontMetrics().horizontalAdvance(text) <= textRect().width() - 2 * kTextMargin;
}

void TNumEdit::focusInEvent(QFocusEvent* e)
{
    const bool entering = !entered_;
    entered_ = true;
    // Back from another window entered_ is still set, so a half-typed text is left as it was.
    if (entering)
        setText(NumEditRules::fixedText(value(), decimals_, core::numberLocale()));
    QLineEdit::focusInEvent(e);
    if (entering)
        emit enter();
    selectAll();
    selectAllOnPress_ = e->reason() == Qt::MouseFocusReason;
}

void TNumEdit::focusOutEvent(QFocusEvent* e)
{
    // Another window or a pop-up taking the focus is no exit from the field.
    if (e->reason() == Qt::ActiveWindowFocusReason || e->reason() == Qt::PopupFocusReason) {
        QLineEdit::focusOutEvent(e);
        update();
        return;
    }
    // On failure checkRange() has already asked for the focus back; entered_ stays set, so that
    // return is not a new enter.
    if (!checkRange())
        return;
    entered_ = false;
    update();
    QLineEdit::focusOutEvent(e);
    emit exit();
}

void TNumEdit::mousePressEvent(QMouseEvent* e)
{
    // The press moves the cursor and drops the selection made in focusInEvent(), so the selection
    // is made again after it.
    QLineEdit::mousePressEvent(e);
    // A click that brought the focus selects the whole number.
    if (selectAllOnPress_ && e->button() == Qt::LeftButton)
        selectAll();
    selectAllOnPress_ = false;
}

void TNumEdit::paintEvent(QPaintEvent* e)
{
    if (hasFocus()) {
        QLineEdit::paintEvent(e);
        return;
    }
    QPainter p(this);
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &p, this);

    const QRect r = textRect();
    const QString t = paintedText();
    const QFontMetrics fm = fontMetrics();
    const int w = fm.horizontalAdvance(t);
    int x = r.left() + kTextMargin;
    switch (QLineEdit::alignment() & Qt::AlignHorizontal_Mask) {
    case Qt::AlignRight:
        // QRect::right() is the last pixel inside, hence the + 1: with left 4, width 100 and a
        // text of 30, x is 104 - 30 - 2 = 72.
        x = r.right() + 1 - w - kTextMargin;
        break;
    case Qt::AlignHCenter:
        x = (r.left() + r.right() + 1 - w) / 2;
        break;
    default:
        break;
    }
    const int y = r.top() + (r.height() - fm.height() + 1) / 2;
    p.setClipRect(r);
    p.setFont(font());
    p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Text));
    p.drawText(x, y + fm.ascent(), t);
}

} // namespace controls
