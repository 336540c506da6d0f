// The numeric field in a pt_BR locale (decimal comma, full-stop thousands):
// its number rules case by case, and the real widget driven by key presses,
// focus changes and mouse clicks.
#include "controls/NumEdit.h"
#include "controls/NumEditRules.h"
#include "controls/GuardedExit.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QImage>
#include <QSignalSpy>
#include <QTest>

using controls::NumEditRules;
using controls::TNumEdit;

// Runs as Qt Test slots: a function ending in _data fills a table, and its partner without the
// suffix runs once per row, reading the columns with QFETCH. Before each run init() builds a fresh
// window holding the field and a plain neighbour, and cleanup() destroys it, so no text, limit or
// focus carries over. The pure rule tests call NumEditRules directly and leave the widgets alone.
// The others enter the field, send keys or clicks, then compare text, selection, caret, painted
// text and signals. Focus starts on the neighbour, so each entry into the field is a real one.
class TstNumEdit : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void parseRule_data();
    void parseRule();
    void formatRule_data();
    void formatRule();

    void signToggleKeepsTheCaretInside_data();
    void signToggleKeepsTheCaretInside();
    void typing_data();
    void typing();
    void refusesWhatDoesNotFit();

    void leaveShowsFormattedAndEnterNormalises();
    void pastedTextReadsAndPaints();
    void rangeCheck_data();
    void rangeCheck();
    void failedExitLeavesTheNeighbourUntouched_data();
    void failedExitLeavesTheNeighbourUntouched();
    void clickIntoFieldSelectsAll();
    void decimalsWriteReformats();
    void paintingFollowsAlignment_data();
    void paintingFollowsAlignment();

private:
    void focusField();
    QWidget* window_ = nullptr;
    TNumEdit* field_ = nullptr;
    QLineEdit* other_ = nullptr;
};

void TstNumEdit::initTestCase()
{
    // Must run before any field is created or any QLocale() is built: the rule tests pass
    // QLocale() and so get this default, and every expected text relies on its comma and full
    // stop.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
}

void TstNumEdit::init()
{
    window_ = new QWidget;
    auto* layout = new QHBoxLayout(window_);
    // Created before the neighbour, which puts it first in the tab order: Tab leads from the field
    // to other_, and Shift+Tab leads back.
    field_ = new TNumEdit(window_);
    field_->setObjectName(QStringLiteral("NumEdit1"));
    // Leaves room for the texts in the tables, since the field refuses digits that do not fit;
    // refusesWhatDoesNotFit narrows it on purpose.
    field_->setMinimumWidth(160);
    other_ = new QLineEdit(window_);
    layout->addWidget(field_);
    layout->addWidget(other_);
    window_->show();
    QApplication::setActiveWindow(window_);
    // The focus checks need an active window, so a run stops here if the window never becomes
    // active.
    QVERIFY(QTest::qWaitForWindowActive(window_));
    // Keeps the field unfocused at the start. Tests that look at the painted number, or at what
    // happens on entry, depend on it.
    other_->setFocus();
}

void TstNumEdit::cleanup()
{
    // The window is the parent of both controls, so this deletes them too; init() assigns all
    // three pointers again before the next run.
    delete window_;
    window_ = nullptr;
}

void TstNumEdit::focusField()
{
    // Entering selects the whole text, so keys typed straight afterwards replace it. A failed
    // check below returns from this helper only, not from the calling test.
    field_->setFocus(Qt::TabFocusReason);
    QVERIFY(field_->hasFocus());
}

// ---- pure rules -------------------------------------------------------

void TstNumEdit::parseRule_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");
    QTest::newRow("empty") << "" << 0.0;
    QTest::newRow("lone minus") << "-" << 0.0;
    QTest::newRow("letters") << "abc" << 0.0;
    QTest::newRow("fixed") << "1234,50" << 1234.5;
    QTest::newRow("thousands ignored") << "1.234,5" << 1234.5;
    // The second comma is dropped and its digits join the decimals: "1,2,3" reads as 1,23.
    QTest::newRow("only first comma") << "1,2,3" << 1.23;
    QTest::newRow("negative") << "-12,5" << -12.5;
    // A minus counts only in front of the number; here and in the next row it is skipped like a
    // letter.
    QTest::newRow("trailing minus ignored") << "12-" << 12.0;
    QTest::newRow("inner minus ignored") << "1-2" << 12.0;
    QTest::newRow("minus zero") << "-0,00" << 0.0;
    // Everything but digits and the first comma is skipped, leaving 12,5.
    QTest::newRow("blanks and letters") << " 1 a2,x5" << 12.5;
    // A text equal to the control's name reads as 0, although its digit alone would give 1. The
    // next row shows that merely starting with the name is not enough: "NumEdit12" gives 12.
    QTest::newRow("own name") << "NumEdit1" << 0.0;
    QTest::newRow("not the name") << "NumEdit12" << 12.0;
}

void TstNumEdit::parseRule()
{
    QFETCH(QString, text);
    QFETCH(double, value);
    // QCOMPARE compares doubles with a relative tolerance, so 1.23 need not match to the last bit,
    // but an expected 0 must be exactly zero.
    QCOMPARE(NumEditRules::textToValue(text, QLocale(), QStringLiteral("NumEdit1")), value);
}

void TstNumEdit::formatRule_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("decimals");
    // The same value in two notations: "fixed" has no thousands separators and is the form used
    // for editing, "number" has them and is the form painted.
    QTest::addColumn<QString>("fixed");
    QTest::addColumn<QString>("number");
    QTest::newRow("zero") << 0.0 << 2 << "0,00" << "0,00";
    QTest::newRow("thousands") << 1234.0 << 2 << "1234,00" << "1.234,00";
    QTest::newRow("millions") << -1234567.891 << 2 << "-1234567,89" << "-1.234.567,89";
    QTest::newRow("rounded") << 1.2345 << 2 << "1,23" << "1,23";
    QTest::newRow("no decimals") << 3.0 << 0 << "3" << "3";
    QTest::newRow("no decimals rounds") << 2.6 << 0 << "3" << "3";
    // Rounding to two decimals leaves zero, and the sign must go with it: never "-0,00".
    QTest::newRow("tiny negative") << -0.001 << 2 << "0,00" << "0,00";
    QTest::newRow("three decimals") << 1000.5 << 3 << "1000,500" << "1.000,500";
}

void TstNumEdit::formatRule()
{
    QFETCH(double, value);
    QFETCH(int, decimals);
    QFETCH(QString, fixed);
    QFETCH(QString, number);
    QCOMPARE(NumEditRules::fixedText(value, decimals, QLocale()), fixed);
    QCOMPARE(NumEditRules::numberText(value, decimals, QLocale()), number);
}

// ---- typing -----------------------------------------------------------

// Keys as a string: '\b' Backspace, '\r' Enter, '\3' Ctrl+C, '\x18' Ctrl+X;
// any other character is typed as itself.
static void press(QWidget* w, const QString& keys)
{
    // The default branch converts to Latin-1, so keys should hold only characters from that set.
    for (QChar c : keys) {
        switch (c.unicode()) {
        case '\b': QTest::keyClick(w, Qt::Key_Backspace); break;
        case '\r': QTest::keyClick(w, Qt::Key_Return); break;
        case 3: QTest::keyClick(w, Qt::Key_C, Qt::ControlModifier); break;
        case 0x18: QTest::keyClick(w, Qt::Key_X, Qt::ControlModifier); break;
        default: QTest::keyClick(w, c.toLatin1()); break;
        }
    }
}

// The rules alone: the caret they hand back must lie within the text they
// hand back, whatever the widget would make of it.
void TstNumEdit::signToggleKeepsTheCaretInside_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("caret");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("expectedCaret");

    // Removing the minus moves the caret one place left, which from 0 would give -1; it has to
    // stop at 0. From 4 in "-345" it goes to 3, the end of "345".
    QTest::newRow("before the minus of a negative") << "-345" << 0 << "345" << 0;
    QTest::newRow("after the minus of a negative") << "-345" << 1 << "345" << 0;
    QTest::newRow("end of a negative") << "-345" << 4 << "345" << 3;
    QTest::newRow("start of a positive") << "345" << 0 << "-345" << 1;
}

void TstNumEdit::signToggleKeepsTheCaretInside()
{
    QFETCH(QString, text);
    QFETCH(int, caret);
    QFETCH(QString, expected);
    QFETCH(int, expectedCaret);
    const controls::KeyOutcome out =
        NumEditRules::processKey({text, caret, 0}, QLatin1Char('-'), 2, QLatin1Char(','));
    QCOMPARE(out.text, expected);
    QCOMPARE(out.caret, expectedCaret);
    // The toggle is already complete in the returned text, so no key comes back and nothing beeps.
    QVERIFY(out.key.isNull());
    QVERIFY(!out.beep);
}

void TstNumEdit::typing_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("selStart");
    QTest::addColumn<int>("selLength");   // 0: caret at selStart
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("caret");
    QTest::addColumn<int>("beeps");

    QTest::newRow("digits into empty") << "" << 0 << 0 << 2 << "12" << "12" << 2 << 0;
    QTest::newRow("full stop becomes comma") << "12" << 2 << 0 << 2 << "." << "12," << 3 << 0;
    // A number has one comma, so a second separator is not inserted: the caret jumps from 0 to 3,
    // just behind the existing comma.
    QTest::newRow("full stop jumps past comma") << "12,5" << 0 << 0 << 2 << "." << "12,5" << 3 << 0;
    QTest::newRow("comma jumps past comma") << "12,5" << 1 << 0 << 2 << "," << "12,5" << 3 << 0;
    // The comma inside the selection is about to be replaced, so it does not count as an existing
    // one.
    QTest::newRow("comma over whole text") << "12,5" << 0 << 4 << 2 << ",7" << ",7" << 2 << 0;
    // Splitting "12345" after the 12 would leave three decimals, 345; the last is cut to keep two.
    QTest::newRow("comma keeps two decimals") << "12345" << 2 << 0 << 2 << "," << "12,34" << 3 << 0;
    QTest::newRow("full decimals at end") << "1,23" << 4 << 0 << 2 << "4" << "1,23" << 4 << 1;
    // With the decimals full, a digit typed among them pushes out the last: 1,23 becomes 1,923 and
    // then 1,92. At the very end, as in the row above, there is nothing to push out and the key is
    // refused with a beep.
    QTest::newRow("digit after comma drops last") << "1,23" << 2 << 0 << 2 << "9" << "1,92" << 3 << 0;
    // Between two full decimals Backspace takes the 2 before the caret and the trailing 3 as well,
    // leaving "1,". At the end of the text, in the next row, it takes one character.
    QTest::newRow("backspace in full decimals") << "1,23" << 3 << 0 << 2 << "\b" << "1," << 2 << 0;
    QTest::newRow("backspace at end") << "1,23" << 4 << 0 << 2 << "\b" << "1,2" << 3 << 0;
    // The selected digit makes room for the new one, so full decimals do not refuse it.
    QTest::newRow("digit over selected decimal") << "1,23" << 3 << 1 << 2 << "7" << "1,27" << 4 << 0;
    QTest::newRow("minus toggles sign") << "5,00" << 1 << 0 << 2 << "-" << "-5,00" << 2 << 0;
    QTest::newRow("minus twice restores") << "5,00" << 1 << 0 << 2 << "--" << "5,00" << 1 << 0;
    // Zero has no sign to toggle: text and caret stay put, without a beep.
    QTest::newRow("minus on zero") << "0,00" << 2 << 0 << 2 << "-" << "0,00" << 2 << 0;
    // With everything selected the minus starts a new number instead of toggling the old one.
    QTest::newRow("minus over whole text") << "5,00" << 0 << 4 << 2 << "-3" << "-3" << 2 << 0;
    QTest::newRow("minus before the minus") << "-345" << 0 << 0 << 2 << "-" << "345" << 0 << 0;
    // Nothing may stand in front of the minus, so the digit is refused with a beep.
    QTest::newRow("digit before minus") << "-5,00" << 0 << 0 << 2 << "7" << "-5,00" << 0 << 1;
    QTest::newRow("digit after minus") << "-5,00" << 1 << 0 << 2 << "7" << "-75,00" << 2 << 0;
    QTest::newRow("no decimals refuses comma") << "12" << 2 << 0 << 0 << "," << "12" << 2 << 1;
    QTest::newRow("Enter refused") << "12" << 2 << 0 << 2 << "\r" << "12" << 2 << 1;
    // One beep for each refused key, the blank included.
    QTest::newRow("letters refused") << "12" << 1 << 0 << 2 << "ab " << "12" << 1 << 3;
    // Ctrl+C must pass through untouched even with the caret among full decimals, where an
    // ordinary key would drop the last one.
    QTest::newRow("copy keeps full decimals") << "1,23" << 2 << 0 << 2 << "\3" << "1,23" << 2 << 0;
    QTest::newRow("cut takes selection") << "1234" << 1 << 2 << 2 << "\x18" << "14" << 1 << 0;
}

void TstNumEdit::typing()
{
    QFETCH(QString, text);
    QFETCH(int, selStart);
    QFETCH(int, selLength);
    QFETCH(int, decimals);
    QFETCH(QString, keys);
    QFETCH(QString, expected);
    QFETCH(int, caret);
    QFETCH(int, beeps);

    // The order matters: writing the decimals reformats the text, and entering the field
    // normalises and selects it. Set earlier, a start text such as "12" would have become "12,00".
    field_->setDecimals(decimals);
    focusField();
    field_->setText(text);
    if (selLength > 0)
        field_->setSelection(selStart, selLength);
    else
        field_->setCursorPosition(selStart);

    // Attached after the setup, so only beeps caused by the keys are counted.
    QSignalSpy beeped(field_, &TNumEdit::beeped);
    press(field_, keys);
    QCOMPARE(field_->text(), expected);
    QCOMPARE(field_->cursorPosition(), caret);
    QCOMPARE(beeped.count(), beeps);
}

void TstNumEdit::refusesWhatDoesNotFit()
{
    field_->setMinimumWidth(0);
    field_->setFixedWidth(34);
    field_->setDecimals(0);
    focusField();
    press(field_, QStringLiteral("123456789"));
    // How many digits fit depends on the font, so the test sets bounds instead of a number. The
    // prefix check below proves that the digits kept are the first ones typed, with none missing
    // in between.
    QVERIFY(field_->text().size() < 9);
    QVERIFY(field_->text().size() >= 2);
    QVERIFY(QStringLiteral("123456789").startsWith(field_->text()));
}

// ---- focus, range, mouse ------------------------------------------------

void TstNumEdit::leaveShowsFormattedAndEnterNormalises()
{
    QCOMPARE(field_->value(), 0.0);
    QCOMPARE(field_->paintedText(), QStringLiteral("0,00"));

    focusField();
    QCOMPARE(field_->text(), QStringLiteral("0,00"));
    QCOMPARE(field_->selectedText(), QStringLiteral("0,00"));
    // Replaces the selected "0,00".
    press(field_, QStringLiteral("1234"));
    QTest::keyClick(field_, Qt::Key_Tab);
    QVERIFY(other_->hasFocus());
    QCOMPARE(field_->text(), QStringLiteral("1234"));   // leaving does not reformat
    QCOMPARE(field_->paintedText(), QStringLiteral("1.234,00"));

    // A text typed in the locale's own notation is normalised on entry.
    field_->setText(QStringLiteral("1.234,5"));
    // The entry reads 1234.5 from the text and writes it back with two decimals and no thousands
    // separator.
    QTest::keyClick(other_, Qt::Key_Backtab, Qt::ShiftModifier);
    QVERIFY(field_->hasFocus());
    QCOMPARE(field_->text(), QStringLiteral("1234,50"));
    QCOMPARE(field_->selectedText(), QStringLiteral("1234,50"));
}

void TstNumEdit::pastedTextReadsAndPaints()
{
    focusField();
    QApplication::clipboard()->setText(QStringLiteral("1,2345"));
    field_->selectAll();
    QTest::keyClick(field_, Qt::Key_V, Qt::ControlModifier);
    // Pasting is not held to the two decimals that typing is, and value() keeps all four. Painting
    // rounds without touching the text; only the next entry rewrites it as "1,23".
    QCOMPARE(field_->text(), QStringLiteral("1,2345"));
    QCOMPARE(field_->value(), 1.2345);
    QTest::keyClick(field_, Qt::Key_Tab);
    QCOMPARE(field_->paintedText(), QStringLiteral("1,23"));
    field_->setFocus(Qt::TabFocusReason);
    QCOMPARE(field_->text(), QStringLiteral("1,23"));
}

void TstNumEdit::rangeCheck_data()
{
    QTest::addColumn<double>("minValue");
    QTest::addColumn<double>("maxValue");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("handler");
    QTest::addColumn<bool>("passes");

    // Both limits at 0 mean no check at all.
    QTest::newRow("no range") << 0.0 << 0.0 << "-99" << false << true;
    QTest::newRow("inside") << 1.0 << 10.0 << "5" << false << true;
    QTest::newRow("upper limit") << 1.0 << 10.0 << "10" << false << true;
    QTest::newRow("above beeps") << 1.0 << 10.0 << "11" << false << false;
    QTest::newRow("above calls handler") << 1.0 << 10.0 << "11" << true << false;
    QTest::newRow("below") << 1.0 << 10.0 << "0,5" << false << false;
    // One limit other than 0 switches the check on for both, so the 0 minimum is now real and -1
    // fails.
    QTest::newRow("only max set") << 0.0 << 10.0 << "-1" << false << false;
    // With a minimum above the maximum no number can pass: 3 and 0 lie below 5, and 7 lies above
    // 0.
    QTest::newRow("inverted range, inside-ish") << 5.0 << 0.0 << "3" << false << false;
    QTest::newRow("inverted range, zero") << 5.0 << 0.0 << "0" << false << false;
    QTest::newRow("inverted range, above") << 5.0 << 0.0 << "7" << false << false;
}

void TstNumEdit::rangeCheck()
{
    QFETCH(double, minValue);
    QFETCH(double, maxValue);
    QFETCH(QString, typed);
    QFETCH(bool, handler);
    QFETCH(bool, passes);

    field_->setMinValue(minValue);
    field_->setMaxValue(maxValue);
    // Rows with a handler connect to outOfRange, and that connection takes the place of the beep:
    // either the handler runs once or the field beeps once.
    int handled = 0;
    if (handler)
        connect(field_, &TNumEdit::outOfRange, this, [&] { ++handled; });
    focusField();
    field_->clear();
    press(field_, typed);
    const QString text = field_->text();

    QSignalSpy beeped(field_, &TNumEdit::beeped);
    QSignalSpy exited(field_, &TNumEdit::exit);
    // A refused exit must not look like a new entry either, so enter is watched along with exit.
    QSignalSpy entered(field_, &TNumEdit::enter);
    QTest::keyClick(field_, Qt::Key_Tab);

    QCOMPARE(field_->text(), text);   // the value is never changed
    if (passes) {
        QVERIFY(other_->hasFocus());
        QCOMPARE(exited.count(), 1);
        QCOMPARE(beeped.count(), 0);
    } else {
        QVERIFY(field_->hasFocus());
        QCOMPARE(exited.count(), 0);
        QCOMPARE(entered.count(), 0);
        // The refused text is selected, ready to be typed over.
        QCOMPARE(field_->selectedText(), text);
        QCOMPARE(handled, handler ? 1 : 0);
        QCOMPARE(beeped.count(), handler ? 0 : 1);
        // Still usable: a correct number lets the focus go.
        field_->setMinValue(0);
        // Lowering the minimum alone would still leave 0 to 10, which refuses 11. With both limits
        // at 0 the check is off and the unchanged text may leave; the exit count of 1 also shows
        // that the refused attempt added none.
        field_->setMaxValue(0);
        QTest::keyClick(field_, Qt::Key_Tab);
        QVERIFY(other_->hasFocus());
        QCOMPARE(exited.count(), 1);
    }
}

namespace {
// Counts the focus events a control receives.
class FocusEvents : public QObject {
public:
    // The caller keeps ownership; when this object is destroyed, Qt removes it from the control's
    // filters.
    explicit FocusEvents(QWidget* control) { control->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::FocusIn || e->type() == QEvent::FocusOut)
            ++count;
        // Returning false lets the event continue to the control, so counting does not alter the
        // focus behaviour under test.
        return false;
    }
};
} // namespace

// A failed range check keeps the focus without passing it through the
// neighbour: the neighbour is neither entered nor left.
void TstNumEdit::failedExitLeavesTheNeighbourUntouched_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Tab") << "tab";
    QTest::newRow("click on the neighbour") << "click";
    QTest::newRow("a command ending the edit") << "command";
}

void TstNumEdit::failedExitLeavesTheNeighbourUntouched()
{
    QFETCH(QString, how);
    field_->setMinValue(1);
    field_->setMaxValue(10);
    focusField();
    field_->clear();
    press(field_, QStringLiteral("11"));
    // Created once the field has the focus, so the neighbour's earlier loss of it is not counted.
    FocusEvents neighbour(other_);
    // Listens to beeped despite its name: a connection to outOfRange would replace the beep, as
    // rangeCheck shows.
    QSignalSpy outOfRange(field_, &TNumEdit::beeped);
    // The click is sent to the window in window coordinates, so the neighbour is found by
    // position, as with a real mouse. The command case has no target control: leaveFocusedField
    // returns false when the field keeps the focus.
    if (how == QLatin1String("tab"))
        QTest::keyClick(field_, Qt::Key_Tab);
    else if (how == QLatin1String("click"))
        QTest::mouseClick(window_->windowHandle(), Qt::LeftButton, {}, other_->mapTo(window_, other_->rect().center()));
    else
        QVERIFY(!controls::leaveFocusedField(window_));
    QCOMPARE(outOfRange.count(), 1);
    QVERIFY(field_->hasFocus());
    QCOMPARE(neighbour.count, 0);
    QCOMPARE(field_->text(), QStringLiteral("11"));

    // In range, the same move reaches the neighbour.
    field_->clear();
    press(field_, QStringLiteral("5"));
    if (how == QLatin1String("tab"))
        QTest::keyClick(field_, Qt::Key_Tab);
    else if (how == QLatin1String("click"))
        QTest::mouseClick(window_->windowHandle(), Qt::LeftButton, {}, other_->mapTo(window_, other_->rect().center()));
    else
        QVERIFY(controls::leaveFocusedField(window_));
    QVERIFY(!field_->hasFocus());
    // A command only takes the focus out of the field, so where it goes is left unchecked.
    if (how != QLatin1String("command"))
        QVERIFY(other_->hasFocus());
}

void TstNumEdit::clickIntoFieldSelectsAll()
{
    field_->setValue(42);
    // The press lands on a spot where a caret could go, yet a click that enters the field must
    // leave the whole text selected.
    QTest::mouseClick(field_, Qt::LeftButton, {}, QPoint(10, field_->height() / 2));
    QVERIFY(field_->hasFocus());
    QCOMPARE(field_->selectedText(), QStringLiteral("42,00"));
    // A second click in the focused field only places the caret.
    QTest::mouseClick(field_, Qt::LeftButton, {}, QPoint(field_->width() - 4, field_->height() / 2));
    QVERIFY(!field_->hasSelectedText());
}

void TstNumEdit::decimalsWriteReformats()
{
    focusField();
    press(field_, QStringLiteral("3,7"));
    field_->setDecimals(0);
    QCOMPARE(field_->text(), QStringLiteral("4"));
    QCOMPARE(field_->selectedText(), QStringLiteral("4"));
    // Rounding to no decimals turned 3,7 into 4 for good, so more decimals give 4,000 and not
    // 3,700.
    field_->setDecimals(3);
    QCOMPARE(field_->text(), QStringLiteral("4,000"));
    field_->setValue(-1.5);
    QCOMPARE(field_->text(), QStringLiteral("-1,500"));
    QCOMPARE(field_->selectedText(), QStringLiteral("-1,500"));
}

// Horizontal extent of the dark pixels (the painted digits) of the field.
static QPair<int, int> inkSpan(QWidget* w)
{
    // Positions are image pixels, which match the widget's own units at a device pixel ratio of 1.
    // Without dark pixels the result is {width, -1}, which the caller catches by requiring right >
    // left.
    const QImage img = w->grab().toImage();
    int left = img.width(), right = -1;
    // Skip the frame rows and columns.
    for (int y = 3; y < img.height() - 3; ++y)
        for (int x = 3; x < img.width() - 3; ++x)
            if (qGray(img.pixel(x, y)) < 100) {
                left = qMin(left, x);
                right = qMax(right, x);
            }
    return {left, right};
}

void TstNumEdit::paintingFollowsAlignment_data()
{
    QTest::addColumn<int>("alignment");
    QTest::newRow("left") << int(Qt::AlignLeft);
    QTest::newRow("centre") << int(Qt::AlignHCenter);
    QTest::newRow("right") << int(Qt::AlignRight);
}

void TstNumEdit::paintingFollowsAlignment()
{
    QFETCH(int, alignment);
    field_->setAlignment(Qt::Alignment(alignment));
    field_->setValue(1234);
    // The formatted number is painted while the field is unfocused; with focus, a selection or
    // caret could also add dark pixels.
    QVERIFY(!field_->hasFocus());
    const auto [left, right] = inkSpan(field_);
    QVERIFY(right > left);
    const int width = field_->width();
    const int centre = (left + right) / 2;
    if (alignment == Qt::AlignLeft)
        QVERIFY2(left < 10, qPrintable(QString::number(left)));
    else if (alignment == Qt::AlignRight)
        QVERIFY2(right > width - 10, qPrintable(QString::number(right)));
    else
        QVERIFY2(qAbs(centre - width / 2) <= 2, qPrintable(QString::number(centre)));
    // What is painted is the formatted number, not the raw text.
    QCOMPARE(field_->text(), QStringLiteral("1234,00"));
    // The painted "1.234,00" is one full stop wider than the raw text, so its ink must span about
    // the raw text's width or more. The 3 pixels allow for ink being narrower than the advance
    // width.
    QVERIFY(right - left > field_->fontMetrics().horizontalAdvance(QStringLiteral("1234,00")) - 3);
}

// Supplies main() with a QApplication, which the widgets need. The moc file has to be included
// below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TstNumEdit)
#include "tst_numedit.moc"
