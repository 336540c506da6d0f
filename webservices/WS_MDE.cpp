/*
 * Describes the RPC-style interface for received NF-e documents as data. It extends the common
 * application server operations with a check on one document key and a filtered search that
 * returns an array of NFeStruct.
 */
#include "webservices/WS_MDE.h"

#include "webservices/AppServerOperations.h"

namespace webservices::WS_MDE {

namespace {

using namespace soap::def;

const QString kNs = QStringLiteral("urn:U_SDM-ISDM");
const QString kTypesNs = QStringLiteral("urn:U_SDM");

} // namespace

soap::BindingDef definition()
{
    soap::BindingDef d;
    d.unit = QStringLiteral("WS_MDE");
    d.types = {
        cls("NFeStruct", kTypesNs,
            {req("chave", "string"), req("situacao", "string"), req("serie", "string"),
             req("dtautorizacao", "string"), req("dtemissao", "string"), req("dtcancelamento", "string"),
             req("docdestinatario", "string"), req("nomedestinatario", "string"), req("cnpj", "string"),
             req("nnf", "int"), req("codnf", "int"), req("xmldestinatario", "string"), req("eventos", "int"),
             req("email", "string")}),
        arr("NFeStructArray", kTypesNs, "NFeStruct"),
    };
    auto ops = appServerOperations();
    // The answer is an unsignedByte, not a boolean, so callers have to compare the number.
    ops.push_back(op("XmlArmazenado", {in("grupo", "string"), in("chave", "string")}, "unsignedByte"));
    // The date range is passed as text too, while limit is an int.
    ops.push_back(op("ConsultaNotasDestinadas",
                     {in("grupo", "string"), in("cnpj", "string"), in("datainicial", "string"),
                      in("datafinal", "string"), in("limit", "int"), in("customwhere", "string")},
                     "NFeStructArray"));
    // ops is moved into the interface and must not be used afterwards.
    d.interfaces = {iface("ISDM", "{6607CE3B-B9F4-6F4A-23F9-A2B5F01AC181}", kNs, "utf-8",
                          "urn:U_SDM-ISDM#%operationName%", soap::Style::Rpc, std::move(ops))};
    return d;
}

} // namespace webservices::WS_MDE
