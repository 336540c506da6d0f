// The numeric field's rules: a typed character against a field state, and
// the number written into the field and read back.
//
// Invariants: the caret handed back lies within the text handed back; a
// beep inserts nothing; a text left alone keeps its caret; nothing is typed
// in front of a minus sign; the minus key reaches the field only to replace
// the whole text; a field that held at most `decimals` characters after its
// separator still does once the character is inserted; the number a field
// shows, with or without thousands separators, reads back as that number.
#include "controls/NumEditRules.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

using controls::EditState;
using controls::KeyOutcome;
using controls::NumEditRules;

namespace {

[[noreturn]] void fail(const char* what)
{
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
}

// The input read front to back, so that seeds can be written by hand: a
// byte is a Latin-1 character, 0xFF followed by two bytes a UTF-16 unit;
// past the end every byte reads 0.
class Input {
public:
    Input(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    uint8_t byte() { return pos_ < size_ ? data_[pos_++] : 0; }
    int inRange(int lo, int hi) { return lo + byte() % (hi - lo + 1); }
    QChar character()
    {
        const uint8_t b = byte();
        if (b != 0xFF)
            return QChar(char16_t(b));
        const uint8_t lo = byte();
        return QChar(char16_t(lo | (byte() << 8)));
    }
    double number()
    {
        uint64_t bits = 0;
        for (int i = 0; i < 8; ++i)
            bits |= uint64_t(byte()) << (8 * i);
        double v;
        std::memcpy(&v, &bits, sizeof v);
        return v;
    }

private:
    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
};

int afterSeparator(const QString& text, QChar sep)
{
    const qsizetype p = text.indexOf(sep);
    return p < 0 ? 0 : int(text.size() - p - 1);
}

// Key: separator (even ',', odd '.'), decimals, text length, the text,
// caret, selection length, the key.
void checkKey(Input& in)
{
    const QChar sep = in.byte() % 2 == 0 ? QLatin1Char(',') : QLatin1Char('.');
    const int decimals = in.inRange(0, 6);
    EditState state;
    const int length = in.inRange(0, 24);
    for (int i = 0; i < length; ++i)
        state.text += in.character();
    state.caret = in.inRange(0, int(state.text.size()));
    state.selLength = in.inRange(0, int(state.text.size()) - state.caret);
    const QChar key = in.character();

    const KeyOutcome out = NumEditRules::processKey(state, key, decimals, sep);

    if (out.caret < 0 || out.caret > out.text.size())
        fail("caret outside the text");
    if (out.beep && !out.key.isNull())
        fail("a refused key is still inserted");
    if (!out.changed && (out.text != state.text || out.caret != state.caret))
        fail("text or caret changed without saying so");
    if (NumEditRules::textToValue(state.text, sep) < 0 && state.caret == 0 && state.selLength == 0
        && key != QLatin1Char('-') && !out.key.isNull())
        fail("a character typed in front of the minus sign");
    if (out.key == QLatin1Char('-') && state.selLength != state.text.size())
        fail("the minus key typed into part of the text");

    // What the field then does: the character replaces the selection left
    // (none once the rules set the text) at the caret.
    const bool typed = out.key == sep || out.key == QLatin1Char('-')
                       || (out.key >= QLatin1Char('0') && out.key <= QLatin1Char('9'));
    if (typed && state.text.count(sep) <= 1 && afterSeparator(state.text, sep) <= decimals) {
        QString result = out.text;
        result.replace(out.caret, out.changed ? 0 : state.selLength, out.key);
        if (result.count(sep) > 1 || afterSeparator(result, sep) > decimals)
            fail("more decimals than the field takes");
    }
}

// Number: locale (even pt_BR, odd C), decimals, the number's 8 bytes
// (little-endian IEEE 754).
void checkNumber(Input& in)
{
    const QLocale locale = in.byte() % 2 == 0 ? QLocale(QLocale::Portuguese, QLocale::Brazil) : QLocale::c();
    const int decimals = in.inRange(0, 6);
    const double v = in.number();
    if (!std::isfinite(v) || std::fabs(v) >= 1e15)
        return;
    const double tolerance = 0.5 * std::pow(10.0, -decimals) + 1e-9 * std::max(1.0, std::fabs(v));
    const QString fixed = NumEditRules::fixedText(v, decimals, locale);
    if (std::fabs(NumEditRules::textToValue(fixed, locale) - v) > tolerance)
        fail("the edited text does not read back as its number");
    const QString painted = NumEditRules::numberText(v, decimals, locale);
    if (std::fabs(NumEditRules::textToValue(painted, locale) - v) > tolerance)
        fail("the painted text does not read back as its number");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // First byte: even a key, odd a number.
    Input in(data, size);
    if (in.byte() % 2 == 0)
        checkKey(in);
    else
        checkNumber(in);
    return 0;
}
