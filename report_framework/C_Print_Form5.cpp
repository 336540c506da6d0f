#include "report_framework/C_Print_Form5.h"

#include "controls/EnterRule.h"
#include "controls/Glyphs.h"
#include "platform/app/DesktopOpener.h"
#include "platform/app/Messages.h"
#include "platform/app/ModuleApplication.h"
#include "platform/app/WaitCursor.h"
#include "platform/core/Errors.h"
#include "platform/core/ScopeExit.h"
#include "platform/data/Query.h"
#include "platform/report_engine/Report.h"
#include "platform/i18n/LangComponent.h"
#include "platform/i18n/LangDispatcher.h"
#include "report_framework/ExportXlsx.h"
#include "report_framework/ProgressoRelatorio.h"
#include "report_framework/QueryPipeline.h"
#include "report_framework/U_Preview.h"
#include "report_framework/U_RelatorioExportar.h"
#include "ui_C_Print_Form5.h"

#include <QApplication>
#include <QFileInfo>
#include <QPrintDialog>
#include <QToolButton>

namespace report_framework {

TF_Print_Form5::TF_Print_Form5(QWidget* owner)
    : FormBase(owner), ui(std::make_unique<Ui::F_Print_Form5>())
{
    ui->setupUi(this);
    setCreateFailure(CreateFailure::Reported);
    // Esc does not close a report window (a dialog would reject itself on
    // it); the Sair button and the title bar do.
    setEscKey(EscKey::Ignored);
    setMarkFocusOnShow(true);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);
    setFixedSize(481, 199);
    B_Visualiza = ui->B_Visualiza;
    B_Imprime = ui->B_Imprime;
    B_Exportar = ui->B_Exportar;
    B_Envia = ui->B_Envia;
    B_Sair = ui->B_Sair;

    using controls::Glyph;
    controls::styleToolBarButton(B_Visualiza, Glyph::Visualizar);
    controls::styleToolBarButton(B_Imprime, Glyph::Imprimir);
    controls::styleToolBarButton(B_Exportar, Glyph::Exportar);
    controls::styleToolBarButton(B_Envia, Glyph::Enviar);
    controls::styleToolBarButton(B_Sair, Glyph::Sair);
    // Every command of the tool bar runs guarded, whatever a derived design
    // binds to its button, and whenever: a command started inside the loops
    // of another (its progress window, the preview) would reopen the
    // queries that one is still reading. Export and send have no command
    // here; a derived window that offers them binds theirs.
    bindGuarded(B_Visualiza, [this](QObject* s) { B_VisualizaClick(s); });
    bindGuarded(B_Imprime, [this](QObject* s) { B_ImprimeClick(s); });
    bindGuarded(B_Exportar, {});
    bindGuarded(B_Envia, {});
    bindClick(B_Sair, [this](QObject* s) { B_SairClick(s); });

    siLang_F_Print_Form5 = new i18n::LangComponent(this, QStringLiteral("TF_Print_Form5"), i18n::LangDispatcher::main());
    siLang_F_Print_Form5->setObjectName(QStringLiteral("siLang_F_Print_Form5"));
    siLang_F_Print_Form5->add(this, "windowTitle", QStringLiteral("Relatorio"));
    siLang_F_Print_Form5->add(B_Visualiza, "text", QStringLiteral("&Visualiza"));
    siLang_F_Print_Form5->add(B_Imprime, "text", QStringLiteral("&Imprime"));
    siLang_F_Print_Form5->add(B_Envia, "text", QStringLiteral("&Envia"));
    siLang_F_Print_Form5->add(B_Sair, "text", QStringLiteral("&Sair"));
    // In English "E&xit" takes Alt+X: there export answers Alt+E.
    siLang_F_Print_Form5->add(B_Exportar, "text", QStringLiteral("E&xportar"));
    siLang_F_Print_Form5->add(B_Exportar, "toolTip", QStringLiteral("Exportar"));
    siLang_F_Print_Form5->add(B_Visualiza, "toolTip", QStringLiteral("Exibir o relatório em vídeo"));
    siLang_F_Print_Form5->add(B_Imprime, "toolTip", QStringLiteral("Imprimir o relatório"));
    siLang_F_Print_Form5->add(B_Envia, "toolTip", QStringLiteral("Enviar E-mail"));
    siLang_F_Print_Form5->add(B_Sair, "toolTip", QStringLiteral("Fechar a janela"));

    enterRule_ = new controls::EnterRule(this, [this](QChar& key) { FormKeyPress(this, key); });
}

TF_Print_Form5::~TF_Print_Form5() = default;

QWidget* TF_Print_Form5::ClientArea() const { return ui->ClientArea; }

void TF_Print_Form5::bindClick(QToolButton* button, NotifyEvent handler) { onClick(button, std::move(handler)); }

void TF_Print_Form5::setCaption(const QString& caption)
{
    siLang_F_Print_Form5->add(this, "windowTitle", caption);
}

void TF_Print_Form5::ToolButton6Click(QObject*) { close(); }
void TF_Print_Form5::B_SairClick(QObject*) { close(); }
void TF_Print_Form5::B_VisualizaClick(QObject*) {}
void TF_Print_Form5::B_ImprimeClick(QObject*) {}

void TF_Print_Form5::B_ConfiguraClick(QObject*)
{
    QPrintDialog dialog(&printer_, this);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    dialog.exec();
}

void TF_Print_Form5::Preview(QObject*, rpt::Report* report)
{
    auto* preview = new TF_Preview(nullptr);
    F_Preview = preview;
    core::ScopeExit release([preview] { app::ModuleApplication::releaseLater(preview); });
    preview->Execute(report);
}

namespace {

const QString Sobrescrever =
    QStringLiteral("O Arquivo informado já existe. \nDeseja sobrescrever o arquivo existente?");
const QString ExportadoComSucesso = QStringLiteral("Relatório exportado com sucesso");
const QString ExportacaoConcluida = QStringLiteral("Exportação concluída! \nDeseja visualizar a planilha?");
const QString ErroAoGerar = QStringLiteral(
    "Erro ao Gerar Arquivo! Por favor verifique se esta instalado o programa: Office ou OpenOffice.");
const QString SemPlanilha = QStringLiteral(
    "Não foi possível iniciar o Microsoft Excel ou o OpenOffice.\nVerifique se algum destes softwares estão instalado!");

// The rows written are those of the query as it was when the export began:
// one closed under the export (the host letting go of the database inside
// the progress window's loop) or read again would leave a shorter workbook
// that looks whole. The progress handler is where those loops run.
std::function<void(int, int)> conferindoConsulta(const data::Query& consulta,
                                                 std::function<void(int, int)> progresso)
{
    if (!consulta.isActive() && consulta.openCount() > 0)
        throw LeituraInterrompida();
    const int abertura = consulta.openCount();
    return [&consulta, abertura, progresso = std::move(progresso)](int feito, int total) {
        if (progresso)
            progresso(feito, total);
        if (!consulta.isActive() || consulta.openCount() != abertura)
            throw LeituraInterrompida();
    };
}

// The same check while the workbook's file is written (events run then too:
// a release meanwhile must not end in "exportado com sucesso").
void conferirConsulta(const data::Query& consulta, OpcoesXlsx& opcoes)
{
    opcoes.progresso = conferindoConsulta(consulta, std::move(opcoes.progresso));
    const int abertura = consulta.openCount();
    opcoes.gravando = [&consulta, abertura, gravando = std::move(opcoes.gravando)] {
        if (gravando)
            gravando();
        if (!consulta.isActive() || consulta.openCount() != abertura)
            throw LeituraInterrompida();
    };
}

} // namespace

bool TF_Print_Form5::podeGravar(const QString& caminho)
{
    if (!QFileInfo::exists(caminho))
        return true;
    // Enter keeps the file: replacing it cannot be undone.
    app::MessageRequest pergunta{Sobrescrever, {}, app::MsgType::Warning, app::MsgButtons::YesNo};
    pergunta.defaultAnswer = app::MsgResult::No;
    return app::Messages::show(pergunta) == app::MsgResult::Yes;
}

QWidget* TF_Print_Form5::janelaDoProgresso()
{
    return isVisible() ? this : QApplication::activeWindow();
}

void TF_Print_Form5::exportar_excel(data::Query* Q_Registro, const QString& caminho, qint32 NumeroTotalColunas)
{
    if (!Q_Registro)
        throw core::Error(QStringLiteral("Não há consulta para exportar."));
    if (!podeGravar(caminho))
        return;
    OpcoesXlsx opcoes;
    opcoes.regras = OpcoesXlsx::Regras::PorTexto;
    opcoes.colunas = NumeroTotalColunas;
    {
        app::WaitCursor wait;
        ProgressoRelatorio progresso(janelaDoProgresso(), ProgressoRelatorio::atrasoExportacao());
        progresso.acompanharExportacao(opcoes);
        conferirConsulta(*Q_Registro, opcoes);
        gravarXlsx(*Q_Registro, caminho, opcoes);
    }
    app::Messages::show(ExportadoComSucesso, app::MsgType::Information);
}

void TF_Print_Form5::exportar_excel2(data::Query* Q_Registro, const QString& caminho)
{
    // The spreadsheet component keeps its workbook between calls on one
    // window and appends a worksheet each time.
    ++planilhasAcrescentadas_;
    try {
        if (!Q_Registro)
            throw core::Error(QStringLiteral("Não há consulta para exportar."));
        OpcoesXlsx opcoes;
        opcoes.planilhasVazias = planilhasAcrescentadas_;
        app::WaitCursor wait;
        ProgressoRelatorio progresso(janelaDoProgresso(), ProgressoRelatorio::atrasoExportacao());
        progresso.acompanharExportacao(opcoes);
        conferirConsulta(*Q_Registro, opcoes);
        gravarXlsx(*Q_Registro, caminho, opcoes);
    } catch (const core::SilentAbort&) {
        // A cancel: nothing written, nothing to say.
        throw;
    } catch (const LeituraInterrompida&) {
        // Nothing written either; the reason is no missing program.
        throw;
    } catch (const std::exception&) {
        app::Messages::show(ErroAoGerar, app::MsgType::Information);
        return;
    }
    if (app::Messages::show(ExportacaoConcluida, app::MsgType::Confirmation, app::MsgButtons::YesNo,
                            app::Messages::TitleProcessoConcluido)
        == app::MsgResult::Yes)
        abrir_planilha(caminho);
}

void TF_Print_Form5::exportar_pdf(rpt::Report* ppRelatorio, const QString& caminho)
{
    if (!ppRelatorio)
        throw core::Error(QStringLiteral("Não há relatório para exportar."));
    if (!podeGravar(caminho))
        return;
    ppRelatorio->setDeviceType(rpt::Report::PDFFile);
    ppRelatorio->setTextFileName(caminho);
    ppRelatorio->setShowPrintDialog(false);
    {
        app::WaitCursor wait;
        ProgressoRelatorio progresso(janelaDoProgresso());
        progresso.acompanhar(ppRelatorio);
        ppRelatorio->print();
    }
    app::Messages::show(ExportadoComSucesso, app::MsgType::Information);
}

void TF_Print_Form5::exportar_relatorio(data::Query* Q_Registro, rpt::Report* ppRelatorio, qint32 NumeroTotalColunas)
{
    auto* dialog = dialogs::TF_Single_Form5::Create<TF_RelatorioExportar>();
    F_RelatorioExportar = dialog;
    core::ScopeExit release([dialog] { app::ModuleApplication::releaseLater(dialog); });
    dialog->Q_Registro = Q_Registro;
    dialog->ppRelatorio = ppRelatorio;
    dialog->NumeroTotalColunas = NumeroTotalColunas;
    dialog->exec();
}

void TF_Print_Form5::abrir_planilha(const QString& arquivo)
{
    try {
        abrir_excel(arquivo);
        return;
    } catch (const std::exception&) {
    }
    try {
        abrir_openoffice(arquivo);
        return;
    } catch (const std::exception&) {
    }
    app::Messages::show(SemPlanilha, app::MsgType::Warning, app::MsgButtons::Ok, app::Messages::TitleAdvertencia);
}

void TF_Print_Form5::abrir_excel(const QString& arquivo)
{
    if (!app::DesktopOpener::open(app::DesktopOpener::Program::Spreadsheet, arquivo))
        throw core::Error(QStringLiteral("O programa de planilhas não foi iniciado."));
}

void TF_Print_Form5::abrir_openoffice(const QString& arquivo)
{
    if (!app::DesktopOpener::open(app::DesktopOpener::Program::Desktop, arquivo))
        throw core::Error(QStringLiteral("O arquivo não foi aberto pela área de trabalho."));
}

void TF_Print_Form5::FormKeyPress(QObject*, QChar& key) { enterRule_->apply(key); }

} // namespace report_framework
