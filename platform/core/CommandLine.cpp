/*
 * Turns command-line text into checked values. parseArguments runs first and fills the parser; the
 * option readers then query that parser and throw BadArguments on text they cannot take. A caller
 * that catches it can hand the message to refuseArguments, which prints it and yields the exit
 * code.
 */
#include "platform/core/CommandLine.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QRegularExpression>
#include <QTextStream>
#include <QTranslator>

namespace core {

void installQtTranslation()
{
    auto* qt = new QTranslator(QCoreApplication::instance());
    if (qt->load(QStringLiteral("qt_pt_BR"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(qt);
}

bool parseArguments(QCommandLineParser& parser, const QStringList& arguments, bool positional)
{
    // parse() takes the first element for the program's name and skips it, so without this prefix
    // the first real argument would be lost.
    if (!parser.parse(QStringList{QCoreApplication::applicationName()} + arguments))
        throw BadArguments(parser.errorText());
    // Help comes before the two checks below, so "--help extra" returns false rather than
    // throwing.
    if (parser.isSet(QStringLiteral("help")))
        return false;
    if (!positional && !parser.positionalArguments().isEmpty())
        throw BadArguments(QStringLiteral("argumento inesperado '%1'").arg(parser.positionalArguments().first()));
    // optionNames() lists a name once per time it was given, switches too.
    const QStringList given = parser.optionNames();
    for (const QString& name : given)
        if (given.count(name) > 1)
            throw BadArguments(QStringLiteral("--%1 informado mais de uma vez").arg(name));
    return true;
}

qint64 integerOption(const QCommandLineParser& parser, const QString& name, qint64 min, qint64 max, const QString& what)
{
    const QString text = parser.value(name);
    static const QRegularExpression digits(QStringLiteral("^-?[0-9]+$"));
    bool ok = digits.match(text).hasMatch();
    // toLongLong alone would accept " 1" and "+1", which the pattern stops. It resets ok on
    // overflow: 99999999999999999999 matches the pattern but does not fit 64 bits, so it is
    // refused too.
    const qint64 value = ok ? text.toLongLong(&ok) : 0;
    if (!ok || value < min || value > max)
        throw BadArguments(QStringLiteral("--%1: '%2' não é %3 de %4 a %5")
                               .arg(name, text, what.isEmpty() ? QStringLiteral("um número inteiro") : what)
                               .arg(min)
                               .arg(max));
    return value;
}

QString textOption(const QCommandLineParser& parser, const QString& name)
{
    if (!parser.isSet(name))
        return {};
    const QString value = parser.value(name);
    if (value.trimmed().isEmpty())
        throw BadArguments(QStringLiteral("--%1 sem valor").arg(name));
    return value;
}

QDate dateOption(const QCommandLineParser& parser, const QString& name)
{
    const QString text = parser.value(name);
    const QDate day = QDate::fromString(text, QStringLiteral("dd/MM/yyyy"));
    // A day missing from the calendar, such as 31/02/2024, is already invalid here; the year test
    // then narrows what QDate accepts.
    if (!day.isValid() || day.year() < 1900 || day.year() > 9999)
        throw BadArguments(QStringLiteral("--%1: data inválida '%2' (DD/MM/AAAA)").arg(name, text));
    return day;
}

int refuseArguments(const QString& program, const QString& message)
{
    QTextStream err(stderr);
    err << program << ": " << message << Qt::endl;
    err << "(" << program << " --help mostra como chamá-lo)" << Qt::endl;
    return BadArgumentsExit;
}

} // namespace core
