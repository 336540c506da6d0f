#pragma once
// TF_RelatorioExportar: the small dialog in which the user exports the data
// of a report window as a spreadsheet or its report as a PDF file. A report
// window opens it through TF_Print_Form5::exportar_relatorio. The files are
// written by a hidden report window base that lives as long as the dialog
// (so its spreadsheet component keeps its workbook between exports).
#include "dialogs/C_Consult_Form5.h"

#include <QPointer>
#include <memory>

class QComboBox;
class QFileDialog;
class QLabel;
class QLineEdit;
class QToolButton;
namespace Ui { class F_RelatorioExportar; }
namespace data { class Query; }
namespace rpt { class Report; }

namespace report_framework {

class TF_Print_Form5;

class TF_RelatorioExportar : public dialogs::TF_Consult_Form5 {
    Q_OBJECT
public:
    // Made through TF_Single_Form5::Create<TF_RelatorioExportar>().
    explicit TF_RelatorioExportar(QWidget* owner = nullptr);
    ~TF_RelatorioExportar() override;

    // Components of the design.
    QComboBox* cxComboFormaExportar = nullptr;
    QFileDialog* SaveDialog1 = nullptr;
    QLineEdit* caminho = nullptr;
    QToolButton* b_arquivo = nullptr;
    QLabel* Label11 = nullptr;
    QLabel* Label1 = nullptr;

    // Set by the opener (not owned).
    data::Query* Q_Registro = nullptr;
    rpt::Report* ppRelatorio = nullptr;
    qint32 NumeroTotalColunas = 0;

    // Published handlers.
    void FormCreate(QObject* sender) override;
    void FormShow(QObject* sender) override;
    void FormDestroy(QObject* sender) override;
    virtual void b_arquivoClick(QObject* sender);
    void B_LocalizaClick(QObject* sender) override;

    // The hidden export engine (null outside the dialog's life).
    TF_Print_Form5* motor() const { return engine_; }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    std::unique_ptr<Ui::F_RelatorioExportar> ui;
    QPointer<TF_Print_Form5> engine_;
};

// The export dialog shown now, and its hidden export engine.
inline QPointer<TF_RelatorioExportar> F_RelatorioExportar;
inline QPointer<TF_Print_Form5> F_Print_Form5;

} // namespace report_framework
