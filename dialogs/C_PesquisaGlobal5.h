#pragma once
// TF_PesquisaGlobal5: the predicate search dialog (C_PesquisaGlobal2.h)
// with an initial sort column, a hidden ROWID column, its search button in
// the tool bar (enabled while there is a value), the focus on the value
// when it opens, and a search that finds a single row choosing it at once.
#include "dialogs/C_PesquisaGlobal2.h"

namespace dialogs {

class TF_PesquisaGlobal5 : public TF_PesquisaPredicado {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal5(QWidget* owner = nullptr);

    // As TF_PesquisaGlobal2's, then OrderField: the column of the initial
    // sort, empty for none. ResultField and DefaultField count a ROWID
    // column as the query has it.
    QVariant Open(const QString& SQL, int ResultField, int DefaultField, int DefaultOperator, pgStyle Style,
                  const QString& OrderField);
    QVariant Open(const data::Statement& SQL, int ResultField, int DefaultField, int DefaultOperator, pgStyle Style,
                  const QString& OrderField);

    QToolButton* B_Localiza = nullptr;

    void B_LocalizaClick(QObject* sender);
    void Word_SearchChange(QObject* sender);
    void QueryAfterOpen();
    void FormShow(QObject* sender) override;

protected:
    void completarDesenho() override;
};

} // namespace dialogs

inline QPointer<dialogs::TF_PesquisaGlobal5> F_PesquisaGlobal5;
