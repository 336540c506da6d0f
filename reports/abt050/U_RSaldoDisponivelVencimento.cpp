#include "reports/abt050/U_RSaldoDisponivelVencimento.h"

#include "controls/DBLookupComboBox.h"
#include "controls/DateEdit.h"
#include "host_interface/SessionHelpers.h"
#include "platform/core/Errors.h"
#include "platform/app/Messages.h"
#include "platform/app/ModuleApplication.h"
#include "platform/app/WaitCursor.h"
#include "platform/core/ScopeExit.h"
#include "platform/data/Query.h"
#include "platform/i18n/LangComponent.h"
#include "platform/report_engine/Report.h"
#include "report_framework/PrintCommand.h"
#include "report_framework/ProgressoRelatorio.h"
#include "report_framework/U_Preview.h"
#include "reports/abt050/RelatoriosSaldoDisponivel.h"
#include "ui_U_RSaldoDisponivelVencimento.h"

#include <QDateEdit>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>

TF_RSaldoDisponivelVencimento::TF_RSaldoDisponivelVencimento(QWidget* owner)
    : TF_Print_Form5(owner), ui(std::make_unique<Ui::F_RSaldoDisponivelVencimento>())
{
    setObjectName(QStringLiteral("F_RSaldoDisponivelVencimento"));
    setCaption(QStringLiteral("ABT050 - Relatório de Saldo Disponível por Vencimento"));
    auto* filtros = new QWidget(ClientArea());
    ui->setupUi(filtros);
    auto* layout = new QVBoxLayout(ClientArea());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(filtros);
    setFixedSize(481, 189);

    DBLookupComboBox1 = ui->DBLookupComboBox1;
    AdrockDateTimeEdit1 = ui->AdrockDateTimeEdit1;
    AdrockDateTimeEdit2 = ui->AdrockDateTimeEdit2;
    rbAnalitico = ui->rbAnalitico;
    rbSintetico = ui->rbSintetico;
    // The filters in the user's language, the name a refused year's
    // message gives a date field among them; the printed report stays in
    // Portuguese, as the company files it.
    i18n::LangComponent* lang = siLang_F_Print_Form5;
    for (QObject* filtro : std::initializer_list<QObject*>{ui->Label1, ui->Label2, ui->Label3, rbAnalitico, rbSintetico})
        lang->add(filtro, "text");
    lang->add(AdrockDateTimeEdit1, "accessibleName", QStringLiteral("Data inicial do período"));
    lang->add(AdrockDateTimeEdit2, "accessibleName", QStringLiteral("Data final do período"));

    Q_empresa = new data::Query(this);
    Q_empresa->setObjectName(QStringLiteral("Q_empresa"));
    Q_empresa->setStatement(data::Statement::load(QStringLiteral("abt050/Q_empresa")));
    DBLookupComboBox1->setListSource(Q_empresa, QStringLiteral("Código"), QStringLiteral("Descrição"));

    relatorios_ = new RelatoriosSaldoDisponivel(this);

    // The design binds both buttons to one handler, which tells them apart
    // by the sender.
    bindClick(B_Imprime, [this](QObject* s) { B_VisualizaClick(s); });
    // Offered to the users of ABT050: the base's export button, shown and
    // bound; it runs guarded like the view and print commands, so none of
    // the three reopens the queries another is still reading.
    B_Exportar->setVisible(true);
    bindClick(B_Exportar, [this](QObject* s) { B_ExportarClick(s); });
}

TF_RSaldoDisponivelVencimento::~TF_RSaldoDisponivelVencimento() = default;

bool TF_RSaldoDisponivelVencimento::RelogiosConferem(const QDateTime& servidor, const QDateTime& local)
{
    // The server reads to the second; so does the comparison.
    const QDateTime l = local.addMSecs(-local.time().msec());
    return qAbs(l.secsTo(servidor)) <= 3 * 60 * 60;
}

void TF_RSaldoDisponivelVencimento::Exibir(bool modal)
{
    const QDateTime servidor = DataHoraServidor();
    const QDateTime local = QDateTime::currentDateTime();
    if (!modal) {
        show();
        return;
    }
    if (!RelogiosConferem(servidor, local)) {
        app::Messages::show(QStringLiteral("Data/hora do servidor é muito diferente do computador local."),
                            app::MsgType::Warning);
        return;
    }
    exec();
}

void TF_RSaldoDisponivelVencimento::FormShow(QObject* sender)
{
    TF_Print_Form5::FormShow(sender);
    AdrockDateTimeEdit1->setDate(DataHoraServidor().date());
    AdrockDateTimeEdit2->setDate(DataHoraServidor().date());
    Q_empresa->open();
    DBLookupComboBox1->setKeyValue(EmpresaAtual());
}

std::pair<data::Query*, rpt::Report*> TF_RSaldoDisponivelVencimento::abrirConsultas(
    RelatoriosSaldoDisponivel::Finalidade finalidade)
{
    try {
        app::WaitCursor wait;
        // The logo is asked for once in the window's life, whether or not
        // that attempt gives one.
        if (!logotipo_)
            logotipo_ = ArquivoLogotipoEmpresa();
        const RelatoriosSaldoDisponivel::Filtro filtro{DBLookupComboBox1->keyValue().toDouble(),
                                                       AdrockDateTimeEdit1->date(), AdrockDateTimeEdit2->date(),
                                                       DBLookupComboBox1->text(), UsuarioBanco(), *logotipo_};
        const auto forma = rbSintetico->isChecked() ? RelatoriosSaldoDisponivel::Forma::Sintetico
                                                    : RelatoriosSaldoDisponivel::Forma::Analitico;
        report_framework::ProgressoRelatorio progresso(this);
        const auto e = relatorios_->executar(finalidade, forma, filtro, [&](data::Query& q) { progresso.acompanhar(&q); });
        return {e.consulta, e.relatorio};
    } catch (const RelatoriosSaldoDisponivel::PeriodoInvertido& e) {
        app::Messages::show(e.message(), app::MsgType::Warning);
        core::Abort();
    } catch (const RelatoriosSaldoDisponivel::RelatorioVazio& e) {
        app::Messages::show(e.message(), app::MsgType::Information);
        core::Abort();
    }
}

void TF_RSaldoDisponivelVencimento::B_ExportarClick(QObject*)
{
    const auto [query, report] = abrirConsultas(RelatoriosSaldoDisponivel::Finalidade::Exportar);
    exportar_relatorio(query, report, 0);
}

void TF_RSaldoDisponivelVencimento::B_VisualizaClick(QObject* sender)
{
    TF_Print_Form5::B_VisualizaClick(sender);
    const bool imprime = sender == static_cast<QObject*>(B_Imprime);
    const auto [query, report] = abrirConsultas(imprime ? RelatoriosSaldoDisponivel::Finalidade::Imprimir
                                                        : RelatoriosSaldoDisponivel::Finalidade::Visualizar);
    // Months the command did not come to (a cancel, Esc before the last
    // page) stay unread: their statement ends with the command instead of
    // holding the database until the next one.
    const core::ScopeExit naoLidas([consulta = query] {
        if (!consulta->allRead())
            consulta->close();
    });
    // The print job, and a file printed to, are named after the report and
    // its period (dashes: a file name holds no slash).
    report->setDocumentName(QStringLiteral("ABT050 %1 %2 a %3")
                                .arg(rbSintetico->isChecked() ? QStringLiteral("Sintetico") : QStringLiteral("Analitico"),
                                     AdrockDateTimeEdit1->date().toString(QStringLiteral("dd-MM-yyyy")),
                                     AdrockDateTimeEdit2->date().toString(QStringLiteral("dd-MM-yyyy"))));
    if (imprime) {
        report->setAllowPrintToFile(true);
        report->setDeviceType(rpt::Report::Printer);
        report_framework::imprimir(*report, this);
        return;
    }
    report->setDeviceType(rpt::Report::Screen);
    auto* preview = new report_framework::TF_Preview(this);
    report_framework::F_Preview = preview;
    core::ScopeExit release([preview] { app::ModuleApplication::releaseLater(preview); });
    preview->Execute(report);
}

void Ex_F_RSaldoDisponivelVencimento_Execute(bool modal)
{
    auto& application = app::ModuleApplication::instance();
    std::unique_ptr<TF_RSaldoDisponivelVencimento> window(
        report_framework::TF_Print_Form5::Create<TF_RSaldoDisponivelVencimento>());
    F_RSaldoDisponivelVencimento = window.get();
    if (!modal) {
        // Lives, hidden when closed, until the module is unloaded.
        application.adopt(window.get());
        window.release()->Exibir(false);
        return;
    }
    window->Exibir(true);
    // The modal window goes when the call ends, on every way out.
}
