#include "platform/report_engine/Report.h"

#include "platform/core/Errors.h"
#include "platform/core/SaveFile.h"
#include "platform/report_engine/Document.h"
#include "platform/report_engine/Layout_p.h"
#include "platform/report_engine/PdfWriter.h"

#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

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
    // The printer lives above the engine (rpt::printOnPrinter), with the
    // widgets; the print command and the viewer call it.
    if (deviceType.compare(Printer, Qt::CaseInsensitive) == 0)
        throw core::Error(tr("A impressora é usada pelo comando de impressão da janela, não pelo relatório."));
    if (deviceType.compare(PDFFile, Qt::CaseInsensitive) == 0) {
        if (textFileName_.isEmpty())
            throw core::Error(tr("Informe o nome do arquivo do relatório."));
        printOnPdf(*generate());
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
    writer.setPageLayout(pageLayout());
    writer.setTitle(documentName_);
    writer.setCreator(QStringLiteral("ABT050"));
    QPainter painter;
    if (!painter.begin(&writer))
        throw failed(file.errorString());
    paintPages(doc, painter, writer, 0, doc.pageCount() - 1);
    if (!painter.end())
        throw failed(file.errorString());
}

} // namespace rpt
