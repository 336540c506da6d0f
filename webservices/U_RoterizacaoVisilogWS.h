#pragma once
// Route planning interface VisiLog_Rotas_PRO_WSSoap.
#include "platform/soap/BindingDef.h"

namespace webservices::U_RoterizacaoVisilogWS {

// The unit's table; the registration list turns it into registrations.
soap::BindingDef definition();

} // namespace webservices::U_RoterizacaoVisilogWS
