// The devices: the PDF file and the printer draw the pages the screen shows.
#include "support.h"

#include "platform/core/Errors.h"
#include "platform/report_engine/Document.h"
#include "platform/report_engine/Printing.h"

#include <QFile>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace rpttest;

class TestDevices : public QObject {
    Q_OBJECT
private slots:
    void pdfHoldsTheScreenTexts();
    void printerDrawsTheSamePages();
    void pdfPageSize_data();
    void pdfPageSize();
    void deviceErrors_data();
    void deviceErrors();
    void printerStartFailureSaysWhy_data();
    void printerStartFailureSaysWhy();

private:
    // Shared by the tests and deleted with the object; each test, and each data row that writes
    // here, uses a file name of its own.
    QTemporaryDir dir_;
};

namespace {

// Checks in one direction: every screen text must be somewhere on the PDF page of the same number,
// while extra text in the PDF goes unnoticed. The page counts are compared first, which keeps
// pdf[p] in range.
void compareWithScreen(const rpt::Document& screen, const QStringList& pdf)
{
    QCOMPARE(pdf.size(), screen.pageCount());
    for (int p = 0; p < screen.pageCount(); ++p) {
        const QString page = squeezed(pdf[p]);
        for (const QString& text : screen.pageTexts(p))
            QVERIFY2(page.contains(squeezed(text)),
                     qPrintable(QString("page %1 lacks \"%2\"").arg(p + 1).arg(text)));
    }
}

} // namespace

void TestDevices::pdfHoldsTheScreenTexts()
{
    // At 61 rows a page, 130 rows fill 61 + 61 + 8: three pages.
    ListReport r = makeListReport(130);
    r.report->printToDevices();
    // Holding the document here lets the last check compare identity: printing to the PDF must
    // leave the report with this same document, not an equal one.
    auto screen = r.report->document();
    QCOMPARE(screen->pageCount(), 3);

    const QString file = dir_.filePath("relatorio.pdf");
    r.report->setDeviceType(rpt::Report::PDFFile);
    r.report->setTextFileName(file);
    r.report->setShowPrintDialog(false);
    QVERIFY(r.report->print());
    QVERIFY(QFile::exists(file));
    const QStringList pdf = pdfPages(file);
    compareWithScreen(*screen, pdf);
    QVERIFY(pdf[2].contains("Pag.:"));
    QVERIFY(pdf[0].contains("1.000,50"));
    // The screen pages are those of the screen generation, untouched.
    QCOMPARE(r.report->document(), screen);
}

void TestDevices::printerDrawsTheSamePages()
{
    // 70 rows make two pages, 61 + 9, so the comparison covers a page break.
    ListReport r = makeListReport(70);
    int runs = 0;
    r.report->setBeforePrint([&] { ++runs; });
    r.report->printToDevices();
    QPrinter printer(QPrinter::HighResolution);
    // PDF output lets the test run without an installed printer, and is why the outcome expected
    // below is File.
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString file = dir_.filePath("impressora.pdf");
    printer.setOutputFileName(file);
    r.report->setPrinter(&printer);
    r.report->setShowPrintDialog(false);
    QCOMPARE(rpt::printOnPrinter(*r.report).kind, rpt::PrintOutcome::Kind::File);
    // Printing must not leave the report switched to another device.
    QCOMPARE(r.report->deviceType(), rpt::Report::Screen);
    QCOMPARE(runs, 2);   // the printer generates the report again
    compareWithScreen(*r.report->document(), pdfPages(file));
}

void TestDevices::pdfPageSize_data()
{
    QTest::addColumn<int>("orientation");
    QTest::addColumn<QString>("size");   // points, as poppler reports them
    QTest::addColumn<int>("writer");
    // Both writers are tested in both orientations, four rows in all. A4 is 210 x 297 mm: 210 /
    // 25.4 * 72 = 595.3 and 297 / 25.4 * 72 = 841.9 points. The sizes are matched as text, so the
    // file must state whole points; "595.28 x 841.89 pts" would not match.
    for (auto [name, writer] : {std::pair{"", rpt::Report::PdfWriter::Native}, {", Qt's writer", rpt::Report::PdfWriter::Qt}}) {
        QTest::addRow("A4 portrait%s", name) << int(QPageLayout::Portrait) << "595 x 842 pts" << int(writer);
        QTest::addRow("A4 landscape%s", name) << int(QPageLayout::Landscape) << "842 x 595 pts" << int(writer);
    }
}

void TestDevices::pdfPageSize()
{
    QFETCH(int, orientation);
    QFETCH(QString, size);
    QFETCH(int, writer);
    ListReport r = makeListReport(3);
    r.report->pageSetup().orientation = QPageLayout::Orientation(orientation);
    r.report->setPdfWriter(rpt::Report::PdfWriter(writer));
    // Orientation and writer are both in the name, so no row reads the file of another.
    const QString file = dir_.filePath(QString("pagina%1-%2.pdf").arg(orientation).arg(writer));
    r.report->setTextFileName(file);
    r.report->printTo(rpt::Report::PDFFile);
    QProcess info;
    info.start("pdfinfo", {file});
    // This is also false when pdfinfo cannot be started, so a machine without poppler fails here.
    QVERIFY(info.waitForFinished(30000));
    const QString out = QString::fromUtf8(info.readAllStandardOutput());
    QVERIFY2(out.contains(size), qPrintable(out));
    // value(0) gives an empty string when there are no pages, which makes the check fail instead
    // of reading past the list.
    QVERIFY(pdfPages(file).value(0).contains("Relatório de Teste"));
}

void TestDevices::deviceErrors_data()
{
    QTest::addColumn<QString>("device");
    QTest::addColumn<QString>("file");
    QTest::newRow("PDF without a file name") << "PDFFile" << "";
    QTest::newRow("PDF in a missing folder") << "PDFFile" << "/nao/existe/relatorio.pdf";
    QTest::newRow("unknown device") << "Fax" << "";
    // Printing is rpt::printOnPrinter's; the report alone has no printer.
    QTest::newRow("printer without the print command") << "Printer" << "";
}

void TestDevices::deviceErrors()
{
    QFETCH(QString, device);
    QFETCH(QString, file);
    ListReport r = makeListReport(3);
    // The setters stand outside the checked expression, so the name "Fax" has to be accepted here
    // and refused only by print().
    r.report->setDeviceType(device);
    r.report->setTextFileName(file);
    r.report->setShowPrintDialog(false);
    QVERIFY_THROWS_EXCEPTION(core::Error, r.report->print());
}

int runDeviceTests(int argc, char** argv)
{
    TestDevices t;
    return QTest::qExec(&t, argc, argv);
}

// A printer that will not start is named, or its file, or the lack of one.
void TestDevices::printerStartFailureSaysWhy_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("expected");
    QTest::newRow("PDF file") << "/nao/existe/lista.pdf" << "Não foi possível gravar o arquivo \"/nao/existe/lista.pdf\".";
    QTest::newRow("no printer installed") << ""
                                          << "Nenhuma impressora está instalada. Escolha imprimir em um arquivo PDF.";
}

void TestDevices::printerStartFailureSaysWhy()
{
    QFETCH(QString, file);
    QFETCH(QString, expected);
    QPrinter printer;
    printer.setPrinterName(QString());
    // An empty file name in the data row stands for the native printer, any other for PDF output.
    printer.setOutputFormat(file.isEmpty() ? QPrinter::NativeFormat : QPrinter::PdfFormat);
    printer.setOutputFileName(file);
    // The message about no installed printer can only come up where the system has none, so the
    // row is skipped when the printer still has a name after the reset above.
    if (file.isEmpty() && !printer.printerName().isEmpty())
        QSKIP("this machine has a default printer");
    // Nothing is printed first: the text is worked out from the printer's settings alone.
    QCOMPARE(rpt::startFailure(printer), expected);
}

#include "tst_devices.moc"
