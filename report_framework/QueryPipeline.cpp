#include "report_framework/QueryPipeline.h"

#include "platform/data/Query.h"

namespace report_framework {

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
    if (row < 0 || row >= rowCount() || column < 0 || column >= query_->fieldCount())
        return {};
    if (!query_->holdsRow(row))
        return {};
    return query_->cell(row, column);
}

bool QueryPipeline::fetch(int row)
{
    if (!query_ || !query_->isActive() || row < 0)
        return false;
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
