#include "platform/report_engine/Pipeline.h"

#include "platform/data/Query.h"

namespace rpt {

MemoryPipeline::MemoryPipeline(QStringList columns) : columns_(std::move(columns)) {}

void MemoryPipeline::setColumns(const QStringList& columns)
{
    columns_ = columns;
    rows_.clear();
}

void MemoryPipeline::addRow(std::vector<QVariant> row)
{
    row.resize(size_t(columns_.size()));
    rows_.push_back(std::move(row));
}

void MemoryPipeline::clear()
{
    rows_.clear();
}

int MemoryPipeline::columnIndex(const QString& name) const
{
    for (int i = 0; i < columns_.size(); ++i)
        if (columns_[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QVariant MemoryPipeline::value(int row, int column) const
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= columns_.size())
        return {};
    return rows_[size_t(row)][size_t(column)];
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
    if (row < 0 || row >= rowCount() || column < 0 || column >= query_->fieldCount())
        return {};
    return query_->cell(row, column);
}

int QueryPipeline::currentRow() const
{
    return query_ ? query_->recNo() : 0;
}

} // namespace rpt
