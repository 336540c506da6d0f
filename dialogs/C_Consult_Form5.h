#pragma once
// TF_Consult_Form5: a consult window on TF_Single_Form5 with the Localizar,
// Detalhes, Imprime and Gráfico buttons and the title-click sort of grids
// bound to a query. Detalhes, Imprime and Gráfico have no handler here: a
// descendant binds them.
#include "dialogs/C_Form5.h"

#include <QPrinter>
#include <memory>

class QToolButton;
namespace Ui { class F_Consult_Form5_ToolBar; }
namespace controls { class TDBGrid; }

namespace dialogs {

class TF_Consult_Form5 : public TF_Single_Form5 {
    Q_OBJECT
public:
    explicit TF_Consult_Form5(QWidget* owner = nullptr);
    ~TF_Consult_Form5() override;

    // Components of the design.
    QToolButton* B_Localiza = nullptr;
    QToolButton* b_detalhe = nullptr;
    QToolButton* b_imprime = nullptr;
    QToolButton* b_grafico = nullptr;
    // Printer selection for descendants (PrintDialog1).
    QPrinter& PrintDialog1Printer() { return printer_; }

    // Published handlers.
    virtual void B_LocalizaClick(QObject* sender);
    // Re-sorts the grid by the column whose title was clicked (column of
    // grid), rewriting the sort part of the grid's query and opening it
    // again. Nothing binds it here: a descendant binds it to a grid's title
    // clicks with bindTitleClick().
    virtual void CliqueTitulo(controls::TDBGrid* grid, int column);

    void bindTitleClick(controls::TDBGrid* grid);

private:
    std::unique_ptr<Ui::F_Consult_Form5_ToolBar> ui;
    QPrinter printer_;
};

} // namespace dialogs
