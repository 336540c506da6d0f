#include "platform/core/CommandLine.h"

#include <QCoreApplication>
#include <QLibraryInfo>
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
    if (!parser.parse(QStringList{QCoreApplication::applicationName()} + arguments))
        throw BadArguments(parser.errorText());
    if (parser.isSet(QStringLiteral("help")))
        return false;
    if (!positional && !parser.positionalArguments().isEmpty())
        throw BadArguments(QStringLiteral("argumento inesperado '%1'").arg(parser.positionalArguments().first()));
    for (const QString& name : parser.optionNames())
        if (parser.values(name).size() > 1)
            throw BadArguments(QStringLiteral("--%1 informado mais de uma vez").arg(name));
    return true;
}

qint64 integerOption(const QCommandLineParser& parser, const QString& name, qint64 min, qint64 max)
{
    const QString text = parser.value(name);
    bool ok = false;
    const qint64 value = text.trimmed().toLongLong(&ok);
    if (!ok || value < min || value > max)
        throw BadArguments(QStringLiteral("--%1: '%2' não é um número inteiro de %3 a %4").arg(name, text).arg(min).arg(max));
    return value;
}

int refuseArguments(const QString& program, const QString& message)
{
    QTextStream err(stderr);
    err << program << ": " << message << Qt::endl;
    err << "(" << program << " --help mostra como chamá-lo)" << Qt::endl;
    return BadArgumentsExit;
}

} // namespace core
