/*
 * Sets up the tool bar of a consult window and re-sorts a grid when one of its titles is clicked.
 * The constructor builds the buttons from the generated form, passes them to the base's tool bar,
 * then styles, wires and captions them. A title click reaches CliqueTitulo() once bindTitleClick()
 * has joined the grid to it; the query's text is then rewritten in both dialects and opened again.
 */
#include "dialogs/C_Consult_Form5.h"

#include "controls/DBGrid.h"
#include "controls/Glyphs.h"
#include "controls/GuardedExit.h"
#include "dialogs/SqlClauses.h"
#include "platform/app/Dispatcher.h"
#include "platform/core/Errors.h"
#include "platform/app/WaitCursor.h"
#include "platform/data/Query.h"
#include "platform/i18n/LangComponent.h"
#include "ui_C_Consult_Form5.h"

#include <QToolButton>

namespace dialogs {

namespace {
// One dialect's text, re-sorted line by line.
QString ordenado(const QString& text, const QString& fieldName)
{
    // The sort is edited line by line, so the line breaks of the SQL matter; they are put back
    // unchanged between the lines.
    return ordenarPor(text.split(QLatin1Char('\n')), fieldName).join(QLatin1Char('\n'));
}
} // namespace

TF_Consult_Form5::TF_Consult_Form5(QWidget* owner)
    : TF_Single_Form5(owner), ui(std::make_unique<Ui::F_Consult_Form5_ToolBar>())
{
    auto* items = new QWidget(this);
    ui->setupUi(items);
    addToolBarItems(items);
    // The maximise button joins the base's.
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);

    // These pointers only refer to the buttons, which belong to the items widget and so to this
    // window.
    B_Localiza = ui->B_Localiza;
    b_detalhe = ui->b_detalhe;
    b_imprime = ui->b_imprime;
    b_grafico = ui->b_grafico;
    using controls::Glyph;
    controls::styleToolBarButton(B_Localiza, Glyph::Localizar);
    controls::styleToolBarButton(b_detalhe, Glyph::Detalhe);
    controls::styleToolBarButton(b_imprime, Glyph::Imprimir);
    controls::styleToolBarButton(b_grafico, Glyph::Grafico);
    // The call is virtual, so a descendant's override runs without being connected again.
    app::on(B_Localiza, &QToolButton::clicked, this, [this](bool) {
        const controls::CommandFocus focus(this);
        B_LocalizaClick(B_Localiza);
    });

    setCaption(QStringLiteral("F_Consult_Form5"));
    siLang()->add(B_Sair, "toolTip", QStringLiteral("Fechar a janela"));
    siLang()->add(B_Localiza, "text", QStringLiteral("&Localizar"));
    siLang()->add(B_Localiza, "toolTip", QStringLiteral("Localiza um registro"));
    siLang()->add(b_detalhe, "text", QStringLiteral("&Detalhes"));
    siLang()->add(b_detalhe, "toolTip", QStringLiteral("Exibir detalhes do item selecionado"));
    siLang()->add(b_imprime, "text", QStringLiteral("&Imprime"));
    siLang()->add(b_imprime, "toolTip", QStringLiteral("Imprimir os dados da consulta"));
    siLang()->add(b_grafico, "text", QStringLiteral("&Gráfico"));
    siLang()->add(b_grafico, "toolTip", QStringLiteral("Exibir o gráfico da consulta"));
}

TF_Consult_Form5::~TF_Consult_Form5() = default;

// Does only what must come before a search. An override that searches should call this first, so
// that it sees the finished edit.
void TF_Consult_Form5::B_LocalizaClick(QObject*)
{
    // The control being edited loses the focus: its edit ends and its exit
    // handling runs before the search starts.
    if (!controls::leaveFocusedField(this))
        core::Abort();
}

void TF_Consult_Form5::bindTitleClick(controls::TDBGrid* grid)
{
    // The lambda carries the grid along, so one handler can serve several grids.
    app::on(grid, &controls::TDBGrid::titleClick, this, [this, grid](int column) { CliqueTitulo(grid, column); });
}

void TF_Consult_Form5::CliqueTitulo(controls::TDBGrid* grid, int column)
{
    app::WaitCursor wait;
    // A null grid and a grid without a query end in the same error.
    data::Query* query = grid ? grid->query() : nullptr;
    if (!query)
        throw core::Error(QStringLiteral("A grade não está ligada a uma consulta."));
    const QString field = grid->fieldName(column);
    const data::Statement& s = query->statement();
    // Both texts of the statement keep the same sort, whichever engine runs it.
    query->setStatement({s.name, ordenado(s.oracle, field), ordenado(s.sqlite, field)});
    // The new order shows only after the query has run again.
    query->open();
}

} // namespace dialogs
