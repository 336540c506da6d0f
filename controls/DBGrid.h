#pragma once
// TDBGrid: a read-only grid over the rows of a query, one line per row, its
// current cell moved by the keyboard and the mouse. The columns are the
// query's fields in order unless the design lists its own. A click on a
// column title is reported (titleClick) for the window to act on; the grid
// itself never reorders anything.
#include <QAbstractTableModel>
#include <QPointer>
#include <QTableView>
#include <vector>

#include "platform/data/Query.h"

namespace controls {

struct GridColumn {
    QString fieldName;
    QString caption;                 // empty: the field's name
    int width = 0;                   // pixels; 0: the view's default
    Qt::Alignment alignment = {};    // of the values; none: numbers right, the rest left
};

// The rows of a query for a view. Follows the query: it reads it again
// whenever the query opens, and shows nothing while it is closed.
class QueryTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit QueryTableModel(QObject* parent = nullptr);

    void setQuery(data::Query* query);
    data::Query* query() const { return query_; }
    void setColumns(std::vector<GridColumn> columns);
    const std::vector<GridColumn>& columns() const { return columns_; }
    // Field name of a column (the query's when the design lists none).
    QString fieldName(int column) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // The text a cell shows: numbers in the user's locale without grouping,
    // dates in the module's short date format.
    QString displayText(int row, int column) const;

private:
    void reload();
    void clear();
    int fieldIndex(int column) const;

    QPointer<data::Query> query_;
    std::vector<GridColumn> columns_;
    std::vector<int> fieldOf_;   // query field of each shown column, -1 when missing
    int rows_ = 0;
    QList<QMetaObject::Connection> links_;
};

class TDBGrid : public QTableView {
    Q_OBJECT
public:
    explicit TDBGrid(QWidget* parent = nullptr);

    void setDataSource(data::Query* query) { model_.setQuery(query); }
    data::Query* query() const { return model_.query(); }
    void setColumns(std::vector<GridColumn> columns);
    QString fieldName(int column) const { return model_.fieldName(column); }
    QueryTableModel& tableModel() { return model_; }

signals:
    void titleClick(int column);

private:
    void applyWidths();

    QueryTableModel model_;
};

} // namespace controls
