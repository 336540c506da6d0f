#pragma once
// The one service through which the module shows message boxes. Layers below
// the windows never call it; windows and the error handler do. Tests answer
// it through setResponder instead of a real box.
#include <QString>
#include <functional>

class QWidget;

namespace app {

enum class MsgType { Warning, Error, Information, Confirmation };
enum class MsgButtons { Ok, YesNo };
enum class MsgResult { Ok, Yes, No };

struct MessageRequest {
    QString text;
    QString title;   // empty: the platform's title for the type
    MsgType type = MsgType::Information;
    MsgButtons buttons = MsgButtons::Ok;
    // YesNo: the answer Enter gives. No for a question whose Yes cannot be
    // undone (replacing a file).
    MsgResult defaultAnswer = MsgResult::Yes;
};

class Messages {
public:
    static inline const QString TitleAdvertencia = QStringLiteral(".:: Advertência ::.");
    static inline const QString TitleProcessoConcluido = QStringLiteral(".:: Processo Concluído ::.");

    // Shows the box modally and returns the user's answer; a text of the
    // module's standard catalogue is shown in the module's language.
    static MsgResult show(const QString& text, MsgType type,
                          MsgButtons buttons = MsgButtons::Ok, const QString& title = {});
    static MsgResult show(const MessageRequest& request);

    // The platform's caption of a box of that type, in Portuguese.
    static QString defaultTitle(MsgType type);
    // One of the module's standard texts in its active language.
    static QString standardText(const QString& portuguese);

    using Responder = std::function<MsgResult(const MessageRequest&)>;
    // Replaces the real box (tests). An empty responder restores the box.
    static void setResponder(Responder responder);

    // Object name of the real box, so that a test that drives the module
    // through its exports can find and answer it.
    static inline const char* const BoxObjectName = "MessageDlg";
};

} // namespace app
