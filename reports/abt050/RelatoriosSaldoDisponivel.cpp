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
constexpr double Width = 197.379;
const QString Amount = QStringLiteral("#,##0.00");
const QColor Silver(192, 192, 192);
const QColor LightGrey(215, 215, 215);

struct Column {
    const char* field;
    double left;
    double width;
};

// Data, Caixa Previsto | Valor Comprado, Valor Faturado, Total a Pagar | Caixa Disponível
struct Columns {
    Column data, previsto, comprado, faturado, total, disponivel;
    double box1End, box2End;   // right edges of the first two heading boxes
};

const Columns Sintetico{{"data_alcada", 1, 34},       {"caixa_previsto", 36, 28},  {"valor_comprado", 68, 28},
                        {"valor_faturado", 98, 30},   {"total_pagar", 134, 30},    {"caixa_disponivel", 167, 29.379},
                        66, 165.5};
const Columns Analitico{{"data_alcada", 1, 40},       {"caixa_previsto", 64, 28},  {"valor_comprado", 96, 22},
                        {"valor_faturado", 120, 23},  {"total_pagar", 145, 19.5},  {"caixa_disponivel", 167, 29.379},
                        94, 165.5};

QFont arial(double points, bool bold = false, bool italic = false)
{
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(points);
    f.setBold(bold);
    f.setItalic(italic);
    return f;
}

rpt::Label& label(rpt::Band& band, const QString& name, const QString& caption, double left, double top,
                  double width, double height, const QFont& font, rpt::Alignment align = rpt::Alignment::Left)
{
    auto& l = band.add<rpt::Label>(name);
    l.setCaption(caption);
    l.setGeometry(left, top, width, height);
    l.setFont(font);
    l.setAlignment(align);
    return l;
}

rpt::DBText& dbText(rpt::Band& band, const QString& name, rpt::Pipeline* pipeline, const Column& c, double top,
                    double height, const QFont& font, bool amount)
{
    auto& t = band.add<rpt::DBText>(name);
    t.setDataPipeline(pipeline);
    t.setDataField(QString::fromLatin1(c.field));
    t.setGeometry(c.left, top, c.width, height);
    t.setFont(font);
    if (amount) {
        t.setDisplayFormat(Amount);
        t.setAlignment(rpt::Alignment::Right);
    }
    return t;
}

rpt::Line& rule(rpt::Band& band, const QString& name, double top)
{
    auto& l = band.add<rpt::Line>(name);
    l.setGeometry(0, top, Width, 0.3);
    l.setWeight(0.75);
    return l;
}

rpt::Shape& box(rpt::Band& band, const QString& name, double left, double top, double width, double height)
{
    auto& s = band.add<rpt::Shape>(name);
    s.setGeometry(left, top, width, height);
    s.setFillColor(QColor());
    s.setBorder(true);
    s.setBorderWeight(0.75);
    return s;
}

struct HeaderNames {
    const char *image, *title, *rule, *titEmpresa, *empresa, *titPeriodo, *periodo, *code, *codeBox;
};

void setUp(rpt::Report& r)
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
RelatoriosSaldoDisponivel::Textos pageHeader(rpt::Report& r, const HeaderNames& n, const QString& title,
                                             const Columns& c)
{
    rpt::Band& h = r.pageHeader();
    h.setHeight(34.131);
    auto& logo = h.add<rpt::Image>(QString::fromLatin1(n.image));
    logo.setGeometry(0, 0.5, 39.7, 14.3);
    logo.setStretch(true);
    logo.setCenter(true);
    label(h, QString::fromLatin1(n.title), title, 42, 4.5, 125, 7.5, arial(16, true));

    auto& codeBox = h.add<rpt::Shape>(QString::fromLatin1(n.codeBox));
    codeBox.setGeometry(Width - 21, 0.5, 21, 5.5);
    codeBox.setFillColor(LightGrey);
    codeBox.setBorder(false);
    label(h, QString::fromLatin1(n.code), QStringLiteral("ABT05"), Width - 20.5, 1.2, 20, 4.2, arial(9, true),
          rpt::Alignment::Right);

    rule(h, QString::fromLatin1(n.rule), 16.2);
    label(h, QString::fromLatin1(n.titEmpresa), QStringLiteral("Empresa:"), 0, 17.6, 12, 3.2, arial(7, false, true));
    auto& empresa = label(h, QString::fromLatin1(n.empresa), QString(), 12.5, 17.6, 150, 3.2, arial(7, false, true));
    label(h, QString::fromLatin1(n.titPeriodo), QStringLiteral("Período:"), 0, 21.2, 12, 3.2, arial(7, false, true));
    auto& periodo = label(h, QString::fromLatin1(n.periodo), QString(), 12.5, 21.2, 150, 3.2, arial(7, false, true));

    // Heading boxes: Data with Caixa Previsto; the three amounts to pay under
    // "Valor a Pagar"; Caixa Disponível alone.
    const double top = 25.6, height = 8.2, lower = 29.9;
    const QFont bold = arial(7, true);
    const QString prefix = QString::fromLatin1(n.title) + QLatin1Char('_');
    box(h, prefix + QStringLiteral("Box1"), 0, top, c.box1End, height);
    box(h, prefix + QStringLiteral("Box2"), c.box1End + 0.8, top, c.box2End - c.box1End - 0.8, height);
    box(h, prefix + QStringLiteral("Box3"), c.box2End + 0.8, top, Width - c.box2End - 0.8, height);
    label(h, prefix + QStringLiteral("Data"), QStringLiteral("Data"), c.data.left, lower, c.data.width, 3.2, bold);
    label(h, prefix + QStringLiteral("CaixaPrevisto"), QStringLiteral("Caixa Previsto"), c.previsto.left, lower,
          c.previsto.width, 3.2, bold, rpt::Alignment::Right);
    label(h, prefix + QStringLiteral("ValorAPagar"), QStringLiteral("Valor a Pagar"), c.box1End + 0.8, top + 0.6,
          c.box2End - c.box1End - 0.8, 3.2, bold, rpt::Alignment::Center);
    label(h, prefix + QStringLiteral("ValorComprado"), QStringLiteral("Valor Comprado"), c.comprado.left, lower,
          c.comprado.width, 3.2, bold, rpt::Alignment::Right);
    label(h, prefix + QStringLiteral("ValorFaturado"), QStringLiteral("Valor Faturado"), c.faturado.left, lower,
          c.faturado.width, 3.2, bold, rpt::Alignment::Right);
    label(h, prefix + QStringLiteral("TotalAPagar"), QStringLiteral("Total a Pagar"), c.total.left, lower,
          c.total.width, 3.2, bold, rpt::Alignment::Right);
    label(h, prefix + QStringLiteral("CaixaDisponivel"), QStringLiteral("Caixa Disponível"), c.disponivel.left, lower,
          c.disponivel.width - 0.5, 3.2, bold, rpt::Alignment::Right);
    return {nullptr, &logo, &empresa, &periodo};
}

// The day's figures in one line: used by the synthetic detail and the
// analytic day header.
void dayLine(rpt::Band& band, rpt::Pipeline* p, const Columns& c, const QStringList& names, double top)
{
    const QFont f = arial(6);
    dbText(band, names[0], p, c.data, top, 3.0, f, false).setSuppressRepeatedValues(true);
    dbText(band, names[1], p, c.previsto, top, 3.0, f, true);
    dbText(band, names[2], p, c.comprado, top, 3.0, f, true);
    dbText(band, names[3], p, c.faturado, top, 3.0, f, true);
    dbText(band, names[4], p, c.total, top, 3.0, f, true);
    dbText(band, names[5], p, c.disponivel, top, 3.0, f, true);
}

void summary(rpt::Report& r, rpt::Pipeline* totals, const Columns& c, const QStringList& names)
{
    rpt::Band& s = r.summary();
    s.setHeight(4.498);
    rule(s, names[0], 0);
    label(s, names[1], QStringLiteral("TOTAL"), 1, 0.8, 20, 3.0, arial(6, true));
    const QFont bold = arial(6, true);
    dbText(s, names[2], totals, c.previsto, 0.8, 3.0, bold, true);
    dbText(s, names[3], totals, c.comprado, 0.8, 3.0, bold, true);
    dbText(s, names[4], totals, c.faturado, 0.8, 3.0, bold, true);
    dbText(s, names[5], totals, c.total, 0.8, 3.0, bold, true);
    dbText(s, names[6], totals, c.disponivel, 0.8, 3.0, bold, true);
    rule(s, names[7], 4.2);
}

// Returns the user's label, which the before-print handler fills.
rpt::Label& pageFooter(rpt::Report& r, const QStringList& names)
{
    rpt::Band& f = r.pageFooter();
    f.setHeight(4.498);
    rule(f, names[0], 0);
    QFont verdana(QStringLiteral("Verdana"));
    verdana.setPointSizeF(8);
    label(f, names[1], QStringLiteral("Kaldo Sistemas de Gestão"), 0, 0.7, 45, 3.6, verdana);
    auto& usuario = label(f, names[2], QStringLiteral("NomeUsuario"), 47, 0.7, 62, 3.6, arial(8));
    label(f, names[3], QStringLiteral("Emissão:"), 112, 0.7, 13, 3.6, arial(8));
    auto& when = f.add<rpt::SystemVariable>(names[4]);
    when.setVarType(rpt::SystemVariable::VarType::PrintDateTime);
    when.setDisplayFormat(QStringLiteral("dd/mm/yyyy hh:nn"));
    when.setGeometry(125.5, 0.7, 28, 3.6);
    when.setFont(arial(8));
    label(f, names[5], QStringLiteral("Pag.:"), 170, 0.7, 9, 3.6, arial(8));
    auto& pages = f.add<rpt::SystemVariable>(names[6]);
    pages.setVarType(rpt::SystemVariable::VarType::PageNoOfTotal);
    pages.setGeometry(179.5, 0.7, 17.8, 3.6);
    pages.setFont(arial(8));
    return usuario;
}

} // namespace

const QString RelatoriosSaldoDisponivel::DataInicialMaior =
    QStringLiteral("Atenção! A Data Inicial não pode ser maior que a Data Final");
const QString RelatoriosSaldoDisponivel::SemDados = QStringLiteral("Não há dados para a Impressão do Relatório! ");

RelatoriosSaldoDisponivel::RelatoriosSaldoDisponivel(QObject* parent, Formas formas) : QObject(parent)
{
    Q_TotalGeral = new data::Query(this);
    Q_TotalGeral->setObjectName(QStringLiteral("Q_TotalGeral"));
    Q_TotalGeral->setStatement(data::Statement::load(QStringLiteral("abt050/Q_TotalGeral")));
    ppDBPipelineTotalGeral.setQuery(Q_TotalGeral);
    if (formas & SoSintetico)
        criarSintetico();
    if (formas & SoAnalitico)
        criarAnalitico();
}

void RelatoriosSaldoDisponivel::criarSintetico()
{
    Q_Sintetico = new data::Query(this);
    Q_Sintetico->setObjectName(QStringLiteral("Q_Sintetico"));
    Q_Sintetico->setStatement(data::Statement::load(QStringLiteral("abt050/Q_Sintetico")));
    ppDBPipeline1.setQuery(Q_Sintetico);

    // Synthetic report.
    Relatorio = new rpt::Report(this);
    Relatorio->setObjectName(QStringLiteral("Relatorio"));
    setUp(*Relatorio);
    Relatorio->setDataPipeline(&ppDBPipeline1);
    textosSintetico_ = pageHeader(*Relatorio,
               {"ppImage1", "ppLabel1", "ppLine3", "ppLblTitEmpresa", "ppLblEmpresa", "ppLabel17", "pplblPeriodo",
                "ppLabel145", "ppShape2"},
               QStringLiteral("Relatório de Caixa Disponível (Síntetico)"), Sintetico);
    Relatorio->detail().setHeight(3.969);
    dayLine(Relatorio->detail(), &ppDBPipeline1, Sintetico,
            {"ppDBText1", "ppDBText2", "ppDBText3", "ppDBText4", "ppDBText5", "ppDBText6"}, 0.5);
    summary(*Relatorio, &ppDBPipelineTotalGeral, Sintetico,
            {"ppLine4", "ppLabel12", "ppDBText19", "ppDBText20", "ppDBText21", "ppDBText22", "ppDBText23", "ppLine5"});
    textosSintetico_.usuario = &pageFooter(*Relatorio, {"ppLine2", "ppLabel2", "ppNomeUsuario", "ppLabel3",
                                                        "ppSystemVariable2", "ppLabel4", "ppSystemVariable3"});
    Relatorio->setBeforePrint([this] { RelatorioBeforePrint(); });
}

void RelatoriosSaldoDisponivel::criarAnalitico()
{
    Q_Analitico = new data::Query(this);
    Q_Analitico->setObjectName(QStringLiteral("Q_Analitico"));
    Q_Analitico->setStatement(data::Statement::load(QStringLiteral("abt050/Q_Analitico")));
    // Its rows are grouped by day and ordered by day first, in both texts,
    // so month by month gives the rows of the whole period: read as needed
    // (the preview), the first page waits for the first month's grouping
    // and sorting, not the period's.
    Q_Analitico->setSlicing([](const std::vector<data::Param>& bound) {
        return data::monthSlices(bound, QStringLiteral("data_inicial"), QStringLiteral("data_final"));
    });
    ppDBPipeline2.setQuery(Q_Analitico);

    // Analytic report: a shaded line a day, what falls due below it.
    RelatorioAnalitico = new rpt::Report(this);
    RelatorioAnalitico->setObjectName(QStringLiteral("RelatorioAnalitico"));
    setUp(*RelatorioAnalitico);
    RelatorioAnalitico->setDataPipeline(&ppDBPipeline2);
    textosAnalitico_ = pageHeader(*RelatorioAnalitico,
               {"ppImage2", "ppLabel13", "ppLine1", "ppLabel14", "ppLabel15", "ppLabel18", "ppLabel19", "ppLabel16",
                "ppShape9"},
               QStringLiteral("Relatório de Caixa Disponível (Analitico)"), Analitico);
    rpt::Group& ppGroup1 = RelatorioAnalitico->addGroup();
    ppGroup1.setBreakField(QStringLiteral("data_alcada"));
    ppGroup1.setKeepTogether(true);
    ppGroup1.header().setHeight(3.704);
    auto& silver = ppGroup1.header().add<rpt::Shape>(QStringLiteral("ppShape10"));
    silver.setGeometry(0, 0, Width, 3.704);
    silver.setFillColor(Silver);
    silver.setBorder(false);
    dayLine(ppGroup1.header(), &ppDBPipeline2, Analitico,
            {"ppDBText7", "ppDBText8", "ppDBText9", "ppDBText10", "ppDBText11", "ppDBText12"}, 0.35);
    ppGroup1.footer().setHeight(0);

    rpt::Band& d = RelatorioAnalitico->detail();
    d.setHeight(3.969);
    const QFont f = arial(6);
    // Wide enough for "OC 9999999" and "Abate: 31/12/2026" with a space after
    // each; the owner's text is cut where the first amount begins.
    dbText(d, QStringLiteral("ppDBText13"), &ppDBPipeline2, {"ordem_compra_gado", 1, 12.5}, 0.5, 3.0, f, false);
    dbText(d, QStringLiteral("ppDBText14"), &ppDBPipeline2, {"abate", 14, 18.5}, 0.5, 3.0, f, false);
    dbText(d, QStringLiteral("ppDBText15"), &ppDBPipeline2, {"pecuarista", 33, Analitico.comprado.left - 34}, 0.5,
           3.0, f, false);
    dbText(d, QStringLiteral("ppDBText16"), &ppDBPipeline2, {"parcela_comprado", Analitico.comprado.left, Analitico.comprado.width},
           0.5, 3.0, f, true);
    dbText(d, QStringLiteral("ppDBText17"), &ppDBPipeline2, {"parcela_faturado", Analitico.faturado.left, Analitico.faturado.width},
           0.5, 3.0, f, true);
    summary(*RelatorioAnalitico, &ppDBPipelineTotalGeral, Analitico,
            {"ppLine6", "ppLabel20", "ppDBText24", "ppDBText25", "ppDBText26", "ppDBText27", "ppDBText28", "ppLine7"});
    textosAnalitico_.usuario = &pageFooter(*RelatorioAnalitico, {"ppLine8", "ppLabel27", "ppLabel30", "ppLabel28",
                                                                 "ppSystemVariable1", "ppLabel29", "ppSystemVariable4"});
    RelatorioAnalitico->setBeforePrint([this] { RelatorioAnaliticoBeforePrint(); });
}

RelatoriosSaldoDisponivel::~RelatoriosSaldoDisponivel() = default;

QString RelatoriosSaldoDisponivel::textoDaEmpresa(double empresa, const QString& alias)
{
    data::Query q(data::Statement::load(QStringLiteral("abt050/Q_empresa")), alias);
    q.open();
    return data::lookupText(q, QStringLiteral("Código"), QStringLiteral("Descrição"), empresa);
}

void RelatoriosSaldoDisponivel::conferirPeriodo(const QDate& inicial, const QDate& final_)
{
    if (inicial > final_)
        throw PeriodoInvertido();
}

RelatoriosSaldoDisponivel::Execucao RelatoriosSaldoDisponivel::executar(
    Forma forma, const Filtro& filtro, const std::function<void(data::Query&)>& antesDeAbrir)
{
    conferirPeriodo(filtro.dataInicial, filtro.dataFinal);
    const Execucao e = forma == Forma::Sintetico ? Execucao{Q_Sintetico, Relatorio} : Execucao{Q_Analitico, RelatorioAnalitico};
    Q_ASSERT_X(e.consulta, "RelatoriosSaldoDisponivel::executar", "form not built");
    // The totals and every row of the form, its later months read while the
    // report is laid out included, come from one committed state: the TOTAL
    // is the sum of the lines printed above it whatever other users commit
    // meanwhile. The form's query keeps the transaction while it has rows
    // to read.
    const data::ReadTransactionPtr leitura = data::Connection::readOneState(e.consulta->databaseName());
    for (data::Query* q : {Q_TotalGeral, e.consulta}) {
        if (antesDeAbrir)
            antesDeAbrir(*q);
        abrir(q, filtro);
    }
    return e;
}

void RelatoriosSaldoDisponivel::abrir(data::Query* query, const Filtro& filtro)
{
    filtro_ = filtro;
    query->close();
    query->paramByName(QStringLiteral("codigo_empresa")).setAsFloat(filtro.codigoEmpresa);
    query->paramByName(QStringLiteral("data_inicial")).setAsDate(filtro.dataInicial);
    query->paramByName(QStringLiteral("data_final")).setAsDate(filtro.dataFinal);
    query->open();
}

void RelatoriosSaldoDisponivel::preencher(const Textos& textos)
{
    textos.usuario->setCaption(QStringLiteral("Usuário: ") + filtro_.usuario);
    // A JPEG goes into a PDF as it is.
    if (textos.logotipo->visible())
        textos.logotipo->setPictureData(filtro_.logotipo);
    textos.empresa->setCaption(filtro_.textoEmpresa);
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
