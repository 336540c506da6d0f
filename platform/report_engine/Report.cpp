/*
 * Runs the layout and keeps or writes its pages. A stepwise run is begun by beginGeneration() and
 * driven by generateStep(), with the layout in stepping_ and the growing pages in document_. A
 * whole run goes through generate(), which can hand each page to a sink instead. For PDF,
 * writePdf() chooses between the engine's writer, fed page by page, and Qt's, fed from a finished
 * document. Steps can let events in, so inStep_ bars a second step inside the first and
 * dropAfterStep_ puts a cancel off until the step returns.
 */
#include "platform/report_engine/Report.h"

#include "platform/core/Errors.h"
#include "platform/core/FormatSettings.h"
#include "platform/core/SaveFile.h"
#include "platform/report_engine/Document.h"
#include "platform/report_engine/Layout_p.h"
#include "platform/report_engine/PageFile_p.h"
#include "platform/report_engine/PdfWriter.h"

#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QScopedValueRollback>

namespace rpt {

namespace {

// The PDF file's side of a generation: each page the filter keeps is
// written by the engine's writer and let go as soon as the layout finishes
// it, the page total last. A report whose fonts that writer cannot embed
// (known at begin(), before any row) lets the layout keep its pages
// instead, for Qt's writer at the end.
class PdfSink : public PageSink {
public:
    // Keeps a reference to the filter, which must outlive the sink; writePdf() holds both for the
    // whole run.
    PdfSink(const Report& report, QIODevice& out, const Report::PageFilter& pages)
        : report_(report), writer_(out), pages_(pages)
    {
    }

    bool begin(const Document& doc) override
    {
        native_ = rpt::PdfWriter::supports(doc);
        if (!native_)
            return false;
        writer_.setTitle(report_.title());
        writer_.setCreator(QStringLiteral("ABT050"));
        writer_.begin(doc);
        return true;
    }
    void page(const Document& doc, int index, Page& page) override
    {
        // Indexes start at 0 and the filter counts from 1: index 4 asks about page 5. Skipped
        // pages still count as progress, since they had to be laid out.
        if (!pages_ || pages_(index + 1)) {
            writer_.page(doc, page);
            ++written_;
        }
        // How many are to come is known at the end alone.
        report_.reportProgress(Report::Progress::Stage::Pages, index + 1, 0);
    }
    void finish(const Document& doc, int, const std::vector<PageItem>& totals) override
    {
        // With no page kept the writer adds a blank one to make a valid file, but written_ stays
        // 0, which tells the caller that nothing was chosen.
        writer_.finish(doc, totals);
    }
    bool native() const { return native_; }
    int written() const { return written_; }

private:
    const Report& report_;
    rpt::PdfWriter writer_;
    const Report::PageFilter& pages_;
    bool native_ = false;
    int written_ = 0;
};

} // namespace

Report::Report(QObject* parent) : QObject(parent) {}

Report::~Report() = default;

Group& Report::addGroup()
{
    // Each group has its own allocation, so references handed out earlier stay valid when the
    // vector grows.
    groups_.push_back(std::make_unique<Group>());
    return *groups_.back();
}

Component* Report::findComponent(const QString& name) const
{
    // The first match wins: a name used twice is found in these bands before the groups, and in a
    // group's header before its footer.
    for (const Band* b : {&pageHeader_, &detail_, &summary_, &pageFooter_})
        if (Component* c = b->findComponent(name))
            return c;
    for (const auto& g : groups_) {
        if (Component* c = g->header().findComponent(name))
            return c;
        if (Component* c = g->footer().findComponent(name))
            return c;
    }
    return nullptr;
}

int Report::pageCount() const
{
    // During a stepwise run only pages the layout has finished are counted.
    if (stepping_)
        return stepping_->pagesFinished();
    return document_ ? document_->pageCount() : 0;
}

void Report::beginGeneration(const QString& pageFolder)
{
    // Drops an unfinished run with its pages. A finished document stays until the new layout has
    // begun, so an error in between leaves it in place.
    cancelGeneration();
    emit statusMessage(tr("Gerando o relatório..."));
    if (beforePrint_)
        beforePrint_();
    // The file is the document's: it lives as long as the pages shown.
    std::shared_ptr<detail::PageFile> file;
    if (!pageFolder.isEmpty())
        file = std::make_shared<detail::PageFile>(pageFolder);
    auto layout = std::make_unique<detail::Layout>(*this, QDateTime::currentDateTime(), core::numberLocale(), file.get());
    layout->begin();
    // The layout has only a plain pointer to the file. The document now owns it, and the move
    // leaves the pointer valid.
    layout->document()->file_ = std::move(file);
    document_ = layout->document();
    // Set last, so a throw above leaves no half-started generation behind.
    stepping_ = std::move(layout);
}

bool Report::generateStep()
{
    // A call that arrives from inside a running step, through its events, returns without entering
    // the layout again.
    if (!stepping_ || inStep_)
        return generating();
    const int before = stepping_->pagesFinished();
    bool more = false;
    {
        // Restores the flag on a throw as well; otherwise no later step would run.
        const QScopedValueRollback busy(inStep_, true);
        try {
            more = stepping_->step();
        } catch (...) {
            // If the layout is still intact after the error, it stays with its pages and a later
            // call can go on. If it is not, or a cancel came during the step, both go.
            if (!stepping_->intact() || dropAfterStep_) {
                dropAfterStep_ = false;
                stepping_.reset();
                document_.reset();
                emit statusMessage(QString());
            }
            throw;
        }
    }
    if (dropAfterStep_) {
        // The window went while the step ran (its progress window lets
        // events through).
        dropAfterStep_ = false;
        stepping_.reset();
        document_.reset();
        return false;
    }
    if (!more) {
        // Copied out because they are asked for after the run; only the layout is released here,
        // and the pages stay in document_.
        invalidValues_ = document_->invalidValues;
        lastPageCount_ = document_->pageCount();
        stepping_.reset();
    }
    // A step that takes the count from 0 to 3 announces the first pages; one from 3 to 6 announces
    // more.
    if (before == 0)
        emit pagesGenerated();
    else
        emit pagesAdded();
    // The local answer is returned because a slot of these signals may have started or cancelled a
    // generation meanwhile.
    return more;
}

void Report::generateUntil(int pages)
{
    // Inside a step generateStep() returns without advancing, so the loop below would never end.
    if (inStep_)
        return;
    // Zero or less runs to the last page. The layout is tested on each round, since a step can
    // finish it or drop it. One step may finish several pages, so the count can pass the one asked
    // for.
    while (stepping_ && (pages <= 0 || stepping_->pagesFinished() < pages))
        generateStep();
}

void Report::cancelGeneration()
{
    if (!stepping_)
        return;
    if (inStep_) {
        // The layout is still executing further up the stack and cannot be destroyed here;
        // generateStep() drops it when the step returns.
        dropAfterStep_ = true;
        return;
    }
    stepping_.reset();
    document_.reset();
}

std::shared_ptr<const Document> Report::generate()
{
    return generate(nullptr);
}

std::shared_ptr<Document> Report::generate(PageSink* sink)
{
    emit statusMessage(tr("Gerando o relatório..."));
    if (beforePrint_)
        beforePrint_();
    // A layout of its own, which leaves stepping_ and document_ alone: a PDF can be written
    // without changing the pages shown.
    detail::Layout layout(*this, QDateTime::currentDateTime(), core::numberLocale(), sink);
    std::shared_ptr<Document> doc = layout.run();
    invalidValues_ = doc->invalidValues;
    lastPageCount_ = doc->pageCount();
    return doc;
}

void Report::printToDevices()
{
    cancelGeneration();
    try {
        // Assigned only on success, so after a failure an earlier finished document is still
        // there.
        document_ = generate();
    } catch (...) {
        emit statusMessage(QString());
        throw;
    }
    emit pagesGenerated();
}

bool Report::print()
{
    return printTo(deviceType_);
}

bool Report::printTo(const QString& deviceType)
{
    if (deviceType.compare(Screen, Qt::CaseInsensitive) == 0) {
        printToDevices();
        return true;
    }
    // The printer lives above the engine (rpt::printOnPrinter), with the
    // widgets; the print command and the viewer call it.
    if (deviceType.compare(Printer, Qt::CaseInsensitive) == 0)
        throw core::Error(tr("A impressora é usada pelo comando de impressão da janela, não pelo relatório."));
    if (deviceType.compare(PDFFile, Qt::CaseInsensitive) == 0) {
        if (textFileName_.isEmpty())
            throw core::Error(tr("Informe o nome do arquivo do relatório."));
        printOnPdf();
        return true;
    }
    throw core::Error(tr("Dispositivo de impressão desconhecido: %1").arg(deviceType));
}

QPageLayout Report::pageLayout() const
{
    // The exact match keeps the report's own measures instead of snapping a paper a few hundredths
    // of a millimetre off to the standard size.
    const QPageSize size(QSizeF(pageSetup_.paperWidth, pageSetup_.paperHeight), QPageSize::Millimeter, QString(),
                         QPageSize::ExactMatch);
    return QPageLayout(size, pageSetup_.orientation, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

Report::PdfWriter Report::effectivePdfWriter() const
{
    // The environment can only force Qt's writer; with another value, or none, the report's
    // setting holds.
    if (qEnvironmentVariable("ABT050_PDF_WRITER").compare(QLatin1String("qt"), Qt::CaseInsensitive) == 0)
        return PdfWriter::Qt;
    return pdfWriter_;
}

void Report::printOnPdf()
{
    // The file is written aside and replaces the target only when whole:
    // a failure leaves the earlier file as it was.
    core::SaveFile file(textFileName_);
    if (!file.open())
        throw core::Error(
            tr("Não foi possível gravar o arquivo \"%1\": %2").arg(textFileName_, file.errorString()));
    writePdf(file);
    if (!file.commit())
        throw core::Error(
            tr("Não foi possível gravar o arquivo \"%1\": %2").arg(textFileName_, file.errorString()));
}

int Report::writePdf(core::SaveFile& file, const PageFilter& pages)
{
    // The reason is asked of the SaveFile rather than its device, and only once something has
    // failed.
    return writePdf(file.device(), file.target(), pages, [&] { return file.errorString(); });
}

int Report::writePdf(QIODevice& out, const QString& name, const PageFilter& pages)
{
    return writePdf(out, name, pages, [&] { return out.errorString(); });
}

int Report::writePdf(QIODevice& out, const QString& name, const PageFilter& pages,
                     const std::function<QString()>& deviceError)
{
    const auto failed = [&](const QString& reason) {
        return core::Error(tr("Não foi possível gravar o arquivo \"%1\": %2").arg(name, reason));
    };
    const auto deviceFailed = [&] { return failed(deviceError()); };
    // The document returned by generate() is a temporary, which lives until the end of this
    // statement and so through the whole write.
    if (effectivePdfWriter() == PdfWriter::Qt)
        return writeQtPdf(*generate(), out, pages, deviceFailed);
    // The writer is chosen once, before the first row (PdfSink::begin): the
    // engine's, or Qt's over the pages of the same layout for a report font
    // the engine's cannot embed. Nothing met later lays the report out
    // again: rows read forward only are read once.
    try {
        PdfSink sink(*this, out, pages);
        const std::shared_ptr<Document> doc = generate(&sink);
        // If the sink declined at begin(), nothing has gone to `out` yet and the layout kept its
        // pages in `doc` for Qt's writer.
        if (sink.native())
            return sink.written();
        return writeQtPdf(*doc, out, pages, deviceFailed);
    } catch (const rpt::PdfWriter::Error& e) {
        // The file's own reason says why a write fell short (a full disk).
        throw failed(e.cause() == rpt::PdfWriter::Error::Cause::Device ? deviceError() : e.message());
    }
}

int Report::writePdf(const Document& doc, QIODevice& out, const QString& name, const PageFilter& pages)
{
    const auto failed = [&](const QString& reason) {
        return core::Error(tr("Não foi possível gravar o arquivo \"%1\": %2").arg(name, reason));
    };
    // Here the pages exist already, so the fonts can be checked before a writer is made.
    if (effectivePdfWriter() == PdfWriter::Qt || !rpt::PdfWriter::supports(doc))
        return writeQtPdf(doc, out, pages, [&] { return failed(out.errorString()); });
    try {
        rpt::PdfWriter writer(out);
        writer.setTitle(title());
        writer.setCreator(QStringLiteral("ABT050"));
        writer.begin(doc);
        const int total = doc.pageCount();
        int written = 0;
        for (int i = 0; i < total; ++i) {
            if (pages && !pages(i + 1))
                continue;
            reportProgress(Progress::Stage::Pages, i, total);
            writer.page(doc, *doc.page(i));
            ++written;
        }
        // The fonts, page list and cross-reference table are written only here; without it the
        // output is no PDF.
        writer.finish(doc, {});
        reportProgress(Progress::Stage::Pages, total, total);
        return written;
    } catch (const rpt::PdfWriter::Error& e) {
        throw failed(e.cause() == rpt::PdfWriter::Error::Cause::Device ? out.errorString() : e.message());
    }
}

int Report::writeQtPdf(const Document& doc, QIODevice& out, const PageFilter& pages,
                       const std::function<core::Error()>& failed)
{
    // Listed first so that progress counts the kept pages alone: pages 3 to 5 of ten give indexes
    // 2, 3 and 4 and a total of 3.
    std::vector<int> kept;
    for (int i = 0; i < doc.pageCount(); ++i)
        if (!pages || pages(i + 1))
            kept.push_back(i);
    QPdfWriter writer(&out);
    writer.setPageLayout(pageLayout());
    writer.setTitle(title());
    writer.setCreator(QStringLiteral("ABT050"));
    // Declared after the writer so that it is destroyed first: if progress throws, painting ends
    // while the writer still exists.
    QPainter painter;
    if (!painter.begin(&writer))
        throw failed();
    const int total = int(kept.size());
    for (int k = 0; k < total; ++k) {
        reportProgress(Progress::Stage::Pages, k, total);
        // begin() has already opened the first page; a new one before it would leave a blank sheet
        // in front.
        if (k > 0)
            writer.newPage();
        doc.paintPage(kept[size_t(k)], painter);
    }
    reportProgress(Progress::Stage::Pages, total, total);
    // Ending the painter completes the file, so a full disk may show only now.
    if (!painter.end())
        throw failed();
    return total;
}

} // namespace rpt
