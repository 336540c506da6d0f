// abt050-report: the ABT050 report of a company and a period written to a PDF
// file, without a window (see RelatorioPdf.h).
#include "tools/abt050_report/RelatorioPdf.h"

#include "platform/app/Errors.h"
#include "platform/data/DatabaseError.h"

#include <QApplication>
#include <QTextStream>

int main(int argc, char** argv)
{
    // The report engine measures and draws text with the GUI's fonts; where
    // there is no display it draws offscreen.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY")
        && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTextStream err(stderr);
    auto progresso = [&err](const QString& texto) {
        for (const QString& linha : texto.split(QLatin1Char('\n')))
            err << "abt050-report: " << linha << Qt::endl;
    };

    using namespace abt050_report;
    std::optional<Opcoes> opcoes;
    try {
        opcoes = lerArgumentos(app.arguments().mid(1));
    } catch (const Falha& f) {
        progresso(f.mensagem());
        err << "(abt050-report --help shows how to call it)" << Qt::endl;
        return f.saida();
    }
    if (!opcoes) {
        QTextStream(stdout) << textoDeAjuda();
        return Ok;
    }
    try {
        gerar(*opcoes, progresso);
        return Ok;
    } catch (const Falha& f) {
        progresso(f.mensagem());
        return f.saida();
    } catch (const data::DatabaseError& e) {
        // As the error dialog tells it: the database's text, then the raw
        // message as technical information.
        progresso(mensagemDoErro(*opcoes, e.message()));
        progresso(QStringLiteral("Mensagem Técnica: ") + e.message());
        return Erro;
    } catch (const std::exception& e) {
        progresso(app::errorText(e));
        return Erro;
    }
}
