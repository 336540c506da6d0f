#pragma once
// What the command-line programs share when they read their arguments: Qt's
// own texts (the parser's) in the users' language, one way to refuse bad
// arguments (a message in Portuguese, exit code 2), and the checks of a
// number, so that no program accepts "abc" or a code that does not fit.
#include "platform/core/Errors.h"

#include <QCommandLineParser>
#include <QDate>
#include <QString>
#include <QStringList>

namespace core {

// The exit code of every program refused its arguments.
constexpr int BadArgumentsExit = 2;

class BadArguments : public Error {
public:
    using Error::Error;
};

// Installs Qt's Brazilian Portuguese catalogue on the running application
// (owned by it), so the parser's own texts ("Opção desconhecida") are the
// users'. Call after the application object is made.
void installQtTranslation();

// Parses `arguments` (without the program name). Throws BadArguments with
// the parser's text, or for a positional argument when none is taken, or for
// an option given twice (a switch as well as one with a value). False when
// help was asked for.
bool parseArguments(QCommandLineParser& parser, const QStringList& arguments, bool positional = false);

// The value of option `name` (set or by its default) as a whole number from
// `min` to `max`, written in digits only (" 1" and "+1" are refused as "abc"
// is); throws BadArguments naming the option and the text. `what` names
// the number in that message ("um código de empresa"); by default "um número
// inteiro".
qint64 integerOption(const QCommandLineParser& parser, const QString& name, qint64 min, qint64 max,
                     const QString& what = {});

// The value of option `name`; empty when it is not set. A value that is
// empty or only blanks is refused ("--db ''" names no folder).
QString textOption(const QCommandLineParser& parser, const QString& name);

// The value of option `name` as a day written DD/MM/AAAA, from 1900 to 9999
// as the enterprise system's dates run; throws BadArguments otherwise.
QDate dateOption(const QCommandLineParser& parser, const QString& name);

// Tells the user on stderr ("program: message" and how to ask for help)
// and gives the exit code to return.
int refuseArguments(const QString& program, const QString& message);

} // namespace core
