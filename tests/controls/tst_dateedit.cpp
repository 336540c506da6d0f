// The date field driven as a clerk drives it: key presses and clicks on a
// real window of two date fields and a button, the module's real message
// box answered as a user answers it.
#include "ModalWatcher.h"

#include "controls/DateEdit.h"
#include "platform/i18n/LangDispatcher.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QAbstractButton>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>
#include <memory>

using controls::TDateEdit;

class TstDateEdit : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void refusedDateNeverBecomesAnother_data();
    void refusedDateNeverBecomesAnother();
    void typingAfterRefusal_data();
    void typingAfterRefusal();
    void entryStartsAtTheDay_data();
    void entryStartsAtTheDay();
    void yearOutsideTheRange_data();
    void yearOutsideTheRange();
    void calendarOpensFromTheKeyboard_data();
    void calendarOpensFromTheKeyboard();
    void calendarFollowsTheModulesLanguage_data();
    void calendarFollowsTheModulesLanguage();
    void onlyTheUsersKeysMakeTheDate_data();
    void onlyTheUsersKeysMakeTheDate();
    void separatorStaysInTheField_data();
    void separatorStaysInTheField();

private:
    // Brings the window to the front and gives the widget the focus as if it had been entered with
    // Tab, then waits until it really has it. A failed check returns only from this helper, not
    // from the test that called it.
    void focus(QWidget* w);
    // Types an impossible date into the first field, tries to leave with
    // Tab and lets the box be answered.
    void refuseImpossibleDate();
    // Where a click lands on the `index`th character of the field's text.
    QPoint characterPoint(TDateEdit* field, int index) const;
    void run(const QString& step);

    // Owns the two fields and the button below. The plain pointers are valid from init to cleanup
    // and are set anew for every test and every data row.
    std::unique_ptr<QWidget> window_;
    TDateEdit* de_ = nullptr;
    TDateEdit* ate_ = nullptr;
    QPushButton* button_ = nullptr;
    // Answers the message boxes and lists them in shown. It is new for each test, so a test can
    // count the boxes from zero.
    std::unique_ptr<ModalWatcher> watcher_;
    std::unique_ptr<i18n::LangDispatcher> languages_;
};

void TstDateEdit::initTestCase()
{
    // One dispatcher serves the whole run and is registered as the main one. Only its active
    // language changes from test to test.
    languages_ = std::make_unique<i18n::LangDispatcher>();
    i18n::LangDispatcher::setMain(languages_.get());
}

void TstDateEdit::init()
{
    // Back to Portuguese before each test, since some tests change the language and most of the
    // expected messages are Portuguese.
    languages_->setActiveLanguage(1);
    window_ = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(window_.get());
    de_ = new TDateEdit(window_.get());
    ate_ = new TDateEdit(window_.get());
    // Both fields start at 10/03/2026. They are created in the order first field, second field,
    // button, which is also the order in which Tab visits them; many checks rely on Tab going from
    // de_ to ate_.
    for (TDateEdit* e : {de_, ate_}) {
        e->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        e->setCalendarPopup(true);
        e->setDate(QDate(2026, 3, 10));
        layout->addWidget(e);
    }
    // The name by which the message about the year calls the field.
    de_->setAccessibleName(QStringLiteral("Data inicial"));
    button_ = new QPushButton(QStringLiteral("OK"), window_.get());
    layout->addWidget(button_);
    window_->show();
    // Keys and focus changes work only in an active window, so no test may start before that.
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    watcher_ = std::make_unique<ModalWatcher>();
}

void TstDateEdit::cleanup()
{
    watcher_.reset();
    window_.reset();
}

void TstDateEdit::focus(QWidget* w)
{
    // A message box takes the activation away from the window, so it is claimed again before the
    // focus is set.
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w->window()));
    w->setFocus(Qt::TabFocusReason);
    QVERIFY(QTest::qWaitFor([&] { return w->hasFocus(); }));
}

void TstDateEdit::refuseImpossibleDate()
{
    focus(de_);
    // The year is already 2026; day and month typed over 10/03.
    de_->setSelectedSection(QDateTimeEdit::DaySection);
    // The field moves on by itself when the day has two digits: 31 goes to the day and 02 to the
    // month. The text now reads 31/02/2026, which no QDate can hold, so from here on the text and
    // the field's date differ.
    QTest::keyClicks(de_, QStringLiteral("3102"));
    QCOMPARE(de_->text(), QStringLiteral("31/02/2026"));
    QTest::keyClick(de_, Qt::Key_Tab);
    // Exactly one box, and callers count on it: the boxes of their own actions come after this
    // first one.
    QTRY_COMPARE(watcher_->shown.size(), 1);
    QCOMPARE(watcher_->shown[0].text, QStringLiteral("Data inválida"));
    QVERIFY(QTest::qWaitFor([&] { return !QApplication::activeModalWidget(); }));
    // Returning to the field must not repair its text to some nearby valid date.
    focus(de_);
    QCOMPARE(de_->text(), QStringLiteral("31/02/2026"));
}

// After the refusal, whatever the user does next, the field shows either the
// text as typed or the text that key made of it; leaving it either refuses
// again or takes exactly the date shown.
void TstDateEdit::refusedDateNeverBecomesAnother_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("textAfter");
    // Each key changes the day alone. Down makes 31 into 30, still impossible in February. Up
    // wraps from 31 to 01 without touching the month, and Page Down takes ten days off, giving 21.
    QTest::newRow("down on the day") << "down" << "30/02/2026";
    QTest::newRow("up on the day wraps") << "up" << "01/02/2026";
    QTest::newRow("page down") << "pagedown" << "21/02/2026";
    QTest::newRow("right arrow") << "right" << "31/02/2026";
    QTest::newRow("click into the field") << "click" << "31/02/2026";
    QTest::newRow("click on the other field") << "clickOther" << "31/02/2026";
    QTest::newRow("click on the button") << "clickButton" << "31/02/2026";
    QTest::newRow("Enter") << "enter" << "31/02/2026";
}

void TstDateEdit::refusedDateNeverBecomesAnother()
{
    QFETCH(QString, action);
    QFETCH(QString, textAfter);
    refuseImpossibleDate();
    // The arrow keys act on the selected part, so the day is selected for all of them.
    de_->setSelectedSection(QDateTimeEdit::DaySection);
    if (action == QLatin1String("down"))
        QTest::keyClick(de_, Qt::Key_Down);
    else if (action == QLatin1String("up"))
        QTest::keyClick(de_, Qt::Key_Up);
    else if (action == QLatin1String("pagedown"))
        QTest::keyClick(de_, Qt::Key_PageDown);
    else if (action == QLatin1String("right"))
        QTest::keyClick(de_, Qt::Key_Right);
    else if (action == QLatin1String("enter"))
        QTest::keyClick(de_, Qt::Key_Return);
    else {
        // The click goes to the window and not to the widget, so that Qt itself finds the target
        // and moves the focus, as with a real mouse. Eight pixels from the left edge it lands on a
        // field's text, well away from the arrow that opens the calendar.
        QWidget* target = action == QLatin1String("click")        ? static_cast<QWidget*>(de_)
                          : action == QLatin1String("clickOther") ? static_cast<QWidget*>(ate_)
                                                                  : static_cast<QWidget*>(button_);
        QTest::mouseClick(window_->windowHandle(), Qt::LeftButton, {},
                          target->mapTo(window_.get(), QPoint(8, target->height() / 2)));
    }
    // Leaving the field by a click may bring up a further refusal, which has to be answered before
    // the text is compared.
    QVERIFY(QTest::qWaitFor([&] { return !QApplication::activeModalWidget(); }));
    QCOMPARE(de_->text(), textAfter);

    focus(de_);
    // Counted only now, after the action and its possible box, so that the comparison below sees
    // just what this Tab causes.
    const qsizetype boxes = watcher_->shown.size();
    QTest::keyClick(de_, Qt::Key_Tab);
    QVERIFY(QTest::qWaitFor([&] { return !QApplication::activeModalWidget(); }));
    // The expected text itself decides the outcome: 21/02/2026 parses and must be taken without a
    // box, while 30/02/2026 gives an invalid date and must be refused once more.
    const QDate shown = QDate::fromString(textAfter, QStringLiteral("dd/MM/yyyy"));
    if (shown.isValid()) {
        QCOMPARE(watcher_->shown.size(), boxes);
        QCOMPARE(de_->date(), shown);
        QVERIFY(ate_->hasFocus());
    } else {
        QTRY_COMPARE(watcher_->shown.size(), boxes + 1);
        QCOMPARE(watcher_->shown.last().text, QStringLiteral("Data inválida"));
        QCOMPARE(de_->text(), textAfter);
        // Asks the window for its focus widget instead of calling hasFocus, because this holds
        // even if the window has not become active again after the box.
        QCOMPARE(window_->focusWidget(), de_);
    }
}

// After the refusal the field takes the user's correction at once.
void TstDateEdit::typingAfterRefusal_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("textAfter");
    // The first digit has to replace the refused day at once, not be added to it. In the second
    // row Backspace clears the part, and the digits after it still go to the day.
    QTest::newRow("a new day") << "28" << "28/02/2026";
    QTest::newRow("Backspace, then a day") << "\b15" << "15/02/2026";
}

void TstDateEdit::typingAfterRefusal()
{
    QFETCH(QString, keys);
    QFETCH(QString, textAfter);
    refuseImpossibleDate();
    // Backspace is a key of its own and not a character to type, so it is picked out of the string
    // and sent as such.
    for (QChar c : keys) {
        if (c == u'\b')
            QTest::keyClick(de_, Qt::Key_Backspace);
        else
            QTest::keyClick(de_, c.toLatin1());
    }
    QCOMPARE(de_->text(), textAfter);
    QTest::keyClick(de_, Qt::Key_Tab);
    QVERIFY(ate_->hasFocus());
    QCOMPARE(de_->date(), QDate::fromString(textAfter, QStringLiteral("dd/MM/yyyy")));
}

// Entered with Tab or Shift+Tab, typing a whole date fills day, month and
// year in that order.
void TstDateEdit::entryStartsAtTheDay_data()
{
    QTest::addColumn<bool>("backwards");
    QTest::newRow("Tab") << false;
    QTest::newRow("Shift+Tab") << true;
}

void TstDateEdit::entryStartsAtTheDay()
{
    QFETCH(bool, backwards);
    // The field that is entered, not the one that is left: backwards goes from the second field to
    // the first, forwards the other way.
    TDateEdit* field = backwards ? de_ : ate_;
    if (backwards) {
        focus(ate_);
        // Qt reports Shift+Tab as a key of its own, Key_Backtab.
        QTest::keyClick(ate_, Qt::Key_Backtab);
    } else {
        focus(de_);
        QTest::keyClick(de_, Qt::Key_Tab);
    }
    QVERIFY(field->hasFocus());
    // Without separators the digits show where the entry began: had it started at the month or the
    // year, 15 would have gone to the wrong part.
    QTest::keyClicks(field, QStringLiteral("15122026"));
    QCOMPARE(field->text(), QStringLiteral("15/12/2026"));
    QCOMPARE(field->date(), QDate(2026, 12, 15));
}

// A year the system does not keep is typed in full and refused when the
// field is left, with a message that names the field and the range.
void TstDateEdit::yearOutsideTheRange_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("refused");
    // The limits are tested from both sides where there is a neighbour: 1899 is refused and 1900
    // taken, and 9999 is still taken. 0999 checks that a leading zero can be typed and stays
    // visible.
    QTest::newRow("1899") << "01011899" << true;
    QTest::newRow("1900") << "01011900" << false;
    QTest::newRow("9999") << "31129999" << false;
    QTest::newRow("0999") << "01010999" << true;
}

void TstDateEdit::yearOutsideTheRange()
{
    QFETCH(QString, typed);
    QFETCH(bool, refused);
    focus(de_);
    QTest::keyClicks(de_, typed);
    // Puts the slashes into the typed digits: 01011899 becomes 01/01/1899. A refused year has to
    // be shown just as it was typed.
    const QString text = typed.left(2) + u'/' + typed.mid(2, 2) + u'/' + typed.mid(4);
    QCOMPARE(de_->text(), text);
    QTest::keyClick(de_, Qt::Key_Tab);
    QVERIFY(QTest::qWaitFor([&] { return !QApplication::activeModalWidget(); }));
    if (!refused) {
        QVERIFY(watcher_->shown.isEmpty());
        QVERIFY(ate_->hasFocus());
        QCOMPARE(de_->date(), QDate::fromString(text, QStringLiteral("dd/MM/yyyy")));
        return;
    }
    QTRY_COMPARE(watcher_->shown.size(), 1);
    const QString message = watcher_->shown[0].text;
    // Only the field's name and the two limits are looked for here; the full sentence in each
    // language is compared in onlyTheUsersKeysMakeTheDate.
    QVERIFY2(message.contains(QStringLiteral("Data inicial")) && message.contains(QStringLiteral("1900"))
                 && message.contains(QStringLiteral("9999")),
             qPrintable(message));
    // A refused field keeps both the focus and the text, so the user can see and correct what was
    // typed.
    QCOMPARE(window_->focusWidget(), de_);
    QCOMPARE(de_->text(), text);
    // The year is selected for the correction.
    focus(de_);
    de_->setSelectedSection(QDateTimeEdit::YearSection);
    QTest::keyClicks(de_, QStringLiteral("2000"));
    QTest::keyClick(de_, Qt::Key_Tab);
    QVERIFY(ate_->hasFocus());
    QCOMPARE(de_->date().year(), 2000);
}

void TstDateEdit::calendarOpensFromTheKeyboard_data()
{
    QTest::addColumn<int>("key");
    // Key and modifiers travel as plain int and are turned back into their Qt types before the key
    // is sent.
    QTest::addColumn<int>("modifiers");
    QTest::newRow("Alt+Down") << int(Qt::Key_Down) << int(Qt::AltModifier);
    QTest::newRow("F4") << int(Qt::Key_F4) << int(Qt::NoModifier);
}

void TstDateEdit::calendarOpensFromTheKeyboard()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    focus(de_);
    QTest::keyClick(de_, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCalendarWidget* calendar = de_->calendarWidget();
    QVERIFY(calendar);
    QTRY_VERIFY(calendar->isVisible());
    // Opening the calendar must not change the date by itself.
    QCOMPARE(de_->date(), QDate(2026, 3, 10));
    // The calendar takes the keys: a day to the right and Enter.
    QTest::keyClick(calendar->focusWidget() ? calendar->focusWidget() : calendar, Qt::Key_Right);
    // The keys go to the part of the calendar that has the focus, or to the calendar itself if no
    // part has it. This is asked anew for each key.
    QTest::keyClick(calendar->focusWidget() ? calendar->focusWidget() : calendar, Qt::Key_Return);
    QTRY_VERIFY(!calendar->isVisible());
    // One day to the right of 10 March, so the date is really the one chosen in the calendar.
    QCOMPARE(de_->date(), QDate(2026, 3, 11));
}

void TstDateEdit::calendarFollowsTheModulesLanguage_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("march");
    QTest::newRow("Portuguese") << 1 << "março";
    QTest::newRow("Spanish") << 2 << "marzo";
    QTest::newRow("English") << 3 << "March";
}

void TstDateEdit::calendarFollowsTheModulesLanguage()
{
    QFETCH(int, language);
    QFETCH(QString, march);
    // The process speaks another language than the module.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // Sets Brazilian Portuguese for the tests that follow, also when a check below returns early.
    // German serves during the test because its name for the month, März, matches none of the
    // expected ones, so a calendar using the process's locale would be noticed.
    auto back = qScopeGuard([] { QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil)); });
    // Set before the calendar is opened, so that it can already open in this language.
    languages_->setActiveLanguage(language);
    focus(de_);
    QTest::keyClick(de_, Qt::Key_F4);
    QCalendarWidget* calendar = de_->calendarWidget();
    QTRY_VERIFY(calendar->isVisible());
    // Compared in lower case, because the languages and the calendar differ in how they capitalise
    // a month.
    QCOMPARE(calendar->locale().monthName(3).toLower(), march.toLower());
    // What the user reads: the month's button in the navigation bar.
    bool found = false;
    for (auto* b : calendar->findChildren<QAbstractButton*>())
        found = found || b->text().toLower() == march.toLower();
    QVERIFY2(found, qPrintable(march));
    QTest::keyClick(calendar->focusWidget() ? calendar->focusWidget() : calendar, Qt::Key_Escape);
    QTRY_VERIFY(!calendar->isVisible());
    QCOMPARE(de_->date(), QDate(2026, 3, 10));
}

QPoint TstDateEdit::characterPoint(TDateEdit* field, int index) const
{
    // The first point whose click puts the cursor after the character.
    auto* edit = field->findChild<QLineEdit*>();
    // Walks along the middle line of the inner line edit, pixel by pixel. For index 1 in
    // 18/12/2026 it stops at the first x where a click would put the cursor at position 2, behind
    // the 8. The result is in window coordinates, as the clicks are sent to the window; if no
    // pixel fits, it is a null point.
    for (int x = 0; x < edit->width(); ++x)
        if (edit->cursorPositionAt(QPoint(x, edit->height() / 2)) > index)
            return edit->mapTo(window_.get(), QPoint(x, edit->height() / 2));
    return {};
}

// One step of a row: text typed key by key, or a named key, click or act on
// the calendar.
void TstDateEdit::run(const QString& step)
{
    QWindow* window = window_->windowHandle();
    const QStringList parts = {QStringLiteral("day"), QStringLiteral("month"), QStringLiteral("year")};
    // Positions in a dd/MM/yyyy text, in the order of parts: 1 is the second digit of the day, 4
    // the second of the month and 8 the third of the year. All lie inside their part, so a click
    // there cannot be taken for one on a separator. The field must have this format for the steps
    // to work.
    const int character[] = {1, 4, 8};
    QCalendarWidget* calendar = de_->calendarWidget();
    // Found before the step acts. For the calendar steps the calendar has already been opened by
    // an earlier step of the row, so this is the part that then holds the focus.
    QWidget* calendarKeys = calendar->focusWidget() ? calendar->focusWidget() : calendar;
    if (step.startsWith(u'[')) {
        // Takes off the brackets. The last word names the part or the day: "[double click month]"
        // gives month and "[calendar: day 15]" gives 15.
        const QString name = step.mid(1, step.size() - 2);
        const QString what = name.section(u' ', -1);
        if (name.startsWith(QLatin1String("click ")) || name.startsWith(QLatin1String("double click "))) {
            const QPoint at = characterPoint(de_, character[parts.indexOf(what)]);
            if (name.startsWith(u'd'))
                QTest::mouseDClick(window, Qt::LeftButton, {}, at);
            else
                QTest::mouseClick(window, Qt::LeftButton, {}, at);
            QTRY_VERIFY(de_->hasFocus());
        } else if (name == QLatin1String("Backspace")) {
            QTest::keyClick(de_, Qt::Key_Backspace);
        } else if (name == QLatin1String("Delete")) {
            QTest::keyClick(de_, Qt::Key_Delete);
        } else if (name == QLatin1String("Left")) {
            QTest::keyClick(de_, Qt::Key_Left);
        } else if (name == QLatin1String("Right")) {
            QTest::keyClick(de_, Qt::Key_Right);
        } else if (name == QLatin1String("Up")) {
            QTest::keyClick(de_, Qt::Key_Up);
        } else if (name == QLatin1String("Alt+Down")) {
            QTest::keyClick(de_, Qt::Key_Down, Qt::AltModifier);
            QTRY_VERIFY(calendar->isVisible());
        } else if (name == QLatin1String("F4")) {
            QTest::keyClick(de_, Qt::Key_F4);
            QTRY_VERIFY(calendar->isVisible());
        } else if (name == QLatin1String("arrow")) {
            // The date field with a calendar draws its arrow like that of an editable combo box,
            // so the style is asked for the arrow's place with the same kind of option. This finds
            // it in whatever style the test runs.
            QStyleOptionComboBox option;
            option.initFrom(de_);
            option.editable = true;
            option.subControls = QStyle::SC_All;
            const QRect arrow =
                de_->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, de_);
            QTest::mouseClick(window, Qt::LeftButton, {}, de_->mapTo(window_.get(), arrow.center()));
            QTRY_VERIFY(calendar->isVisible());
        } else if (name == QLatin1String("calendar: Esc")) {
            QTest::keyClick(calendarKeys, Qt::Key_Escape);
            QTRY_VERIFY(!calendar->isVisible());
        } else if (name == QLatin1String("calendar: move, Esc")) {
            // Moves the calendar's own selection one day on before it is closed, to show that only
            // Enter or a click hands a day over and that Esc does not.
            QTest::keyClick(calendarKeys, Qt::Key_Right);
            QTest::keyClick(calendarKeys, Qt::Key_Escape);
            QTRY_VERIFY(!calendar->isVisible());
        } else if (name == QLatin1String("calendar: click on the field")) {
            // Outside the calendar, which opens below the field.
            QWidget* popup = calendar->window();
            // While a popup is open the mouse belongs to it, so the click is sent to the popup's
            // window at the place of the field's day. In the popup's coordinates this lies outside
            // its area, which closes it.
            const QPoint day = window_->mapToGlobal(characterPoint(de_, character[0]));
            QTest::mouseClick(popup->windowHandle(), Qt::LeftButton, {}, popup->mapFromGlobal(day));
            QTRY_VERIFY(!calendar->isVisible());
        } else if (name.startsWith(QLatin1String("calendar: day "))) {
            auto* view = calendar->findChild<QTableView*>();
            QVERIFY(view);
            const QString day = name.section(u' ', -1);
            QModelIndex cell;
            // Takes the first cell whose text is the day wanted, row by row. The grid also shows
            // days of the neighbouring months, so a row should name a day from the middle of the
            // month, such as 15, which appears there just once.
            for (int r = 0; r < view->model()->rowCount() && !cell.isValid(); ++r)
                for (int c = 0; c < view->model()->columnCount() && !cell.isValid(); ++c)
                    if (view->model()->index(r, c).data().toString() == day)
                        cell = view->model()->index(r, c);
            QVERIFY(cell.isValid());
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(cell).center());
            QTRY_VERIFY(!calendar->isVisible());
        } else {
            // A misspelt step fails the row instead of being passed over in silence.
            QFAIL(qPrintable(QStringLiteral("unknown step ") + step));
        }
        return;
    }
    for (QChar c : step)
        QTest::keyClick(de_, c.toLatin1());
}

// What the field hands on is what the user's keys and clicks made: typed
// with or without separators, corrected, after the calendar was opened and
// closed, after a click into any part. Leaving it with Tab either takes
// exactly the text shown or refuses it with the existing message, in every
// language.
void TstDateEdit::onlyTheUsersKeysMakeTheDate_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("shown");
    // A date taken, or the refusal's message (in Portuguese).
    QTest::addColumn<QString>("outcome");
    // The outcome is either a date or one of these two marks. They only tell which refusal is
    // meant; the test itself picks the full text in the row's language.
    const QString invalid = QStringLiteral("Data inválida");
    const QString year = QStringLiteral("O ano");
    struct Row {
        const char* name;
        const char* start;
        QStringList steps;
        const char* shown;
        QString outcome;
    };
    // Some rows need a word. In 5/11/2026 no day begins with 5, so the field moves to the month by
    // itself and the slash after it must not skip another part. In 0101202 the year is left at
    // three digits and reads 0202, below the limit. When 15 is chosen after typing 31/02/2026, the
    // result is 15/12/2026, because the calendar still stands at December, the month of the last
    // real date.
    const QList<Row> rows = {
        {"digits only", "18/12/2026", {"01032026"}, "01/03/2026", "01/03/2026"},
        {"with separators", "18/12/2026", {"01/03/2026"}, "01/03/2026", "01/03/2026"},
        {"single digits and separators", "18/12/2026", {"1/3/2026"}, "01/03/2026", "01/03/2026"},
        {"a day of one digit moves on", "18/12/2026", {"5/11/2026"}, "05/11/2026", "05/11/2026"},
        {"a day that may still grow", "01/02/2026", {"31"}, "31/02/2026", invalid},
        {"impossible date with separators", "18/12/2026", {"31/02/2026"}, "31/02/2026", invalid},
        {"Backspace corrects the digit typed", "18/12/2026", {"3", "[Backspace]", "15"}, "15/12/2026", "15/12/2026"},
        {"Backspace empties the part", "18/12/2026", {"[Backspace]"}, "00/12/2026", invalid},
        {"Backspace back to the day", "18/12/2026", {"[click month]", "[Backspace]", "[Backspace]", "07"},
         "07/00/2026", invalid},
        {"Delete then digits", "18/12/2026", {"[Delete]", "09"}, "09/12/2026", "09/12/2026"},
        {"arrows between the parts", "18/12/2026", {"[Right]", "[Right]", "2025", "[Left]", "[Left]", "3"},
         "03/12/2025", "03/12/2025"},
        {"Up on the day", "18/12/2026", {"[Up]"}, "19/12/2026", "19/12/2026"},
        {"half a year", "18/12/2026", {"0101202"}, "01/01/0202", year},
        {"calendar by Alt+Down, Esc", "18/12/2026", {"31/02/2026", "[Alt+Down]", "[calendar: Esc]"}, "31/02/2026",
         invalid},
        {"calendar by F4, Esc", "18/12/2026", {"31/02/2026", "[F4]", "[calendar: Esc]"}, "31/02/2026", invalid},
        {"calendar by its arrow, Esc", "18/12/2026", {"31/02/2026", "[arrow]", "[calendar: Esc]"}, "31/02/2026",
         invalid},
        {"calendar moved about, Esc", "18/12/2026", {"05/03/2026", "[F4]", "[calendar: move, Esc]"}, "05/03/2026",
         "05/03/2026"},
        {"calendar closed by a click on the field", "18/12/2026",
         {"31/02/2026", "[F4]", "[calendar: click on the field]"}, "31/02/2026", invalid},
        {"calendar: a day chosen", "18/12/2026", {"31/02/2026", "[F4]", "[calendar: day 15]"}, "15/12/2026",
         "15/12/2026"},
        {"click on the day", "18/12/2026", {"[click day]", "07"}, "07/12/2026", "07/12/2026"},
        {"click on the month", "18/12/2026", {"[click month]", "03"}, "18/03/2026", "18/03/2026"},
        {"click on the year", "18/12/2026", {"[click year]", "2025"}, "18/12/2025", "18/12/2025"},
        {"double click on the day", "18/12/2026", {"[double click day]", "07"}, "07/12/2026", "07/12/2026"},
        {"double click on the month", "18/12/2026", {"[double click month]", "3"}, "18/03/2026", "18/03/2026"},
        {"double click on the year", "18/12/2026", {"[double click year]", "2025"}, "18/12/2025", "18/12/2025"},
        {"click, Backspace, digits", "18/12/2026", {"[click day]", "[Backspace]", "07"}, "07/12/2026", "07/12/2026"},
        {"click on the month, Backspace, digits", "18/12/2026", {"[click month]", "[Backspace]", "3"}, "18/03/2026",
         "18/03/2026"},
        {"click, then the separator", "18/12/2026", {"[click day]", "/05"}, "18/05/2026", "18/05/2026"},
        {"click, impossible day", "18/02/2026", {"[click day]", "30"}, "30/02/2026", invalid},
        {"click on the year, a year out of range", "18/12/2026", {"[click year]", "1899"}, "18/12/1899", year},
        {"click on the month, Up", "18/11/2026", {"[click month]", "[Up]"}, "18/12/2026", "18/12/2026"},
    };
    const char* languages[] = {"pt", "es", "en"};
    // Every row is run in each language, and the name tells both, as in "es, Up on the day". The
    // languages are numbered from 1, hence the index one lower.
    for (int language = 1; language <= 3; ++language)
        for (const Row& r : rows)
            QTest::addRow("%s, %s", languages[language - 1], r.name)
                << language << QString::fromLatin1(r.start) << r.steps << QString::fromLatin1(r.shown) << r.outcome;
}

void TstDateEdit::onlyTheUsersKeysMakeTheDate()
{
    QFETCH(int, language);
    QFETCH(QString, start);
    QFETCH(QStringList, steps);
    QFETCH(QString, shown);
    QFETCH(QString, outcome);
    languages_->setActiveLanguage(language);
    const QString format = QStringLiteral("dd/MM/yyyy");
    // Set before the focus comes to the field, so the steps begin with a field just entered and
    // nothing typed.
    de_->setDate(QDate::fromString(start, format));
    // Clicks come from another control; keys alone from Tab.
    const bool clicked = steps.constFirst().contains(QLatin1String("click"));
    // Starting at the button makes the first click also the one that enters the field, which is a
    // different case from clicking in a field that already has the focus.
    focus(clicked ? static_cast<QWidget*>(button_) : static_cast<QWidget*>(de_));
    for (const QString& step : std::as_const(steps)) {
        run(step);
        // A failed check inside run leaves only that function. Without this test the remaining
        // steps would go on in a wrong state and hide the first failure.
        if (QTest::currentTestFailed())
            return;
    }
    QCOMPARE(de_->text(), shown);

    QTest::keyClick(de_, Qt::Key_Tab);
    QVERIFY(QTest::qWaitFor([&] { return !QApplication::activeModalWidget(); }));
    // An outcome that parses as a date has to be taken without any box. Either mark gives an
    // invalid date and leads to the checks of the refusal below.
    const QDate taken = QDate::fromString(outcome, format);
    if (taken.isValid()) {
        QVERIFY(watcher_->shown.isEmpty());
        QVERIFY(ate_->hasFocus());
        QCOMPARE(de_->date(), taken);
        // Leaving the field must not rewrite what it showed.
        QCOMPARE(de_->text(), shown);
        return;
    }
    QTRY_COMPARE(watcher_->shown.size(), 1);
    const QString message = watcher_->shown[0].text;
    // The field's name is the same in all three sentences, since it comes from the accessible name
    // set in init and is not translated.
    if (outcome == QLatin1String("O ano")) {
        const char* expected[] = {"O ano do campo \"Data inicial\" deve estar entre 1900 e 9999.",
                                  "El año del campo \"Data inicial\" debe estar entre 1900 y 9999.",
                                  "The year of the field \"Data inicial\" must be between 1900 and 9999."};
        QCOMPARE(message, QString::fromUtf8(expected[language - 1]));
    } else {
        const char* expected[] = {"Data inválida", "Fecha inválida", "Invalid date"};
        QCOMPARE(message, QString::fromUtf8(expected[language - 1]));
    }
    QCOMPARE(window_->focusWidget(), de_);
    QCOMPARE(de_->text(), shown);
}

// Whatever the display format, a separator moves between the parts of the
// date and never to the next field.
void TstDateEdit::separatorStaysInTheField_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QDate>("date");
    // The trace for 1/3/2026: the 1 could still become 10 to 19, so the slash is what moves on to
    // the month. No month begins with 3, so the field moves to the year by itself and the second
    // slash must leave it there.
    QTest::newRow("the module's format") << "dd/MM/yyyy" << "1/3/2026" << QDate(2026, 3, 1);
    QTest::newRow("unpadded numbers") << "d/M/yyyy" << "1/3/2026" << QDate(2026, 3, 1);
    QTest::newRow("dashes") << "dd-MM-yyyy" << "1-3-2026" << QDate(2026, 3, 1);
}

void TstDateEdit::separatorStaysInTheField()
{
    QFETCH(QString, format);
    QFETCH(QString, typed);
    QFETCH(QDate, date);
    de_->setDisplayFormat(format);
    focus(de_);
    QTest::keyClicks(de_, typed);
    // Checked before Tab is pressed: a separator that had moved on to the next field would already
    // have taken the focus away.
    QVERIFY(de_->hasFocus());
    QTest::keyClick(de_, Qt::Key_Tab);
    QVERIFY(watcher_->shown.isEmpty());
    QVERIFY(ate_->hasFocus());
    QCOMPARE(de_->date(), date);
}

QTEST_MAIN(TstDateEdit)
#include "tst_dateedit.moc"
