/*
 * Describes one Rpc-style interface whose seven operations take nothing but strings and return a
 * string. The parameter lists are put together from shared name lists, the login first, and
 * texts() turns the names into parameters. The lists are globals of this file, so definition()
 * must not run before they are initialised.
 */
#include "webservices/U_AverbacaoSeguroATM.h"

namespace webservices::U_AverbacaoSeguroATM {

namespace {

using namespace soap::def;

const QString kNs = QStringLiteral("urn:ATMWebSvr");

// Keeps the order of the names, and makes each one an input parameter of type string, including
// amounts and dates such as ValorFrete and DataEmissao.
std::vector<soap::ParamDef> texts(const QStringList& names)
{
    std::vector<soap::ParamDef> params;
    for (const QString& n : names)
        params.push_back(in(n, "string"));
    return params;
}

// Put in front of every operation's own fields, so a change here alters all seven signatures.
// listaErros takes these three and nothing else.
const QStringList kLogin{"usuario", "senha", "codatm"};

// The document fields of averbaATM, after the login.
const QStringList kDocumentFields{
    "Serie", "Numero", "UFOrigem", "UFDestino", "Urbano", "TipoMercadoria", "ValorMercadoria", "Placa",
    "CodigoLiberacao", "CPFMotorista", "CNPJEmissor", "OCD", "IC", "RI", "TranspProprio", "DataEmissao",
    "TipoDocto", "TipoTransporte", "TipoMovimento", "TaxaRCFDC", "PercursoComplementar",
    "PercursoComplementarTransporte", "PercursoComplementarUFOrigem", "PercursoComplementarUFDestino",
    "RGMotorista", "Ramo", "Filial", "Rastreado", "Escolta", "Observacoes", "ValorContainner", "ValorAcessorios",
    "MeiosProprios", "DataEmbarque", "ValorFrete", "ValorDespesas", "ValorImpostos", "ValorLucrosEsperados",
    "ValorAvarias", "CodigoDaMercadoria", "HoraEmbarque", "CEPOrigem", "CEPDestino", "CNPJDDR", "MercadoriaNova",
    "TipoDeViagem"};

} // namespace

soap::BindingDef definition()
{
    soap::BindingDef d;
    d.unit = QStringLiteral("U_AverbacaoSeguroATM");
    // Joining lists appends on the right: averbaCTe gets usuario, senha, codatm, xmlCTe, and
    // averbaATM gets the 3 login names followed by the 46 document fields, 49 parameters in all.
    d.interfaces = {iface(
        "ATMWebSvrPortType", "{7B838219-78E4-EEC2-9CDB-E58C0CBE8435}", kNs, "ISO-8859-1",
        "urn:ATMWebSvr#%operationName%", soap::Style::Rpc,
        {op("averbaCTe", texts(kLogin + QStringList{"xmlCTe"}), "string"),
         op("averbaCTe20", texts(kLogin + QStringList{"xmlCTe"}), "string"),
         op("averbaNFe", texts(kLogin + QStringList{"xmlNFe"}), "string"),
         op("averbaNFe20", texts(kLogin + QStringList{"xmlNFe"}), "string"),
         op("averbaATM", texts(kLogin + kDocumentFields), "string"),
         op("listaErros", texts(kLogin), "string"),
         op("AddBackMail",
            texts(kLogin + QStringList{"aplicacao", "assunto", "remetentes", "destinatarios", "corpo", "chave",
                                       "chaveresp"}),
            "string")})};
    return d;
}

} // namespace webservices::U_AverbacaoSeguroATM
