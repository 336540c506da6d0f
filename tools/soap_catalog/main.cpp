// abt050-soap-catalog: shows at a glance what the module registers.
//   abt050-soap-catalog                       one line per binding unit and field map
//   abt050-soap-catalog --unit U --xml TYPE   the XML of a new, empty TYPE of unit U
#include "tools/soap_catalog/Catalog.h"

#include "platform/core/CommandLine.h"
#include "platform/soap/Errors.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    core::installQtTranslation();
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Registros dos serviços web e mapas de campos do módulo"));
    parser.addHelpOption();
    const QCommandLineOption unitOption(QStringLiteral("unit"), QStringLiteral("Unidade de serviço."), QStringLiteral("UNIT"));
    const QCommandLineOption xmlOption(QStringLiteral("xml"), QStringLiteral("Classe cujo objeto vazio é mostrado."),
                                       QStringLiteral("TYPE"));
    parser.addOption(unitOption);
    parser.addOption(xmlOption);

    QTextStream out(stdout);
    QTextStream err(stderr);
    const QString program = QStringLiteral("abt050-soap-catalog");
    try {
        if (!core::parseArguments(parser, app.arguments().mid(1))) {
            out << parser.helpText();
            return 0;
        }
        if (parser.isSet(xmlOption) != parser.isSet(unitOption))
            throw core::BadArguments(QStringLiteral("--unit e --xml devem ser informados juntos"));
    } catch (const core::BadArguments& e) {
        return core::refuseArguments(program, e.message());
    }
    try {
        if (parser.isSet(xmlOption)) {
            out << catalog::emptyObjectXml(parser.value(unitOption), parser.value(xmlOption));
            return 0;
        }
        for (const QString& line : catalog::summary())
            out << line << '\n';
        return 0;
    } catch (const core::BadArguments& e) {
        return core::refuseArguments(program, e.message());
    } catch (const soap::Error& e) {
        err << program << ": " << e.message() << '\n';
        return 1;
    }
}
