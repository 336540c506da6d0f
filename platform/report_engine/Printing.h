#pragma once
// The Printer device of a report: its pages on a QPrinter. Apart from the
// report itself so that what only writes files links no print support.
class QPrinter;
class QString;

namespace rpt {

class Document;
class Report;

// Gives a printer the report's paper, orientation and document name
// (before a print dialog shows them).
void preparePrinter(const Report& report, QPrinter& printer);

// Generates the report again and prints it on report.printer(), or on the
// system's default printer when it has none; the printer's page range, when
// one is chosen, limits the pages. Returns true once printed; errors are
// thrown, and a cancelled or failed run sends nothing to the printer.
bool printOnPrinter(Report& report);
// The same with pages already laid out (the ones a viewer shows): nothing
// is laid out again, so no row is read again.
bool printOnPrinter(Report& report, const Document& doc);

// Why a printer would not start, in the user's words: the file it could
// not write, the printer by name, or that no printer is installed.
QString startFailure(const QPrinter& printer);

} // namespace rpt
