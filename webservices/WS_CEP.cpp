/*
 * Describes the RPC-style postcode lookup as data. Two queries, by postcode and by address, are
 * added to the operations common to the application server, and both return an array of CepStruct.
 */
#include "webservices/WS_CEP.h"

#include "webservices/AppServerOperations.h"

namespace webservices::WS_CEP {

namespace {

using namespace soap::def;

const QString kNs = QStringLiteral("urn:U_SDM-ISDMCep");
// Types live in a different namespace from the interface, so the two constants must not be
// swapped.
const QString kTypesNs = QStringLiteral("urn:ActionWebService");

} // namespace

soap::BindingDef definition()
{
    soap::BindingDef d;
    d.unit = QStringLiteral("WS_CEP");
    d.types = {
        cls("CepStruct", kTypesNs,
            {req("cod_munic", "string"), req("cep", "string"), req("endereco", "string"), req("uf", "string"),
             req("nome_munic", "string"), req("bairro", "string")}),
        arr("CepStructArray", kTypesNs, "CepStruct"),
    };
    // The common operations come first and the lookups are appended after them.
    auto ops = appServerOperations();
    ops.push_back(op("ConsultaCep", {in("pHashAut", "string"), in("cep", "string"), in("pInfo", "string")},
                     "CepStructArray"));
    ops.push_back(op("ConsultaEndereco",
                     {in("pHashAut", "string"), in("endereco", "string"), in("bairro", "string"),
                      in("nome_munic", "string"), in("uf", "string"), in("limit", "int"), in("pInfo", "string")},
                     "CepStructArray"));
    // The placeholder stands for the operation called, so ConsultaCep gives
    // urn:U_SDM-ISDMCep#ConsultaCep.
    d.interfaces = {iface("ISDMCep", "{FBC15975-7967-BAC4-3087-4AD43087F34B}", kNs, "utf-8",
                          "urn:U_SDM-ISDMCep#%operationName%", soap::Style::Rpc, std::move(ops))};
    return d;
}

} // namespace webservices::WS_CEP
