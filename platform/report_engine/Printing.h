#pragma once
// The Printer device of a report: its pages on a printer of the print
// server or in the file a print dialog names. Apart from the report itself
// so that what only writes files links no print support.
#include "platform/core/Errors.h"

#include <QString>

class QPrinter;

namespace rpt {

class Document;
class Report;

// A print the printer side could not do (no printer, a queue gone or
// refusing, a file not written, no page in the range), saying why in the
// user's words. Errors of the report's own generation pass as they are.
class PrintFailure : public core::Error {
public:
    using core::Error::Error;
};

// Gives a printer the report's paper, orientation and document name
// (before a print dialog shows them).
void preparePrinter(const Report& report, QPrinter& printer);

// What became of a print that ended well.
struct PrintOutcome {
    enum class Kind {
        Queued,   // the queue has the job
        Held,     // the queue has it and keeps it: the queue is stopped
        File      // written to a file
    };
    Kind kind = Kind::Queued;
    QString destination;   // the queue's name, or the file's path
    int job = 0;           // the queue's job id
    int pages = 0;         // pages of one copy
    QString reason;        // Held: why, as the print server says it (may be empty)
};

// Generates the report again and prints it on report.printer(), or on the
// system's default printer when it has none. The pages are the engine's
// PDF, as the PDFFile device writes it: for a queue of the print server
// written whole into a temporary file without a name and only then handed
// to the queue as one job, the printer's copies, collation, duplex and
// paper as the job's options; for a printer that prints to a file, put in
// place when whole. The printer's page ranges, or for its current-page
// range `currentPage` (from 1, the page the window shows), limit the pages.
// Errors are thrown (PrintFailure, or the generation's own); a cancelled
// or failed run hands nothing to the queue and leaves no file.
PrintOutcome printOnPrinter(Report& report, int currentPage = 0);
// The same with pages already laid out (the ones a viewer shows): nothing
// is laid out again, so no row is read again.
PrintOutcome printOnPrinter(Report& report, const Document& doc, int currentPage = 0);

// Why a printer would not start, in the user's words: the file it could
// not write, the printer by name, or that no printer is installed.
QString startFailure(const QPrinter& printer);

} // namespace rpt
