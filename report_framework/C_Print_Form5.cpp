#include "report_framework/C_Print_Form5.h"

#include "controls/EnterRule.h"
#include "controls/Glyphs.h"
#include "controls/GuardedExit.h"
#include "platform/app/Dispatcher.h"
#include "platform/app/ModuleApplication.h"
#include "platform/app/WaitCursor.h"
#include "platform/core/ScopeExit.h"
#include "platform/i18n/LangComponent.h"
#include "platform/i18n/LangDispatcher.h"
#include "report_framework/U_Preview.h"
#include "ui_C_Print_Form5.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPrintDialog>
#include <QToolButton>

namespace report_framework {

TF_Print_Form5::TF_Print_Form5(QWidget* owner)
    : QDialog(owner), ui(std::make_unique<Ui::F_Print_Form5>())
{
    ui->setupUi(this);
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
    for (QToolButton* b : {B_Visualiza, B_Imprime, B_Exportar, B_Envia, B_Sair}) {
        // Every click goes to the handler bound at that moment.
        connect(b, &QToolButton::clicked, this, [this, b] {
            app::dispatch(b, [&] {
                auto it = clicks_.find(b);
                if (it != clicks_.end() && it->second)
                    it->second(b);
            });
        });
    }
    bindClick(B_Visualiza, [this](QObject* s) { B_VisualizaClick(s); });
    bindClick(B_Imprime, [this](QObject* s) { B_ImprimeClick(s); });
    bindClick(B_Sair, [this](QObject* s) { B_SairClick(s); });

    siLang_F_Print_Form5 = new i18n::LangComponent(this, QStringLiteral("TF_Print_Form5"), i18n::LangDispatcher::main());
    siLang_F_Print_Form5->setObjectName(QStringLiteral("siLang_F_Print_Form5"));
    siLang_F_Print_Form5->add(this, "windowTitle", QStringLiteral("Relatorio"));
    siLang_F_Print_Form5->add(B_Visualiza, "text", QStringLiteral("&Visualiza"));
    siLang_F_Print_Form5->add(B_Imprime, "text", QStringLiteral("&Imprime"));
    siLang_F_Print_Form5->add(B_Envia, "text", QStringLiteral("&Envia"));
    siLang_F_Print_Form5->add(B_Sair, "text", QStringLiteral("&Sair"));
    siLang_F_Print_Form5->add(B_Visualiza, "toolTip", QStringLiteral("Exibir o relatório em vídeo"));
    siLang_F_Print_Form5->add(B_Imprime, "toolTip", QStringLiteral("Imprimir o relatório"));
    siLang_F_Print_Form5->add(B_Envia, "toolTip", QStringLiteral("Enviar E-mail"));
    siLang_F_Print_Form5->add(B_Sair, "toolTip", QStringLiteral("Fechar a janela"));

    enterRule_ = new controls::EnterRule(this, [this](QChar& key) { FormKeyPress(this, key); });
}

TF_Print_Form5::~TF_Print_Form5() = default;

QWidget* TF_Print_Form5::ClientArea() const { return ui->ClientArea; }

void TF_Print_Form5::bindClick(QToolButton* button, NotifyEvent handler) { clicks_[button] = std::move(handler); }

void TF_Print_Form5::setCaption(const QString& caption)
{
    siLang_F_Print_Form5->add(this, "windowTitle", caption);
}

void TF_Print_Form5::runFormCreate()
{
    app::dispatch(this, [this] { FormCreate(this); });
}

void TF_Print_Form5::FormCreate(QObject*)
{
    app::ModuleApplication::processMessages();
    EventoVisualizaFilho = clicks_[B_Visualiza];
    EventoImprimeFilho = clicks_[B_Imprime];
    bindClick(B_Visualiza, [this](QObject* s) { runGuarded(EventoVisualizaFilho, s); });
    bindClick(B_Imprime, [this](QObject* s) { runGuarded(EventoImprimeFilho, s); });
    BotaoClicado = false;
}

void TF_Print_Form5::runGuarded(const NotifyEvent& handler, QObject* sender)
{
    // The focused field's exit processing runs first, so a value being typed
    // is committed or refused before the command reads it.
    if (!controls::leaveFocusedField(this))
        core::Abort();
    // A click dispatched by a loop inside the running command (the preview,
    // a message box) must not start the command again.
    if (BotaoClicado)
        core::Abort();
    BotaoClicado = true;
    core::ScopeExit reset([this] { BotaoClicado = false; });
    if (handler)
        handler(sender);
}

void TF_Print_Form5::ToolButton6Click(QObject*) { close(); }
void TF_Print_Form5::B_SairClick(QObject*) { close(); }
void TF_Print_Form5::FormShow(QObject*) {}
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

void TF_Print_Form5::showEvent(QShowEvent* event)
{
    // The field that has the focus when the window opens is marked, as one
    // reached with the keyboard is: the user sees where the keys go.
    setAttribute(Qt::WA_KeyboardFocusChange, true);
    QDialog::showEvent(event);
    if (!event->spontaneous())
        app::dispatch(this, [this] { FormShow(this); });
}

void TF_Print_Form5::keyPressEvent(QKeyEvent* event)
{
    // Esc does not close a report window (a dialog would reject itself on
    // it); the Sair button and the title bar do.
    if (event->matches(QKeySequence::Cancel)) {
        event->ignore();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TF_Print_Form5::FormKeyPress(QObject*, QChar& key) { enterRule_->apply(key); }

} // namespace report_framework
