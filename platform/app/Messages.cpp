#include "platform/app/Messages.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace app {

namespace {
Messages::Responder& responder()
{
    static Messages::Responder r;
    return r;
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
} // namespace

QString Messages::defaultTitle(MsgType type)
{
    switch (type) {
    case MsgType::Warning: return QStringLiteral("Aviso");
    case MsgType::Error: return QStringLiteral("Erro");
    case MsgType::Information: return QStringLiteral("Informação");
    case MsgType::Confirmation: return QStringLiteral("Confirmação");
    }
    return {};
}

void Messages::setResponder(Responder r) { responder() = std::move(r); }

MsgResult Messages::show(const QString& text, MsgType type, MsgButtons buttons, const QString& title)
{
    return show(MessageRequest{text, title, type, buttons});
}

MsgResult Messages::show(const MessageRequest& request)
{
    MessageRequest req = request;
    if (req.title.isEmpty())
        req.title = defaultTitle(req.type);
    if (responder())
        return responder()(req);

    QMessageBox box(iconOf(req.type), req.title, req.text, QMessageBox::NoButton,
                    QApplication::activeWindow());
    box.setObjectName(QLatin1String(BoxObjectName));
    QPushButton* yes = nullptr;
    if (req.buttons == MsgButtons::YesNo) {
        yes = box.addButton(QStringLiteral("&Sim"), QMessageBox::YesRole);
        auto* no = box.addButton(QStringLiteral("&Não"), QMessageBox::NoRole);
        box.setDefaultButton(yes);
        box.setEscapeButton(no);
    } else {
        auto* ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
        box.setDefaultButton(ok);
        box.setEscapeButton(ok);
    }
    box.exec();
    if (req.buttons == MsgButtons::YesNo)
        return box.clickedButton() == yes ? MsgResult::Yes : MsgResult::No;
    return MsgResult::Ok;
}

} // namespace app
