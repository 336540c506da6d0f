#include "report_framework/PrintCommand.h"

#include "platform/core/ScopeExit.h"
#include "platform/report_engine/Printing.h"
#include "platform/report_engine/Report.h"
#include "report_framework/ProgressoRelatorio.h"

#include <QPrintDialog>
#include <QPrinter>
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
    if (report.showPrintDialog()) {
        QPrintDialog dialog(printer, parent);
        QAbstractPrintDialog::PrintDialogOptions options = QAbstractPrintDialog::PrintPageRange
            | QAbstractPrintDialog::PrintShowPageSize;
        if (report.allowPrintToFile())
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
