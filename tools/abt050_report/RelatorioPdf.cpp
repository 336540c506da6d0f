#include "tools/abt050_report/RelatorioPdf.h"

#include "controls/DBLookupComboBox.h"
#include "db/KaldoDatabase.h"
#include "host_interface/SessionHelpers.h"
#include "platform/core/Errors.h"
#include "platform/data/Connection.h"
#include "platform/data/Query.h"
#include "platform/report_engine/Report.h"
#include "reports/abt050/RelatoriosSaldoDisponivel.h"
#include "tools/abt050_report/Sessao.h"

#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QFileInfo>

namespace abt050_report {

namespace {

// The window's own texts.
const QString DataInicialMaior = QStringLiteral("Atenção! A Data Inicial não pode ser maior que a Data Final");
const QString SemDadosTexto = QStringLiteral("Não há dados para a Impressão do Relatório! ");

const QString FormatoData = QStringLiteral("dd/MM/yyyy");

[[noreturn]] void argumentoInvalido(const QString& texto) { throw Falha(texto, ErroArgumento); }

QString unico(const QCommandLineParser& p, const QString& nome, bool obrigatorio)
{
    const QStringList valores = p.values(nome);
    if (valores.size() > 1)
        argumentoInvalido(QStringLiteral("--%1 given more than once").arg(nome));
    if (valores.isEmpty() || valores.first().trimmed().isEmpty()) {
        if (obrigatorio)
            argumentoInvalido(QStringLiteral("--%1 is required").arg(nome));
        return {};
    }
    return valores.first();
}

QDate data(const QCommandLineParser& p, const QString& nome)
{
    const QString texto = unico(p, nome, true);
    const QDate d = QDate::fromString(texto, FormatoData);
    if (!d.isValid())
        argumentoInvalido(QStringLiteral("--%1: invalid date '%2' (DD/MM/YYYY)").arg(nome, texto));
    return d;
}

void opcoesDe(QCommandLineParser& p)
{
    p.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    p.addOption({QStringLiteral("db"), QStringLiteral("Folder of the database files."), QStringLiteral("DIR")});
    p.addOption({QStringLiteral("odbc"), QStringLiteral("ODBC data source name or connection string, in place of --db."),
                 QStringLiteral("CONNECTION")});
    p.addOption({QStringLiteral("empresa"), QStringLiteral("Company code."), QStringLiteral("CODE")});
    p.addOption({QStringLiteral("de"), QStringLiteral("First day of the period."), QStringLiteral("DD/MM/YYYY")});
    p.addOption({QStringLiteral("ate"), QStringLiteral("Last day of the period."), QStringLiteral("DD/MM/YYYY")});
    p.addOption({QStringLiteral("sintetico"), QStringLiteral("Synthetic report: one line a day.")});
    p.addOption({QStringLiteral("analitico"), QStringLiteral("Analytic report: each day with what falls due.")});
    p.addOption({QStringLiteral("pdf"), QStringLiteral("PDF file to write."), QStringLiteral("FILE")});
    p.addOption({QStringLiteral("usuario"), QStringLiteral("Database user of the session (default KALDO_DEMO)."),
                 QStringLiteral("NAME")});
    p.addHelpOption();
}

// The company as the window's list shows it for the session user (the same
// statement and lookup as the list); a company the user may not see is not
// in that list, so its text is built the same way from the company's name
// (empty for a code no company has).
QString textoDaEmpresa(qint64 empresa)
{
    data::Query q(data::Statement::load(QStringLiteral("abt050/Q_empresa")));
    q.open();
    const QString texto = controls::TDBLookupComboBox::listText(q, QStringLiteral("Código"),
                                                                QStringLiteral("Descrição"), double(empresa));
    if (!texto.isNull())
        return texto;
    return QStringLiteral("(") + codigoFormatado(empresa) + QStringLiteral(") ") + NomeEmpresa(double(empresa));
}

} // namespace

QString textoDeAjuda()
{
    return QStringLiteral(
        "Usage: abt050-report (--db DIR | --odbc CONNECTION) --empresa CODE --de DD/MM/YYYY\n"
        "                     --ate DD/MM/YYYY (--sintetico | --analitico) --pdf FILE [--usuario NAME]\n"
        "Writes the ABT050 report (available cash by due date) of a company and a period\n"
        "to a PDF file, from the SQLite database files of DIR or through ODBC (a data\n"
        "source name or a full connection string; ABT050_USER_NAME and ABT050_PASSWORD\n"
        "give the login).\n"
        "Exit codes: 0 written; 1 database or file error; 2 bad arguments or period;\n"
        "3 no data for the report. Nothing is written unless the exit code is 0.\n");
}

std::optional<Opcoes> lerArgumentos(const QStringList& argumentos)
{
    QCommandLineParser p;
    opcoesDe(p);
    if (!p.parse(QStringList{QStringLiteral("abt050-report")} + argumentos))
        argumentoInvalido(p.errorText());
    if (p.isSet(QStringLiteral("help")))
        return std::nullopt;
    if (!p.positionalArguments().isEmpty())
        argumentoInvalido(QStringLiteral("unexpected argument '%1'").arg(p.positionalArguments().first()));

    Opcoes o;
    o.odbc = unico(p, QStringLiteral("odbc"), false);
    o.pasta = unico(p, QStringLiteral("db"), o.odbc.isEmpty());
    if (!o.odbc.isEmpty() && !o.pasta.isEmpty())
        argumentoInvalido(QStringLiteral("give only one of --db and --odbc"));
    const QString empresa = unico(p, QStringLiteral("empresa"), true);
    bool ok = false;
    o.empresa = empresa.toLongLong(&ok);
    if (!ok || o.empresa < 0)
        argumentoInvalido(QStringLiteral("--empresa: '%1' is not a company code").arg(empresa));
    o.dataInicial = data(p, QStringLiteral("de"));
    o.dataFinal = data(p, QStringLiteral("ate"));
    const bool sintetico = p.isSet(QStringLiteral("sintetico"));
    const bool analitico = p.isSet(QStringLiteral("analitico"));
    if (sintetico == analitico)
        argumentoInvalido(QStringLiteral("give exactly one of --sintetico and --analitico"));
    o.sintetico = sintetico;
    o.pdf = unico(p, QStringLiteral("pdf"), true);
    if (p.isSet(QStringLiteral("usuario")))
        o.usuario = unico(p, QStringLiteral("usuario"), true);
    return o;
}

QString codigoFormatado(qint64 empresa)
{
    if (empresa >= 0 && empresa <= 99)
        return QStringLiteral(" %1").arg(empresa, 2, 10, QLatin1Char('0'));
    if (empresa < 0 && empresa >= -99)
        return QStringLiteral("-%1").arg(-empresa, 2, 10, QLatin1Char('0'));
    return QStringLiteral("###");
}

void gerar(const Opcoes& opcoes, const std::function<void(const QString&)>& progresso)
{
    auto informar = [&](const QString& texto) {
        if (progresso)
            progresso(texto);
    };
    // As the window: the period is checked before anything is queried.
    if (opcoes.dataInicial > opcoes.dataFinal)
        throw Falha(DataInicialMaior, ErroArgumento);

    QElapsedTimer relogio;
    relogio.start();
    // Before the queries: they go first, then the connection lets go of
    // its handle, then the handle is closed.
    const Sessao sessao(opcoes);

    RelatoriosSaldoDisponivel relatorios;
    const QString inicio = opcoes.dataInicial.toString(FormatoData);
    const QString fim = opcoes.dataFinal.toString(FormatoData);

    informar(QStringLiteral("reading the %1 report of company %2 from %3 to %4")
                 .arg(opcoes.sintetico ? QStringLiteral("synthetic") : QStringLiteral("analytic"))
                 .arg(opcoes.empresa)
                 .arg(inicio, fim));
    const RelatoriosSaldoDisponivel::Filtro filtro{double(opcoes.empresa), opcoes.dataInicial, opcoes.dataFinal,
                                                   textoDaEmpresa(opcoes.empresa)};
    data::Query* query = opcoes.sintetico ? relatorios.Q_Sintetico : relatorios.Q_Analitico;
    rpt::Report* report = opcoes.sintetico ? relatorios.Relatorio : relatorios.RelatorioAnalitico;
    relatorios.abrir(relatorios.Q_TotalGeral, filtro);
    relatorios.abrir(query, filtro);
    if (query->isEmpty())
        throw Falha(SemDadosTexto, SemDados);
    informar(QStringLiteral("%1 rows read in %2 ms; writing the report").arg(query->recordCount()).arg(relogio.elapsed()));

    // The PDF device writes the file aside and puts it in place only when
    // whole: on any failure the earlier file stays as it was.
    const QFileInfo destino(opcoes.pdf);
    report->setDeviceType(rpt::Report::PDFFile);
    report->setTextFileName(destino.absoluteFilePath());
    try {
        report->print();
    } catch (const core::Error& e) {
        throw Falha(QStringLiteral("cannot write '%1': %2").arg(opcoes.pdf, e.message()), Erro);
    }
    informar(QStringLiteral("wrote %1 (%2 bytes) in %3 ms")
                 .arg(destino.absoluteFilePath())
                 .arg(QFileInfo(destino.absoluteFilePath()).size())
                 .arg(relogio.elapsed()));
}

} // namespace abt050_report
