#include "tools/site_check/Opcoes.h"

#include "platform/core/CommandLine.h"

#include <QCommandLineParser>
#include <limits>

namespace site_check {

namespace {

void opcoesDe(QCommandLineParser& p)
{
    p.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    p.addOption({QStringLiteral("db"), QStringLiteral("Pasta dos arquivos do banco de dados SQLite."), QStringLiteral("PASTA")});
    p.addOption({QStringLiteral("odbc"), QStringLiteral("Fonte de dados ODBC ou texto de conexão, no lugar de --db."),
                 QStringLiteral("CONEXAO")});
    p.addOption({QStringLiteral("empresa"), QStringLiteral("Código da empresa das consultas, com --de e --ate (padrão 1)."),
                 QStringLiteral("CODIGO")});
    p.addOption({QStringLiteral("de"), QStringLiteral("Primeiro dia do período (padrão: o mês corrente)."),
                 QStringLiteral("DD/MM/AAAA")});
    p.addOption({QStringLiteral("ate"), QStringLiteral("Último dia do período."), QStringLiteral("DD/MM/AAAA")});
    p.addOption({QStringLiteral("usuario"),
                 QStringLiteral("Usuário da sessão (padrão ABT050_USER_NAME, senão KALDO_DEMO)."), QStringLiteral("NOME")});
    p.addHelpOption();
}

} // namespace

std::optional<Opcoes> lerArgumentos(const QStringList& argumentos, const QDate& hoje, const QString& usuarioPadrao)
{
    QCommandLineParser p;
    opcoesDe(p);
    if (!core::parseArguments(p, argumentos))
        return std::nullopt;

    Opcoes o;
    o.odbc = core::textOption(p, QStringLiteral("odbc"));
    o.pasta = core::textOption(p, QStringLiteral("db"));
    if (o.odbc.isEmpty() == o.pasta.isEmpty())
        throw core::BadArguments(QStringLiteral("informe exatamente uma das opções --db e --odbc"));
    // The company and the period go together, as the usage shows: a company
    // checked over a month nobody chose would pass for a check of its own.
    const bool empresa = p.isSet(QStringLiteral("empresa"));
    const bool de = p.isSet(QStringLiteral("de"));
    const bool ate = p.isSet(QStringLiteral("ate"));
    if (empresa != de || de != ate)
        throw core::BadArguments(
            QStringLiteral("informe --empresa, --de e --ate juntos, ou nenhum dos três (a empresa 1 no mês corrente)"));
    if (de) {
        // The module takes the company as a 32-bit number.
        o.empresa = core::integerOption(p, QStringLiteral("empresa"), 0, std::numeric_limits<qint32>::max(),
                                           QStringLiteral("um código de empresa"));
        o.dataInicial = core::dateOption(p, QStringLiteral("de"));
        o.dataFinal = core::dateOption(p, QStringLiteral("ate"));
        if (o.dataInicial > o.dataFinal)
            throw core::BadArguments(QStringLiteral("a data inicial não pode ser maior que a data final"));
    } else {
        o.dataInicial = QDate(hoje.year(), hoje.month(), 1);
        o.dataFinal = o.dataInicial.addMonths(1).addDays(-1);
    }
    o.usuario = p.isSet(QStringLiteral("usuario")) ? core::textOption(p, QStringLiteral("usuario")) : usuarioPadrao;
    return o;
}

QString textoDeAjuda()
{
    return QStringLiteral(
        "Uso: abt050-site-check (--db PASTA | --odbc CONEXAO) [--empresa CÓDIGO --de DD/MM/AAAA\n"
        "                       --ate DD/MM/AAAA] [--usuario NOME]\n"
        "Verifica, antes do primeiro uso numa empresa, o banco de dados que o módulo ABT050\n"
        "vai usar: o sistema e o driver, os parâmetros da sessão e o papel (Oracle), cada\n"
        "instrução do módulo preparada e executada para uma empresa e um período (as que\n"
        "gravam são só preparadas; no SQLite nativo, executadas numa transação desfeita),\n"
        "o plano das consultas do relatório e uma mensagem longa pela função de mensagens\n"
        "de erro. Uma linha por passo, terminada em \"ok\",\n"
        "\"falhou: motivo\" ou \"ignorado: motivo\". Nada é gravado no banco de dados.\n"
        "Por ODBC, ABT050_USER_NAME (ou --usuario), ABT050_PASSWORD e ABT050_ROLE_PASSWORD\n"
        "dão o login e o papel.\n"
        "Códigos de saída: 0 todos os passos ok ou ignorados; 1 algum passo falhou;\n"
        "2 argumentos inválidos.\n");
}

} // namespace site_check
