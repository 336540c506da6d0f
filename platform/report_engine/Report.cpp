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

// The PDF file's side of a generation: each page is written by the
// engine's writer and let go as soon as the layout finishes it, the page
// total last. A report whose fonts that writer cannot embed (known at
// begin(), before any row) keeps its pages instead, for Qt's writer at the
// end.
class PdfSink : public PageSink {
public:
    PdfSink(const Report& report, QIODevice& out, bool native) : report_(report), writer_(out), native_(native) {}

    void begin(const Document& doc) override
    {
        native_ = native_ && rpt::PdfWriter::supports(doc);
        if (!native_)
            return;
        writer_.setTitle(report_.title());
        writer_.setCreator(QStringLiteral("ABT050"));
        writer_.begin(doc);
    }
    void page(const Document& doc, int index, Page& page) override
    {
        if (native_) {
            writer_.page(doc, page);
        } else {
            kept_.push_back(std::move(page));
        }
        // How many are to come is known at the end alone.
        report_.reportProgress(Report::Progress::Stage::Pages, index + 1, 0);
    }
    void finish(const Document& doc, int, const std::vector<PageItem>& totals) override
    {
        if (native_) {
            writer_.finish(doc, totals);
            return;
        }
        for (Page& p : kept_)
            for (PageItem& it : p.items)
                if (it.type == PageItem::Type::PageTotal)
                    it = totals[it.slot];
    }
    bool native() const { return native_; }
    // The pages kept for Qt's writer, in `doc` (whose own are empty).
    void keepInto(Document& doc) { doc.pages = std::move(kept_); }

private:
    const Report& report_;
    rpt::PdfWriter writer_;
    bool native_;
    std::vector<Page> kept_;
};

} // namespace

Report::Report(QObject* parent) : QObject(parent) {}

Report::~Report() = default;

Group& Report::addGroup()
{
    groups_.push_back(std::make_unique<Group>());
    return *groups_.back();
}

Component* Report::findComponent(const QString& name) const
{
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
    if (stepping_)
        return stepping_->pagesFinished();
    return document_ ? document_->pageCount() : 0;
}

void Report::beginGeneration(const QString& pageFolder)
{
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
    layout->document()->file_ = std::move(file);
    document_ = layout->document();
    stepping_ = std::move(layout);
}

bool Report::generateStep()
{
    if (!stepping_ || inStep_)
        return generating();
    const int before = stepping_->pagesFinished();
    bool more = false;
    {
        const QScopedValueRollback busy(inStep_, true);
        try {
            more = stepping_->step();
        } catch (...) {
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
        invalidValues_ = document_->invalidValues;
        lastPageCount_ = document_->pageCount();
        stepping_.reset();
    }
    if (before == 0)
        emit pagesGenerated();
    else
        emit pagesAdded();
    return more;
}

void Report::generateUntil(int pages)
{
    if (inStep_)
        return;
    while (stepping_ && (pages <= 0 || stepping_->pagesFinished() < pages))
        generateStep();
}

void Report::cancelGeneration()
{
    if (!stepping_)
        return;
    if (inStep_) {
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
    const QPageSize size(QSizeF(pageSetup_.paperWidth, pageSetup_.paperHeight), QPageSize::Millimeter, QString(),
                         QPageSize::ExactMatch);
    return QPageLayout(size, pageSetup_.orientation, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

void Report::paintPages(const Document& doc, QPainter& painter, QPagedPaintDevice& device, int from, int to) const
{
    for (int i = from; i <= to; ++i) {
        reportProgress(Progress::Stage::Pages, i - from, to - from + 1);
        if (i > from)
            device.newPage();
        doc.paintPage(i, painter);
    }
    reportProgress(Progress::Stage::Pages, to - from + 1, to - from + 1);
}

Report::PdfWriter Report::effectivePdfWriter() const
{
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

void Report::writePdf(core::SaveFile& file)
{
    const auto failed = [&](const QString& reason) {
        return core::Error(tr("Não foi possível gravar o arquivo \"%1\": %2").arg(file.target(), reason));
    };
    if (effectivePdfWriter() == PdfWriter::Qt) {
        writeQtPdf(*generate(), file);
        return;
    }
    // The writer is chosen once, before the first row (PdfSink::begin): the
    // engine's, or Qt's over the pages of the same layout for a report font
    // the engine's cannot embed. Nothing met later lays the report out
    // again: rows read forward only are read once.
    try {
        PdfSink sink(*this, file.device(), true);
        const std::shared_ptr<Document> doc = generate(&sink);
        if (sink.native())
            return;
        sink.keepInto(*doc);
        writeQtPdf(*doc, file);
    } catch (const rpt::PdfWriter::Error& e) {
        // The file's own reason says why a write fell short (a full disk).
        throw failed(e.cause() == rpt::PdfWriter::Error::Cause::Device ? file.errorString() : e.message());
    }
}

void Report::writeQtPdf(const Document& doc, core::SaveFile& file)
{
    const auto failed = [&](const QString& reason) {
        return core::Error(tr("Não foi possível gravar o arquivo \"%1\": %2").arg(file.target(), reason));
    };
    QPdfWriter writer(&file.device());
    writer.setPageLayout(pageLayout());
    writer.setTitle(title());
    writer.setCreator(QStringLiteral("ABT050"));
    QPainter painter;
    if (!painter.begin(&writer))
        throw failed(file.errorString());
    paintPages(doc, painter, writer, 0, doc.pageCount() - 1);
    if (!painter.end())
        throw failed(file.errorString());
}

} // namespace rpt
