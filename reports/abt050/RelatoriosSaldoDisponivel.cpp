/*
 * Builds the synthetic and analytic forms of the available cash report in code and runs their
 * queries for a company and period. The constructor makes the totals query and the requested
 * forms, each with its own query, pipeline and report; the small helpers above it place labels,
 * fields, lines and boxes on the bands. executar() then sets how the rows are read, opens the
 * totals and the form's rows, and hands query and report to the caller. abrir() keeps the filter
 * in filtro_, from which the before-print handlers later fill the logo, company, period and user.
 */
#include "reports/abt050/RelatoriosSaldoDisponivel.h"

#include "platform/core/FormatSettings.h"
#include "platform/data/Connection.h"
#include "platform/data/Lookup.h"
#include "platform/data/Query.h"
#include "platform/report_engine/Report.h"

#include <QStandardPaths>

namespace {

// Positions in millimetres from the left margin; the printable width is
// 197.379 mm.
constexpr double Largura = 197.379;
// Grouped thousands, at least one digit before the decimal separator and always two after it, so a
// zero amount prints as a figure and not as a blank.
const QString FormatoValor = QStringLiteral("#,##0.00");
const QColor Prata(192, 192, 192);
const QColor CinzaClaro(215, 215, 215);

// One column of the report: the pipeline field it shows, its left edge and its width, in
// millimetres.
struct Coluna {
    // Read with fromLatin1, so the field name must be plain Latin-1; it has to match a column of
    // the form's statement.
    const char* campo;
    double esquerda;
    double largura;
};

// Data, Caixa Previsto | Valor Comprado, Valor Faturado, Total a Pagar | Caixa Disponível
struct Colunas {
    // The same six columns place both the headings and the figures under them, so moving one here
    // keeps the two aligned.
    Coluna data, previsto, comprado, faturado, total, disponivel;
    // The second box starts 0.8 mm after fimCaixa1 and the third 0.8 mm after fimCaixa2; a column
    // must lie inside its own box.
    double fimCaixa1, fimCaixa2;   // right edges of the first two heading boxes
};

// Previsto ends at 36 + 28 = 64, inside the first box (66); the amounts to pay run from 68 to 164,
// inside the second (165.5); disponivel ends at 167 + 29.379 = 196.379, 1 mm short of the
// printable width.
const Colunas Sintetico{{"data_alcada", 1, 34},       {"caixa_previsto", 36, 28},  {"valor_comprado", 68, 28},
                        {"valor_faturado", 98, 30},   {"total_pagar", 134, 30},    {"caixa_disponivel", 167, 29.379},
                        66, 165.5};
// Previsto starts further right than in the synthetic form, and the amounts at 96 instead of 68,
// which leaves the detail lines room for order, slaughter date and owner to the left of the first
// amount.
const Colunas Analitico{{"data_alcada", 1, 40},       {"caixa_previsto", 64, 28},  {"valor_comprado", 96, 22},
                        {"valor_faturado", 120, 23},  {"total_pagar", 145, 19.5},  {"caixa_disponivel", 167, 29.379},
                        94, 165.5};

QFont arial(double pontos, bool negrito = false, bool italico = false)
{
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(pontos);
    f.setBold(negrito);
    f.setItalic(italico);
    return f;
}

// Adds a fixed text to the band. The reference returned is to the label the band holds, so callers
// can keep its address and change the caption later, as the header and footer do.
rpt::Label& rotulo(rpt::Band& banda, const QString& nome, const QString& texto, double esquerda, double topo,
                   double largura, double altura, const QFont& fonte, rpt::Alignment alinhamento = rpt::Alignment::Left)
{
    auto& l = banda.add<rpt::Label>(nome);
    l.setCaption(texto);
    l.setGeometry(esquerda, topo, largura, altura);
    l.setFont(fonte);
    l.setAlignment(alinhamento);
    return l;
}

// Adds a field that takes its text from the pipeline's current row. With valor set it is formatted
// as an amount and aligned right, so that the decimals of a column line up; dates and texts keep
// the defaults.
rpt::DBText& campoDoBanco(rpt::Band& banda, const QString& nome, rpt::Pipeline* pipeline, const Coluna& c, double topo,
                          double altura, const QFont& fonte, bool valor)
{
    auto& t = banda.add<rpt::DBText>(nome);
    t.setDataPipeline(pipeline);
    t.setDataField(QString::fromLatin1(c.campo));
    t.setGeometry(c.esquerda, topo, c.largura, altura);
    t.setFont(fonte);
    if (valor) {
        t.setDisplayFormat(FormatoValor);
        t.setAlignment(rpt::Alignment::Right);
    }
    return t;
}

// Adds a rule across the whole printable width at the given height of the band.
rpt::Line& traco(rpt::Band& banda, const QString& nome, double topo)
{
    auto& l = banda.add<rpt::Line>(nome);
    l.setGeometry(0, topo, Largura, 0.3);
    l.setWeight(0.75);
    return l;
}

rpt::Shape& caixa(rpt::Band& banda, const QString& nome, double esquerda, double topo, double largura, double altura)
{
    auto& s = banda.add<rpt::Shape>(nome);
    s.setGeometry(esquerda, topo, largura, altura);
    // A default QColor is invalid, that is, no colour: the box is only an outline around the
    // headings.
    s.setFillColor(QColor());
    s.setBorder(true);
    s.setBorderWeight(0.75);
    return s;
}

// Component names of one page header. The two forms use different names for the same parts, so
// each passes its own set, in this order, as an aggregate.
struct NomesDoCabecalho {
    const char *imagem, *titulo, *traco, *titEmpresa, *empresa, *titPeriodo, *periodo, *codigo, *caixaDoCodigo;
};

// Settings common to both forms. The screen is only the starting device: executar() does not
// change it, so a caller that prints or writes a file has to choose the device itself.
void configurar(rpt::Report& r)
{
    r.pageSetup() = rpt::PageSetup{};   // A4 portrait, 6.35 mm margins
    r.setDocumentName(QStringLiteral("Report"));
    r.setDeviceType(rpt::Report::Screen);
    r.setAllowPrintToFile(true);
    r.setCachePages(true);
    r.setTextFileName(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + QStringLiteral("/Report.pdf"));
}

// Returns the logo and the company and period labels that the before-print
// handler fills.
RelatoriosSaldoDisponivel::Textos cabecalhoDaPagina(rpt::Report& r, const NomesDoCabecalho& n, const QString& titulo,
                                                    const Colunas& c)
{
    // The lowest parts are the heading boxes, from 25.6 to 25.6 + 8.2 = 33.8 mm, just inside this
    // height; anything moved further down needs a taller band.
    rpt::Band& h = r.pageHeader();
    h.setHeight(34.131);
    auto& logotipo = h.add<rpt::Image>(QString::fromLatin1(n.imagem));
    logotipo.setGeometry(0, 0.5, 39.7, 14.3);
    logotipo.setStretch(true);
    logotipo.setCenter(true);
    rotulo(h, QString::fromLatin1(n.titulo), titulo, 42, 4.5, 125, 7.5, arial(16, true));
    // The heading names the report outside too (its PDF's title).
    r.setTitle(titulo);

    // The box spans the last 21 mm of the width, from 176.379 to 197.379; the code's label is 20
    // mm wide and starts 0.5 mm in, which leaves 0.5 mm on either side.
    auto& caixaDoCodigo = h.add<rpt::Shape>(QString::fromLatin1(n.caixaDoCodigo));
    caixaDoCodigo.setGeometry(Largura - 21, 0.5, 21, 5.5);
    caixaDoCodigo.setFillColor(CinzaClaro);
    caixaDoCodigo.setBorder(false);
    rotulo(h, QString::fromLatin1(n.codigo), QStringLiteral("ABT05"), Largura - 20.5, 1.2, 20, 4.2, arial(9, true),
           rpt::Alignment::Right);

    traco(h, QString::fromLatin1(n.traco), 16.2);
    rotulo(h, QString::fromLatin1(n.titEmpresa), QStringLiteral("Empresa:"), 0, 17.6, 12, 3.2, arial(7, false, true));
    auto& empresa = rotulo(h, QString::fromLatin1(n.empresa), QString(), 12.5, 17.6, 150, 3.2, arial(7, false, true));
    rotulo(h, QString::fromLatin1(n.titPeriodo), QStringLiteral("Período:"), 0, 21.2, 12, 3.2, arial(7, false, true));
    auto& periodo = rotulo(h, QString::fromLatin1(n.periodo), QString(), 12.5, 21.2, 150, 3.2, arial(7, false, true));

    // Heading boxes: Data with Caixa Previsto; the three amounts to pay under
    // "Valor a Pagar"; Caixa Disponível alone.
    const double topo = 25.6, altura = 8.2, abaixo = 29.9;
    const QFont negrito = arial(7, true);
    // The title's component name differs between the forms, so the heading parts get names of
    // their own in each, such as ppLabel1_Box1 and ppLabel13_Box1.
    const QString prefixo = QString::fromLatin1(n.titulo) + QLatin1Char('_');
    // With the synthetic columns the boxes run from 0 to 66, from 66.8 to 165.5 (width 165.5 - 66
    // - 0.8 = 98.7) and from 166.3 to 197.379. The widths are derived from the two edges, so only
    // those need changing.
    caixa(h, prefixo + QStringLiteral("Box1"), 0, topo, c.fimCaixa1, altura);
    caixa(h, prefixo + QStringLiteral("Box2"), c.fimCaixa1 + 0.8, topo, c.fimCaixa2 - c.fimCaixa1 - 0.8, altura);
    caixa(h, prefixo + QStringLiteral("Box3"), c.fimCaixa2 + 0.8, topo, Largura - c.fimCaixa2 - 0.8, altura);
    rotulo(h, prefixo + QStringLiteral("Data"), QStringLiteral("Data"), c.data.esquerda, abaixo, c.data.largura, 3.2,
           negrito);
    rotulo(h, prefixo + QStringLiteral("CaixaPrevisto"), QStringLiteral("Caixa Previsto"), c.previsto.esquerda, abaixo,
           c.previsto.largura, 3.2, negrito, rpt::Alignment::Right);
    // Centred over the whole second box on an upper line, from 26.2 to 29.4 mm, clear of the three
    // column headings that start at 29.9.
    rotulo(h, prefixo + QStringLiteral("ValorAPagar"), QStringLiteral("Valor a Pagar"), c.fimCaixa1 + 0.8, topo + 0.6,
           c.fimCaixa2 - c.fimCaixa1 - 0.8, 3.2, negrito, rpt::Alignment::Center);
    rotulo(h, prefixo + QStringLiteral("ValorComprado"), QStringLiteral("Valor Comprado"), c.comprado.esquerda, abaixo,
           c.comprado.largura, 3.2, negrito, rpt::Alignment::Right);
    rotulo(h, prefixo + QStringLiteral("ValorFaturado"), QStringLiteral("Valor Faturado"), c.faturado.esquerda, abaixo,
           c.faturado.largura, 3.2, negrito, rpt::Alignment::Right);
    rotulo(h, prefixo + QStringLiteral("TotalAPagar"), QStringLiteral("Total a Pagar"), c.total.esquerda, abaixo,
           c.total.largura, 3.2, negrito, rpt::Alignment::Right);
    rotulo(h, prefixo + QStringLiteral("CaixaDisponivel"), QStringLiteral("Caixa Disponível"), c.disponivel.esquerda,
           abaixo, c.disponivel.largura - 0.5, 3.2, negrito, rpt::Alignment::Right);
    // The user's label is in the footer, so its place stays null here until the caller stores what
    // rodapeDaPagina() returns; preencher() uses all four without a null test.
    return {nullptr, &logotipo, &empresa, &periodo};
}

// The day's figures in one line: used by the synthetic detail and the
// analytic day header.
void linhaDoDia(rpt::Band& banda, rpt::Pipeline* p, const Colunas& c, const QStringList& nomes, double topo)
{
    // Takes six names, in column order: date, previsto, comprado, faturado, total, disponivel.
    const QFont f = arial(6);
    // Only the date suppresses repeats; two equal amounts on successive lines are both real
    // figures and must both be printed.
    campoDoBanco(banda, nomes[0], p, c.data, topo, 3.0, f, false).setSuppressRepeatedValues(true);
    campoDoBanco(banda, nomes[1], p, c.previsto, topo, 3.0, f, true);
    campoDoBanco(banda, nomes[2], p, c.comprado, topo, 3.0, f, true);
    campoDoBanco(banda, nomes[3], p, c.faturado, topo, 3.0, f, true);
    campoDoBanco(banda, nomes[4], p, c.total, topo, 3.0, f, true);
    campoDoBanco(banda, nomes[5], p, c.disponivel, topo, 3.0, f, true);
}

// Prints the TOTAL line from the totals query's own pipeline, not by adding up the rows, so that
// query must be open for the same filter as the form's. Takes eight names: upper line, caption,
// the five amounts in column order, lower line. The totals statement must offer the amounts under
// the same field names as the rows.
void totais(rpt::Report& r, rpt::Pipeline* pipeline, const Colunas& c, const QStringList& nomes)
{
    rpt::Band& s = r.summary();
    s.setHeight(4.498);
    traco(s, nomes[0], 0);
    rotulo(s, nomes[1], QStringLiteral("TOTAL"), 1, 0.8, 20, 3.0, arial(6, true));
    const QFont negrito = arial(6, true);
    campoDoBanco(s, nomes[2], pipeline, c.previsto, 0.8, 3.0, negrito, true);
    campoDoBanco(s, nomes[3], pipeline, c.comprado, 0.8, 3.0, negrito, true);
    campoDoBanco(s, nomes[4], pipeline, c.faturado, 0.8, 3.0, negrito, true);
    campoDoBanco(s, nomes[5], pipeline, c.total, 0.8, 3.0, negrito, true);
    campoDoBanco(s, nomes[6], pipeline, c.disponivel, 0.8, 3.0, negrito, true);
    traco(s, nomes[7], 4.2);
}

// Returns the user's label, which the before-print handler fills.
rpt::Label& rodapeDaPagina(rpt::Report& r, const QStringList& nomes)
{
    // Takes seven names: line, product text, user, issue caption, issue time, page caption, page
    // number. The parts are set side by side up to 179.5 + 17.8 = 197.3 mm, so widening one means
    // moving those to its right.
    rpt::Band& f = r.pageFooter();
    f.setHeight(4.498);
    traco(f, nomes[0], 0);
    QFont verdana(QStringLiteral("Verdana"));
    verdana.setPointSizeF(8);
    rotulo(f, nomes[1], QStringLiteral("Kaldo Sistemas de Gestão"), 0, 0.7, 45, 3.6, verdana);
    // The caption is a placeholder that preencher() replaces before each printing.
    auto& usuario = rotulo(f, nomes[2], QStringLiteral("NomeUsuario"), 47, 0.7, 62, 3.6, arial(8));
    rotulo(f, nomes[3], QStringLiteral("Emissão:"), 112, 0.7, 13, 3.6, arial(8));
    auto& emissao = f.add<rpt::SystemVariable>(nomes[4]);
    emissao.setVarType(rpt::SystemVariable::VarType::PrintDateTime);
    emissao.setDisplayFormat(QStringLiteral("dd/mm/yyyy hh:nn"));
    emissao.setGeometry(125.5, 0.7, 28, 3.6);
    emissao.setFont(arial(8));
    rotulo(f, nomes[5], QStringLiteral("Pag.:"), 170, 0.7, 9, 3.6, arial(8));
    auto& paginas = f.add<rpt::SystemVariable>(nomes[6]);
    // Shows the total beside the page number, so the final text depends on how many pages the
    // whole report has.
    paginas.setVarType(rpt::SystemVariable::VarType::PageNoOfTotal);
    paginas.setGeometry(179.5, 0.7, 17.8, 3.6);
    paginas.setFont(arial(8));
    return usuario;
}

// The analytic rows are grouped by day and ordered by day first, in both
// texts, so month by month gives the rows of the whole period.
std::vector<std::vector<data::Param>> porMes(const std::vector<data::Param>& parametros)
{
    // The two names must be those of the parameters that abrir() sets; they mark the period to be
    // cut into months.
    return data::monthSlices(parametros, QStringLiteral("data_inicial"), QStringLiteral("data_final"));
}

} // namespace

const QString RelatoriosSaldoDisponivel::DataInicialMaior =
    QStringLiteral("Atenção! A Data Inicial não pode ser maior que a Data Final");
const QString RelatoriosSaldoDisponivel::SemDados = QStringLiteral("Não há dados para a Impressão do Relatório! ");

// The queries and reports are made as children of this object, which therefore deletes them.
// formas is a set of flags, so one form or both can be built; executar() may be asked only for a
// form built here.
RelatoriosSaldoDisponivel::RelatoriosSaldoDisponivel(QObject* parent, Formas formas) : QObject(parent)
{
    Q_TotalGeral = new data::Query(this);
    Q_TotalGeral->setObjectName(QStringLiteral("Q_TotalGeral"));
    Q_TotalGeral->setStatement(data::Statement::load(QStringLiteral("abt050/Q_TotalGeral")));
    // One totals query and pipeline serve both forms, so it holds the totals of the last run only.
    ppDBPipelineTotalGeral.setQuery(Q_TotalGeral);
    if (formas & SoSintetico)
        criarSintetico();
    if (formas & SoAnalitico)
        criarAnalitico();
}

// Builds the synthetic form, one line a day straight from Q_Sintetico. The statement is loaded
// here but opened only by executar().
void RelatoriosSaldoDisponivel::criarSintetico()
{
    Q_Sintetico = new data::Query(this);
    Q_Sintetico->setObjectName(QStringLiteral("Q_Sintetico"));
    Q_Sintetico->setStatement(data::Statement::load(QStringLiteral("abt050/Q_Sintetico")));
    ppDBPipeline1.setQuery(Q_Sintetico);

    // Synthetic report.
    Relatorio = new rpt::Report(this);
    Relatorio->setObjectName(QStringLiteral("Relatorio"));
    configurar(*Relatorio);
    Relatorio->setDataPipeline(&ppDBPipeline1);
    // Assigns the whole set of labels, with the user's still null; the footer call below completes
    // it and so has to come after.
    textosSintetico_ = cabecalhoDaPagina(*Relatorio,
               {"ppImage1", "ppLabel1", "ppLine3", "ppLblTitEmpresa", "ppLblEmpresa", "ppLabel17", "pplblPeriodo",
                "ppLabel145", "ppShape2"},
               QStringLiteral("Relatório de Caixa Disponível (Síntetico)"), Sintetico);
    Relatorio->detail().setHeight(3.969);
    linhaDoDia(Relatorio->detail(), &ppDBPipeline1, Sintetico,
            {"ppDBText1", "ppDBText2", "ppDBText3", "ppDBText4", "ppDBText5", "ppDBText6"}, 0.5);
    totais(*Relatorio, &ppDBPipelineTotalGeral, Sintetico,
            {"ppLine4", "ppLabel12", "ppDBText19", "ppDBText20", "ppDBText21", "ppDBText22", "ppDBText23", "ppLine5"});
    textosSintetico_.usuario = &rodapeDaPagina(*Relatorio, {"ppLine2", "ppLabel2", "ppNomeUsuario", "ppLabel3",
                                                        "ppSystemVariable2", "ppLabel4", "ppSystemVariable3"});
    // The report is a child of this object, so capturing this is enough. The filter is read when
    // the handler runs, not now, as it is not known yet.
    Relatorio->setBeforePrint([this] { RelatorioBeforePrint(); });
}

// Builds the analytic form. Each row of Q_Analitico carries the day's figures as well as one item
// falling due: the group header prints the former once a day, the detail band prints the latter on
// every row.
void RelatoriosSaldoDisponivel::criarAnalitico()
{
    Q_Analitico = new data::Query(this);
    Q_Analitico->setObjectName(QStringLiteral("Q_Analitico"));
    Q_Analitico->setStatement(data::Statement::load(QStringLiteral("abt050/Q_Analitico")));
    ppDBPipeline2.setQuery(Q_Analitico);

    // Analytic report: a shaded line a day, what falls due below it.
    RelatorioAnalitico = new rpt::Report(this);
    RelatorioAnalitico->setObjectName(QStringLiteral("RelatorioAnalitico"));
    configurar(*RelatorioAnalitico);
    RelatorioAnalitico->setDataPipeline(&ppDBPipeline2);
    textosAnalitico_ = cabecalhoDaPagina(*RelatorioAnalitico,
               {"ppImage2", "ppLabel13", "ppLine1", "ppLabel14", "ppLabel15", "ppLabel18", "ppLabel19", "ppLabel16",
                "ppShape9"},
               QStringLiteral("Relatório de Caixa Disponível (Analitico)"), Analitico);
    rpt::Group& ppGroup1 = RelatorioAnalitico->addGroup();
    // A new group starts whenever the day changes from one row to the next, so the rows must
    // arrive ordered by day; otherwise a day would get several headers.
    ppGroup1.setBreakField(QStringLiteral("data_alcada"));
    ppGroup1.setKeepTogether(true);
    ppGroup1.header().setHeight(3.704);
    // The shaded strip fills the header exactly, 3.704 mm high, and is added ahead of the day's
    // fields that lie over it.
    auto& faixa = ppGroup1.header().add<rpt::Shape>(QStringLiteral("ppShape10"));
    faixa.setGeometry(0, 0, Largura, 3.704);
    faixa.setFillColor(Prata);
    faixa.setBorder(false);
    linhaDoDia(ppGroup1.header(), &ppDBPipeline2, Analitico,
            {"ppDBText7", "ppDBText8", "ppDBText9", "ppDBText10", "ppDBText11", "ppDBText12"}, 0.35);
    ppGroup1.footer().setHeight(0);

    rpt::Band& detalhe = RelatorioAnalitico->detail();
    detalhe.setHeight(3.969);
    const QFont f = arial(6);
    // Wide enough for "OC 9999999" and "Abate: 31/12/2026" with a space after
    // each; the owner's text is cut where the first amount begins.
    campoDoBanco(detalhe, QStringLiteral("ppDBText13"), &ppDBPipeline2, {"ordem_compra_gado", 1, 12.5}, 0.5, 3.0, f,
                 false);
    campoDoBanco(detalhe, QStringLiteral("ppDBText14"), &ppDBPipeline2, {"abate", 14, 18.5}, 0.5, 3.0, f, false);
    // The width follows the first amount column: from 33 to 33 + (96 - 34) = 95 mm, 1 mm short of
    // comprado at 96.
    campoDoBanco(detalhe, QStringLiteral("ppDBText15"), &ppDBPipeline2, {"pecuarista", 33, Analitico.comprado.esquerda - 34},
                 0.5, 3.0, f, false);
    // The instalments reuse the left edge and width of comprado and faturado, so each stands under
    // the day's amount that it is part of.
    campoDoBanco(detalhe, QStringLiteral("ppDBText16"), &ppDBPipeline2,
                 {"parcela_comprado", Analitico.comprado.esquerda, Analitico.comprado.largura}, 0.5, 3.0, f, true);
    campoDoBanco(detalhe, QStringLiteral("ppDBText17"), &ppDBPipeline2,
                 {"parcela_faturado", Analitico.faturado.esquerda, Analitico.faturado.largura}, 0.5, 3.0, f, true);
    totais(*RelatorioAnalitico, &ppDBPipelineTotalGeral, Analitico,
            {"ppLine6", "ppLabel20", "ppDBText24", "ppDBText25", "ppDBText26", "ppDBText27", "ppDBText28", "ppLine7"});
    textosAnalitico_.usuario = &rodapeDaPagina(*RelatorioAnalitico, {"ppLine8", "ppLabel27", "ppLabel30", "ppLabel28",
                                                                 "ppSystemVariable1", "ppLabel29", "ppSystemVariable4"});
    RelatorioAnalitico->setBeforePrint([this] { RelatorioAnaliticoBeforePrint(); });
}

RelatoriosSaldoDisponivel::~RelatoriosSaldoDisponivel() = default;

// Finds the company's text with a query of its own on the given alias, closed on return, and so
// leaves the report's queries and their rows untouched.
QString RelatoriosSaldoDisponivel::textoDaEmpresa(double empresa, const QString& alias)
{
    data::Query q(data::Statement::load(QStringLiteral("abt050/Q_empresa")), alias);
    q.open();
    return data::lookupText(q, QStringLiteral("Código"), QStringLiteral("Descrição"), empresa);
}

// Runs one form for one purpose and returns its open query and its report, ready to be laid out.
// The objects are reused from run to run, so the reading mode is set anew each time and the month
// slicing is cleared when the purpose is not the preview. Throws PeriodoInvertido or
// RelatorioVazio for the caller to report.
RelatoriosSaldoDisponivel::Execucao RelatoriosSaldoDisponivel::executar(
    Finalidade finalidade, Forma forma, const Filtro& filtro, const std::function<void(data::Query&)>& acompanhar)
{
    // Tested before any query is touched, so a refused period leaves the previous run's rows and
    // filter as they were. Equal dates pass and give a one-day report.
    if (filtro.dataInicial > filtro.dataFinal)
        throw PeriodoInvertido();
    const Execucao e = forma == Forma::Sintetico ? Execucao{Q_Sintetico, Relatorio} : Execucao{Q_Analitico, RelatorioAnalitico};
    // The form must be among those asked for in the constructor; its query and report do not exist
    // otherwise.
    Q_ASSERT_X(e.consulta, "RelatoriosSaldoDisponivel::executar", "form not built");

    // The screen takes the rows as its pages ask for them and keeps the
    // pages, not the rows; the printer and a single file take them as they
    // come, keeping none (the printer lays the report out once, its pages
    // going to the job's file as they are laid out); the export dialog and
    // a second file go over them again, so they are read whole first.
    const bool aoPedir = finalidade == Finalidade::Visualizar;
    // The mode has to be chosen before abrir() opens the query below.
    if (finalidade == Finalidade::Visualizar) {
        e.consulta->setForwardOnly(true, true);
    } else if (finalidade == Finalidade::Imprimir || finalidade == Finalidade::GravarArquivo) {
        e.consulta->setForwardOnly(true);
    } else {
        e.consulta->setForwardOnly(false);
        e.consulta->setReadAsNeeded(false);
    }
    // Month by month only where the first page waits for the rows: read
    // whole or forward only, each month would cost a run of the statement.
    if (Q_Analitico)
        Q_Analitico->setSlicing(aoPedir ? data::Slicing(porMes) : data::Slicing());

    // The totals and every row of the form, its later months read while the
    // report is laid out included, come from one committed state: the TOTAL
    // is the sum of the lines printed above it whatever other users commit
    // meanwhile. The form's query keeps the transaction while it has rows
    // to read.
    const data::ReadTransactionPtr leitura = data::Connection::readOneState(e.consulta->databaseName());
    // The totals are opened first, then the rows, both inside the state held by leitura.
    // acompanhar, which may be empty, gets each query just before it opens, so the caller can
    // attach to it in time.
    for (data::Query* q : {Q_TotalGeral, e.consulta}) {
        if (acompanhar)
            acompanhar(*q);
        abrir(q, filtro);
    }
    // Judged by the form's rows, not by the totals query. An export goes on without rows and gets
    // the open, empty query back.
    if (e.consulta->isEmpty() && finalidade != Finalidade::Exportar)
        throw RelatorioVazio();
    return e;
}

// Opens a query for the filter. Closing first makes a query left open by an earlier run read again
// with the new values. Both statements of a run get the same three parameters, so each must
// declare all of them.
void RelatoriosSaldoDisponivel::abrir(data::Query* query, const Filtro& filtro)
{
    // Kept for preencher(), which runs later, when the report is printed, and has no other source
    // for the texts.
    filtro_ = filtro;
    query->close();
    query->paramByName(QStringLiteral("codigo_empresa")).setAsFloat(filtro.codigoEmpresa);
    query->paramByName(QStringLiteral("data_inicial")).setAsDate(filtro.dataInicial);
    query->paramByName(QStringLiteral("data_final")).setAsDate(filtro.dataFinal);
    query->open();
}

// Writes the last filter's texts into one form's labels. It runs before printing, so a report
// built once shows the company, period and user of the current run.
void RelatoriosSaldoDisponivel::preencher(const Textos& textos)
{
    textos.usuario->setCaption(QStringLiteral("Usuário: ") + filtro_.usuario);
    // A JPEG goes into a PDF as it is.
    if (textos.logotipo->visible())
        textos.logotipo->setPictureData(filtro_.logotipo);
    textos.empresa->setCaption(filtro_.textoEmpresa);
    // With a short format of dd/MM/yyyy, a period of March 2026 reads "01/03/2026 à 31/03/2026".
    const QString formato = core::shortDateFormat();
    textos.periodo->setCaption(filtro_.dataInicial.toString(formato) + QStringLiteral(" à ")
                               + filtro_.dataFinal.toString(formato));
}

void RelatoriosSaldoDisponivel::RelatorioBeforePrint()
{
    preencher(textosSintetico_);
}

void RelatoriosSaldoDisponivel::RelatorioAnaliticoBeforePrint()
{
    preencher(textosAnalitico_);
}
