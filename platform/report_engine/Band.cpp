/*
 * Finds a band's component by name, ignoring case; the first one added wins.
 */
#include "platform/report_engine/Band.h"

namespace rpt {

Component* Band::findComponent(const QString& name) const
{
    for (const auto& c : components_)
        if (c->name().compare(name, Qt::CaseInsensitive) == 0)
            return c.get();
    return nullptr;
}

} // namespace rpt
