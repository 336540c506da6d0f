#include "controls/DBLookupComboBox.h"

#include "platform/data/Query.h"

namespace controls {

namespace {
// Keys compare as numbers when both are numbers (a key of 1 finds 1.0).
bool sameKey(const QVariant& a, const QVariant& b)
{
    bool okA = false, okB = false;
    const double da = a.toDouble(&okA), db = b.toDouble(&okB);
    if (okA && okB)
        return da == db;
    return a == b;
}
} // namespace

TDBLookupComboBox::TDBLookupComboBox(QWidget* parent) : QComboBox(parent)
{
    setEditable(false);
    connect(this, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (i >= 0)
            key_ = itemData(i);
    });
}

void TDBLookupComboBox::setListSource(data::Query* query, const QString& keyField, const QString& listField)
{
    if (query_)
        disconnect(query_, nullptr, this, nullptr);
    query_ = query;
    keyField_ = keyField;
    listField_ = listField;
    if (query_) {
        connect(query_, &data::Query::afterOpen, this, &TDBLookupComboBox::reloadList);
        // A list whose rows are gone shows none (the key stays).
        connect(query_, &data::Query::beforeClose, this, [this] {
            const QSignalBlocker block(this);
            clear();
        });
    }
    reloadList();
}

void TDBLookupComboBox::reloadList()
{
    const QVariant key = key_;
    const QSignalBlocker block(this);
    clear();
    if (query_ && query_->isActive()) {
        const data::Field& keyField = query_->fieldByName(keyField_);
        const data::Field& listField = query_->fieldByName(listField_);
        for (int r = 0; r < query_->recordCount(); ++r)
            addItem(query_->cell(r, listField.index()).toString(), query_->cell(r, keyField.index()));
    }
    setKeyValue(key);
}

QString TDBLookupComboBox::listText(const data::Query& query, const QString& keyField, const QString& listField,
                                   const QVariant& key)
{
    if (!query.isActive() || key.isNull())
        return {};
    const int k = query.fieldByName(keyField).index();
    const int l = query.fieldByName(listField).index();
    for (int r = 0; r < query.recordCount(); ++r)
        if (sameKey(query.cell(r, k), key))
            return query.cell(r, l).toString();
    return {};
}

QVariant TDBLookupComboBox::keyValue() const { return key_; }

void TDBLookupComboBox::setKeyValue(const QVariant& key)
{
    key_ = key;
    int found = -1;
    for (int i = 0; i < count() && found < 0; ++i)
        if (!key.isNull() && sameKey(itemData(i), key))
            found = i;
    const QSignalBlocker block(this);
    setCurrentIndex(found);
}

} // namespace controls
