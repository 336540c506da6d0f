#include "report_framework/U_RelatorioExportar.h"

#include "controls/Glyphs.h"
#include "platform/app/Dispatcher.h"
#include "platform/app/Messages.h"
#include "platform/app/ModuleApplication.h"
#include "platform/i18n/LangComponent.h"
#include "report_framework/C_Print_Form5.h"
#include "ui_U_RelatorioExportar.h"

#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace report_framework {

TF_RelatorioExportar::TF_RelatorioExportar(QWidget* owner)
    : TF_Consult_Form5(owner), ui(std::make_unique<Ui::F_RelatorioExportar>())
{
    setObjectName(QStringLiteral("F_RelatorioExportar"));
    auto* client = new QWidget(ClientArea());
    ui->setupUi(client);
    auto* layout = new QVBoxLayout(ClientArea());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(client);
    resize(489, 168);

    cxComboFormaExportar = ui->cxComboFormaExportar;
    caminho = ui->caminho;
    b_arquivo = ui->b_arquivo;
    Label11 = ui->Label11;
    Label1 = ui->Label1;
    SaveDialog1 = new QFileDialog(this);
    SaveDialog1->setObjectName(QStringLiteral("SaveDialog1"));
    SaveDialog1->setAcceptMode(QFileDialog::AcceptSave);
    SaveDialog1->setFileMode(QFileDialog::AnyFile);
    SaveDialog1->setDefaultSuffix(QStringLiteral("xlsx"));

    b_detalhe->hide();
    b_imprime->hide();
    controls::styleToolBarButton(B_Localiza, controls::Glyph::Salvar);
    b_arquivo->setIcon(controls::glyph(controls::Glyph::Pasta));
    b_arquivo->setIconSize(QSize(16, 16));
    app::on(b_arquivo, &QToolButton::clicked, this, [this](bool) { b_arquivoClick(b_arquivo); });

    setCaption(QStringLiteral("Exportar"));
    // Alt+S is the inherited "&Sair"'s.
    siLang()->add(B_Localiza, "text", QStringLiteral("S&alvar"));
    siLang()->add(B_Localiza, "toolTip", QStringLiteral("Salvar"));
    siLang()->add(Label1, "text", QStringLiteral("Formato"));
    siLang()->add(Label11, "text", QStringLiteral("Caminho"));
}

TF_RelatorioExportar::~TF_RelatorioExportar() = default;

void TF_RelatorioExportar::FormCreate(QObject* sender)
{
    TF_Consult_Form5::FormCreate(sender);
    // Owned by the application, never shown: only the carrier of the
    // export operations.
    engine_ = TF_Print_Form5::Create<TF_Print_Form5>();
    app::ModuleApplication::instance().adopt(engine_);
    engine_->setObjectName(QStringLiteral("F_Print_Form5"));
    F_Print_Form5 = engine_;
}

void TF_RelatorioExportar::FormShow(QObject* sender)
{
    TF_Consult_Form5::FormShow(sender);
    cxComboFormaExportar->setCurrentIndex(0);
}

void TF_RelatorioExportar::FormDestroy(QObject* sender)
{
    TF_Consult_Form5::FormDestroy(sender);
    app::ModuleApplication::releaseLater(engine_.data());
}

void TF_RelatorioExportar::b_arquivoClick(QObject*)
{
    if (SaveDialog1->exec() == QDialog::Accepted)
        caminho->setText(SaveDialog1->selectedFiles().value(0));
}

void TF_RelatorioExportar::B_LocalizaClick(QObject* sender)
{
    TF_Consult_Form5::B_LocalizaClick(sender);
    if (caminho->text().isEmpty()) {
        app::Messages::show(QStringLiteral("Não foi informado o caminho para salvar o arquivo. Por favor, verifique!"),
                            app::MsgType::Information);
        caminho->setFocus();
        return;
    }
    if (cxComboFormaExportar->currentIndex() == 0)
        engine_->exportar_excel2(Q_Registro, caminho->text());
    else
        // As the dialog always did: ".pdf" is added whatever the name ends with.
        engine_->exportar_pdf(ppRelatorio, caminho->text() + QStringLiteral(".pdf"));
}

} // namespace report_framework
