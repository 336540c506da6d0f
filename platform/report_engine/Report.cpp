#include "platform/report_engine/Report.h"

#include "platform/core/Errors.h"
#include "platform/core/SaveFile.h"
#include "platform/report_engine/Document.h"
#include "platform/report_engine/Layout_p.h"
#include "platform/report_engine/PdfWriter.h"

#include <QFile>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

namespace rpt {

double PageSetup::pageWidth() const
{
    return orientation == QPageLayout::Landscape ? paperHeight : paperWidth;
}

double PageSetup::pageHeight() const
{
    return orientation == QPageLayout::Landscape ? paperWidth : paperHeight;
}

Component* Band::findComponent(const QString& name) const
{
    for (const auto& c : components_)
        if (c->name().compare(name, Qt::CaseInsensitive) == 0)
            return c.get();
    return nullptr;
}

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
    return document_ ? document_->pageCount() : 0;
}

std::shared_ptr<const Document> Report::generate()
{
    emit statusMessage(tr("Gerando o relatório..."));
    if (beforePrint_)
        beforePrint_();
    detail::Layout layout(*this, QDateTime::currentDateTime());
    std::shared_ptr<const Document> doc = layout.run();
    invalidValues_ = doc->invalidValues;
    return doc;
}

void Report::printToDevices()
{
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
    if (deviceType.compare(Printer, Qt::CaseInsensitive) == 0)
        return printOnPrinter();
    if (deviceType.compare(PDFFile, Qt::CaseInsensitive) == 0) {
        if (textFileName_.isEmpty())
            throw core::Error(tr("Informe o nome do arquivo do relatório."));
        printOnPdf(*generate());
        return true;
    }
    throw core::Error(tr("Dispositivo de impressão desconhecido: %1").arg(deviceType));
}

namespace {

QPageLayout pageLayout(const PageSetup& ps)
{
    const QPageSize size(QSizeF(ps.paperWidth, ps.paperHeight), QPageSize::Millimeter, QString(),
                         QPageSize::ExactMatch);
    return QPageLayout(size, ps.orientation, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

void paintRange(const Report& report, const Document& doc, QPainter& painter, QPagedPaintDevice& device, int from,
                int to)
{
    for (int i = from; i <= to; ++i) {
        report.reportProgress(Report::Progress::Stage::Pages, i - from, to - from + 1);
        if (i > from)
            device.newPage();
        doc.paintPage(i, painter);
    }
    report.reportProgress(Report::Progress::Stage::Pages, to - from + 1, to - from + 1);
}

} // namespace

void Report::preparePrinter(QPrinter& printer) const
{
    printer.setFullPage(true);
    printer.setPageLayout(pageLayout(pageSetup_));
    printer.setDocName(documentName_);
}

bool Report::printOnPrinter()
{
    std::unique_ptr<QPrinter> own;
    QPrinter* printer = printer_;
    if (!printer) {
        own = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer = own.get();
    }
    preparePrinter(*printer);
    const std::shared_ptr<const Document> doc = generate();
    int from = 0, to = doc->pageCount() - 1;
    if (printer->printRange() == QPrinter::PageRange && printer->fromPage() > 0) {
        from = printer->fromPage() - 1;
        to = std::min(to, printer->toPage() - 1);
    }
    QPainter painter;
    if (!painter.begin(printer))
        throw core::Error(tr("Não foi possível iniciar a impressão em \"%1\".").arg(printer->printerName()));
    try {
        paintRange(*this, *doc, painter, *printer, from, to);
    } catch (...) {
        // A cancelled or failed run sends nothing to the printer. A printer
        // that prints to a file has written part of it since it began (Qt's
        // PDF printer cannot abort): that part goes.
        const QString file = printer->outputFileName();
        printer->abort();
        painter.end();
        if (!file.isEmpty())
            QFile::remove(file);
        throw;
    }
    painter.end();
    return true;
}

Report::PdfWriter Report::effectivePdfWriter() const
{
    if (qEnvironmentVariable("ABT050_PDF_WRITER").compare(QLatin1String("qt"), Qt::CaseInsensitive) == 0)
        return PdfWriter::Qt;
    return pdfWriter_;
}

void Report::writePdf(core::SaveFile& file)
{
    writePdf(*generate(), file);
}

void Report::printOnPdf(const Document& doc)
{
    // The file is written aside and replaces the target only when whole:
    // a failure leaves the earlier file as it was.
    core::SaveFile file(textFileName_);
    if (!file.open())
        throw core::Error(
            tr("Não foi possível gravar o arquivo \"%1\": %2").arg(textFileName_, file.errorString()));
    writePdf(doc, file);
    if (!file.commit())
        throw core::Error(
            tr("Não foi possível gravar o arquivo \"%1\": %2").arg(textFileName_, file.errorString()));
}

void Report::writePdf(const Document& doc, core::SaveFile& file)
{
    const auto failed = [&](const QString& reason) {
        return core::Error(tr("Não foi possível gravar o arquivo \"%1\": %2").arg(file.target(), reason));
    };
    const bool native = effectivePdfWriter() == PdfWriter::Native && rpt::PdfWriter::supports(doc);
    if (native) {
        try {
            rpt::PdfWriter writer(file.device());
            writer.setTitle(documentName_);
            writer.setCreator(QStringLiteral("ABT050"));
            const int total = doc.pageCount();
            reportProgress(Progress::Stage::Pages, 0, total);
            writer.write(doc, [&](int done, int) { reportProgress(Progress::Stage::Pages, done, total); });
            return;
        } catch (const rpt::PdfWriter::Error& e) {
            // A font it cannot embed: Qt's writer writes the file afresh
            // (what this one wrote is dropped). Anything else goes to the
            // user with its reason; the file's own says why a write fell
            // short (a full disk, say).
            if (!e.fallbackMayTry())
                throw failed(e.cause() == rpt::PdfWriter::Error::Cause::Device ? file.errorString() : e.message());
        }
        if (!file.rewind())
            throw failed(file.errorString());
    }
    QPdfWriter writer(&file.device());
    writer.setPageLayout(pageLayout(pageSetup_));
    writer.setTitle(documentName_);
    writer.setCreator(QStringLiteral("ABT050"));
    QPainter painter;
    if (!painter.begin(&writer))
        throw failed(file.errorString());
    paintRange(*this, doc, painter, writer, 0, doc.pageCount() - 1);
    if (!painter.end())
        throw failed(file.errorString());
}

} // namespace rpt
