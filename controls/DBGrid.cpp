#include "controls/DBGrid.h"

#include "platform/core/FormatSettings.h"
#include "platform/data/Query.h"

#include <QHeaderView>
#include <QLocale>

namespace controls {

QueryTableModel::QueryTableModel(QObject* parent) : QAbstractTableModel(parent) {}

void QueryTableModel::setQuery(data::Query* query)
{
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
    reload();
}

void QueryTableModel::reload()
{
    beginResetModel();
    fieldOf_.clear();
    rows_ = 0;
    if (query_ && query_->isActive()) {
        rows_ = query_->recordCount();
        if (columns_.empty()) {
            for (int i = 0; i < query_->fieldCount(); ++i)
                fieldOf_.push_back(i);
        } else {
            for (const GridColumn& c : columns_) {
                const data::Field* f = query_->findField(c.fieldName);
                fieldOf_.push_back(f ? f->index() : -1);
            }
        }
    }
    endResetModel();
}

void QueryTableModel::clear()
{
    beginResetModel();
    rows_ = 0;
    fieldOf_.clear();
    endResetModel();
}

int QueryTableModel::fieldIndex(int column) const
{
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
    if (f < 0 || !query_ || !query_->isActive() || row < 0 || row >= rows_ || query_->cellIsNull(row, f))
        return {};
    const QVariant v = query_->cell(row, f);
    switch (query_->field(f).dataType()) {
    case data::FieldType::Float:
    case data::FieldType::Integer: {
        QLocale locale;
        locale.setNumberOptions(QLocale::OmitGroupSeparator);
        return locale.toString(v.toDouble(), 'g', 15);
    }
    case data::FieldType::Date:
    case data::FieldType::DateTime: {
        const QString s = v.toString();
        QDateTime dt = QDateTime::fromString(s.left(19), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        if (!dt.isValid())
            dt = QDate::fromString(s.left(10), Qt::ISODate).startOfDay();
        if (!dt.isValid())
            return s;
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
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setHighlightSections(false);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &TDBGrid::titleClick);
    connect(&model_, &QAbstractItemModel::modelReset, this, &TDBGrid::applyWidths);
}

void TDBGrid::setColumns(std::vector<GridColumn> columns)
{
    model_.setColumns(std::move(columns));
    applyWidths();
}

void TDBGrid::applyWidths()
{
    const auto& columns = model_.columns();
    for (size_t i = 0; i < columns.size(); ++i)
        if (columns[i].width > 0)
            setColumnWidth(int(i), columns[i].width);
    // The last column takes the rest of the width.
    horizontalHeader()->setStretchLastSection(true);
}

} // namespace controls
