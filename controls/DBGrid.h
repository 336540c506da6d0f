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
// whenever the query opens, and shows nothing while it is closed. Rows are
// handed to the view a batch at a time, as it scrolls to them
// (canFetchMore/fetchMore), so a large result costs the view only what it
// shows.
class QueryTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit QueryTableModel(QObject* parent = nullptr);

    void setQuery(data::Query* query);
    data::Query* query() const { return query_; }
    void setColumns(std::vector<GridColumn> columns);
    const std::vector<GridColumn>& columns() const { return columns_; }
    // A designed column's title in another language; rows and widths stay.
    void setColumnCaption(int column, const QString& caption);
    // Field name of a column (the query's when the design lists none).
    QString fieldName(int column) const;

    // Rows handed to the view at a time.
    static constexpr int FetchBatch = 256;
    bool canFetchMore(const QModelIndex& parent = {}) const override;
    void fetchMore(const QModelIndex& parent = {}) override;
    // Hands the view every row up to row (so that it can be made current).
    void fetchUpTo(int row);
    // Rows of the open query, handed to the view or not.
    int recordCount() const { return available_; }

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
    int rows_ = 0;       // rows handed to the view so far
    int available_ = 0;  // rows of the open query
    QList<QMetaObject::Connection> links_;
};

// The current row of the grid is the query's current row: moving in the
// grid moves the query; after the query moves (first, next, ...) the window
// calls showCurrentRow, so that a long walk over the rows (an export) never
// drags the view along. When the query opens, its first row is current.
//
// An empty grid shows the widget suite's "no data" text, in the language of
// the localizer (i18n::Localizer::main()) when it has one, else in the
// module's language.
class TDBGrid : public QTableView {
    Q_OBJECT
public:
    explicit TDBGrid(QWidget* parent = nullptr);

    // Makes the query's current row the grid's current row (the column
    // stays).
    void showCurrentRow();
    // Identifier and built-in text of the empty grid's message.
    static inline const QString NoDataId = QStringLiteral("scxGridNoDataInfoText");
    static inline const QString NoDataText = QStringLiteral("<Nenhum registro para exibir>");
    QString noDataText() const;

    void setDataSource(data::Query* query) { model_.setQuery(query); }
    data::Query* query() const { return model_.query(); }
    void setColumns(std::vector<GridColumn> columns);
    void setColumnCaption(int column, const QString& caption) { model_.setColumnCaption(column, caption); }
    QString fieldName(int column) const { return model_.fieldName(column); }
    QueryTableModel& tableModel() { return model_; }

signals:
    void titleClick(int column);

protected:
    // Ctrl+End reaches the query's last row, and moving down near the end
    // of the rows handed over so far fetches the next batch.
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void applyWidths();
    void afterReset();

    QueryTableModel model_;
};

} // namespace controls
