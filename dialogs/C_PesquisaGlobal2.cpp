/*
 * Searches a caller's statement by field, operator and value, in a dialog whose base class serves
 * two variants that differ in layout and in some rules. abrir wraps the statement, opens it,
 * prepares the search panel, shows the dialog and returns a field of the chosen row. While it is
 * open, pesquisar rewrites the statement with a filter and a title click rewrites it with an
 * order. Both start from the text Query holds at that moment, so one builds on what the other
 * left. TF_PesquisaGlobal2 is variant Dois: it connects the search button and gives callers Open.
 */
#include "dialogs/C_PesquisaGlobal2.h"
#include "dialogs/MenuKeys.h"

#include "controls/DBGrid.h"
#include "controls/Glyphs.h"
#include "dialogs/SqlClauses.h"
#include "platform/app/Dispatcher.h"
#include "platform/app/WaitCursor.h"
#include "platform/i18n/LangComponent.h"
#include "platform/data/Query.h"

#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace dialogs {

namespace {
// The button joins no layout, so the caller has to give it its geometry.
QToolButton* botao(QWidget* parent, const QString& name, const QString& text)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(text);
    b->setAutoRaise(true);
    return b;
}

// A statement's texts rewritten line by line, each dialect alike.
template <class F>
data::Statement reescrito(const data::Statement& s, F rewrite)
{
    // The text is cut at line breaks, handed over as a list and joined again: "select a\nfrom t"
    // reaches rewrite as two lines. A dialect left empty stays empty, since splitting it would
    // hand over one empty line to be rewritten.
    auto one = [&](const QString& text) {
        return text.isEmpty() ? text : rewrite(text.split(QLatin1Char('\n'))).join(QLatin1Char('\n'));
    };
    return {s.name, one(s.oracle), one(s.sqlite)};
}
} // namespace

// The variant is kept because the design is built later, at the first show or in abrir. Query
// exists from here on, while the widgets are null until then.
TF_PesquisaPredicado::TF_PesquisaPredicado(Variante variante, QWidget* owner)
    : TF_Global_Form5(owner), variante_(variante)
{
    const bool v5 = variante == Variante::Cinco;
    setCaption(QStringLiteral("Pesquisa "));
    if (v5)
        setFixedSize(540, 438);
    else
        setFixedSize(705, 440);
    Query = new data::Query(this);
    Query->setObjectName(QStringLiteral("Query"));
}

// Builds both variants from one body, v5 choosing sizes, texts and places. It makes the search
// button but does not connect it; completarDesenho does that for TF_PesquisaGlobal2.
void TF_PesquisaPredicado::montarDesenho()
{
    const bool v5 = variante_ == Variante::Cinco;
    B_OK = addToolBarButton(QStringLiteral("B_OK"), QStringLiteral("&OK"), controls::Glyph::Confirmar, {76, 26});
    B_Cancela = addToolBarButton(QStringLiteral("B_Cancela"), QStringLiteral("&Cancela"), controls::Glyph::Cancelar, {76, 26});

    auto* client = new QVBoxLayout(ClientArea());
    client->setContentsMargins(0, 0, 0, 0);
    client->setSpacing(0);
    Panel1 = new QFrame(ClientArea());
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameShape(QFrame::StyledPanel);
    Panel1->setFixedHeight(v5 ? 54 : 51);
    ComboBox1 = new QComboBox(Panel1);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setGeometry(2, 3, 145, 21);
    ComboBox2 = new QComboBox(Panel1);
    ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
    ComboBox2->setGeometry(v5 ? 152 : 150, 3, 81, 21);
    // The order of these lists is part of the contract, as DefaultOperator is a position counted
    // from 1. A value of 1 means Iniciado in variant 5 and Contendo in variant 2, while 4 is the
    // equals sign in both.
    ComboBox2->addItems(v5 ? QStringList{"Iniciado", "Finalizado", "Contendo", "=", "<", "<=", ">", ">=", "<>"}
                           : QStringList{"Contendo", "Iniciado", "Finalizado", "=", "<", "<=", ">", ">=", "<>"});
    Word_Search = new QLineEdit(Panel1);
    Word_Search->setObjectName(QStringLiteral("Word_Search"));
    Word_Search->setGeometry(v5 ? 237 : 234, 3, 196, 21);
    RadioMaiuscula = new QRadioButton(QStringLiteral("&Maiúsculas"), Panel1);
    RadioMaiuscula->setObjectName(QStringLiteral("RadioMaiuscula"));
    RadioMinuscula = new QRadioButton(QStringLiteral("Mi&núsculas"), Panel1);
    RadioMinuscula->setObjectName(QStringLiteral("RadioMinuscula"));
    RadioIdentico = new QRadioButton(QStringLiteral("&Idêntico"), Panel1);
    RadioIdentico->setObjectName(QStringLiteral("RadioIdentico"));
    // Variant 5 stacks the buttons in steps of 16, ending at 52 in a panel 54 high; variant 2 sets
    // them in a row under the value, ending at 46 of 51.
    if (v5) {
        RadioMaiuscula->setGeometry(435, 4, 100, 16);
        RadioMinuscula->setGeometry(435, 20, 100, 16);
        RadioIdentico->setGeometry(435, 36, 100, 16);
    } else {
        RadioMaiuscula->setGeometry(9, 28, 100, 18);
        RadioMinuscula->setGeometry(110, 28, 100, 18);
        RadioIdentico->setGeometry(216, 28, 100, 18);
    }
    // Matches the case pesquisar takes when neither of the other two is checked.
    RadioMaiuscula->setChecked(true);
    client->addWidget(Panel1);

    DBGrid1 = new controls::TDBGrid(ClientArea());
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    client->addWidget(DBGrid1, 1);
    DBGrid1->setDataSource(Query);

    if (v5) {
        // Its own button beside the first tool bar's.
        botao_ = addToolBarButton(QStringLiteral("B_Localiza"), QStringLiteral("&Localizar"), controls::Glyph::Localizar,
                                  {65, 26});
        botao_->setToolTip(QStringLiteral("Localiza um registro"));
        // Disabling it stops the mouse alone: F3 and Enter reach pesquisar through the menu items'
        // handlers, which do not go through this button.
        botao_->setEnabled(false);
    } else {
        botao_ = botao(Panel1, QStringLiteral("B_Pesquisa"), QStringLiteral("&Pesquisar"));
        botao_->setGeometry(350, 27, 81, 21);
    }

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Pesquisar1 = acao(PopupMenu1, QStringLiteral("Pesquisar1"), v5 ? QStringLiteral("&Localizar") : QStringLiteral("&Pesquisar"),
                      QKeySequence(Qt::Key_F3));
    PopupMenu1->addSeparator()->setObjectName(QStringLiteral("N1"));
    OK1 = acao(PopupMenu1, QStringLiteral("OK1"), QStringLiteral("OK"), QKeySequence(Qt::Key_Return));
    Cancela1 = acao(PopupMenu1, QStringLiteral("Cancela1"), QStringLiteral("Cancela"), QKeySequence(Qt::Key_Escape));
    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    Localizar1 = acao(PopupMenu2, QStringLiteral("Localizar1"), v5 ? QStringLiteral("Localizar") : QStringLiteral("&Localizar"),
                      QKeySequence(Qt::Key_Return));
    for (QWidget* w : {static_cast<QWidget*>(this), static_cast<QWidget*>(DBGrid1)}) {
        w->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(w, &QWidget::customContextMenuRequested, this,
                [this, w](const QPoint& at) { PopupMenu1->popup(w->mapToGlobal(at)); });
    }
    // In variant 5 this menu takes the place of the line edit's own; in variant 2 the line edit
    // keeps its own and the menu belongs to the panel around it. keyPressEvent draws the same line
    // for Enter.
    QWidget* menu2 = v5 ? static_cast<QWidget*>(Word_Search) : static_cast<QWidget*>(Panel1);
    menu2->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(menu2, &QWidget::customContextMenuRequested, this,
            [this, menu2](const QPoint& at) { PopupMenu2->popup(menu2->mapToGlobal(at)); });

    app::on(B_OK, &QToolButton::clicked, this, [this](bool) { B_OKClick(B_OK); });
    app::on(B_Cancela, &QToolButton::clicked, this, [this](bool) { B_CancelaClick(B_Cancela); });
    app::on(Pesquisar1, &QAction::triggered, this, [this](bool) { Pesquisar1Click(Pesquisar1); });
    app::on(OK1, &QAction::triggered, this, [this](bool) { OK1Click(OK1); });
    app::on(Cancela1, &QAction::triggered, this, [this](bool) { Cancela1Click(Cancela1); });
    app::on(Localizar1, &QAction::triggered, this, [this](bool) { Localizar1Click(Localizar1); });
    app::on(DBGrid1, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex&) { DBGrid1DblClick(DBGrid1); });
    app::on(DBGrid1, &controls::TDBGrid::titleClick, this, [this](int column) { DBGrid1TitleClick(column); });
    // The column titles and the fields' list are the caller's statement's.
    // An operator keeps its Portuguese name as its data: the filter is
    // written from that, whatever the language shown.
    traduzirDesenho({B_OK, B_Cancela, RadioMaiuscula, RadioMinuscula, RadioIdentico, botao_, Pesquisar1, OK1, Cancela1,
                     Localizar1});
    for (int i = 0; i < ComboBox2->count(); ++i) {
        // Must be stored before the translation is registered, since a translation replaces the
        // item's text. pesquisar reads this data back.
        ComboBox2->setItemData(i, ComboBox2->itemText(i));
        // The callback finds its item by position, so the operators must keep their places after
        // this.
        siLang()->add(
            ComboBox2, [lista = ComboBox2, i](const QString& texto) { lista->setItemText(i, texto); },
            ComboBox2->itemText(i));
    }
    // Comes last so that a variant finds every component made, the search button included.
    completarDesenho();
}

TF_PesquisaPredicado::~TF_PesquisaPredicado() = default;

// The qualified name matters: without it the method would find itself first and call itself
// without end.
QString TF_PesquisaPredicado::Predicado(const QString& operador, const QString& valor)
{
    return dialogs::Predicado(operador, valor);
}

// Returns null alike for a cancel, an empty result and a ResultField outside the fields. Both
// field numbers and the operator count from 1.
QVariant TF_PesquisaPredicado::abrir(const data::Statement& sql, int ResultField, int DefaultField,
                                     int DefaultOperator, pgStyle Style, const QString& orderField)
{
    const bool v5 = variante_ == Variante::Cinco;
    // The combo boxes and the panel are set below, before exec shows the dialog, so the design
    // cannot wait for the first show.
    carregarDesenho();
    // 1.-2.
    Query->close();
    // Only variant 5 hands its order field on; for the other an empty name goes in whatever the
    // caller gave.
    Query->setStatement(reescrito(sql, [&](const QStringList& lines) {
        return envolverConsulta(lines.join(QLatin1Char('\n')), v5 ? orderField : QString());
    }));
    // 3. A statement that cannot open fails here, before the dialog shows.
    Query->open();
    // 4.
    if (Style == pgWordSearch) {
        botao_->show();
        Panel1->show();
        Pesquisar1->setEnabled(true);
        ComboBox1->clear();
        // The names come from the query just opened, so the list follows the caller's statement at
        // each call.
        ComboBox1->addItems(Query->fieldNames());
        // A DefaultField of 3 selects index 2; 0 gives -1, which leaves no field selected.
        ComboBox1->setCurrentIndex(DefaultField - 1);
        ComboBox2->setCurrentIndex(DefaultOperator - 1);
        if (v5) {
            // The default field counts the ROWID entry, which then leaves
            // the list.
            for (int i = ComboBox1->count() - 1; i >= 0; --i)
                if (ComboBox1->itemText(i).toUpper() == QLatin1String("ROWID")) {
                    // The selection was made first and follows its item. With ROWID, CODE and
                    // NAME, a DefaultField of 2 selects CODE at index 1, and CODE stays selected
                    // at index 0 once ROWID is gone. The query itself keeps the field, so
                    // ResultField still counts it.
                    ComboBox1->removeItem(i);
                    break;
                }
            Tag = 1;
        }
    } else {
        // The dialog is kept between calls, so both branches set every one of these states anew;
        // otherwise a call without the search would show the panel of the call before.
        botao_->hide();
        Panel1->hide();
        Pesquisar1->setEnabled(false);
        if (v5)
            Tag = 0;
    }
    // 5.-6.
    QVariant result;
    // exec comes first in the condition, because the row to test is the one current when the
    // dialog ends. A ResultField of 1 reads cell 0.
    if (exec() == QDialog::Accepted && Query->isActive() && !Query->isEmpty() && ResultField >= 1
        && ResultField <= Query->fieldCount())
        result = Query->currentCell(ResultField - 1);
    Query->close();
    return result;
}

// Filters the rows by the panel's choices. In variant 2 it ends once the query is open; in variant
// 5 it goes on to confirm a lone row or to stop at the first of several. Callers must therefore
// expect that it may not return normally.
void TF_PesquisaPredicado::pesquisar()
{
    {
        // The inner block ends the wait cursor before a lone row confirms the dialog.
        app::WaitCursor wait;
        const Caixa caixa = RadioMinuscula->isChecked() ? Caixa::Minusculas
            : RadioIdentico->isChecked()                 ? Caixa::Identico
                                                         : Caixa::Maiusculas;
        const QString field = ComboBox1->currentText();
        // Reads the Portuguese name kept as the item's data, not the text shown, which may be
        // translated.
        const QString operador = ComboBox2->currentData().toString();
        const QString valor = Word_Search->text();
        Query->setStatement(reescrito(Query->statement(), [&](const QStringList& lines) {
            return filtrarPor(lines, field, caixa, operador, valor);
        }));
        Query->open();
    }
    if (variante_ != Variante::Cinco || Query->isEmpty())
        return;
    // Variant 5: a single row is the choice; with several, the first is
    // current and whatever started the search goes no further.
    Query->first();
    // Counts moves past the first row and gives up at two, so a long result is not walked to its
    // end. With one row the first move reaches the end or stays on the same number, leaving 0; two
    // rows give 1, and three or more give 2.
    int steps = 0;
    while (steps < 2) {
        const int before = Query->recNo();
        Query->next();
        if (Query->eof() || Query->recNo() == before)
            break;
        ++steps;
    }
    if (steps == 0) {
        B_OK->click();
    } else {
        // The count moved the current row, so it has to go back before the grid shows it.
        Query->first();
        DBGrid1->showCurrentRow();
        // Leaves through the caller, so Localizar1Click does not reach its change of focus when
        // several rows were found.
        core::Abort();
    }
}

// Enter, the menu item, a double click and a lone row in variant 5 all arrive here through the
// button's click.
void TF_PesquisaPredicado::B_OKClick(QObject*) { accept(); }
void TF_PesquisaPredicado::B_CancelaClick(QObject*) { reject(); }
void TF_PesquisaPredicado::DBGrid1DblClick(QObject*) { B_OK->click(); }
void TF_PesquisaPredicado::OK1Click(QObject*) { B_OK->click(); }
void TF_PesquisaPredicado::Cancela1Click(QObject*) { B_Cancela->click(); }

void TF_PesquisaPredicado::Pesquisar1Click(QObject*)
{
    // Clicks the search button: its handler runs whether or not it is
    // enabled, as a click made in code does.
    pesquisar();
}

void TF_PesquisaPredicado::Localizar1Click(QObject*)
{
    pesquisar();
    // Once the rows have the focus, Enter chooses a row instead of searching again.
    DBGrid1->setFocus();
}

// Starts from the statement as the last search left it, not from the one the caller gave. The
// column is turned into its field's name, since the rewrite works on the text of the query.
void TF_PesquisaPredicado::DBGrid1TitleClick(int column)
{
    app::WaitCursor wait;
    const QString field = DBGrid1->fieldName(column);
    Query->setStatement(reescrito(Query->statement(), [&](const QStringList& lines) {
        return ordenarPredicado(lines, field);
    }));
    Query->open();
}

// Enter searches from the value in both variants, and from the panel's other controls in variant 2
// alone; anywhere else, even with no focus at all, it confirms. Esc and F3 act wherever the focus
// is.
void TF_PesquisaPredicado::keyPressEvent(QKeyEvent* e)
{
    // The keys the focused control leaves reach, first, the menu of the
    // control (the value's or the search panel's), then the window's.
    QWidget* focus = focusWidget();
    const bool enter = ehEnter(e);
    const bool plain = e->modifiers() == Qt::NoModifier;
    if (enter) {
        const bool inValue = focus == Word_Search;
        const bool inPanel = focus && Panel1->isAncestorOf(focus);
        if (inValue || (inPanel && variante_ == Variante::Dois))
            Localizar1->trigger();
        else
            OK1->trigger();
    } else if (e->key() == Qt::Key_Escape && plain) {
        Cancela1->trigger();
    } else if (e->key() == Qt::Key_F3 && plain) {
        Pesquisar1->trigger();
    } else {
        TF_Global_Form5::keyPressEvent(e);
        return;
    }
    // Marks the key as used, so the dialog's own Enter and Esc handling does not act on it a
    // second time.
    e->accept();
}

// ------------------------------------------------------------- variant 2

TF_PesquisaGlobal2::TF_PesquisaGlobal2(QWidget* owner) : TF_PesquisaPredicado(Variante::Dois, owner)
{
    setObjectName(QStringLiteral("F_PesquisaGlobal2"));
}

// Runs at the end of montarDesenho, so B_Pesquisa is null until the design is built.
void TF_PesquisaGlobal2::completarDesenho()
{
    B_Pesquisa = botaoPesquisa();
    app::on(B_Pesquisa, &QToolButton::clicked, this, [this](bool) { B_PesquisaClick(B_Pesquisa); });
}

// Takes a single text for callers without one per dialect, and then follows the same path as the
// other Open.
QVariant TF_PesquisaGlobal2::Open(const QString& SQL, int ResultField, int DefaultField, int DefaultOperator,
                                  pgStyle Style)
{
    return Open(data::Statement::plain(SQL), ResultField, DefaultField, DefaultOperator, Style);
}

QVariant TF_PesquisaGlobal2::Open(const data::Statement& SQL, int ResultField, int DefaultField, int DefaultOperator,
                                  pgStyle Style)
{
    return abrir(SQL, ResultField, DefaultField, DefaultOperator, Style, QString());
}

void TF_PesquisaGlobal2::B_PesquisaClick(QObject*) { pesquisar(); }

// isVisibleTo asks whether the field would show along with the window, so the answer holds even if
// the window is not yet on the screen. When abrir has hidden the panel it is false, and the focus
// is left where it is.
void TF_PesquisaGlobal2::FormShow(QObject*)
{
    if (Word_Search->isVisibleTo(this) && Word_Search->isEnabled())
        Word_Search->setFocus();
}

} // namespace dialogs
