/*
 * Prints a report through one shared path, print(), which differs for its two public callers only
 * in the function that writes the PDF. It takes the report's printer or a default one, gives it
 * the report's paper, turns its page range into a filter, and goes to a file or to a queue by its
 * output format. Either way the PDF is complete before it is committed or submitted, and a run
 * that wrote no page throws before that step.
 */
#include "platform/report_engine/Printing.h"

#include "platform/core/Errors.h"
#include "platform/core/SaveFile.h"
#include "platform/report_engine/PrintQueue.h"
#include "platform/report_engine/Report.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPageRanges>
#include <QPageSize>
#include <QPrinter>
#include <QTemporaryFile>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

namespace rpt {

namespace {

// Writes the pages the filter keeps as PDF into an open device, `name`
// naming it in messages; returns how many it wrote.
using WritePdf = std::function<int(QIODevice& out, const QString& name, const Report::PageFilter& pages)>;

// Declared ahead because the public functions that call it stand before its definition.
PrintOutcome print(Report& report, int currentPage, const WritePdf& write);

// An empty filter keeps every page. That is also the result for a current-page range without a
// known page, and for a page range with nothing in it. Page numbers start at 1, so the range 2-4
// keeps the second to the fourth page.
Report::PageFilter chosenPages(const QPrinter& printer, int currentPage)
{
    if (printer.printRange() == QPrinter::CurrentPage && currentPage > 0)
        return [currentPage](int page) { return page == currentPage; };
    // The filter holds its own copy of the ranges and does not depend on the printer afterwards.
    if (printer.printRange() == QPrinter::PageRange && !printer.pageRanges().isEmpty())
        return [ranges = printer.pageRanges()](int page) { return ranges.contains(page); };
    return {};
}

PrintFailure noPageChosen(const Report& report)
{
    return PrintFailure(
        QCoreApplication::translate("rpt::Report", "Nenhuma das páginas escolhidas existe no relatório, que tem %1 página(s).").arg(report.lastPageCount()));
}

// The job's file until the queue has it: without a name (O_TMPFILE), so
// that nothing of it outlives the run, not even after a kill.
std::unique_ptr<QFile> spoolFile()
{
    const QByteArray folder = QFile::encodeName(QDir::tempPath());
    // O_TMPFILE takes the folder, not a file name; mode 0600 keeps the report to this user.
    const int fd = ::open(folder.constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd >= 0) {
        auto file = std::make_unique<QFile>();
        // Once opened, the QFile owns the descriptor and closes it. When this fails the descriptor
        // is still ours, hence the close below.
        if (file->open(fd, QIODevice::ReadWrite, QFileDevice::AutoCloseHandle))
            return file;
        ::close(fd);
    }
    // A file system without unnamed files: a named one, removed at the end.
    auto file = std::make_unique<QTemporaryFile>();
    // Only this second failure is reported; one with the unnamed file just leads here.
    if (!file->open())
        throw PrintFailure(QCoreApplication::translate("rpt::Report", "Não foi possível criar o arquivo temporário da impressão em \"%1\": %2")
                              .arg(QDir::tempPath(), file->errorString()));
    return file;
}

QString sides(QPrinter::DuplexMode mode)
{
    switch (mode) {
    case QPrinter::DuplexNone:
        return QStringLiteral("one-sided");
    case QPrinter::DuplexLongSide:
        return QStringLiteral("two-sided-long-edge");
    case QPrinter::DuplexShortSide:
        return QStringLiteral("two-sided-short-edge");
    case QPrinter::DuplexAuto:
        break;
    }
    // Empty for the automatic mode: submitToQueue() then sends no option and the queue's own
    // setting holds.
    return {};
}

// The standard paper nearest to the printer's (the report's A4 is a few
// hundredths of a millimetre off), by the name print servers know.
QString media(const QPrinter& printer)
{
    const QSizeF size = printer.pageLayout().pageSize().size(QPageSize::Millimeter);
    // The fuzzy match forgives small differences: 210.02 by 296.97 mm still gives A4. A size near
    // no standard one is Custom and sends no media option.
    const QPageSize::PageSizeId id = QPageSize::id(size, QPageSize::Millimeter, QPageSize::FuzzyMatch);
    return id == QPageSize::Custom ? QString() : QPageSize::key(id);
}

PrintOutcome printToFile(Report& report, const QPrinter& printer, const Report::PageFilter& pages,
                         const WritePdf& write)
{
    const QString target = printer.outputFileName();
    if (target.isEmpty())
        throw PrintFailure(QCoreApplication::translate("rpt::Report", "Informe o nome do arquivo da impressão."));
    // From here until commit() an exception leaves the target as it was, be it from the writer or
    // for a choice without pages.
    core::SaveFile file(target);
    if (!file.open())
        throw PrintFailure(QCoreApplication::translate("rpt::Report", "Não foi possível gravar o arquivo \"%1\": %2").arg(target, file.errorString()));
    const int written = write(file.device(), target, pages);
    if (written == 0)
        throw noPageChosen(report);
    if (!file.commit())
        throw PrintFailure(QCoreApplication::translate("rpt::Report", "Não foi possível gravar o arquivo \"%1\": %2").arg(target, file.errorString()));
    PrintOutcome out;
    out.kind = PrintOutcome::Kind::File;
    out.destination = target;
    out.pages = written;
    return out;
}

PrintOutcome printOnQueue(Report& report, const QPrinter& printer, const Report::PageFilter& pages,
                          const WritePdf& write)
{
    const QString queue = printer.printerName();
    // With no file name in play and no printer name, startFailure() says that no printer is
    // installed.
    if (queue.isEmpty())
        throw PrintFailure(startFailure(printer));
    // Asked before the report is laid out: a queue removed while the print
    // dialog was open is said at once.
    if (!isPrintQueue(queue))
        throw PrintFailure(QCoreApplication::translate("rpt::Report", "A impressora \"%1\" não existe mais no servidor de impressão.").arg(queue));
    const std::unique_ptr<QFile> spool = spoolFile();
    // The file may have no name, so error messages get this description instead.
    const int written = write(*spool, QCoreApplication::translate("rpt::Report", "arquivo temporário da impressão"), pages);
    if (written == 0)
        throw noPageChosen(report);
    QueueJob job;
    job.title = report.documentName();
    // The PDF holds one copy and the server makes the others, so the outcome's page count is for
    // one copy.
    job.copies = printer.copyCount();
    job.collate = printer.collateCopies();
    job.sides = sides(printer.duplex());
    job.media = media(printer);
    // The spool file must stay open until this returns, as it is read from the start in here.
    const QueueSubmission sent = submitToQueue(queue, *spool, job);
    PrintOutcome out;
    out.kind = sent.held ? PrintOutcome::Kind::Held : PrintOutcome::Kind::Queued;
    out.destination = queue;
    out.job = sent.job;
    out.pages = written;
    out.reason = sent.reason;
    return out;
}

} // namespace

void preparePrinter(const Report& report, QPrinter& printer)
{
    // The report's layout has no margins and covers the whole sheet, so the printer is set to full
    // page as well.
    printer.setFullPage(true);
    printer.setPageLayout(report.pageLayout());
    printer.setDocName(report.documentName());
}

QString startFailure(const QPrinter& printer)
{
    // Says what the user can act on: the file, the printer, or that there
    // is none to name.
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty())
        return QCoreApplication::translate("rpt::Report", "Não foi possível gravar o arquivo \"%1\".").arg(printer.outputFileName());
    if (printer.printerName().isEmpty())
        return QCoreApplication::translate("rpt::Report", "Nenhuma impressora está instalada. Escolha imprimir em um arquivo PDF.");
    return QCoreApplication::translate("rpt::Report", "Não foi possível iniciar a impressão em \"%1\".").arg(printer.printerName());
}

PrintOutcome printOnPrinter(Report& report, int currentPage)
{
    // Runs only after print() has checked the destination, so no row is read for a queue that is
    // gone. The captured references hold because print() calls it before returning.
    return print(report, currentPage, [&](QIODevice& out, const QString& name, const Report::PageFilter& pages) {
        return report.writePdf(out, name, pages);
    });
}

PrintOutcome printOnPrinter(Report& report, const Document& doc, int currentPage)
{
    return print(report, currentPage, [&](QIODevice& out, const QString& name, const Report::PageFilter& pages) {
        return report.writePdf(doc, out, name, pages);
    });
}

namespace {

PrintOutcome print(Report& report, int currentPage, const WritePdf& write)
{
    std::unique_ptr<QPrinter> own;
    QPrinter* printer = report.printer();
    if (!printer) {
        // Built only when the report has no printer; `own` keeps it alive until the print is over.
        own = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer = own.get();
    }
    // Done again even if a dialog came before: the paper and orientation are the report's,
    // whatever the printer held.
    preparePrinter(report, *printer);
    const Report::PageFilter pages = chosenPages(*printer, currentPage);
    if (printer->outputFormat() == QPrinter::PdfFormat)
        return printToFile(report, *printer, pages, write);
    return printOnQueue(report, *printer, pages, write);
}

} // namespace

} // namespace rpt
