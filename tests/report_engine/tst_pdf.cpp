// The engine's own PDF writer, checked with the poppler and qpdf tools the
// way a reader of the file would see it, and against Qt's writer.
#include "support.h"
#include "InkLines.h"

#include "platform/core/Errors.h"
#include "platform/report_engine/Document.h"
#include "platform/report_engine/PdfWriter.h"

#include <QBuffer>
#include <QFontInfo>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace rpttest;
using Writer = rpt::Report::PdfWriter;

namespace {

// What one run of an outside tool gave back. An exitCode of -1 means the tool gave no result, so a
// comparison with 0 fails on it; out holds the standard output followed by the error output, as
// text.
struct Run {
    int exitCode = -1;
    QString out;
};

// Starts the program directly, without a shell, so the arguments need no quoting, and blocks until
// it ends. A tool that is not installed and one that runs past the limit both come back as the
// default Run: exit code -1 and empty output.
Run tool(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    // In milliseconds, so one minute. waitForFinished also returns false when the program could
    // not be started.
    if (!p.waitForFinished(60000))
        return {};
    // The two streams are joined as bytes and decoded once as UTF-8. Callers can then look for a
    // tool's warnings and its normal answer in the same string.
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError())};
}

// Texts no single Latin font covers; the last is in no Liberation face and
// must come from the fallback font.
const QStringList Unusual{"Ação São João, pão e açúcar", "€ 1.234,56", "Łódź Sp. z o.o.", "Москва",
                          "Peão ♞ da fazenda"};

// The list report with a header holding the unusual texts and a logo with
// transparency.
ListReport makeRichReport(int rows)
{
    ListReport r = makeListReport(rows);
    rpt::Band& header = r.report->pageHeader();
    // Runs down the header in steps of 3.8 mm for labels 3.5 mm high: 14, 17.8, 21.6 and so on. It
    // also ends each label's name, which keeps the names apart.
    double top = 14;
    for (const QString& text : Unusual) {
        auto& l = header.add<rpt::Label>(QString("ppUnusual%1").arg(top));
        l.setCaption(text);
        l.setFont(QFont("Arial", 8));
        l.setGeometry(45, top, 120, 3.5);
        top += 3.8;
    }
    // k = 0 gives the underlined label at x = 150, k = 1 the struck-out one at x = 175. Each is 24
    // mm wide, so 1 mm stays free between them.
    for (int k = 0; k < 2; ++k) {
        auto& l = header.add<rpt::Label>(QString("ppDecorated%1").arg(k));
        l.setCaption(k ? "Riscado" : "Sublinhado");
        QFont f("Arial", 10);
        f.setUnderline(k == 0);
        f.setStrikeOut(k == 1);
        l.setFont(f);
        l.setGeometry(150 + 25 * k, 2, 24, 5);
    }
    // A clear border of 4 pixels surrounds the opaque rectangle (4 + 40 + 4 = 48 across, 4 + 16 +
    // 4 = 24 down), so the picture has real transparency to carry into the PDF. logoIsAnImage
    // looks for exactly these 48 by 24 pixels.
    QImage logo(48, 24, QImage::Format_ARGB32);
    logo.fill(Qt::transparent);
    QPainter p(&logo);
    p.fillRect(4, 4, 40, 16, QColor(160, 20, 20));
    // The painter would otherwise stay active on the image until the function returns; it has to
    // let go before the image is handed to the report.
    p.end();
    auto& image = header.add<rpt::Image>("ppLogo");
    image.setPicture(logo);
    image.setGeometry(2, 2, 30, 10);
    image.setStretch(true);
    r.report->setDocumentName("Relatório de Teste");
    return r;
}

// Sets the writer and the target on the report, prints, and returns the path so that a call can
// stand where the file name is wanted. Both settings stay on the report afterwards, but each call
// sets them anew, so one report can be written by one writer and then the other for comparison.
QString writePdf(rpt::Report& report, const QString& file, Writer writer)
{
    report.setPdfWriter(writer);
    report.setTextFileName(file);
    report.printTo(rpt::Report::PDFFile);
    return file;
}

// Characters the report's face (Liberation Sans, for Arial) lacks: two
// CJK ones in the face fontconfig falls back to, one past U+FFFF in a
// DejaVu face, ones no installed face has (private use), and ones only a
// face with PostScript (CFF) outlines has: name-keyed (STIX) and CID-keyed
// (Noto Sans CJK).
struct Foreign {
    const char* name;
    QString chars;
    bool faceExists;
};
// The position in this list is also the line in the header: makeForeignReport places entry i at 14
// + 3.8 * i mm, and foreignCharacters works out the area to look at from the same index.
// Characters past U+FFFF go through fromUcs4, since a QString holds them as two code units.
const std::vector<Foreign> Foreigns{
    {"CJK 牛", QStringLiteral("牛"), true},
    {"CJK 馬", QStringLiteral("馬"), true},
    {"U+1D400, past U+FFFF", QString::fromUcs4(U"\U0001D400"), true},
    {"U+E000, in no face", QString::fromUcs4(U"\uE000"), false},
    {"U+10FFFD, past U+FFFF, in no face", QString::fromUcs4(U"\U0010FFFD"), false},
    {"two in no face", QString::fromUcs4(U"\uE0FF\U0010FFFC"), false},
    {"U+2316, in a name-keyed CFF face only", QStringLiteral("⌖"), true},
    {"CJK 㐂, in a CID-keyed CFF face only", QStringLiteral("㐂"), true},
};

// Each foreign text twice, a line apiece: after an owner's name, and alone
// at the right (where its ink is looked at).
ListReport makeForeignReport()
{
    ListReport r = makeListReport(3);
    rpt::Band& header = r.report->pageHeader();
    // Grows with the list so that the last line still fits: eight entries give 46.4 mm, and the
    // last label runs from 40.6 to 44.1 mm.
    header.setHeight(16 + 3.8 * double(Foreigns.size()));
    for (size_t i = 0; i < Foreigns.size(); ++i) {
        // This offset and step are repeated in the area computed by foreignCharacters; change both
        // together.
        const double top = 14 + 3.8 * double(i);
        auto& owner = header.add<rpt::Label>(QString("ppDono%1").arg(i));
        owner.setCaption("Dono " + Foreigns[i].chars);
        owner.setFont(QFont("Arial", 8));
        owner.setGeometry(45, top, 60, 3.5);
        auto& alone = header.add<rpt::Label>(QString("ppSo%1").arg(i));
        alone.setCaption(Foreigns[i].chars);
        alone.setFont(QFont("Arial", 8));
        alone.setGeometry(150, top, 40, 3.5);
    }
    return r;
}

// The ink of an area (millimetres) of a page rendered at 144 dpi: the box
// around its dark pixels, in pixels; null when blank.
QRect inkIn(const QString& pdf, int page, const QRectF& mm)
{
    // The rendered page is kept beside the PDF and used again for later areas of the same page. A
    // PDF rewritten under the same name would therefore be measured on its old picture, so each
    // file measured here needs a name of its own.
    const QString base = pdf + QString(".a%1").arg(page);
    if (!QFile::exists(base + ".pgm"))
        tool("pdftoppm", {"-r", "144", "-gray", "-singlefile", "-f", QString::number(page), "-l",
                          QString::number(page), pdf, base});
    // If the rendering failed the image is null, its height is 0, the loops do not run and the
    // null box is returned, which the callers reject for the engine's own file.
    const QImage img(base + ".pgm");
    // Pixels per millimetre, about 5.67: an area 42 mm wide covers some 238 pixels. The loops stop
    // at the image's right and lower edges, so an area may reach past the page there.
    const double px = 144 / 25.4;
    QRect ink;
    for (int y = int(mm.top() * px); y < int(mm.bottom() * px) && y < img.height(); ++y)
        for (int x = int(mm.left() * px); x < int(mm.right() * px) && x < img.width(); ++x)
            if (img.constScanLine(y)[x] < 128)
                ink = ink.united(QRect(x, y, 1, 1));
    return ink;
}

// Takes `room` bytes, then refuses the rest as a full disk does.
class FullDevice : public QIODevice {
public:
    // Opens itself, so a writer can be given the device straight away. The room is counted in
    // bytes and may be 0, which refuses the first write that has any content.
    explicit FullDevice(qint64 room) : room_(room) { open(QIODevice::WriteOnly); }

protected:
    // QIODevice requires this override; -1 says there is nothing to read from a device meant for
    // writing.
    qint64 readData(char*, qint64) override { return -1; }
    // A write is taken whole or not at all. With room for 100 bytes, a write of 60 leaves 40; a
    // following write of 41 is refused, and the 40 stay. The error string set here is the text
    // fullDeviceIsOneError expects to find in the writer's exception.
    qint64 writeData(const char*, qint64 size) override
    {
        if (size > room_) {
            setErrorString(QStringLiteral("No space left on device"));
            return -1;
        }
        room_ -= size;
        return size;
    }

private:
    qint64 room_;
};

// The list with "Página N de M" and "Folha N / M" in its footer and the
// total again in its summary, at another place (page totals to fill in at
// the end).
ListReport makePagedReport(int rows)
{
    // The list's own footer items are hidden first, so that the page numbers found by the test
    // come from the components added here.
    ListReport r = makeListReport(rows);
    rpt::Band& footer = r.report->pageFooter();
    for (const char* old : {"ppPageNo", "ppLabel4", "ppSystemVariable3"})
        footer.findComponent(old)->setVisible(false);
    auto& word = footer.add<rpt::Label>("ppPagina");
    word.setCaption("Página");
    word.setGeometry(150, 1, 12, 3);
    // The number, the word "de" and the total are separate components side by side. The text read
    // back from the PDF may have any run of blanks between them, hence the \s+ in the test's
    // pattern.
    auto& number = footer.add<rpt::SystemVariable>("ppNumero");
    number.setVarType(rpt::SystemVariable::VarType::PageNo);
    number.setAlignment(rpt::Alignment::Right);
    number.setGeometry(162, 1, 10, 3);
    auto& of = footer.add<rpt::Label>("ppDe");
    of.setCaption("de");
    of.setGeometry(174, 1, 5, 3);
    auto& total = footer.add<rpt::SystemVariable>("ppTotal");
    total.setVarType(rpt::SystemVariable::VarType::PageCount);
    total.setGeometry(180, 1, 15, 3);
    auto& sheet = footer.add<rpt::Label>("ppFolha");
    sheet.setCaption("Folha");
    sheet.setGeometry(50, 1, 10, 3);
    // One component that prints both numbers. On the screen's pages the test expects it as two
    // neighbouring texts, such as "1 /" and then the total.
    auto& ofTotal = footer.add<rpt::SystemVariable>("ppFolhaDe");
    ofTotal.setVarType(rpt::SystemVariable::VarType::PageNoOfTotal);
    ofTotal.setGeometry(60, 1, 30, 3);
    r.report->summary().setHeight(5);
    auto& said = r.report->summary().add<rpt::Label>("ppPaginas");
    said.setCaption("Páginas do relatório:");
    said.setGeometry(1, 1, 40, 3.5);
    // Centred, so where its digits start depends on the width of a number that is known only when
    // the last page is laid out.
    auto& again = r.report->summary().add<rpt::SystemVariable>("ppTotalResumo");
    again.setVarType(rpt::SystemVariable::VarType::PageCount);
    again.setAlignment(rpt::Alignment::Center);
    again.setGeometry(42, 1, 20, 3.5);
    return r;
}

} // namespace

// Checks the PDFs through outside tools. QtTest runs initTestCase first and then the tests in the
// order declared, each once per row of its _data slot. The tests share one temporary folder and
// the rich report written at the start; what else they write goes under names of their own.
class TestPdf : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void unusualTextsRoundTrip_data();
    void unusualTextsRoundTrip();
    void fontsEmbeddedSubsetWithUnicode();
    void foreignCharacters_data();
    void foreignCharacters();
    void cffFaces_data();
    void cffFaces();
    void logoIsAnImage();
    void jpegLogoPassesThrough_data();
    void jpegLogoPassesThrough();
    void qpdfFindsNoFault_data();
    void qpdfFindsNoFault();
    void sameTextAsQtWriter();
    void sameInkAsQtWriter();
    void oneSmallPage();
    void pageTotalWrittenAtTheEnd_data();
    void pageTotalWrittenAtTheEnd();
    void cancelKeepsTheEarlierFile_data();
    void cancelKeepsTheEarlierFile();
    void fallbackSelectsQtWriter_data();
    void fallbackSelectsQtWriter();
    void fullDeviceIsOneError_data();
    void fullDeviceIsOneError();

private:
    // Deleted with its contents when the test object goes, so no file written here outlives the
    // run.
    QTemporaryDir dir_;
    // Path of the PDF written by initTestCase. The tests that use it only read it, so their order
    // does not matter.
    QString rich_;
};

// The report has to reach a second page, as unusualTextsRoundTrip demands at least two; keep that
// in mind when lowering the 80 rows.
void TestPdf::initTestCase()
{
    ListReport r = makeRichReport(80);
    rich_ = writePdf(*r.report, dir_.filePath("rico.pdf"), Writer::Native);
}

void TestPdf::unusualTextsRoundTrip_data()
{
    QTest::addColumn<QString>("text");
    for (const QString& t : Unusual)
        QTest::newRow(qPrintable(t)) << t;
}

// The texts stand in the page header, which is printed again on each page, so every page has to
// give the text back and not just the first.
void TestPdf::unusualTextsRoundTrip()
{
    QFETCH(QString, text);
    const QStringList pages = pdfPages(rich_);
    QVERIFY(pages.size() >= 2);
    for (const QString& page : pages)
        QVERIFY2(page.contains(text), qPrintable(page.left(400)));
}

void TestPdf::fontsEmbeddedSubsetWithUnicode()
{
    const Run r = tool("pdffonts", {rich_});
    QCOMPARE(r.exitCode, 0);
    // pdffonts prints two heading lines, the column names and a row of dashes; each line left is
    // one font.
    const QStringList lines = r.out.split(u'\n', Qt::SkipEmptyParts).mid(2);   // past the heading
    QVERIFY2(lines.size() >= 3, qPrintable(r.out));   // regular, bold, and the fallback face
    bool fallback = false;
    for (const QString& line : lines) {
        // The three "yes" are the columns for embedded, subset and Unicode map. The map is what
        // lets a reader copy the text back. Each font of the report has to match, so one face
        // embedded in another form fails the test.
        QVERIFY2(line.contains(QRegularExpression("CID TrueType\\s+Identity-H\\s+yes\\s+yes\\s+yes")),
                 qPrintable(line));
        // A subset's name starts with a tag of six capitals and a plus sign.
        QVERIFY2(line.contains(QRegularExpression("^[A-Z]{6}\\+")), qPrintable(line));
        // The chess knight among the unusual texts is what brings this face in; without that
        // character no line would name it.
        fallback = fallback || line.contains("DejaVu");
    }
    QVERIFY2(fallback, qPrintable(r.out));
}

void TestPdf::foreignCharacters_data()
{
    QTest::addColumn<int>("index");
    for (size_t i = 0; i < Foreigns.size(); ++i)
        QTest::newRow(Foreigns[i].name) << int(i);
}

// Each copies back as itself, and is drawn where Qt's writer draws it: in
// the face Qt falls back to, else as the missing-glyph box, never blank.
void TestPdf::foreignCharacters()
{
    QFETCH(int, index);
    const Foreign& f = Foreigns[size_t(index)];
    const QString ours = dir_.filePath("estrangeiro-nosso.pdf");
    const QString qt = dir_.filePath("estrangeiro-qt.pdf");
    // The first row to run writes both files and the later rows reuse them, along with the
    // pictures inkIn keeps. Any row can still be run alone.
    if (!QFile::exists(ours)) {
        ListReport r = makeForeignReport();
        writePdf(*r.report, ours, Writer::Native);
        writePdf(*r.report, qt, Writer::Qt);
    }
    // value(0) gives an empty string if no page could be read, so the next check fails with a
    // message instead of indexing past the end. The list's contains compares whole lines: the
    // character must stand on a line by itself, not just inside the owner's.
    const QStringList lines = pdfPages(ours).value(0).split(u'\n');
    QVERIFY2(lines.contains("Dono " + f.chars), qPrintable(lines.join(u'|')));
    QVERIFY2(lines.contains(f.chars), qPrintable(lines.join(u'|')));

    const rpt::PageSetup page;   // the report's, where the header's items start
    // The area of the label standing alone, with 1 mm to spare at each side and 0.5 mm above and
    // below: 149 to 191 mm for a label from 150 to 190. The owner's label ends at 105 mm and so
    // stays outside.
    const auto area = [&](int row) {
        return QRectF(page.marginLeft + 149, page.marginTop + 14 + 3.8 * row - 0.5, 42, 4.5);
    };
    const QRect a = inkIn(ours, 1, area(index));
    const QRect b = inkIn(qt, 1, area(index));
    // Two blank areas would otherwise compare as equal. Qt's box needs no such check: a null box
    // has edges 0 and -1, far from any ink found here.
    QVERIFY(!a.isNull());
    const auto near = [](int p, int q) { return std::abs(p - q) <= 1; };   // half a point
    QVERIFY2(near(a.left(), b.left()) && near(a.right(), b.right()) && near(a.top(), b.top())
                 && near(a.bottom(), b.bottom()),
             qPrintable(QString("ours (%1,%2)-(%3,%4), Qt's (%5,%6)-(%7,%8)")
                            .arg(a.left())
                            .arg(a.top())
                            .arg(a.right())
                            .arg(a.bottom())
                            .arg(b.left())
                            .arg(b.top())
                            .arg(b.right())
                            .arg(b.bottom())));
    if (f.faceExists) {   // a glyph of its own: not the box the missing ones share
        const QRect box = inkIn(ours, 1, area(3));
        QVERIFY(a != box);
    }
    // Written by the engine's writer, not handed to Qt's for a face.
    const Run info = tool("pdfinfo", {ours});
    QVERIFY2(!info.out.contains(QRegularExpression("Producer:\\s+Qt")), qPrintable(info.out));
}

// The font name need only be the start of what pdffonts shows: the pattern in cffFaces lets
// further characters follow, so "NotoSansCJKjp" also matches a name that ends in a style.
void TestPdf::cffFaces_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("fontName");   // as pdffonts shows it, past the subset's tag
    QTest::newRow("name-keyed") << "STIX" << "Fazenda São João: 1.234,56 €" << "STIX-Regular";
    QTest::newRow("CID-keyed") << "Noto Sans CJK JP" << "牛と馬の㐂 Ação: 1.234,56" << "NotoSansCJKjp";
}

// A report whose own font has PostScript outlines is written by the
// engine's writer: the face embedded as CFF, the text copying back, each
// size's ink where Qt's writer puts it (the widths are right).
void TestPdf::cffFaces()
{
    QFETCH(QString, family);
    QFETCH(QString, text);
    QFETCH(QString, fontName);
    // Qt silently puts another face in the place of a missing one, and the test would then measure
    // the wrong font. QFontInfo tells the family really chosen.
    QVERIFY2(QFontInfo(QFont(family)).family() == family, qPrintable(family + " is not installed"));
    ListReport r = makeListReport(3);
    rpt::Band& header = r.report->pageHeader();
    // Two sizes make a wrong glyph width show up at more than one scale. The label's font is built
    // with int(sizes[i]), so only whole point sizes keep their value.
    const std::vector<double> sizes{11, 7};
    header.setHeight(16 + 6 * double(sizes.size()));
    for (size_t i = 0; i < sizes.size(); ++i) {
        auto& l = header.add<rpt::Label>(QString("ppCff%1").arg(i));
        l.setCaption(text);
        l.setFont(QFont(family, int(sizes[i])));
        l.setGeometry(45, 14 + 6 * double(i), 150, 5.5);
    }
    const QString ours = writePdf(*r.report, dir_.filePath("cff-" + fontName + "-nosso.pdf"), Writer::Native);
    const QString qt = writePdf(*r.report, dir_.filePath("cff-" + fontName + "-qt.pdf"), Writer::Qt);

    const Run fonts = tool("pdffonts", {ours});
    // "CID Type 0C" is how pdffonts names a CFF face embedded with glyph numbers; the TrueType
    // faces of the rich report show as "CID TrueType" instead.
    QVERIFY2(fonts.out.contains(QRegularExpression("[A-Z]{6}\\+" + fontName
                                                   + "\\S*\\s+CID Type 0C\\s+Identity-H\\s+yes\\s+yes\\s+yes")),
             qPrintable(fonts.out));
    const Run check = tool("qpdf", {"--check", ours});
    QVERIFY2(check.exitCode == 0 && !check.out.contains("WARNING"), qPrintable(check.out));
    const QStringList lines = pdfPages(ours).value(0).split(u'\n');
    // Counts whole lines equal to the text, one for each size. A text broken in two or with a
    // wrong character lowers the count.
    QCOMPARE(lines.count(text), int(sizes.size()));

    const rpt::PageSetup page;
    for (size_t i = 0; i < sizes.size(); ++i) {
        // Starts 0.5 mm above the label and ends at its lower edge. The first area runs from 13.5
        // to 19.5 mm below the margin and the second from 19.5 to 25.5, so neither takes in the
        // other size's ink.
        const QRectF area(page.marginLeft + 44, page.marginTop + 14 + 6 * double(i) - 0.5, 152, 6);
        const QRect a = inkIn(ours, 1, area);
        const QRect b = inkIn(qt, 1, area);
        QVERIFY(!a.isNull());
        const auto near = [](int p, int q) { return std::abs(p - q) <= 1; };   // half a point
        QVERIFY2(near(a.left(), b.left()) && near(a.right(), b.right()) && near(a.top(), b.top())
                     && near(a.bottom(), b.bottom()),
                 qPrintable(QString("%1 pt: ours (%2,%3)-(%4,%5), Qt's (%6,%7)-(%8,%9)")
                                .arg(sizes[i])
                                .arg(a.left())
                                .arg(a.top())
                                .arg(a.right())
                                .arg(a.bottom())
                                .arg(b.left())
                                .arg(b.top())
                                .arg(b.right())
                                .arg(b.bottom())));
    }
}

void TestPdf::logoIsAnImage()
{
    const Run r = tool("pdfimages", {"-list", rich_});
    QCOMPARE(r.exitCode, 0);
    // Once in the file however many pages show it, with its transparency.
    QVERIFY2(r.out.contains(QRegularExpression("\\bimage\\s+48\\s+24\\s+rgb\\b")), qPrintable(r.out));
    // A PDF keeps transparency as a separate grey image of the same size, the soft mask, which
    // pdfimages lists on a line of its own.
    QVERIFY2(r.out.contains(QRegularExpression("\\bsmask\\s+48\\s+24\\s+gray\\b")), qPrintable(r.out));
}

void TestPdf::jpegLogoPassesThrough_data()
{
    QTest::addColumn<bool>("grey");
    QTest::addColumn<QString>("colour");   // as pdfimages names it
    QTest::newRow("colour") << false << "rgb";
    QTest::newRow("grey") << true << "gray";
}

void TestPdf::jpegLogoPassesThrough()
{
    QFETCH(bool, grey);
    QFETCH(QString, colour);
    // The pixel format decides how the JPEG is stored: the grey image is saved with one component
    // and the other with three, which gives the two cases of the data table.
    QImage photo(64, 32, grey ? QImage::Format_Grayscale8 : QImage::Format_RGB32);
    photo.fill(QColor(30, 90, 160));
    // The temporary painter ends with this statement, so the image is free again when it is saved
    // below.
    QPainter(&photo).fillRect(8, 8, 20, 10, Qt::yellow);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    QVERIFY(photo.save(&buffer, "JPG"));

    ListReport r = makeListReport(3);
    auto& logo = r.report->pageHeader().add<rpt::Image>("ppLogo");
    // Hands over the encoded bytes and not a decoded QImage; only so can the bytes taken out of
    // the PDF be compared with the ones put in.
    logo.setPictureData(jpeg);
    logo.setGeometry(2, 2, 30, 10);
    logo.setStretch(true);
    const QString file = writePdf(*r.report, dir_.filePath(QString("jpeg-%1.pdf").arg(colour)), Writer::Native);
    const Run list = tool("pdfimages", {"-list", file});
    QVERIFY2(list.out.contains(QRegularExpression(QString("\\bimage\\s+64\\s+32\\s+%1\\s+\\d+\\s+8\\s+jpeg\\b").arg(colour))),
             qPrintable(list.out));
    // The very file, not a copy decoded and compressed again.
    QCOMPARE(tool("pdfimages", {"-j", file, dir_.filePath("extraido")}).exitCode, 0);
    // pdfimages numbers its files from 000 and, with -j, writes a JPEG stream unchanged as .jpg.
    // Both rows extract to the same name, and the second overwrites the first.
    QFile out(dir_.filePath("extraido-000.jpg"));
    QVERIFY(out.open(QIODevice::ReadOnly));
    QCOMPARE(out.readAll(), jpeg);
    QVERIFY(tool("qpdf", {"--check", file}).out.contains("No syntax or stream encoding errors"));
}

void TestPdf::qpdfFindsNoFault_data()
{
    QTest::addColumn<int>("orientation");
    QTest::newRow("portrait") << int(QPageLayout::Portrait);
    QTest::newRow("landscape") << int(QPageLayout::Landscape);
}

void TestPdf::qpdfFindsNoFault()
{
    QFETCH(int, orientation);
    ListReport r = makeRichReport(150);
    // The orientation is changed before printing, so the pages are laid out for it. The data
    // column carries it as an int, which also keeps the two file names apart.
    r.report->pageSetup().orientation = QPageLayout::Orientation(orientation);
    const QString file = writePdf(*r.report, dir_.filePath(QString("qpdf%1.pdf").arg(orientation)), Writer::Native);
    const Run check = tool("qpdf", {"--check", file});
    QVERIFY2(check.exitCode == 0 && !check.out.contains("WARNING"), qPrintable(check.out));
    QVERIFY2(check.out.contains("No syntax or stream encoding errors"), qPrintable(check.out));
}

void TestPdf::sameTextAsQtWriter()
{
    ListReport r = makeRichReport(150);
    const QString ours = writePdf(*r.report, dir_.filePath("texto-nosso.pdf"), Writer::Native);
    const QString qt = writePdf(*r.report, dir_.filePath("texto-qt.pdf"), Writer::Qt);
    // With -layout the text keeps its arrangement on the page, so the comparison also notices
    // words that moved, not only words that changed. The final "-" sends the text to the standard
    // output.
    const Run a = tool("pdftotext", {"-layout", "-enc", "UTF-8", ours, "-"});
    const Run b = tool("pdftotext", {"-layout", "-enc", "UTF-8", qt, "-"});
    // Two tools that both gave nothing would compare as equal.
    QVERIFY(!a.out.isEmpty());
    QCOMPARE(a.out, b.out);
}

void TestPdf::sameInkAsQtWriter()
{
    ListReport r = makeRichReport(120);
    const QString ours = writePdf(*r.report, dir_.filePath("tinta-nossa.pdf"), Writer::Native);
    const QString qt = writePdf(*r.report, dir_.filePath("tinta-qt.pdf"), Writer::Qt);
    for (int page = 1; page <= 2; ++page) {
        const std::vector<QRect> a = inkLines(ours, page);
        const std::vector<QRect> b = inkLines(qt, page);
        // Guards against two nearly blank pages agreeing with each other. The size comparison
        // after it must come before the loop, which uses one index for both lists.
        QVERIFY(a.size() > 10);
        QCOMPARE(a.size(), b.size());
        for (size_t i = 0; i < a.size(); ++i) {
            const QRect& x = a[i];
            const QRect& y = b[i];
            const auto near = [](int p, int q) { return std::abs(p - q) <= 1; };   // half a point
            QVERIFY2(near(x.left(), y.left()) && near(x.right(), y.right()) && near(x.top(), y.top())
                         && near(x.bottom(), y.bottom()),
                     qPrintable(QString("page %1 line %2: ours (%3,%4)-(%5,%6), Qt's (%7,%8)-(%9,%10)")
                                    .arg(page)
                                    .arg(i)
                                    .arg(x.left())
                                    .arg(x.top())
                                    .arg(x.right())
                                    .arg(x.bottom())
                                    .arg(y.left())
                                    .arg(y.top())
                                    .arg(y.right())
                                    .arg(y.bottom())));
        }
    }
}

void TestPdf::oneSmallPage()
{
    ListReport r = makeRichReport(20);
    const QString file = writePdf(*r.report, dir_.filePath("pequeno.pdf"), Writer::Native);
    // All 20 rows and the rich header have to fit on one page, since the size limit below is meant
    // for a single page.
    QCOMPARE(pdfPages(file).size(), 1);
    // The limit is 61440 bytes, for a file that holds several font subsets and the logo. A face
    // embedded whole would go far beyond it.
    QVERIFY2(QFile(file).size() <= 60 * 1024, qPrintable(QString::number(QFile(file).size())));
    const Run info = tool("pdfinfo", {file});
    QVERIFY2(info.out.contains(QRegularExpression("Title:\\s+Relatório de Teste\\n")), qPrintable(info.out));
    QVERIFY2(info.out.contains(QRegularExpression("Creator:\\s+ABT050\\n")), qPrintable(info.out));
    QVERIFY2(info.out.contains(QRegularExpression("CreationDate:\\s+\\S")), qPrintable(info.out));
}

// The native writer writes each page as it is laid out and the page total
// once known: the first page must already say the right total, and the
// file must read as Qt's writer's does.
void TestPdf::pageTotalWrittenAtTheEnd_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("writer");
    // 10 rows stay on one page, while 80 and 700 need more; the test itself checks this, so a
    // change to the list's layout may call for other numbers.
    for (const int rows : {10, 80, 700}) {
        QTest::addRow("%d rows, ours", rows) << rows << int(Writer::Native);
        QTest::addRow("%d rows, Qt's", rows) << rows << int(Writer::Qt);
    }
}

void TestPdf::pageTotalWrittenAtTheEnd()
{
    QFETCH(int, rows);
    QFETCH(int, writer);
    ListReport r = makePagedReport(rows);
    r.report->printToDevices();
    const int total = r.report->pageCount();
    QCOMPARE(total > 1, rows > 10);
    // The screen's pages get the same totals, in place.
    for (const int n : {1, total}) {
        const QStringList texts = r.report->document()->pageTexts(n - 1);
        // The exact text "1 /" is looked up in the page's list and the entry after it must be the
        // total. value() gives an empty string past the end, so a missing total fails the check
        // without an index error.
        const qsizetype own = texts.indexOf(QString("%1 /").arg(n));
        QVERIFY2(own >= 0 && texts.value(own + 1) == QString::number(total), qPrintable(texts.join('|')));
    }
    const QString file = writePdf(*r.report, dir_.filePath(QString("total%1_%2.pdf").arg(rows).arg(writer)), Writer(writer));
    QCOMPARE(r.report->lastPageCount(), total);
    const QStringList pages = pdfPages(file);
    // Must hold before the loop, which indexes the pages by number.
    QCOMPARE(pages.size(), total);
    for (const int n : {1, total}) {
        // The \b after the total keeps a longer number from matching: with a total of 2, "de 20"
        // is not accepted.
        const QRegularExpression footer(QString("Página\\s+%1\\s+de\\s+%2\\b").arg(n).arg(total));
        QVERIFY2(pages[n - 1].contains(footer), qPrintable(pages[n - 1]));
        const QRegularExpression sheet(QString("Folha\\s+%1\\s*/\\s*%2\\b").arg(n).arg(total));
        QVERIFY2(pages[n - 1].contains(sheet), qPrintable(pages[n - 1]));
    }
    const QRegularExpression summary(QString("Páginas do relatório:\\s+%1\\b").arg(total));
    QVERIFY2(pages.last().contains(summary), qPrintable(pages.last()));
    if (writer == int(Writer::Native))
        QVERIFY(tool("qpdf", {"--check", file}).out.contains("No syntax or stream encoding errors"));
}

void TestPdf::cancelKeepsTheEarlierFile_data()
{
    QTest::addColumn<int>("writer");
    QTest::newRow("ours") << int(Writer::Native);
    QTest::newRow("Qt's") << int(Writer::Qt);
}

void TestPdf::cancelKeepsTheEarlierFile()
{
    QFETCH(int, writer);
    const QString file = dir_.filePath(QString("cancelado%1.pdf").arg(writer));
    {
        QFile earlier(file);
        QVERIFY(earlier.open(QIODevice::WriteOnly));
        earlier.write("earlier");
    }
    ListReport r = makeListReport(200);
    int pagesSeen = 0;
    r.report->setProgress([&](const rpt::Report::Progress& p) {
        // Cancels from inside the progress call once two pages are done, when generation is well
        // under way. pagesSeen counts the times this branch is reached; it must end at 1, so no
        // further page is reported after the exception.
        if (p.stage == rpt::Report::Progress::Stage::Pages && p.done >= 2) {
            ++pagesSeen;
            throw core::Cancelled();
        }
    });
    r.report->setPdfWriter(Writer(writer));
    r.report->setTextFileName(file);
    QVERIFY_THROWS_EXCEPTION(core::Cancelled, r.report->printTo(rpt::Report::PDFFile));
    QCOMPARE(pagesSeen, 1);
    QFile kept(file);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    // The target must be untouched, neither emptied nor half written.
    QCOMPARE(kept.readAll(), QByteArray("earlier"));
}

void TestPdf::fallbackSelectsQtWriter_data()
{
    QTest::addColumn<int>("setting");
    QTest::addColumn<QString>("environment");
    QTest::addColumn<bool>("qt");
    // An empty environment column means the variable is not set. The rows show that either setting
    // alone is enough to choose Qt's writer, and that a value other than "qt" leaves the report's
    // own choice in force.
    QTest::newRow("default") << int(Writer::Native) << "" << false;
    QTest::newRow("report setting") << int(Writer::Qt) << "" << true;
    QTest::newRow("site setting") << int(Writer::Native) << "qt" << true;
    QTest::newRow("site setting, other value") << int(Writer::Native) << "native" << false;
}

void TestPdf::fallbackSelectsQtWriter()
{
    QFETCH(int, setting);
    QFETCH(QString, environment);
    QFETCH(bool, qt);
    // The variable belongs to the whole process, so a value left over from outside is removed for
    // the rows without one, and it is cleared again right after printing so that it does not reach
    // later tests.
    if (environment.isEmpty())
        qunsetenv("ABT050_PDF_WRITER");
    else
        qputenv("ABT050_PDF_WRITER", environment.toUtf8());
    ListReport r = makeListReport(3);
    // Each row overwrites the same file. That does no harm here, as only its text and properties
    // are read and no rendered picture of it is kept.
    const QString file = writePdf(*r.report, dir_.filePath("escolha.pdf"), Writer(setting));
    qunsetenv("ABT050_PDF_WRITER");
    const Run info = tool("pdfinfo", {file});
    // Qt's writer names itself as the producer.
    QCOMPARE(info.out.contains(QRegularExpression("Producer:\\s+Qt")), qt);
    QVERIFY(pdfPages(file).value(0).contains("Relatório de Teste"));
}

void TestPdf::fullDeviceIsOneError_data()
{
    QTest::addColumn<bool>("atOnce");   // else the last byte is refused
    QTest::newRow("full from the start") << true;
    QTest::newRow("full at the last byte") << false;
}

void TestPdf::fullDeviceIsOneError()
{
    QFETCH(bool, atOnce);
    // A picture too large for the writer's buffer goes out with the first
    // page, so a full device shows there and not only at the end.
    ListReport r = makeListReport(130);
    QImage noise(300, 300, QImage::Format_RGB32);
    // A fixed seed gives the same picture on each run. Every pixel is the next number of the
    // sequence, wrapping at 32 bits, and such noise hardly compresses: 300 by 300 pixels at three
    // bytes each stay near 270000 bytes.
    quint32 seed = 1;
    for (int y = 0; y < noise.height(); ++y)
        for (int x = 0; x < noise.width(); ++x)
            noise.setPixel(x, y, seed = seed * 1664525u + 1013904223u);
    auto& image = r.report->pageHeader().add<rpt::Image>("ppRuido");
    image.setPicture(noise);
    image.setGeometry(2, 2, 30, 10);
    const auto doc = r.report->generate();
    QVERIFY(doc->pageCount() > 1);

    QBuffer whole;
    QVERIFY(whole.open(QIODevice::WriteOnly));
    rpt::PdfWriter(whole).write(*doc);
    // The first write, into memory, tells the full length. One byte less makes the second write
    // fail only at its end, which relies on the same document taking the same number of bytes both
    // times.
    FullDevice device(atOnce ? 0 : whole.size() - 1);
    int pagesDone = 0;
    try {
        // The callback keeps the last count of finished pages. A device without room must fail
        // before the first page is reported; one that lacks a single byte fails after all of them.
        rpt::PdfWriter(device).write(*doc, [&](int done, int) { pagesDone = done; });
        QFAIL("a full device went unnoticed");
    } catch (const rpt::PdfWriter::Error& e) {
        // The error must say that the device was the cause and carry the device's own text.
        QCOMPARE(e.cause(), rpt::PdfWriter::Error::Cause::Device);
        QCOMPARE(e.message(), QStringLiteral("No space left on device"));
    }
    // Writing stops at the first refusal, not at the end of the document.
    QCOMPARE(pagesDone, atOnce ? 0 : doc->pageCount());
}

// Returns what qExec returns: 0 when all tests passed, else the number of failures. The test
// object lives only for this call, and its temporary folder goes with it.
int runPdfTests(int argc, char** argv)
{
    TestPdf t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_pdf.moc"
