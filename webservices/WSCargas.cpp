/*
 * Takes its table from the shared freight definition, under the name WSCargas.
 */
#include "webservices/WSCargas.h"

#include "webservices/freight/FreightBinding.h"

namespace webservices::WSCargas {

soap::BindingDef definition()
{
    return freight::definition(u"WSCargas");
}

} // namespace webservices::WSCargas
