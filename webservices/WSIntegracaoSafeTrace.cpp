/*
 * Describes the document-style interface LeitorCarnesWS as data: one operation that takes three
 * strings and returns one.
 */
#include "webservices/WSIntegracaoSafeTrace.h"

namespace webservices::WSIntegracaoSafeTrace {

namespace {

using namespace soap::def;

// The vendor's schema namespace, as its published WSDL declares it.
const QString kNs = QStringLiteral("http://www.safetrace.com.br/");

} // namespace

soap::BindingDef definition()
{
    soap::BindingDef d;
    d.unit = QStringLiteral("WSIntegracaoSafeTrace");
    // The operation and its first parameter are both called xml. The company code and password are
    // plain parameters, so each call has to supply them.
    d.interfaces = {iface("LeitorCarnesWS", "{A48CE8A4-A109-2C0F-7C19-6F8A7CD753CD}", kNs, "UTF-8", QString(),
                          soap::Style::Document,
                          {op("xml", {in("xml", "string"), in("codigoEmpresa", "string"), in("senha", "string")},
                              "string")})};
    return d;
}

} // namespace webservices::WSIntegracaoSafeTrace
