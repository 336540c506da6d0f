#pragma once
// The number rules of the numeric edit field, kept free of widgets so they
// can be checked case by case: how its text reads as a number, how a number
// is written into it, and what a typed character does to the text.
#include <QChar>
#include <QLocale>
#include <QString>

namespace controls {

// Character codes the key pipeline knows by number (what the keyboard
// delivers as characters for Ctrl+C, Backspace, Enter, Ctrl+V and Ctrl+X).
namespace keychar {
inline constexpr char16_t Copy = 3;
inline constexpr char16_t Backspace = 8;
inline constexpr char16_t Enter = 13;
inline constexpr char16_t Paste = 22;
inline constexpr char16_t Cut = 24;
}

// What the field looks like when a character arrives. Positions count
// characters from 0 (0 is before the first character).
struct EditState {
    QString text;
    int caret = 0;          // start of the selection when there is one
    int selLength = 0;
};

// What the pipeline decided: the text and caret it left (the selection is
// gone when the text was changed), whether it beeped, and the character that
// the field still has to apply (null: nothing is inserted).
struct KeyOutcome {
    QString text;
    int caret = 0;          // 0 to text.size(), as the state's was
    bool changed = false;   // text or caret set by the pipeline (selection gone)
    bool beep = false;
    QChar key;
};

class NumEditRules {
public:
    // Reads a text as the field does: only digits and the first decimal
    // separator count, a minus sign counts only as the first character, and
    // anything that holds no number reads as 0. A text equal to the field's
    // own name (what a designer shows for 0) also reads as 0.
    static double textToValue(const QString& text, QChar decimalSeparator,
                              const QString& componentName = {});
    static double textToValue(const QString& text, const QLocale& locale,
                              const QString& componentName = {});

    // Fixed-point text with `decimals` places and no thousands separators:
    // what the field holds while it is edited.
    static QString fixedText(double value, int decimals, const QLocale& locale);
    // The same number with thousands separators: what the field paints
    // while it does not have the focus.
    static QString numberText(double value, int decimals, const QLocale& locale);

    // Runs one typed character through the field's filters (sign toggle,
    // decimal separator placement, fixed number of decimals).
    static KeyOutcome processKey(const EditState& state, QChar key, int decimals,
                                 QChar decimalSeparator);

    static QChar decimalSeparator(const QLocale& locale);
};

} // namespace controls
