// abt050-soap-catalog: shows at a glance what the module registers.
//   abt050-soap-catalog                       one line per binding unit and field map
//   abt050-soap-catalog --unit U --xml TYPE   the XML of a new, empty TYPE of unit U
#include "tools/soap_catalog/Catalogo.h"

#include "platform/core/CommandLine.h"
#include "platform/soap/Errors.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

// Parsing and work sit in separate try blocks because they fail differently. The first handles
// only refused arguments, while the second also meets a soap::Error, which goes to stderr with
// status 1.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    core::installQtTranslation();
    QCommandLineParser analisador;
    analisador.setApplicationDescription(QStringLiteral("Registros dos serviços web e mapas de campos do módulo"));
    analisador.addHelpOption();
    const QCommandLineOption opcaoUnidade(QStringLiteral("unit"), QStringLiteral("Unidade de serviço."), QStringLiteral("UNIT"));
    const QCommandLineOption opcaoXml(QStringLiteral("xml"), QStringLiteral("Classe cujo objeto vazio é mostrado."),
                                      QStringLiteral("TYPE"));
    analisador.addOption(opcaoUnidade);
    analisador.addOption(opcaoXml);

    QTextStream out(stdout);
    QTextStream err(stderr);
    const QString programa = QStringLiteral("abt050-soap-catalog");
    try {
        // mid(1) drops the program name. A false result prints the help text and ends with status
        // 0, before the options are checked against each other.
        if (!core::parseArguments(analisador, app.arguments().mid(1))) {
            out << analisador.helpText();
            return 0;
        }
        // Unequal flags mean that exactly one option was given: --unit alone compares false with
        // true and is refused, while both or neither pass. From here on, testing opcaoXml alone is
        // enough.
        if (analisador.isSet(opcaoXml) != analisador.isSet(opcaoUnidade))
            throw core::BadArguments(QStringLiteral("--unit e --xml devem ser informados juntos"));
    } catch (const core::BadArguments& e) {
        return core::refuseArguments(programa, e.message());
    }
    try {
        if (analisador.isSet(opcaoXml)) {
            out << catalogo::xmlObjetoVazio(analisador.value(opcaoUnidade), analisador.value(opcaoXml));
            return 0;
        }
        for (const QString& linha : catalogo::resumo())
            out << linha << '\n';
        return 0;
    } catch (const core::BadArguments& e) {
        // An unknown unit or type shows up only once the catalog is consulted, so bad arguments
        // are caught here as well.
        return core::refuseArguments(programa, e.message());
    } catch (const soap::Error& e) {
        err << programa << ": " << e.message() << '\n';
        return 1;
    }
}
