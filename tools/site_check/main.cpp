// abt050-site-check: the check a site runs against its own database before
// the module's first use (see Verificacao.h).
#include "host_interface/DeploymentSettings.h"
#include "tools/site_check/Verificacao.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTextStream>
#include <QTranslator>

int main(int argc, char** argv)
{
    // The module's statements need no display, but its areas are widget
    // libraries: where there is no display they go offscreen.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY")
        && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Qt's own texts (the command line parser's) in the users' language.
    QTranslator qt;
    if (qt.load(QStringLiteral("qt_pt_BR"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&qt);

    using namespace site_check;
    QTextStream err(stderr);
    QTextStream out(stdout);
    std::optional<Opcoes> opcoes;
    try {
        const QString usuario = DeploymentSettings::load().userName;
        opcoes = lerArgumentos(app.arguments().mid(1), QDate::currentDate(),
                               usuario.isEmpty() ? QStringLiteral("KALDO_DEMO") : usuario);
    } catch (const ArgumentoInvalido& e) {
        err << "abt050-site-check: " << e.mensagem() << Qt::endl;
        err << "(abt050-site-check --help mostra como chamá-lo)" << Qt::endl;
        return ErroArgumento;
    }
    if (!opcoes) {
        out << textoDeAjuda();
        return Ok;
    }
    return verificar(*opcoes, out);
}
