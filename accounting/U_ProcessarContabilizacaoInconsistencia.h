#pragma once
// "Inconsistências Contábeis": the accounting inconsistencies that the
// database recorded for an error of the online accounting integration,
// listed in a grid and printable. The error handler creates it, shows it
// only when there is something to list, and releases it after one error.
#include "dialogs/C_Form5.h"

#include <QPointer>
#include <memory>

class QLabel;
class QToolButton;
class RelatorioInconsistencia;
namespace Ui { class F_ProcessarContabilizacaoInconsistencia; }
namespace controls { class TDBGrid; }
namespace data { class Query; }
namespace rpt { class Report; }

class TF_ProcessarContabilizacaoInconsistencia : public dialogs::TF_Single_Form5 {
    Q_OBJECT
public:
    // Made through TF_Single_Form5::Create<...>(). Loading the design opens
    // Q_Inconsistencia.
    explicit TF_ProcessarContabilizacaoInconsistencia(QWidget* owner = nullptr);
    ~TF_ProcessarContabilizacaoInconsistencia() override;

    // Printed in the report header.
    QString sEmpresaContabil;
    QString sPeriodoContabil;

    // Components of the design.
    QToolButton* B_Imprime = nullptr;
    data::Query* Q_Inconsistencia = nullptr;
    controls::TDBGrid* cxGrid1 = nullptr;
    QLabel* cxGrid1Footer = nullptr;   // the view's footer: the count of rows
    rpt::Report* Relatorio = nullptr;

    void FormCreate(QObject* sender) override;
    void FormShow(QObject* sender) override;
    virtual void B_ImprimeClick(QObject* sender);
    void RelatorioBeforePrint();

    // The footer's summary: "Total:" and the count with thousands separators.
    static QString textoTotal(int registros);

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void atualizarRodape();
    // The company the printed header names.
    QString empresaDasLinhas() const;

    std::unique_ptr<Ui::F_ProcessarContabilizacaoInconsistencia> ui;
    RelatorioInconsistencia* relatorio_ = nullptr;
};

// The window while the error handler holds it.
inline QPointer<TF_ProcessarContabilizacaoInconsistencia> F_ProcessarContabilizacaoInconsistencia;

namespace accounting {

// For an error of the accounting integration: F_ProcessarContabilizacaoInconsistencia
// made, shown when there is something to list, and released through the
// queue on every way out. The module hands it to the error dialog.
void listarInconsistencias();

} // namespace accounting
