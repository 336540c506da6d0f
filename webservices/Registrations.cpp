/*
 * Holds the fixed list of binding units and ties their start-up to that of the field maps.
 * registerAll() only queues the units; each queued call later runs that unit's initialization(),
 * which builds and registers its binding. The maps are built at once and can be freed and rebuilt,
 * while the units stay for the life of the process.
 */
#include "webservices/Registrations.h"

#include "platform/soap/Errors.h"
#include "platform/soap/QueuedRegistrations.h"
#include "webservices/InvoiceCareServices1.h"
#include "webservices/UDeDadosParaJSON.h"
#include "webservices/WSCTe.h"
#include "webservices/WSCargas.h"
#include "webservices/WSMDFe.h"
#include "webservices/WSNFe.h"
#include "webservices/U_AverbacaoSeguroATM.h"
#include "webservices/U_RoterizacaoVisilogWS.h"
#include "webservices/WSIntegracaoRavex.h"
#include "webservices/WSIntegracaoSafeTrace.h"
#include "webservices/WS_CEP.h"
#include "webservices/WS_MDE.h"
#include "webservices/WS_PamCard.h"

namespace webservices {

namespace {

struct UnitDecl {
    const char* name;
    BindingUnit::Definition definition;
};

// The load order of the units.
constexpr UnitDecl kUnits[] = {
    {"WS_CEP", &WS_CEP::definition},
    {"WSIntegracaoRavex", &WSIntegracaoRavex::definition},
    {"WSIntegracaoSafeTrace", &WSIntegracaoSafeTrace::definition},
    {"WSCargas", &WSCargas::definition},
    {"WSNFe", &WSNFe::definition},
    {"WSCTe", &WSCTe::definition},
    {"WSMDFe", &WSMDFe::definition},
    {"InvoiceCareServices1", &InvoiceCareServices1::definition},
    {"WS_MDE", &WS_MDE::definition},
    {"U_RoterizacaoVisilogWS", &U_RoterizacaoVisilogWS::definition},
    {"WS_PamCard", &WS_PamCard::definition},
    {"U_AverbacaoSeguroATM", &U_AverbacaoSeguroATM::definition},
};

// Built from kUnits on the first call. Units are held by pointer, so the raw pointers captured by
// registerAll() do not depend on where the vector keeps its elements.
std::vector<std::unique_ptr<BindingUnit>>& units()
{
    static std::vector<std::unique_ptr<BindingUnit>> list = [] {
        std::vector<std::unique_ptr<BindingUnit>> v;
        for (const UnitDecl& d : kUnits)
            v.push_back(std::make_unique<BindingUnit>(QString::fromLatin1(d.name), d.definition));
        return v;
    }();
    return list;
}

} // namespace

void registerAll()
{
    // Guards the queueing only. The maps have their own check, so a call after releaseAll()
    // rebuilds them without queueing any unit twice.
    static bool queued = false;
    if (!queued) {
        queued = true;
        // One entry a unit, in load order: a look at one unit's types makes
        // that unit's registrations alone.
        for (const auto& u : units())
            soap::registerOnFirstLook(u->name(), [unit = u.get()] { unit->initialization(); });
    }
    UDeDadosParaJSON::initialization();
}

void releaseAll()
{
    UDeDadosParaJSON::finalization();
}

const std::vector<std::unique_ptr<BindingUnit>>& bindingUnits()
{
    return units();
}

// Builds the unit's type information if needed but registers nothing, so it also works before
// registerAll(). The name must match exactly, including case.
const soap::Binding& binding(QStringView unit)
{
    for (const auto& u : units())
        if (u->name() == unit)
            return u->binding();
    throw soap::Error(QStringLiteral("Unidade de serviço desconhecida: %1").arg(unit));
}

} // namespace webservices
