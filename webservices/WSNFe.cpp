/*
 * Builds the WSNFe binding from the shared freight tables by name.
 */
#include "webservices/WSNFe.h"

#include "webservices/freight/FreightBinding.h"

namespace webservices::WSNFe {

soap::BindingDef definition()
{
    return freight::definition(u"WSNFe");
}

} // namespace webservices::WSNFe
