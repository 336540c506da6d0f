#pragma once
// Small report definitions shared by the engine's tests.
#include "platform/report_engine/Pipeline.h"
#include "platform/report_engine/Report.h"

#include <QStringList>
#include <memory>

namespace rpttest {

// A list in the shape of the module's reports: header with title and
// "Pag.:" total, one detail line per row (day, owner, amount), footer with
// the page number, the generation time and the total.
struct ListReport {
    std::unique_ptr<rpt::MemoryPipeline> rows;
    std::unique_ptr<rpt::Report> report;
    rpt::DBText* day = nullptr;
    rpt::DBText* amount = nullptr;
};
ListReport makeListReport(int rowCount, int rowsPerDay = 1);

// Lines of the page of a PDF file, as poppler extracts them; one string
// per page.
QStringList pdfPages(const QString& file);

// The texts of a page with every blank taken out, for comparisons with
// text extracted from a PDF.
QString squeezed(const QString& s);

} // namespace rpttest
