// Display formats and pagination: the pure rules under the layout.
#include "platform/report_engine/DisplayFormat.h"
#include "platform/report_engine/Paginator.h"

#include <QTest>

// Each test is a table of cases and a short body that runs one row, so a new rule usually needs
// only a new row.
class TestFormats : public QObject {
    Q_OBJECT
private slots:
    void numbers_data();
    void numbers();
    void values_data();
    void values();
    void pagination_data();
    void pagination();
};

void TestFormats::numbers_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("expected");
    QTest::newRow("amount") << 1234.5 << "#,##0.00" << "1.234,50";
    QTest::newRow("millions") << 1234567.891 << "#,##0.00" << "1.234.567,89";
    // Rounding comes before grouping: 999.999 becomes 1000.00 and so gains a thousands separator.
    QTest::newRow("below a thousand") << 999.999 << "#,##0.00" << "1.000,00";
    QTest::newRow("negative") << -1234.5 << "#,##0.00" << "-1.234,50";
    QTest::newRow("zero") << 0.0 << "#,##0.00" << "0,00";
    // The sign follows the rounded value, not the one passed in: -0.004 at two decimals is 0.00.
    QTest::newRow("negative rounding to zero has no sign") << -0.004 << "#,##0.00" << "0,00";
    QTest::newRow("no thousands") << 1234.5 << "0.000" << "1234,500";
    QTest::newRow("integer") << 1234.6 << "#,##0" << "1.235";
    // The comma only switches grouping on; its place in the format does not matter.
    QTest::newRow("comma anywhere groups") << 1000.0 << ",0" << "1.000";
    // A "#" prints nothing for a digit that is not needed, so both the leading zero and the second
    // decimal are left out.
    QTest::newRow("optional digits") << 0.5 << "#.##" << ",5";
    QTest::newRow("quoted prefix") << 1234.5 << "'R$ '#,##0.00" << "R$ 1.234,50";
    // Sections are split by semicolons, and the second serves negative numbers. It brings its own
    // marks, so the parentheses replace the minus sign.
    QTest::newRow("negative section") << -1.5 << "#,##0.00;(#,##0.00)" << "(1,50)";
    // A third section serves zero, here with a quoted text and no digits at all.
    QTest::newRow("zero section") << 0.0 << "#,##0.00;-#,##0.00;\"zero\"" << "zero";
    QTest::newRow("general") << 2.5 << "" << "2,5";
    QTest::newRow("general keeps no separator") << 12345.25 << "" << "12345,25";
}

void TestFormats::numbers()
{
    QFETCH(double, value);
    QFETCH(QString, format);
    QFETCH(QString, expected);
    QCOMPARE(rpt::formatFloat(value, format), expected);
}

void TestFormats::values_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("expected");
    const QDateTime t(QDate(2024, 3, 5), QTime(14, 7, 9));
    // In these formats "mm" is the month and "nn" the minutes, which is why 5 March at 14:07 gives
    // 03 and 07.
    QTest::newRow("date and time") << QVariant(t) << "dd/mm/yyyy hh:nn" << "05/03/2024 14:07";
    QTest::newRow("date only format") << QVariant(t) << "dd/mm/yyyy" << "05/03/2024";
    QTest::newRow("date, no format") << QVariant(QDate(2024, 3, 5)) << "" << "05/03/2024";
    QTest::newRow("text as it is") << QVariant("05/03/2024") << "" << "05/03/2024";
    // SQLite keeps dates as ISO text: a date format applies to them.
    QTest::newRow("ISO date text, date format") << QVariant("2024-03-05") << "dd/mm/yyyy" << "05/03/2024";
    QTest::newRow("ISO date-time text") << QVariant("2024-03-05T14:07:09") << "dd/mm/yyyy hh:nn" << "05/03/2024 14:07";
    QTest::newRow("ISO date text, no format") << QVariant("2024-03-05") << "" << "2024-03-05";
    // Month 13 makes no date, so the text passes through unchanged; text under a number format
    // gives "#ERRO" instead, as the next row shows.
    QTest::newRow("not a date, date format") << QVariant("2024-13-45") << "dd/mm/yyyy" << "2024-13-45";
    QTest::newRow("text in an amount") << QVariant("abc") << "#,##0.00" << "#ERRO";
    // The text is read with a dot as its decimal mark, although the result is written with a
    // comma.
    QTest::newRow("number held as text") << QVariant("1234.5") << "#,##0.00" << "1.234,50";
    QTest::newRow("infinite amount") << QVariant(qInf()) << "#,##0.00" << "#ERRO";
    QTest::newRow("negative infinity") << QVariant(-qInf()) << "#,##0.00" << "#ERRO";
    QTest::newRow("not a number") << QVariant(qQNaN()) << "#,##0.00" << "#ERRO";
    QTest::newRow("integer, no format") << QVariant(qint64(1234567)) << "" << "1234567";
    QTest::newRow("integer with format") << QVariant(qint64(1234567)) << "#,##0.00" << "1.234.567,00";
    // What a null prints depends on the format: zero under a number format, nothing with no format
    // or for a null date.
    QTest::newRow("null amount reads as zero") << QVariant() << "#,##0.00" << "0,00";
    QTest::newRow("null text") << QVariant() << "" << "";
    QTest::newRow("null date") << QVariant(QMetaType(QMetaType::QDate)) << "dd/mm/yyyy" << "";
}

void TestFormats::values()
{
    QFETCH(QVariant, value);
    QFETCH(QString, format);
    QFETCH(QString, expected);
    QCOMPARE(rpt::formatValue(value, format), expected);
}

// Each case: a body of 100 mm; bands as "h" (a band) or "k<total>" (a
// kept-together block starting here); expected page of each band.
void TestFormats::pagination_data()
{
    QTest::addColumn<QStringList>("bands");
    QTest::addColumn<QList<int>>("pages");
    QTest::newRow("flows over") << QStringList{"40", "40", "40"} << QList<int>{0, 0, 1};
    QTest::newRow("exact fit stays") << QStringList{"50", "50", "1"} << QList<int>{0, 0, 1};
    // The three heights add up to exactly 100, so a rounding error in the running sum must not
    // push the last band over.
    QTest::newRow("fits to the micrometre") << QStringList{"33.333", "33.333", "33.334"} << QList<int>{0, 0, 0};
    // A band that fits no page still gets one: 150 goes to a fresh page, and the next band finds
    // no room after it.
    QTest::newRow("taller than a page") << QStringList{"10", "150", "10"} << QList<int>{0, 1, 2};
    // After 70, only 30 is left; the block needs 40, so it moves whole although its first band of
    // 20 would have fitted.
    QTest::newRow("kept block moves") << QStringList{"70", "k40:20", "20"} << QList<int>{0, 1, 1};
    QTest::newRow("kept block that fits stays") << QStringList{"50", "k40:20", "20"} << QList<int>{0, 0, 0};
    // 120 fits no page, so the block starts on a fresh one and breaks there: 60 on page 1, then 60
    // more would pass 100 and goes to page 2.
    QTest::newRow("kept block taller than a page splits") << QStringList{"70", "k120:60", "60"} << QList<int>{0, 1, 2};
    // Already at the top, the block must not move on, or it would leave an empty page behind.
    QTest::newRow("kept block at a page top") << QStringList{"k120:60", "60"} << QList<int>{0, 1};
}

void TestFormats::pagination()
{
    QFETCH(QStringList, bands);
    QFETCH(QList<int>, pages);
    // The body runs from 10 to 110, which gives the 100 mm the cases count on.
    rpt::Paginator pager(10, 110);
    QList<int> got;
    for (const QString& b : bands) {
        QString h = b;
        if (h.startsWith('k')) {
            const QStringList parts = h.mid(1).split(':');
            // The block is announced before its first band is placed, as the move to a new page
            // has to happen ahead of that band. "k40:20" becomes keepTogether(40) and then
            // place(20).
            pager.keepTogether(parts[0].toDouble());
            h = parts[1];
        }
        const auto place = pager.place(h.toDouble());
        QVERIFY(place.top >= 10);
        got << place.page;
    }
    QCOMPARE(got, pages);
}

int runFormatTests(int argc, char** argv)
{
    TestFormats t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_formats.moc"
