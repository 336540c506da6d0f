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
#include <QAbstractButton>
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

private:
    void focus(QWidget* w);
    // Types an impossible date into the first field, tries to leave with
    // Tab and lets the box be answered.
    void refuseImpossibleDate();

    std::unique_ptr<QWidget> window_;
    TDateEdit* de_ = nullptr;
    TDateEdit* ate_ = nullptr;
    QPushButton* button_ = nullptr;
    std::unique_ptr<ModalWatcher> watcher_;
    std::unique_ptr<i18n::LangDispatcher> languages_;
};

void TstDateEdit::initTestCase()
{
    languages_ = std::make_unique<i18n::LangDispatcher>();
    i18n::LangDispatcher::setMain(languages_.get());
}

void TstDateEdit::init()
{
    languages_->setActiveLanguage(1);
    window_ = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(window_.get());
    de_ = new TDateEdit(window_.get());
    ate_ = new TDateEdit(window_.get());
    for (TDateEdit* e : {de_, ate_}) {
        e->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        e->setCalendarPopup(true);
        e->setDate(QDate(2026, 3, 10));
        layout->addWidget(e);
    }
    de_->setAccessibleName(QStringLiteral("Data inicial"));
    button_ = new QPushButton(QStringLiteral("OK"), window_.get());
    layout->addWidget(button_);
    window_->show();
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
    QTest::keyClicks(de_, QStringLiteral("3102"));
    QCOMPARE(de_->text(), QStringLiteral("31/02/2026"));
    QTest::keyClick(de_, Qt::Key_Tab);
    QTRY_COMPARE(watcher_->shown.size(), 1);
    QCOMPARE(watcher_->shown[0].text, QStringLiteral("Data inválida"));
    QVERIFY(QTest::qWaitFor([&] { return !QApplication::activeModalWidget(); }));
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
        QWidget* target = action == QLatin1String("click")        ? static_cast<QWidget*>(de_)
                          : action == QLatin1String("clickOther") ? static_cast<QWidget*>(ate_)
                                                                  : static_cast<QWidget*>(button_);
        QTest::mouseClick(window_->windowHandle(), Qt::LeftButton, {},
                          target->mapTo(window_.get(), QPoint(8, target->height() / 2)));
    }
    QVERIFY(QTest::qWaitFor([&] { return !QApplication::activeModalWidget(); }));
    QCOMPARE(de_->text(), textAfter);

    focus(de_);
    const qsizetype boxes = watcher_->shown.size();
    QTest::keyClick(de_, Qt::Key_Tab);
    QVERIFY(QTest::qWaitFor([&] { return !QApplication::activeModalWidget(); }));
    const QDate shown = QDate::fromString(textAfter, QStringLiteral("dd/MM/yyyy"));
    if (shown.isValid()) {
        QCOMPARE(watcher_->shown.size(), boxes);
        QCOMPARE(de_->date(), shown);
        QVERIFY(ate_->hasFocus());
    } else {
        QTRY_COMPARE(watcher_->shown.size(), boxes + 1);
        QCOMPARE(watcher_->shown.last().text, QStringLiteral("Data inválida"));
        QCOMPARE(de_->text(), textAfter);
        QCOMPARE(window_->focusWidget(), de_);
    }
}

// After the refusal the field takes the user's correction at once.
void TstDateEdit::typingAfterRefusal_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("textAfter");
    QTest::newRow("a new day") << "28" << "28/02/2026";
    QTest::newRow("Backspace, then a day") << "\b15" << "15/02/2026";
}

void TstDateEdit::typingAfterRefusal()
{
    QFETCH(QString, keys);
    QFETCH(QString, textAfter);
    refuseImpossibleDate();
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
    TDateEdit* field = backwards ? de_ : ate_;
    if (backwards) {
        focus(ate_);
        QTest::keyClick(ate_, Qt::Key_Backtab);
    } else {
        focus(de_);
        QTest::keyClick(de_, Qt::Key_Tab);
    }
    QVERIFY(field->hasFocus());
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
    QVERIFY2(message.contains(QStringLiteral("Data inicial")) && message.contains(QStringLiteral("1900"))
                 && message.contains(QStringLiteral("9999")),
             qPrintable(message));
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
    QCOMPARE(de_->date(), QDate(2026, 3, 10));
    // The calendar takes the keys: a day to the right and Enter.
    QTest::keyClick(calendar->focusWidget() ? calendar->focusWidget() : calendar, Qt::Key_Right);
    QTest::keyClick(calendar->focusWidget() ? calendar->focusWidget() : calendar, Qt::Key_Return);
    QTRY_VERIFY(!calendar->isVisible());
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
    auto back = qScopeGuard([] { QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil)); });
    languages_->setActiveLanguage(language);
    focus(de_);
    QTest::keyClick(de_, Qt::Key_F4);
    QCalendarWidget* calendar = de_->calendarWidget();
    QTRY_VERIFY(calendar->isVisible());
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

QTEST_MAIN(TstDateEdit)
#include "tst_dateedit.moc"
