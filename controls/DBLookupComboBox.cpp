/*
 * Fills a combo box from a query's rows and remembers the chosen key apart from the selection. A
 * key set before the query opens is kept in key_, and reloadList selects its row once the rows
 * arrive.
 */
#include "controls/DBLookupComboBox.h"

#include "platform/data/Lookup.h"
#include "platform/data/Query.h"

namespace controls {

TDBLookupComboBox::TDBLookupComboBox(QWidget* parent) : QComboBox(parent)
{
    setEditable(false);
    connect(this, &QComboBox::currentIndexChanged, this, [this](int i) {
        // Index -1 means no selection, not a new key, so key_ is left alone.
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
    // Adding the first item to an empty combo box selects it; unblocked, that signal would replace
    // key_ with the first row's key.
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
    return data::lookupText(query, keyField, listField, key);
}

QVariant TDBLookupComboBox::keyValue() const { return key_; }

void TDBLookupComboBox::setKeyValue(const QVariant& key)
{
    key_ = key;
    int found = -1;
    // The first of several rows with the same key wins, and a null key selects nothing.
    for (int i = 0; i < count() && found < 0; ++i)
        if (!key.isNull() && data::sameKey(itemData(i), key))
            found = i;
    // Listeners hear only of choices made in the list, not of keys set here.
    const QSignalBlocker block(this);
    setCurrentIndex(found);
}

} // namespace controls
