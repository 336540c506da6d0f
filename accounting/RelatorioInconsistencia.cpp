/*
 * Builds the whole layout of the report once, in the constructor: page setup, header, one detail
 * band per row, footer. The detail fields hold only field names and take their values through
 * Q_Relatorio, the pipeline over the caller's query, so the same layout serves whatever rows the
 * query holds when a report is generated. Two header labels are the exception: their text comes
 * from preencher, which has to run before each generation.
 */
#include "accounting/RelatorioInconsistencia.h"

#include "platform/report_engine/Report.h"

namespace {

// Positions in millimetres from the left margin and the band's top.
constexpr double RuleWidth = 202.142;

QFont arial(double points, bool bold = false, bool italic = false)
{
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(points);
    f.setBold(bold);
    f.setItalic(italic);
    return f;
}

// Height of one line of text of a size, as the designer sizes labels.
double lineHeight(double points) { return points * 0.3528 * 1.25; }

// Height is not a parameter: it follows from the font, so an 8 point label is 8 * 0.3528 * 1.25 =
// 3.528 mm high. The font must be sized in points, since pointSizeF() gives -1 for one sized in
// pixels. The band holds the label; the returned reference lets the constructor keep the two it
// fills later.
rpt::Label& label(rpt::Band& band, const QString& name, const QString& caption, double left, double top,
                  double width, const QFont& font, rpt::Alignment align = rpt::Alignment::Left)
{
    auto& l = band.add<rpt::Label>(name);
    l.setCaption(caption);
    l.setGeometry(left, top, width, lineHeight(font.pointSizeF()));
    l.setFont(font);
    l.setAlignment(align);
    return l;
}

void rule(rpt::Band& band, const QString& name, double top)
{
    auto& l = band.add<rpt::Line>(name);
    l.setGeometry(0, top, RuleWidth, 0.3);
    l.setWeight(0.75);
}

// One database column of the detail band: component name, query field, then left edge and width in
// millimetres.
struct Coluna {
    const char* name;
    const char* field;
    double left;
    double width;
    rpt::Alignment align;
};

} // namespace

RelatorioInconsistencia::RelatorioInconsistencia(data::Query* query, QObject* parent)
    : QObject(parent), Q_Relatorio(query)
{
    Relatorio = new rpt::Report(this);
    Relatorio->setObjectName(QStringLiteral("Relatorio"));
    rpt::PageSetup& page = Relatorio->pageSetup();
    // Resets every page setting to its default first; done after the lines below, it would wipe
    // the paper size and margin.
    page = rpt::PageSetup{};
    page.paperWidth = 210.079;
    page.paperHeight = 296.863;
    page.marginBottom = 19.05;
    // A placeholder: the window sets a name with the period before it prints.
    Relatorio->setDocumentName(QStringLiteral("Report"));
    Relatorio->setDataPipeline(&Q_Relatorio);

    rpt::Band& h = Relatorio->pageHeader();
    h.setHeight(38.1);
    const QString titulo = QStringLiteral("Relação Inconsistências Contabilização");
    // Right-aligned to end at 99.748 + 97.102 = 196.85 mm, so a longer title grows to the left.
    label(h, QStringLiteral("ppLabel1"), titulo, 99.748, 11.377, 97.102, arial(14, true), rpt::Alignment::Right);
    // The heading names the report outside too (its PDF's title).
    Relatorio->setTitle(titulo);
    rule(h, QStringLiteral("ppLine1"), 18.256);
    const QFont italic = arial(9, false, true);
    label(h, QStringLiteral("ppLabel2"), QStringLiteral("Empresa:"), 0.794, 20.638, 14.5, italic);
    // The pointer is kept for preencher; the dash stands until then.
    pplbEmpresa_ = &label(h, QStringLiteral("pplbEmpresa"), QStringLiteral("-"), 15.61, 20.638, 113.242, italic);
    label(h, QStringLiteral("ppLabel3"), QStringLiteral("Período:"), 2.117, 25.4, 13.2, italic);
    pplbPeriodo_ = &label(h, QStringLiteral("pplbPeriodo"), QStringLiteral("-"), 15.61, 25.4, 67.733, italic);
    rule(h, QStringLiteral("ppLine2"), 32.808);
    const QFont small = arial(8);
    label(h, QStringLiteral("ppLabel4"), QStringLiteral("Empresa"), 0.794, 33.338, 12, small);
    label(h, QStringLiteral("ppLabel5"), QStringLiteral("Data"), 13.229, 33.338, 17, small);
    // Set well right of its column's left edge because the keys are right-aligned: they end at
    // 30.956 + 17.463 = 48.419 mm, under this caption.
    label(h, QStringLiteral("ppLabel6"), QStringLiteral("Chave"), 40.217, 33.338, 9, small);
    label(h, QStringLiteral("ppLabel7"), QStringLiteral("Espécie"), 49.477, 33.338, 36, small);
    label(h, QStringLiteral("ppLabel8"), QStringLiteral("Documento"), 86.519, 33.338, 21, small);
    label(h, QStringLiteral("ppLabel9"), QStringLiteral("Descrição"), 107.95, 33.338, 85, small);
    rule(h, QStringLiteral("ppLine3"), 37.306);

    rpt::Band& d = Relatorio->detail();
    d.setHeight(3.704);
    // The name ppDBText4 is looked up again after the loop to format the date, so it must change
    // in both places.
    const Coluna colunas[] = {
        {"ppDBText5", "CODIGO_EMPRESA", 0.529, 11.113, rpt::Alignment::Right},
        {"ppDBText4", "DATA", 13.229, 16.933, rpt::Alignment::Left},
        {"ppDBText8", "CHAVE", 30.956, 17.463, rpt::Alignment::Right},
        {"ppDBText6", "ESPECIE", 49.213, 35.983, rpt::Alignment::Left},
        {"ppDBText12", "DOCUMENTO", 86.519, 20.638, rpt::Alignment::Left},
    };
    for (const Coluna& c : colunas) {
        auto& t = d.add<rpt::DBText>(QString::fromLatin1(c.name));
        t.setDataPipeline(&Q_Relatorio);
        t.setDataField(QString::fromLatin1(c.field));
        t.setGeometry(c.left, 0, c.width, 3.704);
        t.setFont(small);
        t.setAlignment(c.align);
    }
    // The date as the grid shows it, not as the database keeps it.
    static_cast<rpt::DBText*>(d.findComponent(QStringLiteral("ppDBText4")))->setDisplayFormat(QStringLiteral("dd/mm/yyyy"));
    // The whole description, however long: the line grows with it.
    auto& memo = d.add<rpt::DBMemo>(QStringLiteral("ppDBMemo1"));
    memo.setDataPipeline(&Q_Relatorio);
    // The full text, where the window's grid column shows DESCRICAO.
    memo.setDataField(QStringLiteral("DESCRICAO_ERRO"));
    memo.setGeometry(107.95, 0, 85.461, 3.704);
    memo.setFont(small);
    memo.setStretch(true);

    rpt::Band& f = Relatorio->pageFooter();
    // Room for the tallest label: 0.8 + 3.969 mm for 9 points = 4.769.
    f.setHeight(5.027);
    rule(f, QStringLiteral("ppLine4"), 0);
    label(f, QStringLiteral("ppLabel10"), QStringLiteral("Kaldo Sistemas de Gestão"), 0, 0.8, 60, arial(9));
    label(f, QStringLiteral("ppLabel11"), QStringLiteral("Emissão:"), 138.377, 0.8, 15, small);
    auto& emissao = f.add<rpt::SystemVariable>(QStringLiteral("ppSystemVariable1"));
    emissao.setVarType(rpt::SystemVariable::VarType::PrintDateTime);
    // The variable carries date and time; this format prints the day alone.
    emissao.setDisplayFormat(QStringLiteral("dd/mm/yyyy"));
    emissao.setGeometry(153.723, 0.8, 20, lineHeight(8));
    emissao.setFont(small);
    label(f, QStringLiteral("ppLabel12"), QStringLiteral("Pag.:"), 178.859, 0.8, 8, small);
    // "N / total" from just after the caption.
    auto& pagina = f.add<rpt::SystemVariable>(QStringLiteral("ppSystemVariable2"));
    pagina.setVarType(rpt::SystemVariable::VarType::PageNoOfTotal);
    pagina.setGeometry(187.0, 0.8, 16.0, lineHeight(8));
    pagina.setFont(small);
}

RelatorioInconsistencia::~RelatorioInconsistencia() = default;

// Overwrites both captions without checking them, so an empty text replaces the dash too. The
// values stay until the next call.
void RelatorioInconsistencia::preencher(const Cabecalho& cabecalho)
{
    pplbEmpresa_->setCaption(cabecalho.empresa);
    pplbPeriodo_->setCaption(cabecalho.periodo);
}
