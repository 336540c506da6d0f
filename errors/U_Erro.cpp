#include "errors/U_Erro.h"

#include "errors/MensagemErro.h"
#include "controls/TabOrder.h"
#include "platform/app/Dispatcher.h"
#include "platform/core/Errors.h"
#include "platform/app/Messages.h"
#include "platform/app/ModuleApplication.h"
#include "platform/data/Connection.h"
#include "platform/data/Query.h"
#include "platform/i18n/LangComponent.h"
#include "platform/i18n/LangDispatcher.h"
#include "ui_U_Erro.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QToolButton>

namespace {

const QColor Azul(0, 51, 153);
const QColor AzulEscuro(0, 32, 96);

// The marker of an error of the online accounting integration, as the
// database writes it.
const QString MarcadorContabil = QStringLiteral("CTB_ONLINE");

// Runs one block on the shared connection, with a query freed on every way out.
void executar(const QString& nome)
{
    data::Query q(nullptr, data::DefaultAlias);
    q.setStatement(data::Statement::load(nome));
    q.execSql();
}

} // namespace

TF_Erro::TF_Erro(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("F_Erro"));
    setWindowTitle(QStringLiteral("Mensagem"));
    setWindowIcon(app::ModuleApplication::icon());
    // No border or title bar; the design's size.
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(479, 208);
}

void TF_Erro::setVisible(bool visible)
{
    if (visible)
        carregarDesenho();
    QDialog::setVisible(visible);
}

void TF_Erro::carregarDesenho()
{
    // Built for the first show: the module makes this dialog at start-up,
    // and its widgets, fonts and pictures would keep the host waiting there.
    if (ui)
        return;
    ui = std::make_unique<Ui::F_Erro>();
    ui->setupUi(this);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);

    Image1 = ui->Image1;
    SpeedButton1 = ui->SpeedButton1;
    Image2 = ui->Image2;
    Memo1 = ui->Memo1;
    Copiarinformaestcnicas1 = ui->Copiarinformaestcnicas1;
    Fechar1 = ui->Fechar1;

    Image1->setPixmap(fundo());
    Image2->setPixmap(exclamacao());
    Image2->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Image1->setAttribute(Qt::WA_TransparentForMouseEvents);

    QFont bold(QStringLiteral("MS Sans Serif"), 8);
    bold.setBold(true);
    SpeedButton1->setFont(bold);
    QPalette navy = SpeedButton1->palette();
    navy.setColor(QPalette::ButtonText, QColor(Qt::darkBlue));
    SpeedButton1->setPalette(navy);
    QPalette memo = Memo1->palette();
    memo.setColor(QPalette::Text, QColor(Qt::darkBlue));
    memo.setColor(QPalette::Base, Qt::white);
    Memo1->setPalette(memo);
    Memo1->setPlainText(QString());

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    PopupMenu1->addAction(Copiarinformaestcnicas1);
    PopupMenu1->addAction(Fechar1);
    // Enter closes the dialog from the memo, the one control with the focus.
    Fechar1->setShortcuts({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
    addAction(Fechar1);
    // Tab goes from the text to the button and back.
    Memo1->setTabChangesFocus(true);
    controls::reachCommandsWithTab(this);
    // The menu and the button in the user's language; the key names of the
    // short cuts follow through Qt's catalogue the module installs.
    auto* lang = new i18n::LangComponent(this, QStringLiteral("TF_Erro"), i18n::LangDispatcher::main());
    lang->add(Copiarinformaestcnicas1, "text", QStringLiteral("Copiar informações técnicas"));
    lang->add(Fechar1, "text", QStringLiteral("Fechar"));
    lang->add(SpeedButton1, "text", QStringLiteral("&OK"));
    lang->add(this, "windowTitle", QStringLiteral("Mensagem"));
    connect(Memo1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu1->popup(Memo1->viewport()->mapToGlobal(at)); });

    app::on(SpeedButton1, &QToolButton::clicked, this, [this](bool) { SpeedButton1Click(SpeedButton1); });
    app::on(Fechar1, &QAction::triggered, this, [this](bool) { SpeedButton1Click(Fechar1); });
    app::on(Copiarinformaestcnicas1, &QAction::triggered, this,
            [this](bool) { Copiarinformaestcnicas1Click(Copiarinformaestcnicas1); });
}

TF_Erro::~TF_Erro() = default;

void TF_Erro::SpeedButton1Click(QObject*) { done(QDialog::Accepted); }

void TF_Erro::keyPressEvent(QKeyEvent* event)
{
    // No cancel action: Esc does not close the dialog.
    if (event->matches(QKeySequence::Cancel)) {
        event->ignore();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TF_Erro::Translate(QObject*, const std::exception& E)
{
    const QString mensagem = core::errorText(E);
    if (mensagem.contains(MarcadorContabil, Qt::CaseSensitive)) {
        contabilizacao();
        return;
    }
    carregarDesenho();
    sMensagemTecnica = mensagem;
    Memo1->setPlainText(errors::mensagemErro(mensagem));
    Memo1->setFocus();
    exec();
}

void TF_Erro::contabilizacao()
{
    // A failure of the recording leaves at once: no window, no clearing.
    executar(QStringLiteral("errors/GravaInconsistencia"));
    std::exception_ptr falha;
    try {
        if (const auto& lista = errors::listaInconsistencias())
            lista();
    } catch (...) {
        falha = std::current_exception();
    }
    // Whatever happened: the inconsistencies are cleared; then a failure
    // goes on.
    executar(QStringLiteral("errors/ZeraInconsistencia"));
    if (falha)
        std::rethrow_exception(falha);
}

void TF_Erro::Copiarinformaestcnicas1Click(QObject*)
{
    // The memo's lines, each with its own line break, as the memo gives
    // its text.
    QString exibida;
    if (!Memo1->toPlainText().isEmpty())
        for (const QString& linha : Memo1->toPlainText().split(QLatin1Char('\n')))
            exibida += linha + QStringLiteral("\r\n");
    const QStringList linhas{QStringLiteral("****** Mensagem Exibida ******"), exibida, QString(),
                             QStringLiteral("****** Mensagem Técnica ******"), sMensagemTecnica};
    QString texto;
    for (const QString& l : linhas)
        texto += l + QStringLiteral("\r\n");
    QGuiApplication::clipboard()->setText(texto);
}

QPixmap TF_Erro::fundo()
{
    QPixmap p(479, 209);
    p.fill(Qt::white);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.fillRect(QRect(0, 0, 145, 209), Azul);
    QFont nome(QStringLiteral("Liberation Sans"));
    nome.setPixelSize(40);
    nome.setBold(true);
    nome.setItalic(true);
    g.setFont(nome);
    g.setPen(Qt::white);
    g.drawText(QRect(0, 0, 145, 209), Qt::AlignCenter, QStringLiteral("Kaldo"));
    g.setPen(QPen(Azul, 2));
    g.setBrush(Qt::NoBrush);
    g.drawRect(QRectF(1, 1, 477, 207));
    return p;
}

QPixmap TF_Erro::exclamacao()
{
    QPixmap p(48, 49);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(Qt::NoPen);
    g.setBrush(AzulEscuro);
    g.drawEllipse(QRectF(1, 1.5, 46, 46));
    g.setBrush(Qt::white);
    QPainterPath traco;
    traco.moveTo(20, 9);
    traco.lineTo(28, 9);
    traco.lineTo(26, 32);
    traco.lineTo(22, 32);
    traco.closeSubpath();
    g.drawPath(traco);
    g.drawEllipse(QRectF(20.5, 35, 7, 7));
    return p;
}

namespace errors {

namespace {

bool bancoConectado()
{
    const data::Connection* c = data::Connection::findByAlias(data::DefaultAlias);
    return c && c->isConnected();
}

void tratar(QObject* sender, const std::exception& e)
{
    if (!F_Erro || !bancoConectado()) {
        app::ModuleApplication::showException(e);
        return;
    }
    try {
        F_Erro->Translate(sender, e);
    } catch (const core::SilentAbort&) {
    } catch (const std::exception& falha) {
        // Told plainly, never through the handler again; the words in the
        // user's language, the two errors' texts as they came.
        const i18n::LangDispatcher* idioma = i18n::LangDispatcher::main();
        const QString texto = i18n::LangComponent::translate(
            QStringLiteral("TF_Erro"), QStringLiteral("Não foi possível exibir a mensagem do erro.\n\n%1\n\nErro original:\n%2"),
            idioma ? idioma->activeLanguage() : 1);
        app::Messages::show(texto.arg(core::errorText(falha), core::errorText(e)), app::MsgType::Error);
    }
}

} // namespace

void createErrorDialog()
{
    auto& application = app::ModuleApplication::instance();
    F_Erro = new TF_Erro();
    application.adopt(F_Erro);
}

void installTranslate() { app::ModuleApplication::instance().setOnException(&tratar); }

ListaInconsistencias& listaInconsistencias()
{
    static ListaInconsistencias lista;
    return lista;
}

void setListaInconsistencias(ListaInconsistencias lista) { listaInconsistencias() = std::move(lista); }

void releaseErrorDialog()
{
    TF_Erro* dialogo = F_Erro;
    F_Erro = nullptr;
    delete dialogo;
}

} // namespace errors
