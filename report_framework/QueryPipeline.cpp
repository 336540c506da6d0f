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
    return query_->cell(row, column);
}

int QueryPipeline::currentRow() const
{
    return query_ ? query_->recNo() : 0;
}

} // namespace report_framework
