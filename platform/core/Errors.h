#pragma once
// Errors raised inside the module. They carry the text the user will see
// (or the raw text the error dialog translates); none of them may escape an
// exported function or cross Qt's event loop (see Dispatcher.h).
#include <QString>
#include <stdexcept>

namespace core {

class Error : public std::runtime_error {
public:
    explicit Error(const QString& message)
        : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& message() const noexcept { return message_; }

private:
    QString message_;
};

// Ends a command without any message; the module's error handler never sees
// it. A command that has already told the user what happened ends with it.
class SilentAbort : public std::exception {
public:
    const char* what() const noexcept override { return "Operation aborted"; }
};

[[noreturn]] inline void Abort() { throw SilentAbort(); }

// A command the user cancelled: nothing is done, nothing is reported.
class Cancelled : public SilentAbort {
public:
    const char* what() const noexcept override { return "Operation cancelled"; }
};

// Text of any exception, as the error handler shows it.
QString errorText(const std::exception& e);

} // namespace core
