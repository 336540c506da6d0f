#include "report_framework/PrintCommand.h"

#include "platform/core/ScopeExit.h"
#include "platform/report_engine/Printing.h"
#include "platform/report_engine/Report.h"
#include "report_framework/ProgressoRelatorio.h"

#include <QDir>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <memory>

namespace report_framework {

bool imprimir(rpt::Report& report, QWidget* parent, const std::function<void()>& print)
{
    std::unique_ptr<QPrinter> own;
    QPrinter* printer = report.printer();
    if (!printer) {
        own = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer = own.get();
    }
    rpt::preparePrinter(report, *printer);
    // Without a printer installed the only way to paper is a PDF file: the
    // dialog offers one, named after the report, in the user's folder.
    const bool semImpressora = QPrinterInfo::availablePrinterNames().isEmpty();
    if (semImpressora && report.showPrintDialog() && printer->outputFileName().isEmpty()) {
        printer->setOutputFormat(QPrinter::PdfFormat);
        const QString nome = report.documentName().isEmpty() ? QStringLiteral("relatorio") : report.documentName();
        printer->setOutputFileName(QDir::home().filePath(nome + QStringLiteral(".pdf")));
    }
    if (report.showPrintDialog()) {
        QPrintDialog dialog(printer, parent);
        QAbstractPrintDialog::PrintDialogOptions options = QAbstractPrintDialog::PrintPageRange
            | QAbstractPrintDialog::PrintShowPageSize;
        if (report.allowPrintToFile() || semImpressora)
            options |= QAbstractPrintDialog::PrintToFile;
        dialog.setOptions(options);
        dialog.setMinMax(1, 9999);
        if (dialog.exec() != QDialog::Accepted)
            return false;
    }
    // The chosen printer serves this command only.
    QPrinter* const before = report.printer();
    report.setPrinter(printer);
    core::ScopeExit restore([&] { report.setPrinter(before); });
    ProgressoRelatorio progresso(parent);
    progresso.acompanhar(&report);
    if (print)
        print();
    else
        rpt::printOnPrinter(report);
    return true;
}

} // namespace report_framework
