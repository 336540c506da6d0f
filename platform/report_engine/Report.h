#pragma once
// A banded report: page set-up, bands and groups over a data pipeline, and
// the devices it prints to. Generation lays the report out once into
// compact pages; the screen viewer, the printer and the PDF file draw those
// same pages. The screen keeps the whole document or, given a folder, keeps
// it in a temporary file there; the PDF file, and the printer through it,
// take each page as the layout finishes it and keep none (the page total is
// written at the end).
#include "platform/report_engine/Band.h"
#include "platform/report_engine/PageSetup.h"

#include <QObject>
#include <QPageLayout>
#include <QPointF>
#include <QString>
#include <functional>
#include <memory>

class QPainter;
class QPrinter;

class QIODevice;

namespace core {
class Error;
class SaveFile;
}

namespace rpt {

class Document;
class PageSink;
class Pipeline;
namespace detail {
class Layout;
}

class Report : public QObject {
    Q_OBJECT
public:
    // Device types, by the names report windows use.
    static inline const QString Screen = QStringLiteral("Screen");
    static inline const QString Printer = QStringLiteral("Printer");
    static inline const QString PDFFile = QStringLiteral("PDFFile");

    explicit Report(QObject* parent = nullptr);
    ~Report() override;

    PageSetup& pageSetup() { return pageSetup_; }
    const PageSetup& pageSetup() const { return pageSetup_; }
    void setDocumentName(const QString& n) { documentName_ = n; }
    const QString& documentName() const { return documentName_; }
    // The title the report goes by outside the module: a PDF file's title,
    // a print job's name, the name a file is offered under. The document
    // name ("Report" in every definition) when none is set.
    void setTitle(const QString& t) { title_ = t; }
    QString title() const { return title_.isEmpty() ? documentName_ : title_; }

    void setDeviceType(const QString& t) { deviceType_ = t; }
    const QString& deviceType() const { return deviceType_; }
    // Target of the file devices ("PDFFile").
    void setTextFileName(const QString& f) { textFileName_ = f; }
    const QString& textFileName() const { return textFileName_; }
    // How the PDFFile device writes: the engine's own writer, or Qt's
    // QPdfWriter (slower, larger files; kept as a fallback). A site can
    // choose Qt's for every report with ABT050_PDF_WRITER=qt. A report whose
    // fonts the engine's writer cannot embed goes through Qt's anyway.
    enum class PdfWriter { Native, Qt };
    void setPdfWriter(PdfWriter w) { pdfWriter_ = w; }
    PdfWriter pdfWriter() const { return pdfWriter_; }
    // The writer the PDFFile device will use, after the site's setting.
    PdfWriter effectivePdfWriter() const;
    // Settings for the window that runs a print command: whether it asks
    // for printer and pages first, and whether its print dialog offers
    // printing to a file. The engine itself never asks: the Printer device
    // prints on the printer it is given, the PDFFile device writes its file.
    void setShowPrintDialog(bool s) { showPrintDialog_ = s; }
    bool showPrintDialog() const { return showPrintDialog_; }
    void setAllowPrintToFile(bool a) { allowPrintToFile_ = a; }
    bool allowPrintToFile() const { return allowPrintToFile_; }
    // Pages of the screen device stay laid out while the report lives.
    // They are always kept in compact form; the flag is kept for the
    // definitions that set it.
    void setCachePages(bool c) { cachePages_ = c; }
    bool cachePages() const { return cachePages_; }
    // The printer of the Printer device, set up by the caller; not owned.
    // Null: the system's default printer, created per print. Its page range,
    // when one is chosen, limits the pages printed. The report only keeps
    // it: printing on it is rpt::printOnPrinter's (Printing.h, the widgets'
    // side of the engine), so a program that only writes files needs no
    // print support.
    void setPrinter(QPrinter* p) { printer_ = p; }
    QPrinter* printer() const { return printer_; }
    // The report's paper and orientation, without margins (the bands place
    // themselves), for a paged device.
    QPageLayout pageLayout() const;

    // Runs at the start of every generation, on screen and on paper; an
    // exception thrown by it ends the generation.
    void setBeforePrint(std::function<void()> handler) { beforePrint_ = std::move(handler); }

    // Progress of long work: rows laid out (of the detail pipeline's rows),
    // then pages drawn on a printer or into a file. The handler is called
    // now and then; an exception it throws (a cancel) stops the work, and
    // nothing is printed or written.
    struct Progress {
        enum class Stage { Rows, Pages };
        Stage stage = Stage::Rows;
        int done = 0;
        int total = 0;
    };
    void setProgress(std::function<void(const Progress&)> handler) { progress_ = std::move(handler); }
    void reportProgress(Progress::Stage stage, int done, int total) const
    {
        if (progress_)
            progress_({stage, done, total});
    }

    // The pipeline the detail band runs over (one detail line per row);
    // not owned.
    void setDataPipeline(Pipeline* p) { pipeline_ = p; }
    Pipeline* dataPipeline() const { return pipeline_; }

    Band& pageHeader() { return pageHeader_; }
    Band& detail() { return detail_; }
    Band& summary() { return summary_; }
    Band& pageFooter() { return pageFooter_; }
    const Band& pageHeader() const { return pageHeader_; }
    const Band& detail() const { return detail_; }
    const Band& summary() const { return summary_; }
    const Band& pageFooter() const { return pageFooter_; }

    // Groups nest in the order they are added (the first is the outermost).
    Group& addGroup();
    int groupCount() const { return int(groups_.size()); }
    Group& group(int i) { return *groups_[size_t(i)]; }
    const Group& group(int i) const { return *groups_[size_t(i)]; }

    // Any component of any band, by name; null when there is none.
    Component* findComponent(const QString& name) const;

    // Generates the report into the devices attached to it: the screen
    // pages that viewers show.
    void printToDevices();
    // Generates the report into the device named by deviceType(): the
    // screen or the PDF file (the printer is rpt::printOnPrinter's, and
    // refused here). Returns true once printed; errors are thrown.
    bool print();
    // The same on the named device, leaving deviceType() alone.
    bool printTo(const QString& deviceType);

    // The screen generation in steps, for a viewer that shows the first
    // pages while the rest is laid out; the window drives the steps from its
    // event loop. beginGeneration() runs the before-print handler and lays
    // nothing out; each generateStep() lays out at least one more page, or
    // the rest, and returns whether more is to come. pagesGenerated is
    // emitted once the first page is whole, pagesAdded after every later
    // step; document() is the document being laid out, of which pageCount()
    // pages are whole. A cancel thrown by the progress handler leaves the
    // generation where it was; any other error ends it.
    // With a `pageFolder`, each page once whole waits in a file without a
    // name in that folder, not in memory, and is read back when shown or
    // printed: a long report's pages then cost a few bytes of memory each.
    // A folder that cannot take them (full, or no room under the size
    // limit) ends the generation with an error that names it. Without one
    // the pages are kept in memory.
    void beginGeneration(const QString& pageFolder = QString());
    bool generateStep();
    // Steps until `pages` pages are whole or the report is (pages <= 0: to
    // the end). Does nothing when called from inside a step.
    void generateUntil(int pages);
    bool generating() const { return stepping_ != nullptr; }
    // Ends a generation in steps where it is, leaving no screen pages (a
    // call from inside a step takes effect when the step returns).
    void cancelGeneration();

    // The pages of the last screen generation (null before the first).
    std::shared_ptr<const Document> document() const { return document_; }
    // Pages of the screen document; while it is laid out in steps, the
    // pages already whole.
    int pageCount() const;

    // Lays the report out and writes it as PDF into `file` (open), which the
    // caller commits, alone or together with another file. Errors are thrown.
    // The engine's writer takes the pages as they are laid out; rows read
    // forward only are read once.
    // Which pages a device takes, by number from 1; empty: every page.
    // Pages it leaves out are laid out all the same (the page total counts
    // them), not written. Returns how many were written; none kept leaves
    // a file of one blank page, of no use.
    using PageFilter = std::function<bool(int page)>;
    int writePdf(core::SaveFile& file, const PageFilter& pages = {});
    // The same into `out` (open), `name` naming it in messages.
    int writePdf(QIODevice& out, const QString& name, const PageFilter& pages = {});
    // Pages already laid out (`doc`, the ones a viewer shows) into `out`:
    // nothing is laid out again, so no row is read again.
    int writePdf(const Document& doc, QIODevice& out, const QString& name, const PageFilter& pages = {});

    // Lays the report out without handing the pages to any device.
    std::shared_ptr<const Document> generate();
    // Amounts of the last generation that were no finite number and printed
    // as the error mark.
    int invalidValueCount() const { return invalidValues_; }
    // Pages of the last generation, on any device.
    int lastPageCount() const { return lastPageCount_; }

signals:
    // The screen pages were replaced by a new generation (in steps: its
    // first page is whole).
    void pagesGenerated();
    // A generation in steps has more pages whole, or has ended.
    void pagesAdded();
    // Progress of a generation, for the viewer's status line.
    void statusMessage(const QString& text);

private:
    std::shared_ptr<Document> generate(PageSink* sink);
    void printOnPdf();
    int writePdf(QIODevice& out, const QString& name, const PageFilter& pages,
                 const std::function<QString()>& deviceError);
    int writeQtPdf(const Document& doc, QIODevice& out, const PageFilter& pages,
                   const std::function<core::Error()>& failed);

    PageSetup pageSetup_;
    QString documentName_ = QStringLiteral("Report");
    QString title_;
    QString deviceType_ = Screen;
    QString textFileName_;
    PdfWriter pdfWriter_ = PdfWriter::Native;
    bool showPrintDialog_ = true;
    bool allowPrintToFile_ = false;
    bool cachePages_ = false;
    QPrinter* printer_ = nullptr;
    std::function<void()> beforePrint_;
    std::function<void(const Progress&)> progress_;
    Pipeline* pipeline_ = nullptr;
    Band pageHeader_;
    Band detail_;
    Band summary_;
    Band pageFooter_;
    std::vector<std::unique_ptr<Group>> groups_;
    std::shared_ptr<const Document> document_;
    int invalidValues_ = 0;
    int lastPageCount_ = 0;
    std::unique_ptr<detail::Layout> stepping_;
    bool inStep_ = false;
    bool dropAfterStep_ = false;
};

} // namespace rpt
