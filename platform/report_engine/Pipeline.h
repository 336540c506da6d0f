#pragma once
// Data pipelines: the name-based link from report components to the columns
// of a data source. Column names match without regard to case. A pipeline
// never opens or moves its source; the window that owns it opens it. The
// pipeline over the module's queries lives with the report framework.
#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>


namespace rpt {

class Pipeline {
public:
    virtual ~Pipeline() = default;

    virtual int rowCount() const = 0;
    // Index of a column, matched without regard to case; -1 when unknown.
    virtual int columnIndex(const QString& name) const = 0;
    virtual QVariant value(int row, int column) const = 0;
    // The layout passes over the rows once, in order: it asks for each row
    // before it reads it, and reads that row and the one before it (a
    // group's footer prints the last row of its group once the next row
    // shows that the group ended). A pipeline over rows that come as they
    // are read keeps no more than those two. False past the last row.
    virtual bool fetch(int row) { return row >= 0 && row < rowCount(); }
    // The rows the layout will go over, for its progress; 0 when they are
    // not known before the last one is read.
    virtual int expectedRowCount() const { return rowCount(); }
    // The row that components read when the report does not traverse this
    // pipeline (the totals line reads its single row this way).
    virtual int currentRow() const { return 0; }
};

// Rows held in memory; for reports fed by the program itself.
class MemoryPipeline : public Pipeline {
public:
    explicit MemoryPipeline(QStringList columns = {});

    void setColumns(const QStringList& columns);
    void addRow(std::vector<QVariant> row);   // one value per column
    void clear();

    int rowCount() const override { return int(rows_.size()); }
    int columnIndex(const QString& name) const override;
    QVariant value(int row, int column) const override;

private:
    QStringList columns_;
    std::vector<std::vector<QVariant>> rows_;
};

} // namespace rpt
