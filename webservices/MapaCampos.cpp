/*
 * Keeps the field mappings in a vector and searches it from the front, so with duplicate keys the
 * first one added wins.
 */
#include "webservices/UDeDadosParaJSON.h"

namespace webservices {

MapaCampos::~MapaCampos()
{
    release();
}

void MapaCampos::append(const QString& key, std::unique_ptr<TDeDadosParaJSON> mapping)
{
    entries_.push_back({key, std::move(mapping)});
}

qsizetype MapaCampos::indexOf(QStringView key) const
{
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].key == key)
            return qsizetype(i);
    }
    return -1;
}

const TDeDadosParaJSON* MapaCampos::find(QStringView key) const
{
    const qsizetype i = indexOf(key);
    // Owned by the list: the pointer is valid until release() or destruction.
    return i < 0 ? nullptr : entries_[size_t(i)].mapping.get();
}

void MapaCampos::release(const FreeOne& freeOne)
{
    for (Entry& e : entries_) {
        try {
            // The entry gives up ownership before freeOne runs, so a throwing freeOne cannot lead
            // to a second delete.
            if (freeOne)
                freeOne(e.mapping.release());
            else
                e.mapping.reset();
        } catch (...) {
            // One entry that cannot be freed must not keep the rest alive.
        }
    }
    entries_.clear();
}

} // namespace webservices
