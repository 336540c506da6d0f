// The screen's pages kept in a temporary file: drawn from the file they are
// the pages the layout keeps in memory, pixel for pixel and text for text;
// the file has no name; a folder that refuses them ends the generation with
// a message that says where and why.
#include "support.h"

#include "platform/core/Errors.h"
#include "platform/core/SaveFile.h"
#include "platform/report_engine/Document.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <csignal>
#include <optional>
#include <sys/resource.h>

using namespace rpttest;

namespace {

// Page `index` of `doc` drawn on a white 96-dpi image.
QImage drawn(const rpt::Document& doc, int index)
{
    const int dpm = int(96 / 0.0254);
    QImage img(int(doc.pageWidth * 96 / 25.4), int(doc.pageHeight * 96 / 25.4), QImage::Format_RGB32);
    img.setDotsPerMeterX(dpm);
    img.setDotsPerMeterY(dpm);
    img.fill(Qt::white);
    QPainter p(&img);
    doc.paintPage(index, p);
    return img;
}

ListReport daysReport(int rows, int rowsPerDay, bool keepDays)
{
    ListReport r = makeListReport(rows, rowsPerDay);
    auto& g = r.report->addGroup();
    g.setBreakField("DATA_ALCADA");
    g.setKeepTogether(keepDays);
    g.header().setHeight(4);
    auto& band = g.header().add<rpt::Shape>("ppShape1");
    band.setGeometry(0, 0, 197, 4);
    band.setFillColor(QColor(192, 192, 192));
    band.setBorder(false);
    g.header().add<rpt::DBText>("ppDBText7").setDataField("data_alcada");
    g.footer().setHeight(3);
    QImage logo(96, 48, QImage::Format_RGB32);
    logo.fill(Qt::blue);
    auto& image = r.report->pageHeader().add<rpt::Image>("ppImage1");
    image.setGeometry(2, 1, 39.7, 14.3);
    image.setPicture(logo);
    // Two generations a minute apart would print two times.
    r.report->findComponent("ppSystemVariable2")->setVisible(false);
    return r;
}

// A file size limit for this process while it lives: writes past it fail
// with EFBIG (SIGXFSZ ignored), as a full disk fails them with ENOSPC.
struct SizeLimit {
    rlimit before{};
    explicit SizeLimit(rlim_t bytes)
    {
        ::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &before);
        rlimit l = before;
        l.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &l);
    }
    ~SizeLimit() { ::setrlimit(RLIMIT_FSIZE, &before); }
};

} // namespace

class TestPageFile : public QObject {
    Q_OBJECT
private slots:
    void sameAsInMemory_data();
    void sameAsInMemory();
    void folderThatRefusesThePages_data();
    void folderThatRefusesThePages();
};

void TestPageFile::sameAsInMemory_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("rowsPerDay");
    QTest::addColumn<bool>("keepDays");
    QTest::newRow("one row") << 1 << 1 << false;
    QTest::newRow("days over several pages") << 400 << 7 << false;
    QTest::newRow("days kept together") << 200 << 10 << true;
}

void TestPageFile::sameAsInMemory()
{
    QFETCH(int, rows);
    QFETCH(int, rowsPerDay);
    QFETCH(bool, keepDays);
    QTemporaryDir folder;
    ListReport r = daysReport(rows, rowsPerDay, keepDays);
    r.report->beginGeneration();
    r.report->generateUntil(0);
    const auto memory = r.report->document();
    QVERIFY(memory->pageCount() > 0);

    r.report->beginGeneration(folder.path());
    const auto filed = r.report->document();
    // A page shown before the end is the page as laid out, its total to come.
    r.report->generateUntil(1);
    const QStringList firstBeforeTheEnd = filed->pageTexts(0);
    r.report->generateUntil(0);
    QCOMPARE(r.report->document(), filed);
    QCOMPARE(filed->pageCount(), memory->pageCount());
    QCOMPARE(r.report->lastPageCount(), memory->pageCount());
    for (int i = 0; i < filed->pageCount(); ++i) {
        QCOMPARE(filed->pageTexts(i), memory->pageTexts(i));
        QVERIFY2(drawn(*filed, i) == drawn(*memory, i), qPrintable(QString("page %1").arg(i + 1)));
    }
    QStringList expectedFirst = memory->pageTexts(0);
    if (memory->pageCount() > 1)
        expectedFirst.removeLast();   // the footer's page total, not known yet
    QCOMPARE(firstBeforeTheEnd, expectedFirst);
    QVERIFY(!filed->page(filed->pageCount()));
    // Out of memory, and in a file without a name.
    size_t held = 0;
    for (const rpt::Page& p : filed->pages)
        held += p.items.size();
    QCOMPARE(held, size_t(0));
    QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
             QStringList());
}

void TestPageFile::folderThatRefusesThePages_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<qint64>("limit");
    QTest::addColumn<int>("error");
    QTest::newRow("full") << QString() << qint64(2048) << EFBIG;
    QTest::newRow("no such folder") << QStringLiteral("/nonexistent/abt050") << qint64(-1) << ENOENT;
}

void TestPageFile::folderThatRefusesThePages()
{
    QFETCH(QString, folder);
    QFETCH(qint64, limit);
    QFETCH(int, error);
    const QString reason = core::SaveFile::systemReason(error);
    QTemporaryDir own;
    if (folder.isEmpty())
        folder = own.path();
    ListReport r = daysReport(2000, 7, false);
    QString message;
    {
        std::optional<SizeLimit> full;
        if (limit >= 0)
            full.emplace(rlim_t(limit));
        try {
            r.report->beginGeneration(folder);
            r.report->generateUntil(0);
        } catch (const core::Error& e) {
            message = e.message();
        }
    }
    QVERIFY2(message.contains(QDir::toNativeSeparators(folder)) && message.contains(reason), qPrintable(message));
    // Nothing half laid out is left to be shown as the report.
    QVERIFY(!r.report->generating());
    QVERIFY(!r.report->document());
    QCOMPARE(r.report->pageCount(), 0);
}

int runPageFileTests(int argc, char** argv)
{
    TestPageFile t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_page_file.moc"
