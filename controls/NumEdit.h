#pragma once
// TNumEdit: single-line field for numbers. While focused it holds the number
// as plain fixed-point text and filters what is typed; unfocused it paints
// the number formatted (thousands separators, fixed decimals, aligned).
// The number lives only in the text: every read of value() parses it.
// Numbers are written and read in the module's number format
// (core::numberLocale()).
#include "controls/GuardedExit.h"

#include <QLineEdit>

namespace controls {

class TNumEdit : public QLineEdit, public GuardedExit {
    Q_OBJECT
    Q_PROPERTY(int decimals READ decimals WRITE setDecimals)
    Q_PROPERTY(double maxValue READ maxValue WRITE setMaxValue)
    Q_PROPERTY(double minValue READ minValue WRITE setMinValue)
    Q_PROPERTY(bool showSeparator READ showSeparator WRITE setShowSeparator)
    Q_PROPERTY(double value READ value WRITE setValue)

public:
    explicit TNumEdit(QWidget* parent = nullptr);

    double value() const;
    // Writes the number as fixed-point text with decimals() places; a
    // focused field then has all its text selected.
    void setValue(double value);

    int decimals() const { return decimals_; }
    void setDecimals(int decimals);   // 0..255; reformats the current value

    // Only the horizontal part counts; default right.
    void setAlignment(Qt::Alignment alignment);

    // The range check runs when the focus leaves the field; both 0 means
    // no check, otherwise both limits apply.
    double maxValue() const { return maxValue_; }
    void setMaxValue(double v) { maxValue_ = v; }
    double minValue() const { return minValue_; }
    void setMinValue(double v) { minValue_ = v; }

    bool showSeparator() const { return showSeparator_; }
    void setShowSeparator(bool on);

    // What the field shows while it does not have the focus.
    QString paintedText() const;

    // Makes the font smaller, down to 7 points, until `widest` (as the field
    // shows it) fits: the field keeps its size and shows every value whole.
    void fitFontTo(double widest);

    // The range check (see GuardedExit).
    bool exitAllowed() override { return checkRange(); }

signals:
    // Focus came to the field from another control of its window.
    void enter();
    // Focus left for another control of the window and the range check passed.
    void exit();
    // Before the field handles a key; setting key to 0 swallows it.
    void keyDown(int& key, Qt::KeyboardModifiers shift);
    // A typed character before the field's own filters; null swallows it.
    void keyPress(QChar& key);
    // The range check failed. When nothing is connected the field beeps.
    void outOfRange();
    // The field sounded the default beep (a refused key, a failed check).
    void beeped();


protected:
    bool event(QEvent* e) override;
    bool focusNextPrevChild(bool next) override;
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    void beep();
    bool checkRange();
    void typeCharacter(QChar ch);
    bool fitsWidth(const QString& text) const;
    QRect textRect() const;

    int decimals_ = 2;
    double maxValue_ = 0;
    double minValue_ = 0;
    bool showSeparator_ = true;
    // The window's focus is on this field (survives the window losing and
    // regaining activation, as an application switch is no enter or exit).
    bool entered_ = false;
    bool selectAllOnPress_ = false;
};

} // namespace controls
