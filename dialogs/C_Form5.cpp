#include "dialogs/C_Form5.h"

#include "controls/EnterRule.h"
#include "controls/Glyphs.h"
#include "platform/app/Dispatcher.h"
#include "platform/i18n/LangComponent.h"
#include "ui_C_Form5.h"

#include <QAction>
#include <QMenu>
#include <QToolButton>

namespace dialogs {

TF_Single_Form5::TF_Single_Form5(QWidget* owner)
    : TF_Global_Form5(owner), ui(std::make_unique<Ui::F_Form5_ToolBar>())
{
    auto* items = new QWidget(this);
    ui->setupUi(items);
    addToolBarItems(items);

    // Sizeable, with the system menu and the minimise button only.
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowCloseButtonHint);
    setSizeGripEnabled(true);
    resize(398, 210);
    // Esc closes the window through Sair1 alone; the dialog's own Esc
    // handling would bypass the window's handlers.
    setEscKey(EscKey::Ignored);
    setMarkFocusOnShow(true);
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, Qt::black);
    setPalette(pal);

    B_Sair = ui->B_Sair;
    controls::styleToolBarButton(B_Sair, controls::Glyph::Sair);
    app::on(B_Sair, &QToolButton::clicked, this, [this](bool) { B_SairClick(B_Sair); });

    // Esc reaches Sair1 through the window's context menu.
    Sair1 = ui->Sair1;
    Sair1->setParent(this);
    addAction(Sair1);
    PopupMenu3 = new QMenu(this);
    PopupMenu3->setObjectName(QStringLiteral("PopupMenu3"));
    PopupMenu3->addAction(Sair1);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu3->popup(mapToGlobal(at)); });
    app::on(Sair1, &QAction::triggered, this, [this](bool) { Sair1Click(Sair1); });

    siLang()->add(B_Sair, "text", QStringLiteral("&Sair"));
    siLang()->add(B_Sair, "toolTip", QStringLiteral("Fechar a tela"));
    siLang()->add(Sair1, "text", QStringLiteral("&Sair"));

    enterRule_ = new controls::EnterRule(this, [this](QChar& key) { FormKeyPress(this, key); });
}

TF_Single_Form5::~TF_Single_Form5()
{
    // Only the base's part is left here; Destroy() and the release through
    // the queue run the whole window's FormDestroy first.
    runFormDestroy();
}

void TF_Single_Form5::Destroy(TF_Single_Form5* window)
{
    if (!window)
        return;
    window->runFormDestroy();
    delete window;
}

void TF_Single_Form5::discardHalfMade() { Destroy(this); }

void TF_Single_Form5::runFormDestroy()
{
    if (destroyed_)
        return;
    destroyed_ = true;
    app::dispatch(this, [this] { FormDestroy(this); });
}

bool TF_Single_Form5::event(QEvent* e)
{
    if (e->type() == QEvent::DeferredDelete)
        runFormDestroy();
    return TF_Global_Form5::event(e);
}

void TF_Single_Form5::B_SairClick(QObject*) { close(); }

void TF_Single_Form5::Sair1Click(QObject*) { B_Sair->click(); }

void TF_Single_Form5::FormKeyPress(QObject*, QChar& key) { enterRule_->apply(key); }

void TF_Single_Form5::FormDestroy(QObject*) {}

} // namespace dialogs
