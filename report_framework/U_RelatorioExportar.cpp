#include "report_framework/U_RelatorioExportar.h"

#include "controls/Glyphs.h"
#include "platform/app/Dispatcher.h"
#include "platform/app/Messages.h"
#include "platform/app/ModuleApplication.h"
#include "platform/i18n/LangComponent.h"
#include "report_framework/C_Print_Form5.h"
#include "report_framework/Preferencias.h"
#include "ui_U_RelatorioExportar.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QTemporaryFile>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace report_framework {

namespace {

const QString ChavePasta = QStringLiteral("exportar/pasta");
const QString ChaveFormato = QStringLiteral("exportar/formato");

// The extension of each format, in the list's order.
const QString Extensoes[] = {QStringLiteral(".xlsx"), QStringLiteral(".pdf")};

// The path with the format's extension: the other format's is replaced,
// any other name gets it added.
QString comExtensao(const QString& caminho, int formato)
{
    const QString& propria = Extensoes[formato == 0 ? 0 : 1];
    if (caminho.endsWith(propria, Qt::CaseInsensitive))
        return caminho;
    const QString& outra = Extensoes[formato == 0 ? 1 : 0];
    if (caminho.endsWith(outra, Qt::CaseInsensitive))
        return caminho.chopped(outra.size()) + propria;
    return caminho + propria;
}

// Whether a file can be made in the folder: asked of the system by making
// one, as permissions, read-only mounts and access lists all answer there.
bool pastaAceitaGravacao(const QString& pasta)
{
    if (!QFileInfo(pasta).isDir())
        return false;
    QTemporaryFile teste(QDir(pasta).filePath(QStringLiteral(".abt050-XXXXXX")));
    return teste.open();
}

} // namespace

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
    // "Salvar" asks before replacing a file, in the export's own words: the
    // file dialog asking too would make it twice.
    SaveDialog1->setOption(QFileDialog::DontConfirmOverwrite);

    b_detalhe->hide();
    b_imprime->hide();
    controls::styleToolBarButton(B_Localiza, controls::Glyph::Salvar);
    b_arquivo->setIcon(controls::glyph(controls::Glyph::Pasta));
    b_arquivo->setIconSize(QSize(16, 16));
    app::on(b_arquivo, &QToolButton::clicked, this, [this](bool) { b_arquivoClick(b_arquivo); });
    // The file name follows the format the user picks.
    app::on(cxComboFormaExportar, &QComboBox::activated, this, [this](int formato) {
        if (!caminho->text().isEmpty() && !caminho->text().endsWith(QDir::separator()))
            caminho->setText(comExtensao(caminho->text(), formato));
    });

    // Esc in the open format list closes the list only; the window's Esc
    // short cut would close the whole dialog.
    cxComboFormaExportar->view()->installEventFilter(this);

    setCaption(QStringLiteral("Exportar"));
    // Alt+S is the inherited "&Sair"'s.
    siLang()->add(B_Localiza, "text", QStringLiteral("S&alvar"));
    siLang()->add(B_Localiza, "toolTip", QStringLiteral("Salvar"));
    siLang()->add(Label1, "text", QStringLiteral("Formato"));
    siLang()->add(Label11, "text", QStringLiteral("Caminho"));
}

TF_RelatorioExportar::~TF_RelatorioExportar() = default;

bool TF_RelatorioExportar::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::ShortcutOverride && watched == cxComboFormaExportar->view()
        && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape) {
        e->accept();
        return false;
    }
    return TF_Consult_Form5::eventFilter(watched, e);
}

void TF_RelatorioExportar::showEvent(QShowEvent* e)
{
    TF_Consult_Form5::showEvent(e);
    // The folder button belongs to "Caminho": Tab reaches it there, before
    // the tool bar's commands.
    QWidget::setTabOrder(caminho, b_arquivo);
}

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
    // The user's last format and folder: the name is all that is left to type.
    const int formato = lerPreferencia(ChaveFormato, 0).toInt();
    cxComboFormaExportar->setCurrentIndex(formato == 1 ? 1 : 0);
    const QString pasta = lerPreferencia(ChavePasta).toString();
    if (!pasta.isEmpty() && QFileInfo(pasta).isDir())
        caminho->setText(QDir::toNativeSeparators(QDir(pasta).absolutePath() + QLatin1Char('/')));
}

void TF_RelatorioExportar::FormDestroy(QObject* sender)
{
    TF_Consult_Form5::FormDestroy(sender);
    app::ModuleApplication::releaseLater(engine_.data());
}

void TF_RelatorioExportar::b_arquivoClick(QObject*)
{
    // The dialog opens where "Caminho" points, offering the chosen format.
    const int formato = cxComboFormaExportar->currentIndex();
    const QString texto = QDir::fromNativeSeparators(caminho->text());
    QString pasta = texto.endsWith(QLatin1Char('/')) ? texto : QFileInfo(texto).path();
    if (texto.isEmpty() || !QFileInfo(pasta).isDir())
        pasta = lerPreferencia(ChavePasta, QDir::homePath()).toString();
    SaveDialog1->setDirectory(pasta);
    SaveDialog1->selectFile(texto.endsWith(QLatin1Char('/')) ? QString() : QFileInfo(texto).fileName());
    SaveDialog1->setNameFilter(formato == 0 ? tr("Pasta de trabalho do Excel (*.xlsx)") : tr("Documento PDF (*.pdf)"));
    SaveDialog1->setDefaultSuffix(Extensoes[formato == 0 ? 0 : 1].mid(1));
    if (SaveDialog1->exec() == QDialog::Accepted)
        caminho->setText(QDir::toNativeSeparators(SaveDialog1->selectedFiles().value(0)));
}

void TF_RelatorioExportar::B_LocalizaClick(QObject* sender)
{
    TF_Consult_Form5::B_LocalizaClick(sender);
    // A folder without a file name is no path yet.
    const QString texto = QDir::fromNativeSeparators(caminho->text());
    if (texto.isEmpty() || texto.endsWith(QLatin1Char('/')) || QFileInfo(texto).isDir()) {
        app::Messages::show(QStringLiteral("Não foi informado o caminho para salvar o arquivo. Por favor, verifique!"),
                            app::MsgType::Information);
        caminho->setFocus();
        return;
    }
    const int formato = cxComboFormaExportar->currentIndex();
    const QString arquivo = comExtensao(texto, formato);
    caminho->setText(QDir::toNativeSeparators(arquivo));
    const QString pasta = QFileInfo(arquivo).absolutePath();
    // Said before the long work, and in words that point at the cause.
    if (!pastaAceitaGravacao(pasta)) {
        app::Messages::show(tr("Não é possível gravar na pasta \"%1\". Verifique se ela existe e se você tem "
                               "permissão para gravar nela.").arg(QDir::toNativeSeparators(pasta)),
                            app::MsgType::Warning);
        caminho->setFocus();
        return;
    }
    if (formato == 0) {
        // A workbook is replaced only when the user says so, as a PDF is.
        if (!engine_->podeGravar(arquivo))
            return;
        engine_->exportar_excel2(Q_Registro, arquivo);
    } else {
        engine_->exportar_pdf(ppRelatorio, arquivo);
    }
    if (QFileInfo::exists(arquivo)) {
        gravarPreferencia(ChavePasta, pasta);
        gravarPreferencia(ChaveFormato, formato);
    }
}

} // namespace report_framework
