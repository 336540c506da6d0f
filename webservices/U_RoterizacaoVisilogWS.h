#pragma once
// Route planning interface VisiLog_Rotas_PRO_WSSoap.
#include "platform/soap/Binding.h"

namespace webservices::U_RoterizacaoVisilogWS {

void initialization(); // registers once; a second call does nothing
const soap::Binding& binding();

} // namespace webservices::U_RoterizacaoVisilogWS
