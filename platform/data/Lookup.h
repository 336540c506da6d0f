#pragma once
// Looking a key up in the rows of an open query, as a lookup list does:
// the combo box and the tools that print what it would show share it.
#include <QString>
#include <QVariant>

namespace data {

class Query;

// Keys compare as numbers when both are numbers (a key of 1 finds 1.0).
bool sameKey(const QVariant& a, const QVariant& b);

// The text in listField of the first row of an open query whose keyField
// holds key; a null string when no row has the key (or the query is closed).
QString lookupText(const Query& query, const QString& keyField, const QString& listField, const QVariant& key);

} // namespace data
