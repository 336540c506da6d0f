/*
 * Reads the tool's options with a QCommandLineParser and carries out one run of the report. The
 * run opens a session, checks the company, executes the chosen form, and writes the workbook and
 * then the PDF from the same query. Targets are put in place at the very end, so a failure or a
 * stop on the way leaves them as they were. Expected failures leave as a Falha that carries the
 * exit code, and a stop asked for by the caller travels as core::Cancelled until gerar turns it
 * into one. The progress state is shared by the stages, which is why it is reset between them.
 */
#include "tools/abt050_report/RelatorioPdf.h"

#include "db/KaldoDatabase.h"
#include "errors/MensagemErro.h"
#include "host_interface/DeploymentSettings.h"
#include "host_interface/SessionHelpers.h"
#include "platform/core/CommandLine.h"
#include "platform/core/Errors.h"
#include "platform/core/SaveFile.h"
#include "platform/data/Connection.h"
#include "platform/data/Query.h"
#include "platform/report_engine/DisplayFormat.h"
#include "platform/report_engine/Report.h"
#include "report_framework/ExportXlsx.h"
#include "reports/abt050/RelatoriosSaldoDisponivel.h"
#include "tools/abt050_report/Sessao.h"

#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QFileInfo>
#include <limits>
#include <memory>
#include <unistd.h>

namespace abt050_report {

namespace {

// Capital MM is the month in Qt's formats; small mm would be minutes. 5 March 2024 gives
// 05/03/2024.
const QString FormatoData = QStringLiteral("dd/MM/yyyy");

// Declares the options only; opcoesLidas asks for them by the same names, spelled again there, so
// a name changed here must change there too.
void opcoesDe(QCommandLineParser& p)
{
    // With this mode -pdf is read as --pdf; Qt's default would take it as the short options p, d
    // and f.
    p.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    p.addOption({QStringLiteral("db"), QStringLiteral("Pasta dos arquivos do banco de dados."), QStringLiteral("DIR")});
    p.addOption({QStringLiteral("odbc"), QStringLiteral("Fonte de dados ODBC ou texto de conexão, no lugar de --db."),
                 QStringLiteral("CONEXAO")});
    p.addOption({QStringLiteral("empresa"), QStringLiteral("Código da empresa."), QStringLiteral("CODE")});
    p.addOption({QStringLiteral("de"), QStringLiteral("Primeiro dia do período."), QStringLiteral("DD/MM/YYYY")});
    p.addOption({QStringLiteral("ate"), QStringLiteral("Último dia do período."), QStringLiteral("DD/MM/YYYY")});
    // Without a value name the option is a plain flag: a word after it is not taken as its value.
    p.addOption({QStringLiteral("sintetico"), QStringLiteral("Relatório sintético: uma linha por dia.")});
    p.addOption({QStringLiteral("analitico"), QStringLiteral("Relatório analítico: cada dia com o que vence nele.")});
    p.addOption({QStringLiteral("pdf"), QStringLiteral("Arquivo PDF a gravar."), QStringLiteral("FILE")});
    p.addOption({QStringLiteral("xlsx"), QStringLiteral("Planilha (.xlsx) a gravar com as linhas do relatório."),
                 QStringLiteral("FILE")});
    p.addOption({QStringLiteral("usuario"), QStringLiteral("Usuário do banco de dados da sessão (padrão KALDO_DEMO)."),
                 QStringLiteral("NAME")});
    p.addHelpOption();
}

// Takes the values from a parser that has already gone over the arguments, and checks the rules
// between options. Throws core::BadArguments at the first rule broken, so the user is told of one
// problem at a time.
Opcoes opcoesLidas(const QCommandLineParser& p)
{
    // Gives back the option's text after checking that it was given. Only --db uses that text; for
    // the company and the dates the call is made for the check alone, and a typed reader takes the
    // value afterwards.
    const auto obrigatoria = [&p](const QString& nome) {
        if (!p.isSet(nome))
            throw core::BadArguments(QStringLiteral("--%1 é obrigatório").arg(nome));
        return core::textOption(p, nome);
    };
    Opcoes o;
    o.odbc = core::textOption(p, QStringLiteral("odbc"));
    // --db is obligatory only when --odbc has no text. Otherwise it is still read, so that the
    // next test can refuse the two together instead of quietly dropping one.
    o.pasta = o.odbc.isEmpty() ? obrigatoria(QStringLiteral("db")) : core::textOption(p, QStringLiteral("db"));
    if (!o.odbc.isEmpty() && !o.pasta.isEmpty())
        throw core::BadArguments(QStringLiteral("informe apenas uma das opções --db e --odbc"));
    obrigatoria(QStringLiteral("empresa"));
    // The module takes the company as a 32-bit number.
    o.empresa = core::integerOption(p, QStringLiteral("empresa"), 0, std::numeric_limits<qint32>::max(),
                                           QStringLiteral("um código de empresa"));
    obrigatoria(QStringLiteral("de"));
    o.dataInicial = core::dateOption(p, QStringLiteral("de"));
    obrigatoria(QStringLiteral("ate"));
    o.dataFinal = core::dateOption(p, QStringLiteral("ate"));
    const bool sintetico = p.isSet(QStringLiteral("sintetico"));
    const bool analitico = p.isSet(QStringLiteral("analitico"));
    // Equal flags mean that neither or both were given; past this point sintetico alone tells the
    // form.
    if (sintetico == analitico)
        throw core::BadArguments(QStringLiteral("informe exatamente uma das opções --sintetico e --analitico"));
    o.sintetico = sintetico;
    o.pdf = core::textOption(p, QStringLiteral("pdf"));
    o.xlsx = core::textOption(p, QStringLiteral("xlsx"));
    // gerarRelatorio depends on this: when there is no workbook it uses the PDF target without
    // testing it.
    if (o.pdf.isEmpty() && o.xlsx.isEmpty())
        throw core::BadArguments(QStringLiteral("informe --pdf, --xlsx ou ambos"));
    // The finalPath test below cannot stand in for this one, whose message names standard output
    // as the reason.
    if (o.pdf == QLatin1String("-") && o.xlsx == QLatin1String("-"))
        throw core::BadArguments(QStringLiteral("--pdf e --xlsx não podem ser ambos a saída padrão ('-')"));
    // The same file by two names (a link, a folder's link) is the same file.
    if (!o.pdf.isEmpty() && !o.xlsx.isEmpty() && core::SaveFile::finalPath(o.pdf) == core::SaveFile::finalPath(o.xlsx))
        throw core::BadArguments(QStringLiteral("--pdf e --xlsx não podem ser o mesmo arquivo"));
    // Without the option the field keeps its empty default.
    if (p.isSet(QStringLiteral("usuario")))
        o.usuario = core::textOption(p, QStringLiteral("usuario"));
    return o;
}

} // namespace

// Kept by hand beside the options of opcoesDe and the values of Saida; a change to either has to
// be repeated in this text.
QString textoDeAjuda()
{
    return QStringLiteral(
        "Uso: abt050-report (--db PASTA | --odbc CONEXAO) --empresa CÓDIGO --de DD/MM/AAAA\n"
        "                   --ate DD/MM/AAAA (--sintetico | --analitico) [--pdf ARQUIVO] [--xlsx ARQUIVO]\n"
        "                   [--usuario NOME]\n"
        "Grava em um arquivo PDF o relatório ABT050 (saldo disponível por vencimento) de uma\n"
        "empresa e um período, e/ou as suas linhas em uma planilha (.xlsx, como a exportação\n"
        "da janela para o Excel); informe ao menos um dos dois. Lê os arquivos do banco de\n"
        "dados SQLite da PASTA ou usa ODBC (um nome de fonte de dados ou um texto de conexão completo; ABT050_USER_NAME e\n"
        "ABT050_PASSWORD dão o login).\n"
        "ARQUIVO '-' é a saída padrão (para um deles só; as mensagens vão sempre para a saída de\n"
        "erros); um FIFO ou um dispositivo recebe o conteúdo, sem ser substituído.\n"
        "Códigos de saída: 0 gravado; 1 erro de banco de dados ou de arquivo; 2 argumentos ou\n"
        "período inválidos, ou empresa que o usuário não pode ver; 3 sem dados para o\n"
        "relatório; 130 interrompido. Nada é gravado se o código de saída não for 0.\n");
}

// Parsing and the checks of opcoesLidas share one try, so each core::BadArguments from either
// leaves as a Falha with exit code 2.
std::optional<Opcoes> lerArgumentos(const QStringList& argumentos)
{
    QCommandLineParser p;
    opcoesDe(p);
    try {
        // False is the call for help: opcoesLidas is skipped, and its obligatory options are not
        // missed.
        if (!core::parseArguments(p, argumentos))
            return std::nullopt;
        return opcoesLidas(p);
    } catch (const core::BadArguments& e) {
        throw Falha(e.message(), ErroArgumento);
    }
}

namespace {

// The whole run in one function. The callbacks given to the query, the report and the workbook
// writer hold references to locals declared here, so none of them may be called after it returns.
// Throws Falha for expected failures and core::Cancelled for a stop; the targets change only at
// the commit near the end.
void gerarRelatorio(const Opcoes& opcoes, const std::function<void(const QString&)>& progresso,
                    const std::function<bool()>& interromper)
{
    // Both callbacks may be left out. An empty std::function throws when called, so it is tested
    // first, and a missing one means the run is not interrupted.
    const auto interrompido = [&] { return interromper && interromper(); };
    auto informar = [&](const QString& texto) {
        if (progresso)
            progresso(texto);
    };
    // As the window: the period is checked before anything is queried.
    try {
        RelatoriosSaldoDisponivel::conferirPeriodo(opcoes.dataInicial, opcoes.dataFinal);
    } catch (const RelatoriosSaldoDisponivel::PeriodoInvertido& e) {
        // A reversed period counts as a wrong argument, exit code 2, and ends the run before a
        // session is opened.
        throw Falha(e.message(), ErroArgumento);
    }

    // Started before the session, so the times told below include opening it.
    QElapsedTimer relogio;
    relogio.start();
    // Before the queries: they go first, then the connection lets go of
    // its handle, then the handle is closed.
    const Sessao sessao(opcoes);
    // The company's name, the totals and the rows from one committed state
    // (the run itself holds it from here on, while it reads).
    data::ReadTransactionPtr leitura = data::Connection::readOneState(data::DefaultAlias);
    // The window offers only the companies the user may see: the same list
    // decides here, before anything is read.
    const QString empresa = RelatoriosSaldoDisponivel::textoDaEmpresa(double(opcoes.empresa), data::DefaultAlias);
    // Null, not empty, is the refusal: a company whose text is merely empty would pass.
    if (empresa.isNull())
        throw Falha(QStringLiteral("o usuário %1 não tem acesso à empresa %2 (ou ela não existe)")
                        .arg(UsuarioBanco())
                        .arg(opcoes.empresa),
                    ErroArgumento);

    using Forma = RelatoriosSaldoDisponivel::Forma;
    // The form is told twice: the constructor below prepares its definitions and executar runs it.
    // The two must agree.
    const Forma forma = opcoes.sintetico ? Forma::Sintetico : Forma::Analitico;
    // Only the chosen form's definitions and query.
    RelatoriosSaldoDisponivel relatorios(nullptr, opcoes.sintetico ? RelatoriosSaldoDisponivel::SoSintetico
                                                                   : RelatoriosSaldoDisponivel::SoAnalitico);
    // These texts serve the progress message only; the filter takes the dates themselves.
    const QString inicio = opcoes.dataInicial.toString(FormatoData);
    const QString fim = opcoes.dataFinal.toString(FormatoData);

    informar(QStringLiteral("lendo o relatório %1 da empresa %2 de %3 a %4")
                 .arg(opcoes.sintetico ? QStringLiteral("sintético") : QStringLiteral("analítico"))
                 .arg(opcoes.empresa)
                 .arg(inicio, fim));
    // Filled by position, so the order must follow the fields of Filtro. The company fits a double
    // exactly, being at most 2147483647.
    const RelatoriosSaldoDisponivel::Filtro filtro{double(opcoes.empresa), opcoes.dataInicial, opcoes.dataFinal,
                                                   empresa, UsuarioBanco(),
                                                   ArquivoLogotipoEmpresa()};
    // Rows read, then rows laid out and pages written, by tenths; rows of a
    // total not known yet, by tens of thousands.
    int decimoAnterior = -1;
    // Speaks only when the tenth changes. With 250 rows, row 24 gives 240 / 250 = 0 and row 25
    // gives 250 / 250 = 1, so row 25 is told and rows 26 to 49 are silent. A stage counted one by
    // one thus gives at most 11 messages, tenths 0 to 10.
    const auto porDecimos = [&](const QString& etapa, int feito, int total) {
        if (total <= 0) {
            // The same variable holds tens of thousands here. From -1 the first call is always
            // told; after that 9999 still gives 0 and is silent, and 10000 gives 1 and is told.
            if (decimoAnterior < 0 || feito / 10000 != decimoAnterior) {
                decimoAnterior = feito / 10000;
                informar(QStringLiteral("%1: %2").arg(etapa).arg(feito));
            }
            return;
        }
        const int decimo = total > 0 ? feito * 10 / total : 10;
        if (decimo != decimoAnterior) {
            decimoAnterior = decimo;
            informar(QStringLiteral("%1: %2 de %3").arg(etapa).arg(feito).arg(total));
        }
    };
    // One file alone takes the rows as they come, keeping none (the PDF's
    // pages go out as they are laid out); both go over the same rows twice.
    const bool soPlanilha = opcoes.pdf.isEmpty();
    // Since opcoesLidas refuses a line with no target, true means exactly one file.
    const bool umaSaida = opcoes.pdf.isEmpty() || opcoes.xlsx.isEmpty();
    const auto execucao = relatorios.executar(forma, filtro, [&](data::Query& q) {
        // A forward-only query cannot go back to its first row. With both files the PDF needs the
        // rows again after the workbook has used them, so the setting must stay off then.
        q.setForwardOnly(umaSaida);
        // The answer is whether to go on, hence the negation.
        q.onProgress = [&](int) { return !interrompido(); };
    });
    leitura.reset();
    data::Query* query = execucao.consulta;
    rpt::Report* report = execucao.relatorio;
    // Pages written as they are laid out come with the rows, their total
    // known at the end: they are told by hundreds.
    int centenaAnterior = 0;
    // Called by the report while writePdf runs. It returns nothing, so throwing is its way to stop
    // the work, unlike the query's onProgress, which answers with a bool.
    report->setProgress([&](const rpt::Report::Progress& p) {
        if (interrompido())
            throw core::Cancelled();
        if (p.stage == rpt::Report::Progress::Stage::Pages && p.total <= 0) {
            // Page 1 is told by the first test. Pages 2 to 99 give 0, the starting value, and are
            // silent; page 100 gives 1 and is told, then page 200.
            if (p.done == 1 || p.done / 100 != centenaAnterior) {
                centenaAnterior = p.done / 100;
                informar(QStringLiteral("páginas gravadas: %1").arg(p.done));
            }
            return;
        }
        if (p.stage == rpt::Report::Progress::Stage::Rows)
            porDecimos(QStringLiteral("linhas dispostas"), p.done, p.total);
        else
            porDecimos(QStringLiteral("páginas gravadas"), p.done, p.total);
        // The end of a stage clears the tenth for the next one. Otherwise a report of one page
        // would say nothing of it: 1 of 1 gives 10, the same tenth the rows ended with.
        if (p.done == p.total)
            decimoAnterior = -1;
    });
    // Tested before the targets are opened, so a report without rows does not touch them; exit
    // code 3.
    if (query->isEmpty())
        throw Falha(RelatoriosSaldoDisponivel::SemDados, SemDados);
    // The number of rows is told here only when both files are asked for. A single file takes its
    // rows during the writing, so its count comes after that.
    if (soPlanilha)
        informar(QStringLiteral("consulta aberta em %1 ms; gravando a planilha").arg(relogio.elapsed()));
    else if (umaSaida)
        informar(QStringLiteral("consulta aberta em %1 ms; gravando o relatório").arg(relogio.elapsed()));
    else
        informar(QStringLiteral("%1 linhas lidas em %2 ms; gravando o relatório").arg(query->recordCount()).arg(relogio.elapsed()));

    // Each file is written aside and put in place only once whole; with both,
    // neither is put in place unless both were written. Both targets' folders
    // are asked first, before the long work.
    const auto naoGravou = [](const core::SaveFile& f) {
        return Falha(QStringLiteral("não foi possível gravar '%1': %2").arg(f.target(), f.errorString()), Erro);
    };
    // "-" is standard output, for a pipe to a printer's queue.
    const auto destino = [](const QString& alvo) {
        // The name "-" goes along with the descriptor, as the last message below tells standard
        // output by it.
        return alvo == QLatin1String("-") ? std::make_unique<core::SaveFile>(STDOUT_FILENO, alvo)
                                          : std::make_unique<core::SaveFile>(alvo);
    };
    // A null pointer means that the file was not asked for; the steps below go by that. Being
    // locals, both are released uncommitted when anything below throws.
    std::unique_ptr<core::SaveFile> planilha, relatorioPdf;
    if (!opcoes.xlsx.isEmpty())
        planilha = destino(opcoes.xlsx);
    if (!opcoes.pdf.isEmpty())
        relatorioPdf = destino(opcoes.pdf);
    for (core::SaveFile* f : {planilha.get(), relatorioPdf.get()})
        if (f && !f->open())
            throw naoGravou(*f);

    // The workbook goes first and the PDF after it, over the same query; neither is committed yet,
    // so a failure in the PDF also holds back a finished workbook.
    if (planilha) {
        report_framework::OpcoesXlsx xlsx;
        // The workbook of a first export from the window.
        xlsx.planilhasVazias = 1;
        xlsx.progresso = [&](int feito, int total) {
            if (interrompido())
                throw core::Cancelled();
            porDecimos(QStringLiteral("linhas exportadas"), feito, total);
        };
        // Ctrl+C while the finished workbook goes into its file.
        xlsx.gravando = [&] {
            if (interrompido())
                throw core::Cancelled();
        };
        try {
            report_framework::gravarXlsx(*query, *planilha, xlsx);
        } catch (const core::Error& e) {
            throw Falha(QStringLiteral("não foi possível gravar '%1': %2").arg(opcoes.xlsx, e.message()), Erro);
        }
        // A single workbook reads the rows as it writes them, so the count is complete only now.
        if (soPlanilha)
            informar(QStringLiteral("linhas exportadas: %1").arg(query->recordCount()));
        // The workbook may have ended at tenth 10. Without this, a report of one row would not
        // tell its first PDF stage, as 1 of 1 is tenth 10 again.
        decimoAnterior = -1;
    }
    if (relatorioPdf) {
        try {
            // Lays out and writes the pages, calling the progress function set above; the page
            // count and the count of invalid values asked for below belong to this run.
            report->writePdf(*relatorioPdf);
        } catch (const core::Error& e) {
            throw Falha(QStringLiteral("não foi possível gravar '%1': %2").arg(opcoes.pdf, e.message()), Erro);
        }
        if (umaSaida)
            informar(QStringLiteral("%1 linhas lidas, %2 páginas").arg(query->recordCount()).arg(report->lastPageCount()));
        // A warning, not a failure: the PDF is still put in place. Zero says nothing.
        if (const int invalidos = report->invalidValueCount())
            informar(QStringLiteral("atenção: %1 valor(es) que não são números finitos foram impressos como %2")
                         .arg(invalidos)
                         .arg(rpt::InvalidNumberMark));
    }

    if (planilha && relatorioPdf) {
        // Gives back the file that failed, or null when both are in place, so the message can name
        // the right one.
        if (core::SaveFile* falhou = core::SaveFile::commitTogether(*relatorioPdf, *planilha))
            throw naoGravou(*falhou);
    } else {
        // Exactly one pointer is set here: both were handled above, and opcoesLidas refuses none.
        core::SaveFile& f = planilha ? *planilha : *relatorioPdf;
        if (!f.commit())
            throw naoGravou(f);
    }
    // Reached only after the commit, so no file is announced that is not in place.
    for (const core::SaveFile* f : {relatorioPdf.get(), planilha.get()})
        if (f) {
            // The bytes written: a FIFO or a device tells no size.
            const QString gravado = f->target() == QLatin1String("-") ? QStringLiteral("na saída padrão")
                                                                       : QFileInfo(f->target()).absoluteFilePath();
            informar(QStringLiteral("gravado %1 (%2 bytes) em %3 ms").arg(gravado).arg(f->size()).arg(relogio.elapsed()));
        }
}

} // namespace

// The entry to a run. It exists to turn a core::Cancelled from any depth into a Falha with its own
// exit code; other exceptions pass through unchanged.
void gerar(const Opcoes& opcoes, const std::function<void(const QString&)>& progresso,
           const std::function<bool()>& interromper)
{
    try {
        gerarRelatorio(opcoes, progresso, interromper);
    } catch (const core::Cancelled&) {
        // The message can promise this because the targets are committed after the last point
        // where this code asks about a stop.
        throw Falha(QStringLiteral("interrompido; nada foi gravado"), Interrompido);
    }
}

// Meant for use after a run has failed. It opens a second session just for the lookup, and falls
// back on the text it was given.
QString mensagemDoErro(const Opcoes& opcoes, const QString& mensagemTecnica)
{
    try {
        // A session of its own: the run's one has ended with the error.
        const Sessao sessao(opcoes);
        // The lookup is given only the message, not the session, so the variable above must stay
        // in scope around it even though nothing names it.
        return errors::mensagemErro(mensagemTecnica);
    } catch (const std::exception&) {
        // Opening the session can fail for the same reason the run did. Falha is a std::exception
        // too, so the first error is still what the user reads, not the second.
        return mensagemTecnica;
    }
}

} // namespace abt050_report
