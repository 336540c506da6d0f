// The viewer: paging, zoom, scroll box and printing of a generated report.
#include "support.h"

#include "platform/report_engine/Document.h"
#include "platform/report_engine/TextSearch.h"
#include "platform/report_engine/Viewer.h"

#include <QPrinter>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace rpttest;

namespace {
// Three pages of texts, one item each a line, 10 mm apart.
rpt::Document searchDocument()
{
    // The expected positions in findText_data index straight into this document, counting pages,
    // items and characters from 0. Changing a text, its order or its page shifts those rows too.
    rpt::Document doc;
    doc.pageWidth = 210;
    doc.pageHeight = 297;
    // The one font of the document. The items below set just a place and a text and leave the
    // other fields of PageItem at their defaults.
    doc.fonts.push_back(QFont(QStringLiteral("Liberation Sans"), 10));
    // Case and accents vary on purpose, so that one needle has to match all four spellings. The
    // last text holds two matches in one item, at offsets 0 and 8, since "fábrica " is eight
    // characters long.
    const QStringList pages[] = {{"Fábrica Norte", "Total 1.234,56"}, {"nada aqui"}, {"FABRICA sul", "fábrica fábrica"}};
    for (const QStringList& texts : pages) {
        rpt::Page page;
        // Starts again at 20 for each page, so the first item of a page is at 20 and the second,
        // where there is one, at 30.
        float y = 20;
        for (const QString& t : texts) {
            rpt::PageItem item;
            item.x = 15;
            item.y = y;
            item.text = t;
            page.items.push_back(item);
            y += 10;
        }
        doc.pages.push_back(page);
    }
    return doc;
}
} // namespace

class TestViewer : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void showsFirstPageAfterGeneration();
    void showsPagesAsTheyAreLaidOut();
    void paging_data();
    void paging();
    void zoom();
    void scrollBox();
    void drawsThePage();
    void printsFromTheViewer();
    void findText_data();
    void findText();

private:
    // Declared before the viewer, so that it is destroyed after it: the viewer is given a plain
    // pointer to the report held here.
    ListReport r_;
    std::unique_ptr<rpt::Viewer> viewer_;
};

void TestViewer::init()
{
    // 274 rows. The "de 5" of the status texts and the page numbers expected in the tests depend
    // on this amount, so they change together.
    r_ = makeListReport(4 * 61 + 30);   // five pages
    viewer_ = std::make_unique<rpt::Viewer>();
    viewer_->resize(900, 600);
    // The report is handed over before it is generated, so each test decides how the pages come:
    // all at once with printToDevices() or one by one with generateStep().
    viewer_->setReport(r_.report.get());
    viewer_->show();
    // Scroll bars count as visible only inside a shown window, and the zoom tests ask for that. A
    // failure here skips the test function.
    QVERIFY(QTest::qWaitForWindowExposed(viewer_.get()));
}

void TestViewer::cleanup()
{
    // The viewer goes first, while the report it points to still exists.
    viewer_.reset();
    r_ = {};
}

void TestViewer::showsFirstPageAfterGeneration()
{
    // No page yet is 0; once there are pages the numbers start at 1.
    QCOMPARE(viewer_->absolutePageNo(), 0);
    QSignalSpy pages(viewer_.get(), &rpt::Viewer::pageChanged);
    QSignalSpy status(viewer_.get(), &rpt::Viewer::statusChanged);
    r_.report->printToDevices();
    QCOMPARE(viewer_->absolutePageNo(), 1);
    QCOMPARE(viewer_->pageCount(), 5);
    QVERIFY(pages.count() >= 1);
    QVERIFY(status.count() >= 1);
    QCOMPARE(viewer_->status(), QString("Página 1 de 5"));
}

// A generation in steps: the viewer shows the pages already whole, and a
// page beyond them is laid out when asked for.
void TestViewer::showsPagesAsTheyAreLaidOut()
{
    r_.report->beginGeneration();
    QCOMPARE(viewer_->pageCount(), 0);
    // One step lays out one whole page here, and true says that more are to come.
    QVERIFY(r_.report->generateStep());
    QCOMPARE(viewer_->absolutePageNo(), 1);
    QCOMPARE(viewer_->pageCount(), 1);
    QVERIFY(!viewer_->complete());
    QCOMPARE(viewer_->status(), QString("Página 1 de ..."));
    // Page 2 is not laid out yet, so this request makes the generation advance just far enough. It
    // is still running afterwards, and the total in the status stays "...".
    viewer_->nextPage();
    QCOMPARE(viewer_->absolutePageNo(), 2);
    QVERIFY(r_.report->generating());
    QCOMPARE(viewer_->status(), QString("Página 2 de ..."));
    // The last page is not known before the report ends, so this runs the generation to its end
    // and the status gets its total.
    viewer_->lastPage();
    QVERIFY(!r_.report->generating());
    QVERIFY(viewer_->complete());
    QCOMPARE(viewer_->absolutePageNo(), 5);
    QCOMPARE(viewer_->status(), QString("Página 5 de 5"));
    viewer_->firstPage();
    QCOMPARE(viewer_->status(), QString("Página 1 de 5"));
}

void TestViewer::paging_data()
{
    QTest::addColumn<QString>("steps");
    QTest::addColumn<int>("page");
    // Each letter is one request: n next, p prior, f first, l last, and a digit goes to that page.
    // The start is page 1.
    QTest::newRow("next") << "n" << 2;
    QTest::newRow("next, next, prior") << "nnp" << 2;
    QTest::newRow("last") << "l" << 5;
    QTest::newRow("last then next stays") << "ln" << 5;
    QTest::newRow("prior at the first stays") << "p" << 1;
    QTest::newRow("last then first") << "lf" << 1;
    QTest::newRow("go to 3") << "3" << 3;
    QTest::newRow("go past the end") << "9" << 5;
    // Goes to the last page first, so that ending on 1 proves that 0 was taken as the first page
    // and not just ignored.
    QTest::newRow("go to 0") << "l0" << 1;
}

void TestViewer::paging()
{
    QFETCH(QString, steps);
    QFETCH(int, page);
    r_.report->printToDevices();
    // Created after the generation, whose own page changes would otherwise be counted with the
    // requests.
    QSignalSpy spy(viewer_.get(), &rpt::Viewer::pageChanged);
    for (QChar c : steps) {
        switch (c.toLatin1()) {
        case 'n': viewer_->nextPage(); break;
        case 'p': viewer_->priorPage(); break;
        case 'f': viewer_->firstPage(); break;
        case 'l': viewer_->lastPage(); break;
        default: viewer_->gotoPage(c.digitValue()); break;
        }
    }
    QCOMPARE(viewer_->absolutePageNo(), page);
    // Every request reports the page shown, even one that did not move.
    QCOMPARE(spy.count(), steps.size());
    QCOMPARE(viewer_->status(), QString("Página %1 de 5").arg(page));
}

void TestViewer::zoom()
{
    r_.report->printToDevices();
    // Millimetres to pixels at 100%: a width of 210 mm at 96 dpi gives 210 * 96 / 25.4 = 793.7
    // pixels.
    const double pageWidthPx = r_.report->document()->pageWidth * viewer_->logicalDpiX() / 25.4;
    const double pageHeightPx = r_.report->document()->pageHeight * viewer_->logicalDpiY() / 25.4;
    QCOMPARE(viewer_->zoomSetting(), rpt::Viewer::ZoomSetting::PageWidth);
    // A margin of 30 pixels stays free on either side. With a client width of 880, the zoom would
    // be (880 - 60) / 793.7, about 1.03.
    QVERIFY(qAbs(pageWidthPx * viewer_->effectiveZoom() + 2 * 30 - viewer_->clientWidth()) < 1.0);

    viewer_->setZoomSetting(rpt::Viewer::ZoomSetting::WholePage);
    // Both directions must fit, and the tighter one decides the zoom, hence "at most" here and not
    // equality. The extra pixel allows for rounding.
    QVERIFY(pageHeightPx * viewer_->effectiveZoom() + 2 * 30 <= viewer_->clientHeight() + 1.0);
    QVERIFY(pageWidthPx * viewer_->effectiveZoom() + 2 * 30 <= viewer_->clientWidth() + 1.0);
    // The whole page fits: no room to scroll.
    QCOMPARE(viewer_->vertScrollBar().range() - viewer_->clientHeight(), 0);
    QVERIFY(!viewer_->verticalScrollBar()->isVisible());
    QVERIFY(!viewer_->horizontalScrollBar()->isVisible());

    // Giving a percentage also changes the setting, so the page no longer follows the window's
    // size.
    viewer_->setZoomPercentage(150);
    QCOMPARE(viewer_->zoomSetting(), rpt::Viewer::ZoomSetting::Percentage);
    QCOMPARE(viewer_->effectiveZoom(), 1.5);
    QVERIFY(viewer_->horzScrollBar().range() > viewer_->clientWidth());
    QVERIFY(viewer_->verticalScrollBar()->isVisible());
}

void TestViewer::scrollBox()
{
    r_.report->printToDevices();
    rpt::ScrollBarRef v = viewer_->vertScrollBar();
    QVERIFY(v.increment() > 0);
    QVERIFY(v.range() > viewer_->clientHeight());
    v.setPosition(v.range());   // clamped to the bottom
    // The range is the height of the whole content, so the lowest position is that height less
    // what the window shows.
    QCOMPARE(v.position(), v.range() - viewer_->clientHeight());
    v.setPosition(-5);
    QCOMPARE(v.position(), 0);
    v.setPosition(3 * v.increment());
    QCOMPARE(v.position(), 3 * v.increment());
    // Another page shows from its top.
    viewer_->nextPage();
    QCOMPARE(viewer_->vertScrollBar().position(), 0);
}

void TestViewer::drawsThePage()
{
    r_.report->printToDevices();
    // At this zoom the margins and the whole page are in the picture, so one grab can check both.
    viewer_->setZoomSetting(rpt::Viewer::ZoomSetting::WholePage);
    const QImage shot = viewer_->viewport()->grab().toImage();
    const QColor dead = viewer_->palette().color(QPalette::Dark);
    QCOMPARE(shot.pixelColor(5, 5).rgb(), dead.rgb());
    // Ink inside the page: the rule under the title, at least.
    const double zoom = viewer_->effectiveZoom();
    // The page is centred, so its left edge is half of the width that the page leaves free.
    const int pageLeft = (shot.width() - int(210.079 * viewer_->logicalDpiX() / 25.4 * zoom)) / 2;
    int dark = 0;
    // Stays 30 rows off the top and bottom and 5 pixels inside the page's sides, so that the
    // surroundings are not counted as ink.
    for (int y = 30; y < shot.height() - 30; ++y)
        for (int x = pageLeft + 5; x < shot.width() - pageLeft - 5; ++x)
            if (qGray(shot.pixel(x, y)) < 128)
                ++dark;
    QVERIFY(dark > 100);
}

void TestViewer::printsFromTheViewer()
{
    r_.report->printToDevices();
    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath("visualizador.pdf"));
    r_.report->setPrinter(&printer);
    // A print dialog would be modal and hold the test up.
    r_.report->setShowPrintDialog(false);
    // Printing starts from page 2, so the checks below can tell that it covers all five pages and
    // leaves the viewer where it was.
    viewer_->nextPage();
    viewer_->print();
    QCOMPARE(viewer_->status(), QString("Página 2 de 5"));
    QCOMPARE(viewer_->absolutePageNo(), 2);
    const QStringList pdf = pdfPages(printer.outputFileName());
    QCOMPARE(pdf.size(), 5);
    QVERIFY(squeezed(pdf[4]).contains("Pag.:5"));
}

// The search over laid-out pages: matches in reading order, round the
// ends either way, without regard to case or accents; the area of a match
// covers its characters on the page.
void TestViewer::findText_data()
{
    QTest::addColumn<QString>("needle");
    QTest::addColumn<bool>("forward");
    QTest::addColumn<int>("steps");
    // page:item:offset of each match found, one per step.
    QTest::addColumn<QStringList>("found");
    // Four matches and five steps: the fifth comes round to the first match again.
    QTest::newRow("forward round the end") << "fabrica" << true << 5
                                           << QStringList{"0:0:0", "2:0:0", "2:1:0", "2:1:8", "0:0:0"};
    QTest::newRow("backward round the start") << "FÁBRICA" << false << 3 << QStringList{"2:1:8", "2:1:0", "2:0:0"};
    // With a single match, the second step goes round the whole document and finds the same one.
    QTest::newRow("printed digits") << "1.234,5" << true << 2 << QStringList{"0:1:6", "0:1:6"};
    QTest::newRow("nowhere") << "oeste" << true << 1 << QStringList{"-"};
    QTest::newRow("blank") << "  " << true << 1 << QStringList{"-"};
}

void TestViewer::findText()
{
    QFETCH(QString, needle);
    QFETCH(bool, forward);
    QFETCH(int, steps);
    QFETCH(QStringList, found);
    const rpt::Document doc = searchDocument();
    // Empty for the first call, which starts from an end of the document; afterwards each match is
    // the starting point of the next search.
    std::optional<rpt::TextMatch> at;
    QStringList seen;
    for (int i = 0; i < steps; ++i) {
        at = rpt::findText(doc, needle, at, forward);
        seen << (at ? QStringLiteral("%1:%2:%3").arg(at->page).arg(at->item).arg(at->offset) : QStringLiteral("-"));
        // Without a match there is no area to check, so the list ends with one "-".
        if (!at)
            break;
        // On the item's line, starting at or after its start, as wide as
        // some of its characters.
        const rpt::PageItem& item = doc.pages[size_t(at->page)].items[size_t(at->item)];
        QVERIFY(at->area.left() >= item.x - 0.01);
        QVERIFY(at->area.top() < item.y && at->area.bottom() > item.y);
        QVERIFY(at->area.width() > 1 && at->area.width() < 40);
    }
    QCOMPARE(seen, found);
}

int runViewerTests(int argc, char** argv)
{
    TestViewer t;
    // Zero when all tests passed, as QTest reports it.
    return QTest::qExec(&t, argc, argv);
}

#include "tst_viewer.moc"
