// abt050-report: the ABT050 report of a company and a period written to a PDF
// file or a workbook, without a window (see Gravacao.h).
#include "tools/abt050_report/Gravacao.h"

#include "platform/core/Errors.h"
#include "platform/data/DatabaseError.h"
#include "platform/data/TemporaryFolder.h"
#include "tools/comum/LinhaDeComando.h"

#include <QGuiApplication>
#include <QTextStream>
#include <csignal>

namespace {
// Ctrl+C or a polite kill: the run stops at its next step and removes what
// it was writing. A second signal ends the program at once.
volatile std::sig_atomic_t g_interrompido = 0;

void interromper(int sinal)
{
    g_interrompido = 1;
    std::signal(sinal, SIG_DFL);
}
} // namespace

int main(int argc, char** argv)
{
    // The report engine measures and draws text with the GUI's fonts.
    ferramentas::semTelaForaDaTela();
    QGuiApplication app(argc, argv);
    core::installQtTranslation();
    QTextStream err(stderr);
    auto progresso = [&err](const QString& texto) {
        for (const QString& linha : texto.split(QLatin1Char('\n')))
            err << "abt050-report: " << linha << Qt::endl;
    };

    using namespace abt050_report;
    std::optional<Opcoes> opcoes;
    try {
        opcoes = lerArgumentos(app.arguments().mid(1));
    } catch (const core::BadArguments& e) {
        return core::refuseArguments(QStringLiteral("abt050-report"), e.message());
    }
    if (!opcoes) {
        QTextStream(stdout) << textoDeAjuda();
        return Ok;
    }
    // A reader that goes away (a pipe to a printer's queue) is a failure to
    // report, not a silent end.
    std::signal(SIGPIPE, SIG_IGN);
    // What a kill of an earlier run left of SQLite's temporary files.
    data::sqlite::removeLeftoverTemporaryFiles();
    std::signal(SIGINT, interromper);
    std::signal(SIGTERM, interromper);
    try {
        gravar(*opcoes, progresso, [] { return g_interrompido != 0; });
        return Ok;
    } catch (const Falha& f) {
        progresso(f.mensagem());
        return f.saida();
    } catch (const data::DatabaseError& e) {
        // As the error dialog tells it: the database's text, then the raw
        // message as technical information, unless the database has no text
        // of its own for it and the raw message would be told twice.
        const QString mensagem = mensagemDoErro(*opcoes, e.message());
        progresso(mensagem);
        if (mensagem != e.message())
            progresso(QStringLiteral("Mensagem Técnica: ") + e.message());
        return Erro;
    } catch (const std::exception& e) {
        progresso(core::errorText(e));
        return Erro;
    }
}
