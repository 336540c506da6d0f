/*
 * Passes the unit name WSCTe to the shared freight definition.
 */
#include "webservices/WSCTe.h"

#include "webservices/freight/FreightBinding.h"

namespace webservices::WSCTe {

soap::BindingDef definition()
{
    return freight::definition(u"WSCTe");
}

} // namespace webservices::WSCTe
