/*
 * Builds the list of SOAP types for the fleet service: result records, freight programming, trips
 * with their deliveries, invoices and items, returns, and master data such as drivers and clients.
 * Each class is written as rows of name and type, and members() turns those rows into member
 * definitions, deciding from the type alone whether a member is optional. types() gathers the
 * definitions in one vector, under the namespace kNs, and returns it. Types refer to one another
 * by name only, so Viagem can name ArrayOfEntrega long before that array is appended, and a
 * renamed type must also be renamed in each row that mentions it.
 */
#include "webservices/WSIntegracaoRavex_p.h"

namespace webservices::WSIntegracaoRavex {

using namespace soap::def;

namespace {

// One row of a class table. itemName is given for some array members, as in {"Table",
// "ArrayOfTable1", "Table1"}; rows that leave it out, such as {"Entregas", "ArrayOfEntrega"}, keep
// the null default.
struct M {
    const char* name;
    const char* type;
    const char* itemName = nullptr;
};

// The service's rule: value members (integers, decimals, date-times,
// booleans) and the dataset schema are required; text, nested objects and
// arrays are optional.
std::vector<soap::MemberDef> members(std::initializer_list<M> list)
{
    // The match is exact and case-sensitive, and a type not listed here becomes optional without
    // any error. A new value type such as "long" must therefore be added to this list before a row
    // uses it. The list is built once, on the first call.
    static const QStringList required{"int", "short", "unsignedByte", "decimal", "dateTime", "boolean", "xml"};
    std::vector<soap::MemberDef> out;
    for (const M& m : list) {
        // The third value means optional, hence the negation: {"Peso", "decimal"} is found in the
        // list and gives false, while {"Placa", "string"} is not found and gives true.
        soap::MemberDef d{m.name, m.type, !required.contains(QLatin1String(m.type)), {}};
        // Without an item name the field keeps the empty value set just above.
        if (m.itemName)
            d.itemName = m.itemName;
        // Members keep the order of their rows.
        out.push_back(d);
    }
    return out;
}

} // namespace

std::vector<soap::TypeDef> types()
{
    std::vector<soap::TypeDef> t;
    // Only Id is required here; both texts may be absent, so a reader has to cope with a Retorno
    // that carries nothing but its number.
    addPair(t, "Retorno", kNs, members({
        {"Id", "int"}, {"Mensagem", "string"}, {"Identificador", "string"}}));
    // The results for adding and editing have the same three member names but point to different
    // dataset types, ReturnDataset here and ReturnDataset2 below.
    t.push_back(cls("sgrAdicionarProgramacaoResult", kNs, members({
        {"ReturnID", "int"}, {"ReturnDescription", "string"}, {"ReturnDataset", "ReturnDataset"}})));
    t.push_back(cls("sgrEditarProgramacaoResult", kNs, members({
        {"ReturnID", "int"}, {"ReturnDescription", "string"}, {"ReturnDataset", "ReturnDataset2"}})));
    t.push_back(cls("ReturnDataset", kNs, members({{"schema", "xml"}})));
    // Same content as ReturnDataset under a second type name, with the first name passed along as
    // the last argument. The row of sgrEditarProgramacaoResult depends on the name ending in 2.
    t.push_back(cls("ReturnDataset2", kNs, members({{"schema", "xml"}}), "ReturnDataset"));
    // Cancelling answers with Codigo and Mensagem, not with the ReturnID and ReturnDescription of
    // the add and edit results, so the three cannot be read by the same member names.
    addPair(t, "sgrCancelaProgramacaoResult", kNs, members({
        {"Codigo", "int"}, {"Mensagem", "string"}}));
    // Reservations sit three levels down: this result holds sgrRetornaReservasCliente, whose Table
    // member is an ArrayOfTable1, whose items are Table1 rows.
    addPair(t, "sgrRetornaReservasClienteResult", kNs, members({
        {"sgrRetornaReservasCliente", "sgrRetornaReservasCliente"}}));
    t.push_back(cls("sgrRetornaReservasCliente", kNs, members({
        {"Table", "ArrayOfTable1", "Table1"}})));
    // The four dateTime members are the required ones; everything else is text and may be absent.
    // The numbered control members run from 1 to 4 and then 6, so code must address them by name
    // and not count through them.
    t.push_back(cls("Table1", kNs, members({
        {"CDMONIT", "string"}, {"CDPROGRAMACAO", "string"}, {"NRPLACA", "string"}, {"CARRETA1", "string"},
        {"NRCPFMOT", "string"}, {"DSMOT", "string"}, {"FLSITUACAO", "string"}, {"DSFLSITUACAO", "string"},
        {"CDCIDORIG", "string"}, {"DSNOMECIDORIG", "string"}, {"CDCIDDEST", "string"},
        {"DSNOMECIDDEST", "string"}, {"NRCONTROLEPROGRAMACAO1", "string"},
        {"NRCONTROLEPROGRAMACAO2", "string"}, {"NRCONTROLEPROGRAMACAO3", "string"},
        {"NRCONTROLEPROGRAMACAO4", "string"}, {"NRCONTROLEPROGRAMACAO6", "string"}, {"DTINCL", "dateTime"},
        {"CARACTERISTICAVEICULO", "string"}, {"DSNOMEDESTINATARIO", "string"}, {"DTPREVORIG", "dateTime"},
        {"DTPREVCHEGADA", "dateTime"}, {"DTULTPOS", "dateTime"}, {"PROGRAMADORINCLUSAO", "string"}})));
    // vlPeso and the three dates are required, dtConfirmacao among them, so by the rule in
    // members() a programming entry cannot leave out its confirmation date.
    t.push_back(cls("programacao", kNs, members({
        {"nrProgramacao", "string"}, {"cdProduto", "string"}, {"vlPeso", "decimal"}, {"cdTipoCarga", "string"},
        {"nrCGCCPFLocalCarregamento", "string"}, {"dtPrevIniCarreg", "dateTime"},
        {"dtPrevFimCarreg", "dateTime"}, {"dtConfirmacao", "dateTime"},
        {"destinatarios", "ArrayOfDestinatarioProgramacao", "DestinatarioProgramacao"}})));
    // flTrocaNota is text and not a boolean, which makes it optional; only dtPrevChegada and
    // vlProdutoDestinatario are required.
    t.push_back(cls("DestinatarioProgramacao", kNs, members({
        {"nrCGCCPFLocalDescarga", "string"}, {"dsCliDestino", "string"}, {"cdCidDestino", "string"},
        {"dtPrevChegada", "dateTime"}, {"cdProdutoDestinatario", "string"},
        {"vlProdutoDestinatario", "decimal"}, {"nrControleProgramacao1", "string"}, {"Observacao", "string"},
        {"flTrocaNota", "string"}})));
    // Top of the deepest structure in the table: Viagem holds Entregas, each Entrega holds
    // NotasFiscais, and each NotaFiscal holds Itens. The Id members are integers and so required,
    // which means that IdCooperativa has to be present even for a trip that has none.
    // ViagemPrioritaria is an int, while PossuiOrdemEspecial is a real boolean.
    t.push_back(cls("Viagem", kNs, members({
        {"Identificador", "string"}, {"EstimativaInicio", "dateTime"}, {"EstimativaFim", "dateTime"},
        {"IdCliente", "int"}, {"IdEmbarcador", "int"}, {"IdUnidade", "int"}, {"CNPJUnidade", "string"},
        {"IdCooperativa", "int"}, {"IdTransportadora", "int"}, {"CodigoOrigem", "string"},
        {"Origem", "string"}, {"CodigoDestino", "string"}, {"Destino", "string"}, {"TemperaturaMinima", "int"},
        {"TemperaturaMaxima", "int"}, {"Produto", "string"}, {"Observacoes", "string"},
        {"Motorista", "string"}, {"Placa", "string"}, {"FoneMotorista", "string"}, {"Tipo", "string"},
        {"Peso", "decimal"}, {"Valor", "decimal"}, {"Cubagem", "decimal"}, {"ViagemPrioritaria", "int"},
        {"Entregas", "ArrayOfEntrega"}, {"NumeroOrdemCarregamento", "string"}, {"QtdCaixas", "int"},
        {"PossuiOrdemEspecial", "boolean"}, {"InicioCarregamento", "dateTime"},
        {"FimCarregamento", "dateTime"}, {"InicioPreFrio", "dateTime"}})));
    // The morning and afternoon receiving times are text and may be missing, whereas
    // EstimativaInicio and EstimativaFim are date-times and must be given for each delivery.
    t.push_back(cls("Entrega", kNs, members({
        {"Sequencia", "short"}, {"Codigo", "string"}, {"Referencia", "string"}, {"Latitude", "decimal"},
        {"Longitude", "decimal"}, {"EstimativaInicio", "dateTime"}, {"EstimativaFim", "dateTime"},
        {"Peso", "decimal"}, {"Cubagem", "decimal"}, {"Valor", "decimal"}, {"Endereco", "string"},
        {"Bairro", "string"}, {"Cidade", "string"}, {"TipoCliente", "string"},
        {"NotasFiscais", "ArrayOfNotaFiscal"}, {"QtdCaixas", "int"}, {"TempoEntrega", "int"},
        {"IniRecebManha", "string"}, {"FimRecebManha", "string"}, {"IniRecebTarde", "string"},
        {"FimRecebTarde", "string"}})));
    // Serie is an int here and in NotaEntregue, but Anomalia carries SerieNF as text, so comparing
    // the two needs a conversion. IdVendedor, IdPromotor and IdGerente are text and therefore
    // optional, unlike the integer ids of Viagem.
    t.push_back(cls("NotaFiscal", kNs, members({
        {"Sequencia", "short"}, {"Numero", "string"}, {"Serie", "int"}, {"TipoOperacao", "string"},
        {"Referencia", "string"}, {"EstimativaInicio", "dateTime"}, {"EstimativaFim", "dateTime"},
        {"Peso", "decimal"}, {"PesoLiquido", "decimal"}, {"Cubagem", "decimal"}, {"Valor", "decimal"},
        {"Observacoes", "string"}, {"CodigoVendedor", "string"}, {"CodigoPromotor", "string"},
        {"CodigoSupervisor", "string"}, {"CodigoGerente", "string"}, {"IdVendedor", "string"},
        {"NomeVendedor", "string"}, {"FoneVendedor", "string"}, {"EmailVendedor", "string"},
        {"NomeSupervisor", "string"}, {"FoneSupervisor", "string"}, {"EmailSupervisor", "string"},
        {"IdPromotor", "string"}, {"NomePromotor", "string"}, {"FonePromotor", "string"},
        {"EmailPromotor", "string"}, {"IdGerente", "string"}, {"NomeGerente", "string"},
        {"FoneGerente", "string"}, {"EmailGerente", "string"}, {"Itens", "ArrayOfItem"},
        {"DivisaoEmpresarial", "int"}, {"NumeroOrdem", "string"}, {"QtdCaixas", "int"},
        {"OrdemEspecial", "boolean"}, {"NumeroPedido", "int"}})));
    // Sequencia is an unsignedByte, so item numbers stop at 255; deliveries and invoices number
    // theirs with a short. ValidoAte and FabricadoEm are required on each item, even for goods
    // without a shelf life.
    t.push_back(cls("Item", kNs, members({
        {"Sequencia", "unsignedByte"}, {"Codigo", "string"}, {"Descricao", "string"}, {"Unidade", "string"},
        {"Quantidade", "decimal"}, {"ValorUnitario", "decimal"}, {"PesoUnitario", "decimal"},
        {"PesoTotalBruto", "decimal"}, {"PesoTotalLiquido", "decimal"}, {"PesoLiquidoUnitario", "decimal"},
        {"CubagemUnitaria", "decimal"}, {"Lote", "string"}, {"ValidoAte", "dateTime"},
        {"FabricadoEm", "dateTime"}, {"DiasValidade", "int"}})));
    // The numeric ids are required while the texts beside them are optional: IdSetor must be
    // there, Setor need not be.
    t.push_back(cls("Anomalia", kNs, members({
        {"TipoRetorno", "int"}, {"SenhaControle", "string"}, {"CodigoMotivo", "string"}, {"Motivo", "string"},
        {"IdSetor", "int"}, {"Setor", "string"}, {"IdArea", "int"}, {"Area", "string"},
        {"Observacao", "string"}, {"IdUsuario", "int"}, {"IdOperador", "int"}, {"LoginUsuario", "string"},
        {"Operador", "string"}, {"NumeroViagem", "string"}, {"CNPJUnidade", "string"}, {"NumeroNF", "string"},
        {"SerieNF", "string"}, {"Placa", "string"}, {"IdViagem", "int"}, {"DevolucaoContabil", "boolean"},
        {"ItensDevolvidos", "ArrayOfItemAnomalia", "ItemAnomalia"}})));
    // Repeats the reason, sector and area members of Anomalia, so each returned item can state its
    // own. IdSetor and IdArea are required again at this level.
    t.push_back(cls("ItemAnomalia", kNs, members({
        {"Codigo", "string"}, {"QtdeDevolvida", "decimal"}, {"PesoBrutoDevolvido", "decimal"},
        {"PesoLiquidoDevolvido", "decimal"}, {"NFDevolucao", "string"}, {"SerieNFDevolucao", "string"},
        {"CodigoMotivo", "string"}, {"Motivo", "string"}, {"IdSetor", "int"}, {"Setor", "string"},
        {"IdArea", "int"}, {"Area", "string"}})));
    // ItensDevolvidos has the same name as in Anomalia but holds ItemDevolucao, not ItemAnomalia;
    // the two lists are not interchangeable.
    t.push_back(cls("RetornoDevolucao", kNs, members({
        {"TipoRetorno", "int"}, {"SenhaControle", "string"}, {"CodigoMotivo", "string"}, {"Motivo", "string"},
        {"NumeroViagem", "string"}, {"CNPJUnidade", "string"}, {"NumeroNF", "string"}, {"Placa", "string"},
        {"IdViagem", "int"}, {"ItensDevolvidos", "ArrayOfItemDevolucao", "ItemDevolucao"}})));
    // Carries value and volume, ValorDevolvido and CubagemDevolida, which ItemAnomalia lacks, but
    // no reason, sector or area.
    t.push_back(cls("ItemDevolucao", kNs, members({
        {"Codigo", "string"}, {"QtdeDevolvida", "decimal"}, {"ValorDevolvido", "decimal"},
        {"PesoBrutoDevolvido", "decimal"}, {"PesoLiquidoDevolvido", "decimal"}, {"CubagemDevolida", "decimal"},
        {"NFDevolucao", "string"}, {"SerieNFDevolucao", "string"}})));
    // All three members are required, so each point has its own number and does not depend on its
    // place in the array.
    t.push_back(cls("CoordenadaRoteiro", kNs, members({
        {"Latitude", "decimal"}, {"Longitude", "decimal"}, {"Orderm", "int"}})));
    // Texts and an array only, so no member is required and a route without coordinates still
    // satisfies the rule.
    t.push_back(cls("RoteiroViagem", kNs, members({
        {"Identificador", "string"}, {"Placa", "string"},
        {"Coordenadas", "ArrayOfCoordenadaRoteiro", "CoordenadaRoteiro"}, {"Observacoes", "string"}})));
    // Entregas refers to EntregaPlanejada here, not to the Entrega used by Viagem. DataConfirmacao
    // is a date-time and so must be present whatever the Status.
    t.push_back(cls("ViagemPlanejada", kNs, members({
        {"Id", "int"}, {"Identificador", "string"}, {"DataCriacao", "dateTime"}, {"DataEstimada", "dateTime"},
        {"CodigoRota", "string"}, {"IdVeiculo", "int"}, {"PesoTotal", "decimal"},
        {"PesoLiquidoTotal", "decimal"}, {"CubagemTotal", "decimal"}, {"ValorTotal", "decimal"},
        {"QtdCaixas", "int"}, {"QtdEntregas", "int"}, {"DataConfirmacao", "dateTime"},
        {"Observacoes", "string"}, {"IdEmbarcador", "int"}, {"IdUnidade", "int"}, {"IdCooperativa", "int"},
        {"IdTransportadora", "int"}, {"Status", "int"}, {"Placa", "string"}, {"CNPJUnidade", "string"},
        {"OrdemEmbarque", "string"}, {"Doca", "string"},
        {"Entregas", "ArrayOfEntregaPlanejada", "EntregaPlanejada"}})));
    // Sequencia is an int, wider than the short used in Entrega, so a planned sequence number
    // above 32767 would not fit there.
    t.push_back(cls("EntregaPlanejada", kNs, members({
        {"Id", "int"}, {"DataCriacao", "dateTime"}, {"CodigoCliente", "string"}, {"IdReferencia", "int"},
        {"PesoTotal", "decimal"}, {"PesoLiquidoTotal", "decimal"}, {"CubagemTotal", "decimal"},
        {"ValorTotal", "decimal"}, {"QtdCaixas", "int"}, {"Sequencia", "int"}, {"Observacoes", "string"},
        {"Status", "int"}, {"EstimativaInicio", "dateTime"}, {"EstimativaFim", "dateTime"}})));
    // A flat record that identifies its trip by IdViagem and its invoice by number and series,
    // without nesting either. Both delivery times are required.
    t.push_back(cls("NotaEntregue", kNs, members({
        {"Identificador", "string"}, {"IdViagem", "int"}, {"Placa", "string"}, {"NotaFiscal", "string"},
        {"Serie", "int"}, {"InicioEntrega", "dateTime"}, {"ConclusaoEntrega", "dateTime"},
        {"EntregaManual", "boolean"}, {"IdOperador", "int"}, {"Operador", "string"}})));
    // The six measures and TripId are required; Motivo is the only member that may be absent.
    t.push_back(cls("Indicadores", kNs, members({
        {"TripId", "int"}, {"EfetividadeNF", "decimal"}, {"Devolucao", "decimal"}, {"Reentrega", "decimal"},
        {"ViagensAprovadasFrio", "decimal"}, {"Homologacao", "decimal"}, {"Largada", "decimal"},
        {"Motivo", "string"}})));
    // CodigoStatus is the member to rely on, being required; the Status text and even Placa may be
    // missing.
    addPair(t, "StatusVeiculo", kNs, members({
        {"Placa", "string"}, {"Status", "string"}, {"CodigoStatus", "int"}}));
    // Text throughout, so every member is optional and an empty Pessoa is valid by the rule.
    t.push_back(cls("Pessoa", kNs, members({
        {"Cargo", "string"}, {"Celular", "string"}, {"Codigo", "string"}, {"Email", "string"},
        {"Fone", "string"}, {"Nome", "string"}})));
    // Five dates, Ativo and TempoServico are required. DataDemissao is one of them, so it has to
    // be filled even for a driver who has not left, and Ativo is the member that tells the two
    // cases apart.
    t.push_back(cls("Motorista", kNs, members({
        {"Apelido", "string"}, {"Nome", "string"}, {"Endereco", "string"}, {"Complemento", "string"},
        {"Cep", "string"}, {"Cidade", "string"}, {"Estado", "string"}, {"RG", "string"}, {"CPF", "string"},
        {"CNH", "string"}, {"Categoria", "string"}, {"TelefoneCasa", "string"}, {"Celular", "string"},
        {"Email", "string"}, {"DataAdmissao", "dateTime"}, {"DataDemissao", "dateTime"}, {"Ativo", "boolean"},
        {"LicencaMotoristaVencimento", "dateTime"}, {"DataLicenca", "dateTime"}, {"NomePai", "string"},
        {"NomeMae", "string"}, {"TempoServico", "int"}, {"DataValidadeCNH", "dateTime"},
        {"TelefoneTrabalho", "string"}})));
    // Only the coordinates are required; Codigo and Nome are text and may be absent.
    t.push_back(cls("Cliente", kNs, members({
        {"Latitude", "decimal"}, {"Longitude", "decimal"}, {"Nome", "string"}, {"Cidade", "string"},
        {"Codigo", "string"}, {"Endereco", "string"}, {"Email", "string"}, {"Telefone", "string"},
        {"Cep", "string"}, {"Bairro", "string"}})));
    // Unidade and Cooperativa are booleans here and the only required members; in Item and
    // Produto, Unidade is text.
    t.push_back(cls("Transportadora", kNs, members({
        {"Nome", "string"}, {"NomeFantasia", "string"}, {"CNPJ", "string"}, {"Endereco", "string"},
        {"Complemento", "string"}, {"CEP", "string"}, {"Cidade", "string"}, {"Estado", "string"},
        {"Fone", "string"}, {"Fax", "string"}, {"Celular", "string"}, {"Fone2", "string"}, {"Email", "string"},
        {"Skype", "string"}, {"Email2", "string"}, {"EmailsPanico", "string"}, {"Observacoes", "string"},
        {"Website", "string"}, {"Unidade", "boolean"}, {"Cooperativa", "boolean"}})));
    t.push_back(cls("Produto", kNs, members({
        {"Codigo", "string"}, {"Descricao", "string"}, {"Peso", "decimal"}, {"Cubagem", "decimal"},
        {"Valor", "decimal"}, {"Unidade", "string"}, {"Status", "int"}})));
    // The array types follow, each naming its element type. Members above refer to these arrays by
    // name, so a row removed here would leave such a member pointing to nothing.
    t.push_back(arr("ArrayOfEntrega", kNs, "Entrega"));
    t.push_back(arr("ArrayOfTable1", kNs, "Table1"));
    t.push_back(arr("ArrayOfDestinatarioProgramacao", kNs, "DestinatarioProgramacao"));
    // No class in this table has a member of this type; it stands as a list in its own right, as
    // do ArrayOfNotaEntregue and ArrayOfRetornoDevolucao, which are added the same way.
    addArrayPair(t, "ArrayOfAnomalia", kNs, "Anomalia");
    t.push_back(arr("ArrayOfItemAnomalia", kNs, "ItemAnomalia"));
    t.push_back(arr("ArrayOfCoordenadaRoteiro", kNs, "CoordenadaRoteiro"));
    t.push_back(arr("ArrayOfEntregaPlanejada", kNs, "EntregaPlanejada"));
    addArrayPair(t, "ArrayOfNotaEntregue", kNs, "NotaEntregue");
    t.push_back(arr("ArrayOfIndicadores", kNs, "Indicadores"));
    t.push_back(arr("ArrayOfNotaFiscal", kNs, "NotaFiscal"));
    t.push_back(arr("ArrayOfItem", kNs, "Item"));
    t.push_back(arr("ArrayOfItemDevolucao", kNs, "ItemDevolucao"));
    addArrayPair(t, "ArrayOfRetornoDevolucao", kNs, "RetornoDevolucao");
    return t;
}

} // namespace webservices::WSIntegracaoRavex
