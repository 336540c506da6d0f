#pragma once
// The pipeline over a module query: where the report engine meets the data
// layer.
#include "platform/core/Errors.h"
#include "platform/report_engine/Pipeline.h"

namespace data { class Query; }

namespace report_framework {

// A report's rows were taken away while it was laid out, printed or
// exported: it cannot be finished, and is not to be shown as if it were.
class LeituraInterrompida : public core::Error {
public:
    LeituraInterrompida();
};

// The rows of a data::Query. The query is not owned and must outlive the
// report's generation; a query never opened reads as having no rows. A
// query read forward only (data::Query::setForwardOnly) is read as the
// layout asks for its rows, holding the current one and the one before it,
// so one generation goes over it, from its first row. A query read as
// needed (data::Query::setReadAsNeeded) reads on as the layout asks and
// keeps the rows, so a later generation goes over them again without
// reading.
//
// A generation's rows end only where the query's rows end: a query closed
// under it (by its owner, or by its connection when the host lets go of the
// database) or opened again while it is laid out stops the layout with
// LeituraInterrompida, never with a shorter report that looks whole. So
// does a query that was open and has been closed since (its rows were
// taken away, not empty), and a line read from it (the totals).
class QueryPipeline : public rpt::Pipeline {
public:
    explicit QueryPipeline(data::Query* query = nullptr) : query_(query) {}

    void setQuery(data::Query* query) { query_ = query; }
    data::Query* query() const { return query_; }

    int rowCount() const override;
    int columnIndex(const QString& name) const override;
    QVariant value(int row, int column) const override;
    bool fetch(int row) override;
    int expectedRowCount() const override;
    int currentRow() const override;

private:
    data::Query* query_;
    // The query's openCount() when the generation under way read its first
    // row.
    int abertura_ = 0;
};

} // namespace report_framework
