/*
 * Holds rows already fitted to the column list, so a checked row and column index is enough to
 * read a value.
 */
#include "platform/report_engine/Pipeline.h"

namespace rpt {

MemoryPipeline::MemoryPipeline(QStringList columns) : columns_(std::move(columns)) {}

void MemoryPipeline::setColumns(const QStringList& columns)
{
    columns_ = columns;
    // The old rows were fitted to the old list, so they go with it.
    rows_.clear();
}

void MemoryPipeline::addRow(std::vector<QVariant> row)
{
    // With three columns, two values gain an invalid third and four lose the last.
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

} // namespace rpt
