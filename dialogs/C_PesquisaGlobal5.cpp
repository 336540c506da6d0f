/*
 * Completes the shared predicate dialog as its variant 5: it takes the base's search button under
 * its own name, ties the value box and the query to its handlers, and passes Open on to abrir. The
 * base runs completarDesenho once the shared part is built; until then B_Localiza is null.
 */
#include "dialogs/C_PesquisaGlobal5.h"

#include "controls/DBGrid.h"
#include "platform/app/Dispatcher.h"
#include "platform/data/Query.h"

#include <QLineEdit>
#include <QToolButton>

namespace dialogs {

TF_PesquisaGlobal5::TF_PesquisaGlobal5(QWidget* owner) : TF_PesquisaPredicado(Variante::Cinco, owner)
{
    setObjectName(QStringLiteral("F_PesquisaGlobal5"));
}

void TF_PesquisaGlobal5::completarDesenho()
{
    // Set before the connections below, as Word_SearchChange uses this pointer whenever the text
    // changes.
    B_Localiza = botaoPesquisa();
    app::on(B_Localiza, &QToolButton::clicked, this, [this](bool) { B_LocalizaClick(B_Localiza); });
    app::on(Word_Search, &QLineEdit::textChanged, this, [this](const QString&) { Word_SearchChange(Word_Search); });
    // After the grid has read the query's columns.
    app::on(Query, &data::Query::afterOpen, this, [this] { QueryAfterOpen(); });
    Word_Search->setFocus();
}

QVariant TF_PesquisaGlobal5::Open(const QString& SQL, int ResultField, int DefaultField, int DefaultOperator,
                                  pgStyle Style, const QString& OrderField)
{
    return Open(data::Statement::plain(SQL), ResultField, DefaultField, DefaultOperator, Style, OrderField);
}

QVariant TF_PesquisaGlobal5::Open(const data::Statement& SQL, int ResultField, int DefaultField, int DefaultOperator,
                                  pgStyle Style, const QString& OrderField)
{
    return abrir(SQL, ResultField, DefaultField, DefaultOperator, Style, OrderField);
}

void TF_PesquisaGlobal5::B_LocalizaClick(QObject*) { pesquisar(); }

// The text is not trimmed here, so a value of blanks alone still enables the button.
void TF_PesquisaGlobal5::Word_SearchChange(QObject*) { B_Localiza->setEnabled(!Word_Search->text().isEmpty()); }

void TF_PesquisaGlobal5::QueryAfterOpen()
{
    // Hidden rather than removed: the column keeps its index among the others.
    for (int c = 0; c < DBGrid1->model()->columnCount(); ++c)
        if (DBGrid1->fieldName(c).toUpper() == QLatin1String("ROWID"))
            DBGrid1->setColumnHidden(c, true);
}

void TF_PesquisaGlobal5::FormShow(QObject*)
{
    // With the whole value selected, the next typing replaces it.
    if (Tag == 1) {
        Word_Search->setFocus();
        Word_Search->selectAll();
    } else {
        DBGrid1->setFocus();
    }
}

} // namespace dialogs
