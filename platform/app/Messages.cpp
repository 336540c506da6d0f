#include "platform/app/Messages.h"

#include "platform/app/ModuleApplication.h"

#include "platform/i18n/LangComponent.h"
#include "platform/i18n/LangDispatcher.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QSpacerItem>
#include <QStyle>

namespace app {

namespace {
Messages::Responder& responder()
{
    static Messages::Responder r;
    return r;
}

// The standard titles and buttons in the module's language; the report
// base's translations carry them.
QString standard(const QString& portuguese)
{
    const i18n::LangDispatcher* d = i18n::LangDispatcher::main();
    return i18n::LangComponent::translate(QStringLiteral("TF_Print_Form5"), portuguese, d ? d->activeLanguage() : 1);
}

QMessageBox::Icon iconOf(MsgType type)
{
    switch (type) {
    case MsgType::Warning: return QMessageBox::Warning;
    case MsgType::Error: return QMessageBox::Critical;
    case MsgType::Information: return QMessageBox::Information;
    case MsgType::Confirmation: return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

// The box sizes itself to its text and buttons alone, and the window
// manager then cuts a longer caption ("W...g"). A row of no height as wide
// as the caption in a bold font, beside the frame's icon, its three buttons
// (each about a title bar's height square) and its margins, keeps it whole.
// The box fixes its size from its layout when shown: a minimum width would
// be lost.
void fitTitle(QMessageBox& box)
{
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!grid)
        return;
    QFont font = QApplication::font("QMdiSubWindowTitleBar");
    font.setBold(true);
    const int bar = box.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &box);
    const int room = QFontMetrics(font).horizontalAdvance(box.windowTitle()) + 5 * bar;
    grid->addItem(new QSpacerItem(room, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
                  qMax(1, grid->columnCount()));
}
} // namespace

QString Messages::defaultTitle(MsgType type)
{
    switch (type) {
    case MsgType::Warning: return standard(QStringLiteral("Aviso"));
    case MsgType::Error: return standard(QStringLiteral("Erro"));
    case MsgType::Information: return standard(QStringLiteral("Informação"));
    case MsgType::Confirmation: return standard(QStringLiteral("Confirmação"));
    }
    return {};
}

QString Messages::standardText(const QString& portuguese) { return standard(portuguese); }

void Messages::setResponder(Responder r) { responder() = std::move(r); }

MsgResult Messages::show(const QString& text, MsgType type, MsgButtons buttons, const QString& title)
{
    return show(MessageRequest{text, title, type, buttons});
}

MsgResult Messages::show(const MessageRequest& request)
{
    MessageRequest req = request;
    // The windows' messages and titles are written in Portuguese; those of
    // the standard catalogue reach the user in the module's language.
    req.text = standard(req.text);
    req.title = req.title.isEmpty() ? defaultTitle(req.type) : standard(req.title);
    if (responder())
        return responder()(req);

    QMessageBox box(iconOf(req.type), req.title, req.text, QMessageBox::NoButton,
                    QApplication::activeWindow());
    box.setObjectName(QLatin1String(BoxObjectName));
    // Also when no window of the module is active to pass its icon on.
    box.setWindowIcon(ModuleApplication::icon());
    QPushButton* yes = nullptr;
    if (req.buttons == MsgButtons::YesNo) {
        yes = box.addButton(standard(QStringLiteral("&Sim")), QMessageBox::YesRole);
        auto* no = box.addButton(standard(QStringLiteral("&Não")), QMessageBox::NoRole);
        box.setDefaultButton(req.defaultAnswer == MsgResult::No ? no : yes);
        box.setEscapeButton(no);
    } else {
        auto* ok = box.addButton(standard(QStringLiteral("OK")), QMessageBox::AcceptRole);
        box.setDefaultButton(ok);
        box.setEscapeButton(ok);
    }
    fitTitle(box);
    box.exec();
    if (req.buttons == MsgButtons::YesNo)
        return box.clickedButton() == yes ? MsgResult::Yes : MsgResult::No;
    return MsgResult::Ok;
}

} // namespace app
