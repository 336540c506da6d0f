#include "dialogs/C_Global_Form5.h"

#include "platform/i18n/LangComponent.h"
#include "platform/i18n/LangDispatcher.h"
#include "ui_C_Global_Form5.h"

#include <QHBoxLayout>
#include <QToolButton>

namespace dialogs {

TF_Global_Form5::TF_Global_Form5(QWidget* owner)
    : FormBase(owner), ui(std::make_unique<Ui::F_Global_Form5>())
{
    ui->setupUi(this);
    // Single border: the size is the design's.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);
    setFixedSize(398, 210);
    siLang_ = new i18n::LangComponent(this, QStringLiteral("TF_Global_Form5"), i18n::LangDispatcher::main());
    siLang_->add(this, "windowTitle", QStringLiteral("<Inserir um Título>"));
}

TF_Global_Form5::~TF_Global_Form5() = default;

QWidget* TF_Global_Form5::ClientArea() const { return ui->ClientArea; }

void TF_Global_Form5::addToolBarItems(QWidget* items)
{
    // Before the spacer that keeps the items to the left.
    ui->ToolBar1Layout->insertWidget(ui->ToolBar1Layout->count() - 1, items);
}

QToolButton* TF_Global_Form5::addToolBarButton(const QString& name, const QString& text, controls::Glyph glyph,
                                               QSize size)
{
    auto* b = new QToolButton(this);
    b->setObjectName(name);
    b->setText(text);
    b->setFixedSize(size);
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    controls::styleToolBarButton(b, glyph);
    addToolBarItems(b);
    return b;
}

void TF_Global_Form5::setCaption(const QString& caption) { siLang_->add(this, "windowTitle", caption); }

void TF_Global_Form5::traduzirDesenho(std::initializer_list<QObject*> objetos)
{
    for (QObject* o : objetos) {
        siLang_->add(o, "text");
        // An action's tool tip is its caption unless set: that one follows.
        if (o->isWidgetType() && !static_cast<QWidget*>(o)->toolTip().isEmpty())
            siLang_->add(o, "toolTip");
    }
}

void TF_Global_Form5::carregarDesenho()
{
    if (desenhoCarregado_)
        return;
    // Set first: a design that failed half-way is not built again over what
    // it made.
    desenhoCarregado_ = true;
    montarDesenho();
}

void TF_Global_Form5::setVisible(bool visible)
{
    if (visible)
        carregarDesenho();
    FormBase::setVisible(visible);
}

} // namespace dialogs
