#include "controls/NumEditRules.h"

#include <algorithm>
#include <cmath>

namespace controls {

namespace {

// Beyond this many integer digits the number no longer fits the field's
// precision of 20 significant digits and is written in exponent notation.
constexpr double kFixedLimit = 1e20;

QString formatted(double value, int decimals, const QLocale& locale, bool groups)
{
    if (value == 0)
        value = 0;   // no "-0,00"
    QLocale l = locale;
    l.setNumberOptions(groups ? QLocale::DefaultNumberOptions : QLocale::OmitGroupSeparator);
    if (std::fabs(value) >= kFixedLimit)
        return l.toString(value, 'E', 19);
    QString s = l.toString(value, 'f', decimals);
    // A negative number that rounds to zero is written without its sign.
    if (s.startsWith(l.negativeSign())) {
        bool allZero = true;
        for (QChar c : s)
            if (c.isDigit() && c != QLatin1Char('0'))
                allZero = false;
        if (allZero)
            s.remove(0, l.negativeSign().size());
    }
    return s;
}

bool isAsciiDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

} // namespace

QChar NumEditRules::decimalSeparator(const QLocale& locale)
{
    const QString s = locale.decimalPoint();
    return s.isEmpty() ? QLatin1Char('.') : s.at(0);
}

double NumEditRules::textToValue(const QString& text, QChar decimalSeparator,
                                 const QString& componentName)
{
    if (!componentName.isEmpty() && text == componentName)
        return 0;
    QString acc = QStringLiteral("0");
    bool hasSeparator = false;
    for (QChar c : text) {
        if (c == decimalSeparator && !hasSeparator) {
            acc += QLatin1Char('.');
            hasSeparator = true;
        } else if (isAsciiDigit(c)) {
            acc += c;
        }
    }
    double v = acc.toDouble();   // C notation: the separator was written as '.'
    if (acc != QLatin1String("0") && text.startsWith(QLatin1Char('-')))
        v = -v;
    return v;
}

double NumEditRules::textToValue(const QString& text, const QLocale& locale,
                                 const QString& componentName)
{
    return textToValue(text, decimalSeparator(locale), componentName);
}

QString NumEditRules::fixedText(double value, int decimals, const QLocale& locale)
{
    return formatted(value, decimals, locale, false);
}

QString NumEditRules::numberText(double value, int decimals, const QLocale& locale)
{
    return formatted(value, decimals, locale, true);
}

KeyOutcome NumEditRules::processKey(const EditState& state, QChar key, int decimals,
                                    QChar sep)
{
    KeyOutcome out;
    out.text = state.text;
    out.caret = state.caret;
    out.key = key;
    int selLength = state.selLength;

    const auto reject = [&] {
        out.beep = true;
        out.key = QChar();
    };
    const auto wholeSelected = [&] { return selLength == out.text.size(); };
    const auto setText = [&](const QString& t, int caret) {
        out.text = t;
        out.caret = caret;
        out.changed = true;
        selLength = 0;
    };
    const QChar minus = QLatin1Char('-');

    // Filter: only digits, separators, the minus sign and the edit keys pass.
    if (!out.key.isNull()) {
        if (out.key == QLatin1Char(',') || out.key == QLatin1Char('.'))
            out.key = sep;
        const char16_t k = out.key.unicode();
        const bool accepted = k == keychar::Copy || k == keychar::Backspace
            || k == keychar::Paste || k == keychar::Cut || k == u','
            || k == u'-' || k == u'.' || isAsciiDigit(out.key) || out.key == sep;
        if (!accepted)
            reject();
        else if (textToValue(out.text, sep) < 0 && out.caret == 0 && selLength == 0
                 && out.key != minus)
            reject();   // nothing may be typed in front of the minus sign
        else if (out.key == sep && decimals == 0)
            reject();
    }

    // The minus key toggles the sign instead of being typed, unless it
    // replaces the whole text.
    if (out.key == minus && !wholeSelected()) {
        const int s = out.caret;
        const int n = out.text.size();
        const double v = textToValue(out.text, sep);
        QString t = out.text;
        if (v > 0)
            t.prepend(minus);
        else if (v < 0)
            t.remove(0, 1);
        // Beside the same character; a caret in front of a minus sign that
        // goes stays at the start.
        setText(t, std::clamp(s + int(t.size() - n), 0, int(t.size())));
        out.key = QChar();
    }

    // The separator goes where the decimals begin: after an existing one,
    // or typed at the caret with at most `decimals` digits behind it.
    if (!out.key.isNull() && out.key == sep) {
        const int n = out.text.size();
        const int p = out.text.indexOf(sep) + 1;
        if (p > 0 && !wholeSelected()) {
            out.caret = p;
            out.changed = true;   // the selection, if any, is gone
            out.key = QChar();
        } else if (!wholeSelected() && out.caret + decimals < n) {
            setText(out.text.left(out.caret + decimals), out.caret);
        }
    }

    // A full decimal part takes a new digit by dropping its last one.
    // Copy and cut change no text, so they are left out.
    if (!out.key.isNull() && out.key != QChar(keychar::Copy) && out.key != QChar(keychar::Cut)) {
        const int n = out.text.size();
        const int p = out.text.indexOf(sep) + 1;
        if (p > 0 && out.caret >= p && n - p >= decimals && selLength == 0) {
            if (out.caret < n)
                setText(out.text.left(n - 1), out.caret);
            else if (out.key != QChar(keychar::Backspace))
                reject();
        }
    }
    return out;
}

} // namespace controls
