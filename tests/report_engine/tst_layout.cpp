// Layout of whole reports: pages, totals, groups, suppressed values,
// growing bands and formatted amounts.
#include "support.h"

#include "platform/core/Errors.h"
#include "platform/report_engine/Document.h"


#include <QSet>
#include <QTemporaryDir>
#include <QTest>

using namespace rpttest;

namespace {

const rpt::PageItem* findText(const rpt::Document& doc, int page, const QString& text)
{
    for (const rpt::PageItem& it : doc.pages[size_t(page)].items)
        if (it.type == rpt::PageItem::Type::Text && it.text == text)
            return &it;
    return nullptr;
}

int pageOf(const rpt::Document& doc, const QString& text)
{
    for (int p = 0; p < doc.pageCount(); ++p)
        if (findText(doc, p, text))
            return p;
    return -1;
}

// Rows per page of the list report: A4 less margins, header and footer.
constexpr int RowsPerPage = 61;

} // namespace

class TestLayout : public QObject {
    Q_OBJECT
private slots:
    void pageCountOnEveryPage();
    void detailLinesFlowInOrder();
    void groupsBreakOnPrintedValue();
    void keepTogether_data();
    void keepTogether();
    void keepTogetherNested_data();
    void keepTogetherNested();
    void suppressRepeatedValues();
    void memoGrowsItsBand();
    void amountsRightAligned();
    void emptyPipelinePrintsOnePage();
    void images_data();
    void images();
    void beforePrintRunsEachGeneration();
    void inStepsAsWhole_data();
    void inStepsAsWhole();
};

void TestLayout::pageCountOnEveryPage()
{
    ListReport r = makeListReport(4 * RowsPerPage + 30);
    r.report->printToDevices();
    auto doc = r.report->document();
    QCOMPARE(doc->pageCount(), 5);
    QCOMPARE(r.report->pageCount(), 5);
    for (int p = 0; p < 5; ++p) {
        const QStringList texts = doc->pageTexts(p);
        // footer order: "Emissão:", time, page number, "Pag.:", total
        const qsizetype pag = texts.indexOf("Pag.:");
        QVERIFY2(pag >= 0, qPrintable(QString("page %1").arg(p + 1)));
        QCOMPARE(texts.value(pag + 1), QString("5"));
        QCOMPARE(texts.value(pag - 1), QString::number(p + 1));
        QVERIFY(texts.contains("Relatório de Teste"));
    }
    // The total sits right-aligned in its box, on every page the same.
    const auto* first = findText(*doc, 0, "5");
    QVERIFY(first);
}

void TestLayout::detailLinesFlowInOrder()
{
    ListReport r = makeListReport(2 * RowsPerPage + 1);
    // The TOTAL line reads the single row of a pipeline of its own.
    rpt::MemoryPipeline totals({"TOTAL"});
    totals.addRow({7688842.5});
    r.report->summary().setHeight(4.498);
    auto& caption = r.report->summary().add<rpt::Label>("ppLabelTotal");
    caption.setCaption("TOTAL");
    caption.setGeometry(1, 0.5, 0, 3.5);
    auto& sum = r.report->summary().add<rpt::DBText>("ppDBTextTotal");
    sum.setDataPipeline(&totals);
    sum.setDataField("total");
    sum.setDisplayFormat("#,##0.00");
    sum.setGeometry(120, 0.5, 30, 3.5);
    r.report->printToDevices();
    auto doc = r.report->document();
    QCOMPARE(doc->pageCount(), 3);
    const QStringList last = doc->pageTexts(2);
    QCOMPARE(last.indexOf("TOTAL"), last.indexOf("123.061,50") + 1);
    QCOMPARE(last.value(last.indexOf("TOTAL") + 1), QString("7.688.842,50"));
    QCOMPARE(pageOf(*doc, "Fazenda 61"), 0);
    QCOMPARE(pageOf(*doc, "Fazenda 62"), 1);
    QCOMPARE(pageOf(*doc, "Fazenda 123"), 2);
    // Consecutive lines one band apart, the first right under the header.
    const auto* a = findText(*doc, 1, "Fazenda 62");
    const auto* b = findText(*doc, 1, "Fazenda 63");
    QVERIFY(a && b);
    QVERIFY(qAbs((b->y - a->y) - 3.969f) < 1e-3f);
    QVERIFY(a->y > 6.35f + 34.131f && a->y < 6.35f + 34.131f + 3.969f);
}

void TestLayout::groupsBreakOnPrintedValue()
{
    // Times differ within a day, but the group prints the day only.
    rpt::MemoryPipeline rows({"DIA", "VALOR"});
    const QDate d(2024, 5, 1);
    rows.addRow({QDateTime(d, QTime(8, 0)), 1.0});
    rows.addRow({QDateTime(d, QTime(17, 30)), 2.0});
    rows.addRow({QDateTime(d.addDays(1), QTime(9, 0)), 3.0});
    rpt::Report rep;
    rep.setDataPipeline(&rows);
    auto& g = rep.addGroup();
    g.setBreakField("dia", "dd/mm/yyyy");
    g.header().setHeight(4);
    auto& day = g.header().add<rpt::DBText>("ppDBText7");
    day.setDataField("Dia");
    day.setDisplayFormat("dd/mm/yyyy");
    day.setGeometry(0, 0, 30, 4);
    g.footer().setHeight(4);
    auto& end = g.footer().add<rpt::Label>("fim");
    end.setCaption("fim do dia");
    end.setGeometry(0, 0, 30, 4);
    rep.detail().setHeight(4);
    auto& v = rep.detail().add<rpt::DBText>("valor");
    v.setDataField("VALOR");
    v.setDisplayFormat("#,##0.00");
    v.setGeometry(40, 0, 30, 4);
    rep.printToDevices();
    const QStringList texts = rep.document()->pageTexts(0);
    QCOMPARE(texts, (QStringList{"01/05/2024", "1,00", "2,00", "fim do dia", "02/05/2024", "3,00", "fim do dia"}));
}

void TestLayout::keepTogether_data()
{
    QTest::addColumn<bool>("keep");
    QTest::addColumn<int>("firstLinePage");
    QTest::newRow("kept together: moves to the next page") << true << 1;
    QTest::newRow("not kept: starts where it is") << false << 0;
}

void TestLayout::keepTogether()
{
    QFETCH(bool, keep);
    QFETCH(int, firstLinePage);
    // Days of 10 lines and a 4 mm day line: 5 days fill 218 mm of the
    // 245.8 mm body, and the sixth day does not fit in what is left.
    ListReport r = makeListReport(60, 10);
    auto& g = r.report->addGroup();
    g.setBreakField("DATA_ALCADA");
    g.setKeepTogether(keep);
    g.header().setHeight(3.704);
    auto& shade = g.header().add<rpt::Shape>("ppShape1");
    shade.setFillColor(QColor(192, 192, 192));
    shade.setBorder(false);
    shade.setGeometry(0, 0, 197.379, 3.704);
    auto& day = g.header().add<rpt::DBText>("ppDBText7");
    day.setDataField("data_alcada");
    day.setGeometry(1, 0, 20, 3.704);
    r.report->printToDevices();
    auto doc = r.report->document();
    QCOMPARE(doc->pageCount(), 2);
    QCOMPARE(pageOf(*doc, "Fazenda 51"), firstLinePage);
    // The day's lines all land on the page of its first line when kept.
    if (keep) {
        QCOMPARE(pageOf(*doc, "Fazenda 60"), 1);
        QCOMPARE(pageOf(*doc, "Fazenda 50"), 0);
    }
}

void TestLayout::keepTogetherNested_data()
{
    QTest::addColumn<bool>("keepDay");
    QTest::addColumn<bool>("keepLine");
    QTest::addColumn<int>("firstLinePage");
    QTest::newRow("day kept, lines not") << true << false << 1;
    QTest::newRow("day and lines kept") << true << true << 1;
    QTest::newRow("lines kept, day not") << false << true << 0;
    QTest::newRow("nothing kept") << false << false << 0;
}

void TestLayout::keepTogetherNested()
{
    QFETCH(bool, keepDay);
    QFETCH(bool, keepLine);
    QFETCH(int, firstLinePage);
    // As keepTogether, with a group of one line inside each day: a day kept
    // together still moves whole, whatever the groups inside it do.
    ListReport r = makeListReport(60, 10);
    auto& day = r.report->addGroup();
    day.setBreakField("DATA_ALCADA");
    day.setKeepTogether(keepDay);
    day.header().setHeight(3.704);
    day.header().add<rpt::DBText>("ppDBText7").setDataField("data_alcada");
    auto& line = r.report->addGroup();
    line.setBreakField("PECUARISTA");
    line.setKeepTogether(keepLine);
    line.footer().setHeight(0.3);
    r.report->printToDevices();
    auto doc = r.report->document();
    QCOMPARE(pageOf(*doc, "Fazenda 51"), firstLinePage);
    QCOMPARE(pageOf(*doc, "Fazenda 60"), 1);
    QCOMPARE(pageOf(*doc, "Fazenda 50"), 0);
    QCOMPARE(pageOf(*doc, "Fazenda 1"), 0);
}

void TestLayout::suppressRepeatedValues()
{
    ListReport r = makeListReport(RowsPerPage + 3, 3);   // three lines a day
    r.day->setSuppressRepeatedValues(true);
    r.report->printToDevices();
    auto doc = r.report->document();
    QCOMPARE(doc->pageCount(), 2);
    const QStringList p1 = doc->pageTexts(0);
    QCOMPARE(p1.count("01/01/2024"), 1);
    QCOMPARE(p1.count("02/01/2024"), 1);
    // 61 lines: the last day of page 1 (day 21) has its first line there;
    // page 2 continues day 21 and names it again at its top.
    QCOMPARE(p1.count("21/01/2024"), 1);
    const QStringList p2 = doc->pageTexts(1);
    QCOMPARE(p2.count("21/01/2024"), 1);
    QCOMPARE(p2.count("22/01/2024"), 1);
    // Every amount is still printed.
    QVERIFY(p2.contains("64.032,00"));
}

void TestLayout::memoGrowsItsBand()
{
    rpt::MemoryPipeline rows({"CODIGO", "DESCRICAO_ERRO"});
    const QString longText = QString("Conta contábil sem plano de contas para o histórico informado. ").repeated(4);
    rows.addRow({1, longText});
    rows.addRow({2, "curta"});
    rpt::Report rep;
    rep.setDataPipeline(&rows);
    rep.detail().setHeight(3.704);
    auto& code = rep.detail().add<rpt::DBText>("ppDBText5");
    code.setDataField("codigo");
    code.setGeometry(0.529, 0, 11.113, 3.704);
    auto& memo = rep.detail().add<rpt::DBMemo>("ppDBMemo1");
    memo.setDataField("descricao_erro");
    memo.setGeometry(107.95, 0, 85.461, 3.704);
    rep.printToDevices();
    auto doc = rep.document();
    std::vector<const rpt::PageItem*> memoLines;
    for (const auto& it : doc->pages[0].items)
        if (it.type == rpt::PageItem::Type::Text && it.x > 100 && it.text != "curta")
            memoLines.push_back(&it);
    QVERIFY2(memoLines.size() >= 3, "the long text wraps onto several lines");
    QString joined;
    for (const auto* it : memoLines) {
        QVERIFY(it->x >= 6.35f + 107.95f - 1e-3f);
        joined += it->text + ' ';
    }
    QCOMPARE(joined.simplified(), longText.simplified());
    // The second line starts below the last wrapped line of the first.
    const auto* second = findText(*doc, 0, "2");
    QVERIFY(second);
    QVERIFY(second->y > memoLines.back()->y + 1.0f);
}

void TestLayout::amountsRightAligned()
{
    ListReport r = makeListReport(3);
    r.report->printToDevices();
    auto doc = r.report->document();
    const auto* a = findText(*doc, 0, "1.000,50");
    const auto* b = findText(*doc, 0, "3.001,50");
    QVERIFY(a && b);
    // Same right edge: x + width of "1.000,50" equals that of "3.001,50",
    // both ending at the right edge of the box (6.35 + 120 + 30 mm).
    QFontMetricsF fm(doc->fonts[a->font]);
    const double aRight = a->x + fm.horizontalAdvance(a->text) * 25.4 / fm.fontDpi();
    QVERIFY2(qAbs(aRight - 156.35) < 0.3, qPrintable(QString::number(aRight)));
    QVERIFY(qAbs(a->x - b->x) < 0.05f);
    QCOMPARE(doc->fonts[a->font].family(), QString("Liberation Sans"));
}

void TestLayout::emptyPipelinePrintsOnePage()
{
    ListReport r = makeListReport(0);
    r.report->printToDevices();
    QCOMPARE(r.report->pageCount(), 1);
    const QStringList texts = r.report->document()->pageTexts(0);
    QVERIFY(texts.contains("Relatório de Teste"));
    QCOMPARE(texts.value(texts.indexOf("Pag.:") + 1), QString("1"));
}

void TestLayout::images_data()
{
    QTest::addColumn<bool>("stretch");
    QTest::addColumn<bool>("center");
    QTest::addColumn<QRectF>("expected");   // mm, on the paper
    // A 96 x 48 pixel logo is 25.4 x 12.7 mm at its natural size.
    QTest::newRow("stretched to fill") << true << true << QRectF(6.35 + 2, 6.35 + 1, 39.7, 14.3);
    QTest::newRow("natural size, centred")
        << false << true << QRectF(6.35 + 2 + (39.7 - 25.4) / 2, 6.35 + 1 + (14.3 - 12.7) / 2, 25.4, 12.7);
    QTest::newRow("natural size, top left") << false << false << QRectF(6.35 + 2, 6.35 + 1, 25.4, 12.7);
}

void TestLayout::images()
{
    QFETCH(bool, stretch);
    QFETCH(bool, center);
    QFETCH(QRectF, expected);
    ListReport r = makeListReport(1);
    auto& logo = r.report->pageHeader().add<rpt::Image>("ppImage1");
    logo.setGeometry(2, 1, 39.7, 14.3);
    logo.setStretch(stretch);
    logo.setCenter(center);
    r.report->printToDevices();
    QCOMPARE(r.report->document()->images.size(), size_t(0));   // an empty picture prints nothing

    QImage img(96, 48, QImage::Format_RGB32);
    img.fill(Qt::blue);
    logo.setPicture(img);
    r.report->printToDevices();
    auto doc = r.report->document();
    QCOMPARE(doc->images.size(), size_t(1));
    const rpt::PageItem* item = nullptr;
    for (const auto& it : doc->pages[0].items)
        if (it.type == rpt::PageItem::Type::Image)
            item = &it;
    QVERIFY(item);
    const QRectF got(item->x, item->y, item->w, item->h);
    QVERIFY2(qAbs(got.left() - expected.left()) < 1e-3 && qAbs(got.top() - expected.top()) < 1e-3
                 && qAbs(got.width() - expected.width()) < 1e-3 && qAbs(got.height() - expected.height()) < 1e-3,
             qPrintable(QString("%1 %2 %3 %4").arg(got.left()).arg(got.top()).arg(got.width()).arg(got.height())));
}

void TestLayout::beforePrintRunsEachGeneration()
{
    ListReport r = makeListReport(2);
    int runs = 0;
    auto* title = dynamic_cast<rpt::Label*>(r.report->findComponent("PPLABEL1"));
    QVERIFY(title);
    r.report->setBeforePrint([&] { title->setCaption(QString("Geração %1").arg(++runs)); });
    r.report->printToDevices();
    QVERIFY(r.report->document()->pageTexts(0).contains("Geração 1"));
    r.report->printToDevices();
    QVERIFY(r.report->document()->pageTexts(0).contains("Geração 2"));

    // An error in the handler ends the generation and keeps the pages shown.
    auto before = r.report->document();
    r.report->setBeforePrint([] { throw core::Error("falhou"); });
    QVERIFY_THROWS_EXCEPTION(core::Error, r.report->printToDevices());
    QCOMPARE(r.report->document(), before);
}

int runLayoutTests(int argc, char** argv)
{
    TestLayout t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_layout.moc"

// The screen generation in steps gives the pages of the layout done at
// once; a page counted as whole gets nothing more but its page total, and
// a cancel from the progress handler leaves the layout to go on from where
// it was.
void TestLayout::inStepsAsWhole_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("rowsPerDay");
    QTest::addColumn<bool>("keepDays");
    QTest::addColumn<bool>("cancels");
    QTest::newRow("one row") << 1 << 1 << false << false;
    QTest::newRow("a list of three pages") << 3 * RowsPerPage << 1 << false << false;
    QTest::newRow("days kept together") << 200 << 10 << true << false;
    QTest::newRow("days, cancelled at every progress") << 1500 << 7 << false << true;
}

void TestLayout::inStepsAsWhole()
{
    QFETCH(int, rows);
    QFETCH(int, rowsPerDay);
    QFETCH(bool, keepDays);
    QFETCH(bool, cancels);
    ListReport r = makeListReport(rows, rowsPerDay);
    auto& g = r.report->addGroup();
    g.setBreakField("DATA_ALCADA");
    g.setKeepTogether(keepDays);
    g.header().setHeight(4);
    g.header().add<rpt::DBText>("ppDBText7").setDataField("data_alcada");
    g.footer().setHeight(3);
    // Two generations a minute apart would print two times.
    r.report->findComponent("ppSystemVariable2")->setVisible(false);

    r.report->printToDevices();
    const auto whole = r.report->document();
    const auto textsOf = [](const rpt::Document& doc, int page) { return doc.pageTexts(page); };

    QSet<int> cancelledAt;
    int cancelled = 0;
    if (cancels)
        r.report->setProgress([&](const rpt::Report::Progress& p) {
            if (!cancelledAt.contains(p.done)) {
                cancelledAt.insert(p.done);
                throw core::Cancelled();
            }
        });
    r.report->beginGeneration();
    const auto doc = r.report->document();
    std::vector<size_t> itemsWhenWhole;
    std::vector<QStringList> textsWhenWhole;
    std::vector<bool> inLastStep;   // counted whole by the step that ended the layout
    while (r.report->generating()) {
        const int before = r.report->pageCount();
        try {
            r.report->generateStep();
        } catch (const core::Cancelled&) {
            ++cancelled;
            QCOMPARE(r.report->pageCount(), before);
            continue;
        }
        QVERIFY(r.report->pageCount() > before);
        for (int i = before; i < r.report->pageCount(); ++i) {
            itemsWhenWhole.push_back(doc->pages[size_t(i)].items.size());
            textsWhenWhole.push_back(textsOf(*doc, i));
            inLastStep.push_back(!r.report->generating());
        }
    }
    QCOMPARE(r.report->document(), doc);
    QCOMPARE(doc->pageCount(), whole->pageCount());
    QCOMPARE(int(itemsWhenWhole.size()), whole->pageCount());
    // A page at a time: only the last pages wait for the end.
    if (whole->pageCount() > 2)
        QVERIFY(!inLastStep[size_t(whole->pageCount() - 3)]);
    if (cancels)
        QCOMPARE(cancelled, rows / 512 + 2);   // every 512th row, and the end
    const QString total = QString::number(whole->pageCount());
    for (int i = 0; i < whole->pageCount(); ++i) {
        QCOMPARE(textsOf(*doc, i), textsOf(*whole, i));
        QCOMPARE(doc->pages[size_t(i)].items.size(), itemsWhenWhole[size_t(i)]);
        // Only the page total of the footer was still to come: the one
        // text missing, filled in at its place.
        QStringList then = textsWhenWhole[size_t(i)];
        const QStringList after = textsOf(*whole, i);
        if (!inLastStep[size_t(i)]) {
            QCOMPARE(then.size() + 1, after.size());
            qsizetype at = 0;
            while (at < then.size() && then[at] == after[at])
                ++at;
            then.insert(at, total);
        }
        QCOMPARE(then, after);
    }
}
