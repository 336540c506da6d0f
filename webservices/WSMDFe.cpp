/*
 * Builds the WSMDFe binding from the shared freight tables by name.
 */
#include "webservices/WSMDFe.h"

#include "webservices/freight/FreightBinding.h"

namespace webservices::WSMDFe {

soap::BindingDef definition()
{
    return freight::definition(u"WSMDFe");
}

} // namespace webservices::WSMDFe
