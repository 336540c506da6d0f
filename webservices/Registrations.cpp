#include "webservices/Registrations.h"

#include "webservices/InvoiceCareServices1.h"
#include "webservices/UDeDadosParaJSON.h"
#include "webservices/U_AverbacaoSeguroATM.h"
#include "webservices/U_RoterizacaoVisilogWS.h"
#include "webservices/WSIntegracaoRavex.h"
#include "webservices/WSIntegracaoSafeTrace.h"
#include "webservices/WS_CEP.h"
#include "webservices/WS_MDE.h"
#include "webservices/WS_PamCard.h"

namespace webservices {

namespace {

struct Unit {
    UnitEntry entry;
    void (*initialization)();
};

// The load order of the units. The freight-platform units (WSCargas, WSNFe,
// WSCTe, WSMDFe) belong between WSIntegracaoSafeTrace and
// InvoiceCareServices1.
const std::vector<Unit>& units()
{
    static const std::vector<Unit> list{
        {{QStringLiteral("WS_CEP"), &WS_CEP::binding}, &WS_CEP::initialization},
        {{QStringLiteral("WSIntegracaoRavex"), &WSIntegracaoRavex::binding}, &WSIntegracaoRavex::initialization},
        {{QStringLiteral("WSIntegracaoSafeTrace"), &WSIntegracaoSafeTrace::binding},
         &WSIntegracaoSafeTrace::initialization},
        {{QStringLiteral("InvoiceCareServices1"), &InvoiceCareServices1::binding},
         &InvoiceCareServices1::initialization},
        {{QStringLiteral("WS_MDE"), &WS_MDE::binding}, &WS_MDE::initialization},
        {{QStringLiteral("U_RoterizacaoVisilogWS"), &U_RoterizacaoVisilogWS::binding},
         &U_RoterizacaoVisilogWS::initialization},
        {{QStringLiteral("WS_PamCard"), &WS_PamCard::binding}, &WS_PamCard::initialization},
        {{QStringLiteral("U_AverbacaoSeguroATM"), &U_AverbacaoSeguroATM::binding},
         &U_AverbacaoSeguroATM::initialization},
    };
    return list;
}

} // namespace

void registerAll()
{
    for (const Unit& u : units())
        u.initialization();
    UDeDadosParaJSON::initialization();
}

void releaseAll()
{
    UDeDadosParaJSON::finalization();
}

const std::vector<UnitEntry>& bindingUnits()
{
    static const std::vector<UnitEntry> list = [] {
        std::vector<UnitEntry> v;
        for (const Unit& u : units())
            v.push_back(u.entry);
        return v;
    }();
    return list;
}

} // namespace webservices
