/*
 * Describes WSTransacional as data: a single operation, execute, that sends a context with a list
 * of key and value pairs and gets such a list back.
 */
#include "webservices/WS_PamCard.h"

#include "platform/soap/Attributes.h"
#include "platform/soap/InvokableRegistry.h"

namespace webservices::WS_PamCard {

namespace {

using namespace soap::def;

// The vendor's schema namespace (a web address with no path), as its
// published WSDL declares it.
const QString kNs = QStringLiteral("http://webservice.pamcard.com.br");

} // namespace

soap::BindingDef definition()
{
    soap::BindingDef d;
    d.unit = QStringLiteral("WS_PamCard");
    d.types = {
        cls("requestTO", kNs, {opt("context", "string"), opt("fields", "responseTO", "fields")}),
        cls("fieldTO", kNs, {opt("key", "string"), opt("value", "string")}),
        arr("responseTO", kNs, "fieldTO"),
    };
    soap::OperationDef execute = op("execute", {in("arg0", "requestTO")}, "responseTO");
    // The call needs more than op() is given here, so its registration is filled in by hand. The
    // names arg0 and return must match the parameter and the return attribute.
    execute.registered = true;
    execute.returnAttribute = soap::returnNameAttribute("return");
    execute.flags = soap::flags::Optional | soap::flags::Unqualified;
    execute.paramRegs = {
        {"arg0", QString(), soap::flags::Unqualified},
        {"return", soap::paramAttribute(QString(), "fields"), soap::flags::Unqualified},
    };
    d.interfaces = {iface("WSTransacional", "{A6A849BF-5D18-B19D-674A-39B261FB9539}", kNs, QString(), QString(),
                          soap::Style::Document, {execute})};
    return d;
}

} // namespace webservices::WS_PamCard
