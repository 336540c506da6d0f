/*
 * Finds the parameter that a statement names and writes date-times as text for binding.
 */
#include "platform/data/Binding_p.h"

#include "platform/data/DatabaseError.h"

namespace data::detail {

const Param& boundParam(const std::vector<Param>& params, const QString& name)
{
    // Points into the caller's vector, so the returned reference holds only while that vector
    // lives and stays unchanged.
    const Param* p = nullptr;
    for (const Param& candidate : params)
        if (candidate.name().compare(name, Qt::CaseInsensitive) == 0)
            p = &candidate;
    if (!p || p->dataType() == ParamType::Unknown)
        throw DatabaseError(QStringLiteral("Sem valor para o parâmetro '%1'").arg(name));
    return *p;
}

QString dateTimeText(const QDateTime& dt)
{
    if (dt.time() == QTime(0, 0))
        return dt.date().toString(Qt::ISODate);
    return dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

} // namespace data::detail
