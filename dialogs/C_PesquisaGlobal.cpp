/*
 * Runs a modal search over a query the caller writes and hands back one field of the row picked.
 * The constructor makes Query alone; the first show builds the widgets, and FormShow resets the
 * word and opens the query. From there the search button sets the WordSearch parameter and runs
 * the query again, while a click on a title rewrites the statement's text. Buttons, menu items,
 * double clicks and keys come down to the same few handlers; those that confirm end in accept, and
 * Open then copies the row before it closes the query.
 */
#include "dialogs/C_PesquisaGlobal.h"
#include "dialogs/MenuKeys.h"

#include "controls/DBGrid.h"
#include "controls/Glyphs.h"
#include "dialogs/SqlClauses.h"
#include "platform/app/Dispatcher.h"
#include "platform/app/Messages.h"
#include "platform/app/WaitCursor.h"
#include "platform/core/Errors.h"
#include "platform/data/Query.h"

#include <QAction>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace dialogs {

// The widgets stay null until the first show, so a caller that wants to touch one earlier must
// call carregarDesenho first.
TF_PesquisaGlobal::TF_PesquisaGlobal(QWidget* owner) : TF_Global_Form5(owner)
{
    setObjectName(QStringLiteral("F_PesquisaGlobal"));
    setCaption(QStringLiteral("Pesquisa "));
    // Replaces the 398 by 210 that the base class fixed.
    setFixedSize(426, 336);
    // The caller fills the query before Open: it exists from the start.
    Query = new data::Query(this);
    Query->setObjectName(QStringLiteral("Query"));
}

// setVisible has built the design before this event comes, so none of the widgets below is null,
// not even at the first show.
void TF_PesquisaGlobal::showEvent(QShowEvent* event)
{
    TF_Global_Form5::showEvent(event);
    // Tab follows the reading of the search: the word, how it is sought,
    // "Pesquisar", then the rows and what ends the dialog.
    const QList<QWidget*> ordem{Word_Search, RadioButton1, RadioButton2, RadioButton3,
                                B_Pesquisa,  DBGrid1,      B_OK,         B_Cancela};
    // Links each widget to the one before it: i = 1 puts RadioButton1 after Word_Search, and i = 7
    // puts B_Cancela after B_OK.
    for (qsizetype i = 1; i < ordem.size(); ++i)
        QWidget::setTabOrder(ordem[i - 1], ordem[i]);
}

// Makes the widgets first, then the menus, the connections and the translations, since each step
// uses pointers set by an earlier one. It counts on carregarDesenho to run it once: a second run
// would lay a second set of controls over the first.
void TF_PesquisaGlobal::montarDesenho()
{
    B_OK = addToolBarButton(QStringLiteral("B_OK"), QStringLiteral("&OK"), controls::Glyph::Confirmar, {76, 26});
    B_Cancela = addToolBarButton(QStringLiteral("B_Cancela"), QStringLiteral("&Cancela"), controls::Glyph::Cancelar, {76, 26});

    auto* client = new QVBoxLayout(ClientArea());
    client->setContentsMargins(0, 0, 0, 0);
    client->setSpacing(0);

    Panel1 = new QFrame(ClientArea());
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameShape(QFrame::StyledPanel);
    // The panel's children are placed by hand, outside any layout: the lowest start at 39 and are
    // 21 high, so they end at 60, within these 62.
    Panel1->setFixedHeight(62);
    Label1 = new QLabel(QStringLiteral("Modo de Pesquisa:"), Panel1);
    Label1->setGeometry(4, 10, 100, 16);
    QFont italic(QStringLiteral("Times New Roman"));
    italic.setItalic(true);
    RadioButton1 = new QRadioButton(QStringLiteral("Conteúdo"), Panel1);
    RadioButton1->setObjectName(QStringLiteral("RadioButton1"));
    RadioButton1->setToolTip(QStringLiteral("Considera o conteúdo do campo para executar a pesquisa"));
    RadioButton1->setGeometry(106, 8, 90, 20);
    RadioButton2 = new QRadioButton(QStringLiteral("Iniciado por"), Panel1);
    RadioButton2->setObjectName(QStringLiteral("RadioButton2"));
    RadioButton2->setToolTip(QStringLiteral("Considera o início do campo para executar a pesquisa"));
    RadioButton2->setGeometry(200, 8, 100, 20);
    RadioButton3 = new QRadioButton(QStringLiteral("Finalizado por"), Panel1);
    RadioButton3->setObjectName(QStringLiteral("RadioButton3"));
    RadioButton3->setToolTip(QStringLiteral("Considera o final do campo para executar a pesquisa"));
    RadioButton3->setGeometry(304, 8, 110, 20);
    for (QRadioButton* r : {RadioButton1, RadioButton2, RadioButton3})
        r->setFont(italic);
    // The three buttons share Panel1 as parent, which makes them exclude one another. One is
    // checked from the start, so the mode shown agrees with the one definirPadrao falls back on.
    RadioButton1->setChecked(true);
    Word_Search = new QLineEdit(Panel1);
    Word_Search->setObjectName(QStringLiteral("Word_Search"));
    Word_Search->setGeometry(1, 39, 311, 21);
    B_Pesquisa = new QToolButton(Panel1);
    B_Pesquisa->setObjectName(QStringLiteral("B_Pesquisa"));
    B_Pesquisa->setText(QStringLiteral("&Pesquisar"));
    B_Pesquisa->setAutoRaise(true);
    B_Pesquisa->setGeometry(319, 39, 81, 21);
    client->addWidget(Panel1);

    DBGrid1 = new controls::TDBGrid(ClientArea());
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    QFont bold = DBGrid1->horizontalHeader()->font();
    bold.setBold(true);
    DBGrid1->horizontalHeader()->setFont(bold);
    // The stretch of 1 gives the grid all the height left over, the panel's too when FormShow
    // hides it.
    client->addWidget(DBGrid1, 1);

    DBGrid1->setDataSource(Query);

    // The grid's context menu and its short cuts.
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Pesquisar1 = acao(PopupMenu1, QStringLiteral("Pesquisar1"), QStringLiteral("&Pesquisar"), QKeySequence(Qt::Key_F3));
    PopupMenu1->addSeparator()->setObjectName(QStringLiteral("N1"));
    // Return is also the key of Pesquisar2 below; keyPressEvent chooses between the two by where
    // the focus is.
    OK1 = acao(PopupMenu1, QStringLiteral("OK1"), QStringLiteral("OK"), QKeySequence(Qt::Key_Return));
    Cancela1 = acao(PopupMenu1, QStringLiteral("Cancela1"), QStringLiteral("Cancela"), QKeySequence(Qt::Key_Escape));
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    // A scroll area reports this position in its viewport's coordinates, hence the mapping through
    // the viewport and not the grid.
    connect(DBGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu1->popup(DBGrid1->viewport()->mapToGlobal(at)); });
    // The search panel's.
    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    Pesquisar2 = acao(PopupMenu2, QStringLiteral("Pesquisar2"), QStringLiteral("&Localizar"), QKeySequence(Qt::Key_Return));
    Panel1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Panel1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu2->popup(Panel1->mapToGlobal(at)); });

    app::on(B_OK, &QToolButton::clicked, this, [this](bool) { B_OKClick(B_OK); });
    app::on(B_Cancela, &QToolButton::clicked, this, [this](bool) { B_CancelaClick(B_Cancela); });
    app::on(B_Pesquisa, &QToolButton::clicked, this, [this](bool) { B_PesquisaClick(B_Pesquisa); });
    app::on(Pesquisar1, &QAction::triggered, this, [this](bool) { Pesquisar1Click(Pesquisar1); });
    app::on(OK1, &QAction::triggered, this, [this](bool) { OK1Click(OK1); });
    app::on(Cancela1, &QAction::triggered, this, [this](bool) { Cancela1Click(Cancela1); });
    app::on(Pesquisar2, &QAction::triggered, this, [this](bool) { Pesquisar2Click(Pesquisar2); });
    app::on(DBGrid1, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex&) { DBGrid1DblClick(DBGrid1); });
    app::on(DBGrid1, &controls::TDBGrid::titleClick, this, [this](int column) { DBGrid1TitleClick(column); });
    // The column titles are the caller's statement's.
    traduzirDesenho({B_OK, B_Cancela, Label1, RadioButton1, RadioButton2, RadioButton3, B_Pesquisa, Pesquisar1, OK1,
                     Cancela1, Pesquisar2});
}

TF_PesquisaGlobal::~TF_PesquisaGlobal() = default;

// Shows the dialog and waits for it to end. On cancel it returns null and leaves Results as the
// last confirmation filled it, so GetResults still answers with that older row.
QVariant TF_PesquisaGlobal::Open()
{
    QVariant result;
    if (exec() == QDialog::Accepted) {
        // An empty result gives nulls, one per field.
        const bool row = Query->isActive() && !Query->isEmpty();
        // All the fields are copied, not just the one returned, because GetResults is called after
        // the query has closed. ResultField counts from 1: a value of 2 reads Results at 1, and a
        // number outside the list gives a null.
        Results.clear();
        for (int i = 0; i < Query->fieldCount(); ++i)
            Results << (row ? Query->currentCell(i) : QVariant());
        result = Results.value(ResultField - 1);
    }
    // Closed after a cancel as well; the row's values must have been copied by this point.
    Query->close();
    return result;
}

// A number below 1 or past the last field gives a null, as does any number before the first
// confirmation.
QVariant TF_PesquisaGlobal::GetResults(int index) const { return Results.value(index - 1); }

// Turns the word and the mode checked into the value of the WordSearch parameter. It reads the
// widgets, so the design must exist, and it has to run before the query opens for the new word to
// count.
void TF_PesquisaGlobal::definirPadrao()
{
    const ModoPesquisa modo = RadioButton2->isChecked() ? ModoPesquisa::IniciadoPor
        : RadioButton3->isChecked()                      ? ModoPesquisa::FinalizadoPor
                                                         : ModoPesquisa::Conteudo;
    Query->paramByName(QStringLiteral("WordSearch")).setAsString(padraoPesquisa(Word_Search->text(), modo));
}

void TF_PesquisaGlobal::B_PesquisaClick(QObject*)
{
    definirPadrao();
    // The parameter alone changes nothing on the screen: the query has to be closed and opened
    // again to fetch rows for it.
    Query->close();
    Query->open();
}

void TF_PesquisaGlobal::B_OKClick(QObject*) { accept(); }

void TF_PesquisaGlobal::B_CancelaClick(QObject*) { reject(); }

// Brings the dialog back to its starting state at a show: the word is emptied before definirPadrao
// reads it, so a word from an earlier search does not filter the new rows. The mode checked and
// any order written by a title click stay. Without WordSearch the parameter is left alone and the
// query opens just as the caller filled it.
void TF_PesquisaGlobal::FormShow(QObject*)
{
    Pesquisar1->setEnabled(WordSearch);
    Word_Search->clear();
    Query->close();
    if (WordSearch) {
        Panel1->show();
        Word_Search->setFocus();
        definirPadrao();
    } else {
        Panel1->hide();
        DBGrid1->setFocus();
    }
    Query->open();
}

// Goes through the button, as OK1Click does, so there is one way to confirm; a click made in code
// does nothing while the button is disabled.
void TF_PesquisaGlobal::DBGrid1DblClick(QObject*) { B_OK->click(); }
// The menu items run the search button's handler themselves, so that a
// search that fails ends the item's action too (the focus stays).
void TF_PesquisaGlobal::Pesquisar1Click(QObject*) { B_PesquisaClick(B_Pesquisa); }
void TF_PesquisaGlobal::OK1Click(QObject*) { B_OK->click(); }
void TF_PesquisaGlobal::Cancela1Click(QObject*) { B_Cancela->click(); }

// With the focus moved to the rows, the next Enter confirms the current one instead of searching
// again.
void TF_PesquisaGlobal::Pesquisar2Click(QObject*)
{
    B_PesquisaClick(B_Pesquisa);
    DBGrid1->setFocus();
}

// The order in force is held by the statement's own text and not by a field of the class, so each
// click works on what the previous one wrote.
void TF_PesquisaGlobal::DBGrid1TitleClick(int column)
{
    app::WaitCursor wait;
    const QString field = DBGrid1->fieldName(column);
    // The statement as it was, with the values of its parameters: the
    // query keeps the values of the names that stay.
    const data::Statement before = Query->statement();
    // Both dialects are rewritten alike. An empty text is passed through untouched, because
    // splitting it would give one empty line and not an empty list.
    auto rewrite = [&](const QString& text) {
        return text.isEmpty() ? text
                              : ordenarAlternando(text.split(QLatin1Char('\n')), field).join(QLatin1Char('\n'));
    };
    Query->setStatement({before.name, rewrite(before.oracle), rewrite(before.sqlite)});
    try {
        Query->open();
    } catch (const core::SilentAbort&) {
        throw;
    } catch (const std::exception&) {
        app::Messages::show(QStringLiteral("Erro no filtro!"), app::MsgType::Error);
        // Puts back the text saved before the rewrite and opens it, so the user returns to the
        // rows as they were before the click. The Abort then ends the command.
        Query->setStatement(before);
        Query->close();
        Query->open();
        core::Abort();
    }
}

void TF_PesquisaGlobal::keyPressEvent(QKeyEvent* e)
{
    // The keys the focused control leaves reach the menu of where the focus
    // is: the grid's (Enter, Esc, F3), the search panel's (Enter). Esc and
    // Enter go nowhere else: no default button, no cancel of the dialog's own.
    QWidget* focus = focusWidget();
    // isAncestorOf does not count the widget itself, so the grid is compared on its own as well.
    const bool inGrid = focus && (focus == DBGrid1 || DBGrid1->isAncestorOf(focus));
    const bool inPanel = focus && Panel1->isAncestorOf(focus);
    if (ehEnter(e)) {
        if (inGrid)
            OK1->trigger();
        else if (inPanel)
            Pesquisar2->trigger();
    } else if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        // Esc with the focus outside the grid triggers nothing, yet it is still accepted below,
        // which keeps it from closing the dialog.
        if (inGrid)
            Cancela1->trigger();
    } else if (e->key() == Qt::Key_F3 && e->modifiers() == Qt::NoModifier && inGrid) {
        Pesquisar1->trigger();
    } else {
        TF_Global_Form5::keyPressEvent(e);
        return;
    }
    e->accept();
}

} // namespace dialogs
