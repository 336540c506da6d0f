#include "report_framework/QueryPipeline.h"

#include "platform/data/Query.h"

#include <QCoreApplication>

namespace report_framework {

LeituraInterrompida::LeituraInterrompida()
    : core::Error(QCoreApplication::translate(
          "report_framework::QueryPipeline",
          "O relatório não pôde ser concluído: a leitura dos dados foi interrompida."))
{
}

int QueryPipeline::rowCount() const
{
    return query_ && query_->isActive() ? query_->recordCount() : 0;
}

int QueryPipeline::columnIndex(const QString& name) const
{
    if (!query_ || !query_->isActive())
        return -1;
    const data::Field* f = query_->findField(name);
    return f ? f->index() : -1;
}

QVariant QueryPipeline::value(int row, int column) const
{
    // A line read from rows taken away (the totals of a query closed under
    // the layout) would print blank as if it were so.
    if (query_ && !query_->isActive() && query_->openCount() > 0)
        throw LeituraInterrompida();
    if (row < 0 || row >= rowCount() || column < 0 || column >= query_->fieldCount())
        return {};
    if (!query_->holdsRow(row))
        return {};
    return query_->cell(row, column);
}

bool QueryPipeline::fetch(int row)
{
    if (!query_ || row < 0)
        return false;
    if (row == 0) {
        // A generation begins. A query never opened has no rows.
        if (!query_->isActive()) {
            if (query_->openCount() > 0)
                throw LeituraInterrompida();
            return false;
        }
        abertura_ = query_->openCount();
    } else if (!query_->isActive() || query_->openCount() != abertura_) {
        throw LeituraInterrompida();
    }
    if (!query_->isForwardOnly())
        return query_->readUpTo(row);
    // A second pass over rows already let go fails with the query's own
    // reason rather than printing a report without them.
    if (row < query_->recNo())
        query_->moveTo(row);
    while (query_->recNo() < row && !query_->eof())
        query_->next();
    return query_->recNo() == row && query_->holdsRow(row);
}

int QueryPipeline::expectedRowCount() const
{
    // Read forward only or as needed, the count is known at the end alone.
    if (!query_ || !query_->isActive())
        return 0;
    return query_->allRead() ? query_->recordCount() : 0;
}

int QueryPipeline::currentRow() const
{
    return query_ ? query_->recNo() : 0;
}

} // namespace report_framework
