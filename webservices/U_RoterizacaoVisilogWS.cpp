/*
 * Describes one Document-style interface with three operations. Every parameter and result is a
 * string, dates included, so formatting them is left to the caller.
 */
#include "webservices/U_RoterizacaoVisilogWS.h"

namespace webservices::U_RoterizacaoVisilogWS {

namespace {

using namespace soap::def;

// The .NET default namespace.
const QString kNs = QStringLiteral("http://tempuri.org/");

} // namespace

soap::BindingDef definition()
{
    soap::BindingDef d;
    d.unit = QStringLiteral("U_RoterizacaoVisilogWS");
    // getRotasPer repeats the parameters of getRotas but takes dateI and dateF in place of the
    // single date. The mixed case of the names must stay, since XML names are case-sensitive.
    d.interfaces = {iface(
        "VisiLog_Rotas_PRO_WSSoap", "{9077118E-58D1-808B-0617-66BCB229FBDB}", kNs, "utf-8",
        kNs + QStringLiteral("%operationName%"), soap::Style::Document,
        {op("getRotas",
            {in("SeacAut", "string"), in("Lote", "string"), in("status", "string"), in("codRota", "string"),
             in("date", "string")},
            "string"),
         op("deletePedidosLote", {in("SeacAut", "string"), in("Lote", "string"), in("Justificativa", "string")},
            "string"),
         op("getRotasPer",
            {in("SeacAut", "string"), in("Lote", "string"), in("status", "string"), in("codRota", "string"),
             in("dateI", "string"), in("dateF", "string")},
            "string")})};
    return d;
}

} // namespace webservices::U_RoterizacaoVisilogWS
