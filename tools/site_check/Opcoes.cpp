/*
 * Turns the command line into the options the check runs with, and holds the help text that
 * explains the same options. lerArgumentos registers the options, parses the arguments and only
 * then reads values, so the registration calls must stay ahead of ler. The company and the period
 * are taken or defaulted as one unit, while the database and the user are read in either case. A
 * bad combination leaves as an exception, so a returned value has a period in order.
 */
#include "tools/site_check/Opcoes.h"

#include "tools/comum/LinhaDeComando.h"

namespace site_check {

std::optional<Opcoes> lerArgumentos(const QStringList& argumentos, const QDate& hoje)
{
    ferramentas::LinhaDeComando linha;
    linha.opcoesDaSessao();
    linha.opcoesDaEmpresaEPeriodo(QStringLiteral("Código da empresa das consultas, com --de e --ate (padrão 1)."),
                                  QStringLiteral("Primeiro dia do período (padrão: o mês corrente)."));
    if (!linha.ler(argumentos))
        return std::nullopt;

    Opcoes o;
    o.banco = linha.banco();
    // The company and the period go together, as the usage shows: a company
    // checked over a month nobody chose would pass for a check of its own.
    const bool empresa = linha.informada(QStringLiteral("empresa"));
    const bool de = linha.informada(QStringLiteral("de"));
    const bool ate = linha.informada(QStringLiteral("ate"));
    // Two comparisons cover the three flags: both are false only when all are given or all are
    // absent. With --empresa and --de but no --ate, de differs from ate and the call throws.
    if (empresa != de || de != ate)
        throw core::BadArguments(
            QStringLiteral("informe --empresa, --de e --ate juntos, ou nenhum dos três (a empresa 1 no mês corrente)"));
    if (de) {
        o.empresa = linha.empresa();
        o.dataInicial = linha.dia(QStringLiteral("de"));
        o.dataFinal = linha.dia(QStringLiteral("ate"));
        // Equal dates pass, so a period of one day is valid.
        if (o.dataInicial > o.dataFinal)
            throw core::BadArguments(QStringLiteral("a data inicial não pode ser maior que a data final"));
    } else {
        // On this branch the company keeps the default of 1 set in Opcoes.
        o.dataInicial = QDate(hoje.year(), hoje.month(), 1);
        // Going a month on from day 1 and one day back finds the last day whatever the month's
        // length: in February 2024, 01/02 goes to 01/03 and back to 29/02.
        o.dataFinal = o.dataInicial.addMonths(1).addDays(-1);
    }
    o.usuario = linha.usuario();
    return o;
}

QString textoDeAjuda()
{
    return QStringLiteral(
        "Uso: abt050-site-check (--db PASTA | --odbc CONEXAO) [--empresa CÓDIGO --de DD/MM/AAAA\n"
        "                       --ate DD/MM/AAAA] [--usuario NOME]\n"
        "Verifica, antes do primeiro uso numa empresa, o banco de dados que o módulo ABT050\n"
        "vai usar: se o usuário vê a empresa, as versões do sistema e do driver, o papel,\n"
        "os parâmetros da sessão e os privilégios (Oracle), o relógio do servidor, cada\n"
        "instrução do módulo executada para uma empresa e um período (as que gravam são só\n"
        "analisadas pelo Oracle, sem rodar; no SQLite nativo, executadas numa transação\n"
        "desfeita), o plano das consultas do relatório, a leitura mês a mês da janela e uma\n"
        "mensagem longa pela função de mensagens de erro. Uma linha por passo, terminada em \"ok\",\n"
        "\"falhou: motivo\" ou \"ignorado: motivo\". Nada é gravado no banco de dados.\n"
        "Por ODBC, ABT050_USER_NAME (ou --usuario), ABT050_PASSWORD e ABT050_ROLE_PASSWORD\n"
        "dão o login e o papel.\n"
        "Códigos de saída: 0 todos os passos ok ou ignorados; 1 algum passo falhou;\n"
        "2 argumentos inválidos.\n");
}

} // namespace site_check
