#pragma once
// ABT050 "Relatório de Saldo Disponível por Vencimento": company, period and
// form (synthetic or analytic) of the daily cash available for cattle
// purchasing, shown in the preview or printed.
#include "report_framework/C_Print_Form5.h"

#include <QDateTime>
#include <QPointer>
#include <memory>
#include <optional>
#include <utility>

class QRadioButton;
class RelatoriosSaldoDisponivel;
namespace Ui { class F_RSaldoDisponivelVencimento; }
namespace controls { class TDBLookupComboBox; class TDateEdit; }

class TF_RSaldoDisponivelVencimento : public report_framework::TF_Print_Form5 {
    Q_OBJECT
public:
    // Made through TF_Print_Form5::Create<TF_RSaldoDisponivelVencimento>().
    explicit TF_RSaldoDisponivelVencimento(QWidget* owner = nullptr);
    ~TF_RSaldoDisponivelVencimento() override;

    // Modal: shown only when the server's clock and ours agree; modeless:
    // shown at once, hidden (not destroyed) on close.
    void Exibir(bool modal);
    // The clocks agree when they are at most three hours apart, to the second.
    static bool RelogiosConferem(const QDateTime& servidor, const QDateTime& local);

    void FormShow(QObject* sender) override;
    void B_VisualizaClick(QObject* sender) override;
    // Checks the filters as the view command does, runs the chosen report's
    // query and opens the export dialog with that query and report.
    virtual void B_ExportarClick(QObject* sender);

    // Components of the design.
    controls::TDBLookupComboBox* DBLookupComboBox1 = nullptr;
    controls::TDateEdit* AdrockDateTimeEdit1 = nullptr;
    controls::TDateEdit* AdrockDateTimeEdit2 = nullptr;
    QRadioButton* rbAnalitico = nullptr;
    QRadioButton* rbSintetico = nullptr;
    data::Query* Q_empresa = nullptr;
    // The report definitions with their queries; they fill their own texts
    // before printing.
    RelatoriosSaldoDisponivel& Relatorios() const { return *relatorios_; }

private:
    // The filters checked (the silent abort after the message when the
    // period is reversed), the totals and the chosen report's query run;
    // lerAoPedir: the report's rows read as its pages ask for them (view),
    // else read whole before anything (export); adiante: read once, forward
    // only, none kept (print, which lays the report out once).
    std::pair<data::Query*, rpt::Report*> abrirConsultas(bool lerAoPedir, bool adiante = false);

    std::unique_ptr<Ui::F_RSaldoDisponivelVencimento> ui;
    RelatoriosSaldoDisponivel* relatorios_ = nullptr;
    std::optional<QByteArray> logotipo_;
};

// The window of the last call of the entry point; null once that window is
// gone (a modal call releases its window when it returns).
inline QPointer<TF_RSaldoDisponivelVencimento> F_RSaldoDisponivelVencimento;

// Body of the exported Ex_F_RSaldoDisponivelVencimento.
void Ex_F_RSaldoDisponivelVencimento_Execute(bool modal);
