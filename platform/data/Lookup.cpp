/*
 * Finds a key by walking the rows from the first, reading cells by row number so that the query's
 * current row stays put.
 */
#include "platform/data/Lookup.h"

#include "platform/data/Query.h"

namespace data {

bool sameKey(const QVariant& a, const QVariant& b)
{
    bool okA = false, okB = false;
    const double da = a.toDouble(&okA), db = b.toDouble(&okB);
    // Numeric text counts as a number too, so "007" matches 7; otherwise the variants themselves
    // are compared.
    if (okA && okB)
        return da == db;
    return a == b;
}

QString lookupText(const Query& query, const QString& keyField, const QString& listField, const QVariant& key)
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

} // namespace data
