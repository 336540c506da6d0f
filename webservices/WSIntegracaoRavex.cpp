/*
 * Describes three interfaces of one service: a Document-style SOAP interface and two Rpc-style
 * HTTP ones. soapOperations() is the master list; httpOperations() copies selected entries from it
 * and rewrites their types, so an edit to a shared operation's name, parameters or result can
 * affect all three. definition() joins these lists with the unit's types.
 */
#include "webservices/WSIntegracaoRavex.h"

#include "webservices/WSIntegracaoRavex_p.h"

namespace webservices::WSIntegracaoRavex {

namespace {

using namespace soap::def;

// Every operation of the SOAP interface takes the login first.
soap::OperationDef logged(const QString& name, std::vector<soap::ParamDef> params, const QString& result)
{
    // Inserted as a pair at the front, so Login stays before Senha and the operation's own
    // parameters follow. GravarLog ends up with Login, Senha, Texto, Arquivo, and Autenticar,
    // which passes an empty list, with just the login.
    params.insert(params.begin(), {in("Login", "string"), in("Senha", "string")});
    return op(name, std::move(params), result);
}

// Results come in two forms: a bare type name, or a name passed through typeClassOf(). The
// difference matters beyond this list, because httpOperations() recognises the second form and
// turns it back into the bare name.
std::vector<soap::OperationDef> soapOperations()
{
    const QString retorno = typeClassOf("Retorno");
    const QString status = typeClassOf("StatusVeiculo");
    return {
        logged("sgrImportarProgramacao",
               {in("CNPJUnidade", "string"), in("IdUnidade", "int"), in("programacao", "programacao")},
               "sgrAdicionarProgramacaoResult"),
        logged("sgrAdicionarProgramacao",
               {in("CNPJUnidade", "string"), in("IdUnidade", "int"), in("programacao", "programacao")},
               "sgrAdicionarProgramacaoResult"),
        logged("sgrCancelaProgramacao",
               {in("CNPJUnidade", "string"), in("IdUnidade", "int"), in("cdProgramacao", "string"),
                in("cdMotivoCancelaProg", "string"), in("dsDetalhamentoCancela", "string"), in("dsEmail", "string")},
               typeClassOf("sgrCancelaProgramacaoResult")),
        logged("sgrEditarProgramacao",
               {in("CNPJUnidade", "string"), in("IdUnidade", "int"), in("programacao", "programacao")},
               "sgrEditarProgramacaoResult"),
        logged("sgrRetornaReservasCliente",
               {in("CNPJUnidade", "string"), in("IdUnidade", "int"), in("dtInicial", "dateTime"),
                in("dtFinal", "dateTime")},
               typeClassOf("sgrRetornaReservasClienteResult")),
        logged("Autenticar", {}, retorno),
        logged("ImportarViagem", {in("Viagem", "Viagem")}, retorno),
        logged("ImportarVendedor", {in("Vendedor", "Pessoa")}, retorno),
        logged("ImportarGerente", {in("Gerente", "Pessoa")}, retorno),
        logged("ImportarSupervisor", {in("Supervisor", "Pessoa")}, retorno),
        logged("ImportarPromotor", {in("Promotor", "Pessoa")}, retorno),
        logged("ImportarMotorista", {in("Motorista", "Motorista")}, retorno),
        logged("GravarLog", {in("Texto", "string"), in("Arquivo", "string")}, {}),
        logged("ImportarCliente", {in("Cliente", "Cliente")}, retorno),
        logged("ImportarTransportadora", {in("Transportadora", "Transportadora")}, retorno),
        logged("ImportarProduto", {in("Produto", "Produto")}, retorno),
        logged("RetornarViagemDevolucao",
               {in("CNPJEmissor", "string"), in("viagemFechadas", "boolean"), in("viagensCanceladas", "boolean"),
                in("periodoHoras", "int")},
               typeClassOf("ArrayOfRetornoDevolucao")),
        logged("CancelarViagem",
               {in("IdViagem", "int"), in("Identificador", "string"), in("Cnpj", "string"),
                in("Anomalia", "string")},
               retorno),
        logged("ConsultaIndicadores",
               {in("IdUnidade", "int"), in("TipoRetorno", "string"), in("CNPJTransportadora", "string"),
                in("InicioPeriodo", "dateTime"), in("FimPeriodo", "dateTime")},
               "ArrayOfIndicadores"),
        logged("ImportarRoteiroViagem", {in("Roteiro", "RoteiroViagem")}, retorno),
        logged("RetornarAnomalias",
               {in("CNPJEmissor", "string"), in("viagemFechadas", "boolean"), in("viagensCanceladas", "boolean"),
                in("periodoHoras", "int")},
               typeClassOf("ArrayOfAnomalia")),
        logged("RetornarNFsEntregues",
               {in("CNPJEmissor", "string"), in("viagemFechadas", "boolean"), in("periodoHoras", "int")},
               typeClassOf("ArrayOfNotaEntregue")),
        logged("RetornarStatusVeiculo", {in("Placa", "string")}, status),
        logged("ConsultarPlacaDisponivel", {in("Placa", "string")}, status),
        logged("ImportarViagemFaturada", {in("Viagem", "Viagem")}, retorno),
        logged("ImportarViagemPlanejada", {in("ViagemPlanejada", "ViagemPlanejada")}, retorno),
        logged("CancelarViagemPlanejada",
               {in("IdViagem", "int"), in("Identificador", "string"), in("Anomalia", "string")}, retorno),
    };
}

// The HTTP GET and POST interfaces carry eleven of the operations with every
// parameter as text, returning the element classes.
std::vector<soap::OperationDef> httpOperations()
{
    // Each name must match an operation of soapOperations() exactly, because the search result
    // below is used directly. Renaming an operation there means renaming it here too. The order of
    // this list is the order of the operations in both HTTP interfaces.
    static const QStringList names{"sgrCancelaProgramacao",   "sgrRetornaReservasCliente", "Autenticar",
                                   "GravarLog",               "RetornarViagemDevolucao",   "CancelarViagem",
                                   "RetornarAnomalias",       "RetornarNFsEntregues",      "RetornarStatusVeiculo",
                                   "ConsultarPlacaDisponivel", "CancelarViagemPlanejada"};
    // Covers every typeClassOf() result used by the operations named above. An added operation
    // with another such result needs its bare name here as well, or it would keep the SOAP form of
    // the result.
    static const QStringList pairs{"Retorno", "StatusVeiculo", "sgrCancelaProgramacaoResult",
                                   "sgrRetornaReservasClienteResult", "ArrayOfRetornoDevolucao", "ArrayOfAnomalia",
                                   "ArrayOfNotaEntregue"};
    const auto all = soapOperations();
    std::vector<soap::OperationDef> ops;
    for (const QString& name : names) {
        const auto it = std::find_if(all.begin(), all.end(), [&](const auto& o) { return o.name == name; });
        // A copy, so the changes below leave the list it came from untouched.
        soap::OperationDef o = *it;
        // Replaces only the type; names, directions and order stay. CancelarViagem keeps its
        // IdViagem parameter, but as string instead of int.
        for (soap::ParamDef& p : o.params)
            p.type = QStringLiteral("string");
        for (const QString& pair : pairs) {
            // Compares with what typeClassOf() yields for each name, so this code need not know
            // how that form is written. Autenticar goes from typeClassOf("Retorno") to plain
            // Retorno. A result that matches no pair, such as the empty one of GravarLog, stays as
            // it is.
            if (o.result == typeClassOf(pair))
                o.result = pair;
        }
        ops.push_back(o);
    }
    return ops;
}

} // namespace

soap::BindingDef definition()
{
    soap::BindingDef d;
    d.unit = QStringLiteral("WSIntegracaoRavex");
    d.types = types();
    // The SOAP action pattern adds its own slash between namespace and operation name. The two
    // HTTP interfaces have an empty action and differ only in name and identifier; each gets its
    // own freshly built operation list.
    d.interfaces = {
        iface("SiviraFullWebServiceSoap", "{E24CA0A5-92F0-51BF-1AA6-0E95E3A55D99}", kNs, "utf-8",
              kNs + QStringLiteral("/%operationName%"), soap::Style::Document, soapOperations()),
        iface("SiviraFullWebServiceHttpGet", "{B967EE7D-5068-8102-A688-E873E4CF59D9}", kNs, "utf-8", QString(),
              soap::Style::Rpc, httpOperations()),
        iface("SiviraFullWebServiceHttpPost", "{6C49A10C-1583-6431-6EDC-3E776CC236E0}", kNs, "utf-8", QString(),
              soap::Style::Rpc, httpOperations()),
    };
    return d;
}

} // namespace webservices::WSIntegracaoRavex
