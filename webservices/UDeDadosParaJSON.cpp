/*
 * Turns constant tables into five field maps held in one module-wide structure. Two maps are keyed
 * by dataset column and carry both names; the other three are keyed by API field and carry only
 * the kind. initialization() fills the structure, the accessors hand out plain pointers into it,
 * and finalization() empties it again. Those pointers are therefore usable only between the two
 * calls.
 */
#include "webservices/UDeDadosParaJSON.h"

namespace webservices::UDeDadosParaJSON {

namespace {

using enum TJSONTipoCampo;

// A row of a column-keyed table. It holds plain literals, and the QString copies are made only
// when porColuna() builds the map.
struct Linha {
    // Serves twice: as the key of the map entry and as the column name stored in the mapping.
    const char* coluna;
    const char* campoApi;
    TJSONTipoCampo tipo;
};

// Keyed by the dataset column (empty where no column feeds the field); where
// the column is named after the API field, the dataset already carries it so.
const Linha kTitulo[] = {
        {"LOCAL_PAGAMENTO", "TituloLocalPagamento", tpString},
        {"CONTA_CORRENTE_DEFAULT", "CedenteContaNumero", tpString},
        {"DIGITO_CONTA_CORRENTE_DEFAULT", "CedenteContaNumeroDV", tpString},
        {"ID_ESPECIE_COBRANCA", "CedenteConvenioNumero", tpString},
        {"CODIGO_BANCO", "CedenteContaCodigoBanco", tpString},
        {"CNPJ_CLIENTE", "SacadoCPFCNPJ", tpString},
        {"EMAIL_FINANCEIRO", "SacadoEmail", tpString},
        {"ENDERECO_NUMERO_PLUGBOLETO", "SacadoEnderecoNumero", tpString},
        {"BAIRRO", "SacadoEnderecoBairro", tpString},
        {"CEP", "SacadoEnderecoCep", tpString},
        {"CIDADE", "SacadoEnderecoCidade", tpString},
        {"COMPLEMENTO_CEDENTE", "SacadoEnderecoComplemento", tpString},
        {"ENDERECO", "SacadoEnderecoLogradouro", tpString},
        {"SacadoEnderecoPais", "SacadoEnderecoPais", tpString},
        {"UF", "SacadoEnderecoUf", tpString},
        {"NOME_CLIENTE", "SacadoNome", tpString},
        {"SacadoTelefone", "SacadoTelefone", tpString},
        {"SacadoCelular", "SacadoCelular", tpString},
        {"DATA_EMISSAO", "TituloDataEmissao", tpString},
        {"DATA_VENCIMENTO", "TituloDataVencimento", tpString},
        {"NUMERO_TITULO_BANCO", "TituloNossoNumero", tpString},
        {"NUMERO_TITULO", "TituloNumeroDocumento", tpString},
        {"VALOR", "TituloValor", tpMoney},
        {"ACEITE_COBRANCA", "TituloAceite", tpString},
        {"TituloDocEspecie", "TituloDocEspecie", tpString},
        {"", "TituloCodDesconto", tpString},
        {"DATA_DESCONTO", "TituloDataDesconto", tpString},
        {"DESCONTO", "TituloValorDescontoTaxa", tpString},
        {"", "TituloCodDesconto2", tpString},
        {"", "TituloDataDesconto2", tpString},
        {"", "TituloValorDescontoTaxa2", tpString},
        {"", "TituloCodigoJuros", tpString},
        {"", "TituloDataJuros", tpString},
        {"", "TituloValorJuros", tpString},
        {"TituloCodigoMulta", "TituloCodigoMulta", tpString},
        {"TituloDataMulta", "TituloDataMulta", tpString},
        {"MULTA", "TituloValorMultaTaxa", tpString},
        {"TituloCodProtesto", "TituloCodProtesto", tpString},
        {"DIAS_PROTESTO", "TituloPrazoProtesto", tpString},
        {"", "TituloCodBaixaDevolucao", tpString},
        {"", "TituloPrazoBaixa", tpString},
        {"", "TituloSacadorAvalista", tpString},
        {"", "TituloSacadorAvalistaEndereco", tpString},
        {"", "TituloSacadorAvalistaCidade", tpString},
        {"", "TituloSacadorAvalistaCEP", tpString},
        {"", "TituloSacadorAvalistaUF", tpString},
        {"", "TituloInscricaoSacadorAvalista", tpString},
        {"", "TituloEmissaoBoleto", tpString},
        {"", "TituloCategoria", tpString},
        {"", "TituloPostagemBoleto", tpString},
        {"", "TituloCodEmissaoBloqueto", tpString},
        {"", "TituloOutrosAcrescimos", tpString},
        {"", "TituloInformacoesAdicionais", tpString},
        {"", "TituloInstrucoes", tpString},
        {"", "TituloParcela", tpString},
        {"", "TituloVariacaoCarteira", tpString},
        {"", "TituloCodigoReferencia", tpString},
        {"", "TituloTipoCobranca", tpString},
};

// A map with a single entry, kept as a table so that porColuna() builds it like the title map.
const Linha kTipoImpressao[] = {
    {"TIPO_IMPRESSAO_PLUGBOLETO", "TipoImpressao", tpInteger},
};

// A row of a field-keyed table. There is no column member, because porCampo() leaves both names of
// the mapping unset.
struct Campo {
    const char* campoApi;
    TJSONTipoCampo tipo;
};

// The agreement, beneficiary and account maps are keyed by the API field and
// carry only its kind.
const Campo kCedente[] = {
    {"CedenteRazaoSocial", tpString},        {"CedenteNomeFantasia", tpString},
    {"CedenteCPFCNPJ", tpString},            {"CedenteEnderecoLogradouro", tpString},
    {"CedenteEnderecoNumero", tpString},     {"CedenteEnderecoComplemento", tpString},
    {"CedenteEnderecoBairro", tpString},     {"CedenteEnderecoCEP", tpString},
    {"CedenteEnderecoCidadeIBGE", tpString}, {"CedenteTelefone", tpString},
    {"CedenteEmail", tpString},
};

// Account and branch numbers are text, as are their check digits; only the two switches at the end
// are boolean.
const Campo kConta[] = {
    {"ContaCodigoBanco", tpString},         {"ContaAgencia", tpString},
    {"ContaAgenciaDV", tpString},           {"ContaNumero", tpString},
    {"ContaNumeroDV", tpString},            {"ContaTipo", tpString},
    {"ContaCodigoBeneficiario", tpString},  {"ContaCodigoEmpresa", tpString},
    {"ContaValidacaoAtiva", tpBoolean},     {"ContaImpressaoAtualizada", tpBoolean},
};

// The field names become the keys letter for letter and lookups compare exactly, so callers must
// use the spellings found here, such as ConvenioDensidaDeRemessa, and Conta without the prefix of
// its neighbours.
const Campo kConvenio[] = {
    {"ConvenioNumero", tpString},          {"ConvenioDescricao", tpString},
    {"ConvenioCarteira", tpString},        {"ConvenioEspecie", tpString},
    {"ConvenioPadraoCNAB", tpString},      {"ConvenioReiniciarDiariamente", tpBoolean},
    {"ConvenioNumeroRemessa", tpString},   {"ConvenioUtilizaVan", tpBoolean},
    {"Conta", tpInteger},                  {"ConvenioDensidaDeRemessa", tpInteger},
    {"ConvenioApiId", tpString},           {"ConvenioApiKey", tpString},
    {"ConvenioApiSecret", tpString},       {"ConvenioEstacao", tpString},
    {"ConvenioNossoNumeroBanco", tpBoolean},
};

// A null pointer means that the map is not built. The accessors pass that null on to their
// callers.
struct Mapas {
    std::unique_ptr<MapaCampos> titulo, tipoImpressao, cedente, conta, convenio;
};

// A function-local static is constructed on first use, so the accessors may be called even while
// other files are still initialising their globals. Maps still present at process exit are freed
// by their destructors.
Mapas& mapasDoModulo()
{
    static Mapas m;
    return m;
}

// Makes one entry per row in table order, with N deduced from the array so that no count has to be
// kept. The row VALOR, TituloValor, tpMoney becomes an entry with key VALOR whose mapping holds
// the column VALOR, the API name TituloValor and the kind tpMoney. Rows that share a key stay
// separate; find() reaches the first of them, and the others must be read by index.
template <size_t N>
std::unique_ptr<MapaCampos> porColuna(const Linha (&linhas)[N])
{
    auto mapa = std::make_unique<MapaCampos>();
    for (const Linha& l : linhas)
        mapa->append(QString::fromUtf8(l.coluna),
                     std::make_unique<TDeDadosParaJSON>(QString::fromUtf8(l.coluna), QString::fromUtf8(l.campoApi),
                                                        l.tipo));
    return mapa;
}

// Here the API field name is found only in the key. The row Conta, tpInteger becomes an entry with
// key Conta whose NomeColunaDataSet() and NomeColunaAPI() are both empty, so code walking such a
// map must read key(i) for the name.
template <size_t N>
std::unique_ptr<MapaCampos> porCampo(const Campo (&campos)[N])
{
    auto mapa = std::make_unique<MapaCampos>();
    for (const Campo& c : campos)
        mapa->append(QString::fromUtf8(c.campoApi), std::make_unique<TDeDadosParaJSON>(QString(), QString(), c.tipo));
    return mapa;
}

// Leaves the pointer null, which makes a second call harmless and lets the accessors report the
// map as not built.
void libera(std::unique_ptr<MapaCampos>& mapa)
{
    if (!mapa)
        return;
    // Frees the mappings and empties the list, so the destructor that runs on reset() finds
    // nothing left to free.
    mapa->release();
    mapa.reset();
}

} // namespace

void initialization()
{
    Mapas& m = mapasDoModulo();
    // The title map stands for all five: it is the first one built here and the first one freed in
    // finalization(). A new map belongs in both functions and in mapas().
    if (m.titulo)
        return;
    m.titulo = porColuna(kTitulo);
    m.tipoImpressao = porColuna(kTipoImpressao);
    m.cedente = porCampo(kCedente);
    m.conta = porCampo(kConta);
    m.convenio = porCampo(kConvenio);
}

// Every pointer obtained earlier from an accessor or from mapas() dangles after this call. A later
// initialization() creates new objects, so callers must fetch the pointers again.
void finalization()
{
    Mapas& m = mapasDoModulo();
    libera(m.titulo);
    libera(m.tipoImpressao);
    libera(m.cedente);
    libera(m.conta);
    libera(m.convenio);
}

const MapaCampos* MapaCamposTitulo() { return mapasDoModulo().titulo.get(); }
const MapaCampos* MapaTipoImpressao() { return mapasDoModulo().tipoImpressao.get(); }
const MapaCampos* MapaCamposCedente() { return mapasDoModulo().cedente.get(); }
const MapaCampos* MapaCamposConta() { return mapasDoModulo().conta.get(); }
const MapaCampos* MapaCamposConvenio() { return mapasDoModulo().convenio.get(); }

// Takes a snapshot: the pointers are those of the moment of the call, null for maps not built, and
// they do not follow a later build or release.
std::vector<std::pair<QString, const MapaCampos*>> mapas()
{
    return {
        {QStringLiteral("MapaCamposTitulo"), MapaCamposTitulo()},
        {QStringLiteral("MapaTipoImpressao"), MapaTipoImpressao()},
        {QStringLiteral("MapaCamposCedente"), MapaCamposCedente()},
        {QStringLiteral("MapaCamposConta"), MapaCamposConta()},
        {QStringLiteral("MapaCamposConvenio"), MapaCamposConvenio()},
    };
}

} // namespace webservices::UDeDadosParaJSON
