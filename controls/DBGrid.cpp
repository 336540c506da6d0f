/*
 * Shows the rows of a data::Query in a table view and keeps the view's current row and the query's
 * record in step. Opening the query runs reload, which counts the records and maps shown columns
 * to query fields; closing it runs clear. Cell values are not copied into the model but read from
 * the query when the view asks. A model reset leads to afterReset in the grid, which sets widths
 * and goes to the first row. Moves in the grid reach the query through currentChanged, while the
 * way back needs a call to showCurrentRow.
 */
#include "controls/DBGrid.h"

#include "platform/core/FormatSettings.h"
#include "platform/data/Query.h"

#include "platform/i18n/LangComponent.h"
#include "platform/i18n/LangDispatcher.h"
#include "platform/i18n/Localizer.h"

#include <QHeaderView>
#include <QLocale>
#include <QPainter>
#include <algorithm>
#include <limits>

namespace controls {

QueryTableModel::QueryTableModel(QObject* parent) : QAbstractTableModel(parent) {}

void QueryTableModel::setQuery(data::Query* query)
{
    // Drops the links to the former query first, or its opening and closing would go on resetting
    // a model that now shows another one.
    for (const auto& c : std::as_const(links_))
        disconnect(c);
    links_.clear();
    query_ = query;
    if (query) {
        links_ << connect(query, &data::Query::afterOpen, this, &QueryTableModel::reload);
        links_ << connect(query, &data::Query::beforeClose, this, &QueryTableModel::clear);
    }
    reload();
}

void QueryTableModel::setColumns(std::vector<GridColumn> columns)
{
    beginResetModel();
    columns_ = std::move(columns);
    endResetModel();
    // fieldOf_ runs parallel to columns_, so new columns need the mapping rebuilt.
    reload();
}

// Announces only a header change, not a reset, so the current cell and the rows already handed
// over stay. Without designed columns columns_ is empty and the call does nothing.
void QueryTableModel::setColumnCaption(int column, const QString& caption)
{
    if (column < 0 || size_t(column) >= columns_.size())
        return;
    columns_[size_t(column)].caption = caption;
    emit headerDataChanged(Qt::Horizontal, column, column);
}

void QueryTableModel::reload()
{
    beginResetModel();
    fieldOf_.clear();
    rows_ = available_ = 0;
    if (query_ && query_->isActive()) {
        available_ = query_->recordCount();
        // The view starts with one batch at most: of 600 records it gets 256, then 512, then 600
        // through fetchMore.
        rows_ = std::min(available_, FetchBatch);
        if (columns_.empty()) {
            for (int i = 0; i < query_->fieldCount(); ++i)
                fieldOf_.push_back(i);
        } else {
            for (const GridColumn& c : columns_) {
                const data::Field* f = query_->findField(c.fieldName);
                // A designed column whose field the query lacks keeps its place with -1 and shows
                // empty cells, so the later columns do not shift.
                fieldOf_.push_back(f ? f->index() : -1);
            }
        }
    }
    endResetModel();
}

// Runs before the query closes, so that the view stops asking for cells while they still exist.
// Designed columns stay and keep their titles.
void QueryTableModel::clear()
{
    beginResetModel();
    rows_ = available_ = 0;
    fieldOf_.clear();
    endResetModel();
}

bool QueryTableModel::canFetchMore(const QModelIndex& parent) const
{
    return !parent.isValid() && rows_ < available_;
}

void QueryTableModel::fetchMore(const QModelIndex& parent)
{
    if (parent.isValid() || rows_ >= available_)
        return;
    fetchUpTo(std::min(available_, rows_ + FetchBatch) - 1);
}

void QueryTableModel::fetchUpTo(int row)
{
    // Clamping lets callers pass any large row to mean the last one. With no records row becomes
    // -1, which is below rows_, and nothing is inserted.
    row = std::min(row, available_ - 1);
    if (row < rows_)
        return;
    beginInsertRows({}, rows_, row);
    rows_ = row + 1;
    endInsertRows();
}

int QueryTableModel::fieldIndex(int column) const
{
    // -1 covers a column out of range, a missing field and a closed query alike, since fieldOf_ is
    // empty while the query is closed.
    return column >= 0 && size_t(column) < fieldOf_.size() ? fieldOf_[size_t(column)] : -1;
}

QString QueryTableModel::fieldName(int column) const
{
    if (!columns_.empty())
        return column >= 0 && size_t(column) < columns_.size() ? columns_[size_t(column)].fieldName : QString();
    const int f = fieldIndex(column);
    return f >= 0 ? query_->field(f).fieldName() : QString();
}

int QueryTableModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_; }

int QueryTableModel::columnCount(const QModelIndex& parent) const
{
    if (parent.isValid())
        return 0;
    return columns_.empty() ? int(fieldOf_.size()) : int(columns_.size());
}

QString QueryTableModel::displayText(int row, int column) const
{
    const int f = fieldIndex(column);
    // The order matters: cellIsNull is asked only once the field, the open query and the row are
    // known to be valid.
    if (f < 0 || !query_ || !query_->isActive() || row < 0 || row >= rows_ || query_->cellIsNull(row, f))
        return {};
    const QVariant v = query_->cell(row, f);
    switch (query_->field(f).dataType()) {
    case data::FieldType::Float:
    case data::FieldType::Integer: {
        QLocale locale = core::numberLocale();
        locale.setNumberOptions(QLocale::OmitGroupSeparator);
        // Fifteen significant digits hide binary rounding: 0.1 + 0.2 shows as 0.3 with the
        // locale's decimal sign, not as 0.30000000000000004.
        return locale.toString(v.toDouble(), 'g', 15);
    }
    case data::FieldType::Date:
    case data::FieldType::DateTime: {
        const QString s = v.toString();
        // The first 19 characters hold date and time to the second, so a fraction after them is
        // dropped. Text that does not fit is tried as a bare date, and failing that is shown as it
        // came.
        QDateTime dt = QDateTime::fromString(s.left(19), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        if (!dt.isValid())
            dt = QDate::fromString(s.left(10), Qt::ISODate).startOfDay();
        if (!dt.isValid())
            return s;
        // Midnight counts as having no time: 2024-03-05 00:00:00 shows the date alone.
        return dt.time() == QTime(0, 0) ? dt.toString(core::shortDateFormat())
                                        : dt.toString(core::shortDateFormat() + QStringLiteral(" HH:mm:ss"));
    }
    case data::FieldType::Blob:
        return QStringLiteral("(BLOB)");
    default:
        return v.typeId() == QMetaType::QByteArray ? QString::fromUtf8(v.toByteArray()) : v.toString();
    }
}

QVariant QueryTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    if (role == Qt::DisplayRole)
        return displayText(index.row(), index.column());
    if (role == Qt::TextAlignmentRole) {
        if (size_t(index.column()) < columns_.size() && columns_[size_t(index.column())].alignment)
            return QVariant::fromValue(columns_[size_t(index.column())].alignment | Qt::AlignVCenter);
        const int f = fieldIndex(index.column());
        // Only Float fields go right by default; a column that needs something else sets its
        // alignment in the design.
        const bool number = f >= 0 && query_ && query_->field(f).dataType() == data::FieldType::Float;
        return QVariant::fromValue((number ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    }
    return {};
}

QVariant QueryTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return {};
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
    if (role != Qt::DisplayRole)
        return {};
    // A negative section turns into a huge size_t, so the one comparison guards both ends.
    if (size_t(section) < columns_.size() && !columns_[size_t(section)].caption.isEmpty())
        return columns_[size_t(section)].caption;
    return fieldName(section);
}

TDBGrid::TDBGrid(QWidget* parent) : QTableView(parent)
{
    setModel(&model_);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    // Tab leaves the grid for the window's next control, as from every
    // other control; Enter and the arrows move between the columns.
    setTabKeyNavigation(false);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setHighlightSections(false);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &TDBGrid::titleClick);
    // Connected after setModel, so the view's own handling of the reset, which drops the current
    // index, comes before afterReset sets a new one.
    connect(&model_, &QAbstractItemModel::modelReset, this, &TDBGrid::afterReset);
}

// Runs after each model reset, including those from setColumns. Setting the current index reaches
// currentChanged, so an open query standing on another row is moved to its first.
void TDBGrid::afterReset()
{
    applyWidths();
    // A query that opens is on its first row; so is the grid.
    if (model_.rowCount() > 0)
        setCurrentIndex(model_.index(0, 0));
}

void TDBGrid::showCurrentRow()
{
    data::Query* q = query();
    if (!q || !q->isActive() || q->isEmpty())
        return;
    // The row may lie beyond those handed over, say record 1000 with 256 rows in the view. Without
    // this, index() would return an invalid index.
    model_.fetchUpTo(q->recNo());
    const int column = std::max(0, currentIndex().column());
    setCurrentIndex(model_.index(q->recNo(), column));
    scrollTo(currentIndex());
}

// Fetches before the base class works out the target, because that sees only the rows the model
// has handed over.
QModelIndex TDBGrid::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    if (action == MoveEnd && (modifiers & Qt::ControlModifier)) {
        model_.fetchUpTo(std::numeric_limits<int>::max());
    } else if (action == MoveDown || action == MovePageDown || action == MoveNext) {
        // Rows that fit the viewport, at least 1: 400 pixels at 20 a row give 20, so with 256 rows
        // handed over the next batch comes from row 236 on.
        const int page = std::max(1, viewport()->height() / std::max(1, verticalHeader()->defaultSectionSize()));
        if (currentIndex().row() + page >= model_.rowCount() && model_.canFetchMore())
            model_.fetchMore();
    }
    return QTableView::moveCursor(action, modifiers);
}

void TDBGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTableView::currentChanged(current, previous);
    data::Query* q = query();
    // Comparing with recNo stops a needless move when showCurrentRow has just brought the grid to
    // the query's row.
    if (current.isValid() && q && q->isActive() && q->recNo() != current.row())
        q->moveTo(current.row());
}

QString TDBGrid::noDataText() const
{
    // The suite's translation file, when the site has one, has the last
    // word; without it the text is the module's own.
    const i18n::LangDispatcher* languages = i18n::LangDispatcher::main();
    const QString own = i18n::LangComponent::translate(QStringLiteral("controls::TDBGrid"), NoDataText,
                                                       languages ? languages->activeLanguage() : 1);
    const i18n::Localizer* l = i18n::Localizer::main();
    return l ? l->text(NoDataId, own) : own;
}

void TDBGrid::paintEvent(QPaintEvent* event)
{
    QTableView::paintEvent(event);
    // No columns means there is no design and no open query, and the area stays blank. With
    // designed columns the text also shows while the query is closed.
    if (model_.rowCount() > 0 || model_.columnCount() == 0)
        return;
    QPainter painter(viewport());
    painter.setPen(palette().color(QPalette::Disabled, QPalette::Text));
    painter.drawText(viewport()->rect().adjusted(4, 8, -4, -4), Qt::AlignHCenter | Qt::AlignTop, noDataText());
}

void TDBGrid::setColumns(std::vector<GridColumn> columns)
{
    model_.setColumns(std::move(columns));
    applyWidths();
}

void TDBGrid::applyWidths()
{
    const auto& columns = model_.columns();
    // Widths come only from the design; a column with width 0 is left as the view has it.
    for (size_t i = 0; i < columns.size(); ++i)
        if (columns[i].width > 0)
            setColumnWidth(int(i), columns[i].width);
    // The last column takes the rest of the width.
    horizontalHeader()->setStretchLastSection(true);
}

} // namespace controls
