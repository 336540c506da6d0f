#pragma once
// TF_Print_Form5: the base of every report window. The white tool bar with
// the view, print, export, send and close buttons; Enter moves to the next
// field (controls::EnterRule, the rule the simple window bases share); the
// view and print commands run as guarded commands (controls::FormBase), which
// keeps them from running twice at once (so do the export and send
// commands a derived window binds); Esc does not close it; printer
// set-up; and the preview of a report.
//
// Handlers are bound by name: each is a virtual operation, so a derived
// window's handler of the same name replaces the base one (a derived handler
// that wants the base behaviour calls it first). A derived design may also
// bind a button's click to another handler with bindClick(), in its
// constructor or later. Windows are made with Create<T>(), which runs
// FormCreate once the whole design (the derived one included) is in place;
// an error of FormCreate goes to the module's handler.
#include "controls/FormBase.h"

#include <QPrinter>
#include <memory>
#include <utility>

class QToolButton;
namespace Ui { class F_Print_Form5; }
namespace data { class Query; }
namespace rpt { class Report; }
namespace i18n { class LangComponent; }
namespace controls { class EnterRule; }

namespace report_framework {

class TF_Print_Form5 : public controls::FormBase {
    Q_OBJECT
public:
    template <class T = TF_Print_Form5, class... Args>
    static T* Create(Args&&... args)
    {
        return FormBase::Create<T>(std::forward<Args>(args)...);
    }

    explicit TF_Print_Form5(QWidget* owner = nullptr);
    ~TF_Print_Form5() override;

    // For derived windows; the base reads none of them.
    data::Query* MainTable = nullptr;
    rpt::Report* ppRelatorio = nullptr;
    qint32 QuantidadeColunas = 0;
    qint32 forma_exportar = 0;
    QString caminho;

    // Components of the design.
    QToolButton* B_Visualiza = nullptr;
    QToolButton* B_Imprime = nullptr;
    QToolButton* B_Exportar = nullptr;
    QToolButton* B_Envia = nullptr;
    QToolButton* B_Sair = nullptr;
    i18n::LangComponent* siLang_F_Print_Form5 = nullptr;
    QPrinter& PrintDialog1Printer() { return printer_; }
    // Where a derived design places its controls, below the tool bar.
    QWidget* ClientArea() const;

    // Published handlers (FormCreate and FormShow: controls::FormBase).
    virtual void ToolButton6Click(QObject* sender);
    virtual void B_ConfiguraClick(QObject* sender);
    virtual void B_SairClick(QObject* sender);
    // key: the character typed (13 for Enter); set it to 0 to consume it.
    virtual void FormKeyPress(QObject* sender, QChar& key);
    virtual void B_VisualizaClick(QObject* sender);
    virtual void B_ImprimeClick(QObject* sender);
    // Shows report in a new preview window, modally; the preview is released
    // afterwards on every way out. The report's device type is left alone.
    void Preview(QObject* sender, rpt::Report* report);

    // Export of a query's rows and of a report to files. Every question and
    // message is the window's; the workbooks are written by gravarXlsx
    // (ExportXlsx.h), whole or not at all, with a wait cursor and, for a
    // long export, a progress window whose cancel keeps the earlier file.
    //
    // The spreadsheet program's own export: the overwrite question, each
    // value written by its text (a number, else a date, else text), the
    // first NumeroTotalColunas fields (0: all), columns widened to their
    // texts. Errors reach the module's error handler.
    void exportar_excel(data::Query* Q_Registro, const QString& caminho, qint32 NumeroTotalColunas);
    // The worksheet "Relatório" with every field by its type, followed by
    // the empty worksheets this window has appended so far (one more each
    // call); no overwrite question; the offer to open the workbook. Errors
    // are told with the window's own message; a query closed or read again
    // under the export (LeituraInterrompida) reaches the module's error
    // handler, as for a report, and the file stays as it was.
    void exportar_excel2(data::Query* Q_Registro, const QString& caminho);
    // The report through its PDFFile device, after the overwrite question.
    // The report keeps the device settings afterwards.
    void exportar_pdf(rpt::Report* ppRelatorio, const QString& caminho);
    // The export dialog, modal, for this query and report.
    void exportar_relatorio(data::Query* Q_Registro, rpt::Report* ppRelatorio, qint32 NumeroTotalColunas);
    // Empty worksheets appended by exportar_excel2 on this window so far.
    int planilhasAcrescentadas() const { return planilhasAcrescentadas_; }

    // Binds a button's click to a handler (a derived design's binding),
    // replacing the one bound before. The view, print, export and send
    // buttons' handlers run as guarded commands, whenever they are bound.
    void bindClick(QToolButton* button, NotifyEvent handler);
    // The caption, translated like the base's when it has a translation.
    void setCaption(const QString& caption);

    // The overwrite question for an existing file; false when the answer is No.
    bool podeGravar(const QString& caminho);

private:
    // Opens a saved workbook: the spreadsheet program, else the desktop's
    // choice, else the warning.
    void abrir_planilha(const QString& arquivo);
    void abrir_excel(const QString& arquivo);
    void abrir_openoffice(const QString& arquivo);
    // Owner of the progress window: this window, or the one the user sees
    // when this one is the export dialog's hidden engine.
    QWidget* janelaDoProgresso();

    std::unique_ptr<Ui::F_Print_Form5> ui;
    QPrinter printer_;
    controls::EnterRule* enterRule_ = nullptr;
    int planilhasAcrescentadas_ = 0;
};

} // namespace report_framework
