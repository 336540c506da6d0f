#include "platform/report_engine/Printing.h"

#include "platform/core/Errors.h"
#include "platform/report_engine/Document.h"
#include "platform/report_engine/Report.h"

#include <QCoreApplication>
#include <QFile>
#include <QPainter>
#include <QPrinter>
#include <memory>

namespace rpt {

void preparePrinter(const Report& report, QPrinter& printer)
{
    printer.setFullPage(true);
    printer.setPageLayout(report.pageLayout());
    printer.setDocName(report.documentName());
}

QString startFailure(const QPrinter& printer)
{
    // Says what the user can act on: the file, the printer, or that there
    // is none to name.
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty())
        return QCoreApplication::translate("rpt::Report", "Não foi possível gravar o arquivo \"%1\".")
            .arg(printer.outputFileName());
    if (printer.printerName().isEmpty())
        return QCoreApplication::translate("rpt::Report",
                                           "Nenhuma impressora está instalada. Escolha imprimir em um arquivo PDF.");
    return QCoreApplication::translate("rpt::Report", "Não foi possível iniciar a impressão em \"%1\".")
        .arg(printer.printerName());
}

bool printOnPrinter(Report& report)
{
    const std::shared_ptr<const Document> doc = report.generate();
    return printOnPrinter(report, *doc);
}

bool printOnPrinter(Report& report, const Document& doc)
{
    std::unique_ptr<QPrinter> own;
    QPrinter* printer = report.printer();
    if (!printer) {
        own = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer = own.get();
    }
    preparePrinter(report, *printer);
    int from = 0, to = doc.pageCount() - 1;
    if (printer->printRange() == QPrinter::PageRange && printer->fromPage() > 0) {
        from = printer->fromPage() - 1;
        to = std::min(to, printer->toPage() - 1);
    }
    QPainter painter;
    if (!painter.begin(printer))
        throw core::Error(startFailure(*printer));
    try {
        report.paintPages(doc, painter, *printer, from, to);
    } catch (...) {
        // A printer that prints to a file has written part of it since it
        // began (Qt's PDF printer cannot abort): that part goes.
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

} // namespace rpt
