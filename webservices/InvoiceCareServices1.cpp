/*
 * Describes one Document-style interface with two operations as a plain table. Calling
 * definition() registers nothing; it returns a fresh description by value.
 */
#include "webservices/InvoiceCareServices1.h"

namespace webservices::InvoiceCareServices1 {

namespace {

using namespace soap::def;

// The .NET default namespace.
const QString kNs = QStringLiteral("http://tempuri.org/");

} // namespace

soap::BindingDef definition()
{
    soap::BindingDef d;
    d.unit = QStringLiteral("InvoiceCareServices1");
    // The two operations below name these aliases as their result types, so the spelling must
    // agree in both places.
    d.types = {alias("ObterDadosNFeResult", kNs), alias("ObterListagemNFeResult", kNs)};
    // kNs already ends in a slash, so the action pattern appends the operation placeholder
    // directly.
    d.interfaces = {iface("InvoiceCareServicesSoap", "{FD8528D2-28B5-6B58-DB7B-2B480F856475}", kNs, "utf-8",
                          kNs + QStringLiteral("%operationName%"), soap::Style::Document,
                          {op("ObterDadosNFe",
                              {in("userName", "string"), in("Password", "string"), in("chaveNFe", "string")},
                              "ObterDadosNFeResult"),
                           op("ObterListagemNFe",
                              {in("userName", "string"), in("Password", "string"), in("tipoNfe", "int"),
                               in("PeriodoMesAno", "string")},
                              "ObterListagemNFeResult")})};
    return d;
}

} // namespace webservices::InvoiceCareServices1
