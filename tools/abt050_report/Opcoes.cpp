/*
 * Turns the command line into one checked Opcoes, or throws core::BadArguments with a text for the
 * user. The options are declared first, then the line is read, then each value is taken. The rules
 * that join several options come last, since they need the values of both sides: one form, at
 * least one target, and two targets that differ. A call for help ends the reading early with an
 * empty result.
 */
#include "tools/abt050_report/Opcoes.h"

#include "platform/core/SaveFile.h"
#include "tools/comum/LinhaDeComando.h"

namespace abt050_report {

// Written by hand, not built from the declared options: a new option in lerArgumentos or a new
// code in Saida has to be added here too.
QString textoDeAjuda()
{
    return QStringLiteral(
        "Uso: abt050-report (--db PASTA | --odbc CONEXAO) --empresa CÓDIGO --de DD/MM/AAAA\n"
        "                   --ate DD/MM/AAAA (--sintetico | --analitico) [--pdf ARQUIVO] [--xlsx ARQUIVO]\n"
        "                   [--usuario NOME]\n"
        "Grava em um arquivo PDF o relatório ABT050 (saldo disponível por vencimento) de uma\n"
        "empresa e um período, e/ou as suas linhas em uma planilha (.xlsx, como a exportação\n"
        "da janela para o Excel); informe ao menos um dos dois. Lê os arquivos do banco de\n"
        "dados SQLite da PASTA ou usa ODBC (um nome de fonte de dados ou um texto de conexão completo).\n"
        "O usuário da sessão é NOME, senão ABT050_USER_NAME, senão KALDO_DEMO; por ODBC é também\n"
        "o login, com a senha de ABT050_PASSWORD.\n"
        "ARQUIVO '-' é a saída padrão (para um deles só; as mensagens vão sempre para a saída de\n"
        "erros); um FIFO ou um dispositivo recebe o conteúdo, sem ser substituído.\n"
        "Códigos de saída: 0 gravado; 1 erro de banco de dados ou de arquivo; 2 argumentos ou\n"
        "período inválidos, ou empresa que o usuário não pode ver; 3 sem dados para o\n"
        "relatório; 130 interrompido. Nada é gravado se o código de saída não for 0.\n");
}

std::optional<Opcoes> lerArgumentos(const QStringList& argumentos)
{
    ferramentas::LinhaDeComando linha;
    // Each option has to be declared before ler goes over the arguments.
    linha.opcoesDaSessao();
    linha.opcoesDaEmpresaEPeriodo(QStringLiteral("Código da empresa."), QStringLiteral("Primeiro dia do período."));
    linha.opcao({QStringLiteral("sintetico"), QStringLiteral("Relatório sintético: uma linha por dia.")});
    linha.opcao({QStringLiteral("analitico"), QStringLiteral("Relatório analítico: cada dia com o que vence nele.")});
    linha.opcao({QStringLiteral("pdf"), QStringLiteral("Arquivo PDF a gravar."), QStringLiteral("ARQUIVO")});
    linha.opcao({QStringLiteral("xlsx"), QStringLiteral("Planilha (.xlsx) a gravar com as linhas do relatório."),
                 QStringLiteral("ARQUIVO")});
    // Help leaves here, before the obligatory options are asked for, so it works on a line that
    // has nothing else.
    if (!linha.ler(argumentos))
        return std::nullopt;

    Opcoes o;
    o.banco = linha.banco();
    linha.obrigatoria(QStringLiteral("empresa"));
    o.empresa = linha.empresa();
    linha.obrigatoria(QStringLiteral("de"));
    o.dataInicial = linha.dia(QStringLiteral("de"));
    linha.obrigatoria(QStringLiteral("ate"));
    o.dataFinal = linha.dia(QStringLiteral("ate"));
    const bool sintetico = linha.informada(QStringLiteral("sintetico"));
    const bool analitico = linha.informada(QStringLiteral("analitico"));
    // Equal flags cover both wrong cases at once: neither given (false and false) and both given
    // (true and true).
    if (sintetico == analitico)
        throw core::BadArguments(QStringLiteral("informe exatamente uma das opções --sintetico e --analitico"));
    // After the check above one flag is enough: false can only mean --analitico.
    o.sintetico = sintetico;
    o.pdf = linha.texto(QStringLiteral("pdf"));
    o.xlsx = linha.texto(QStringLiteral("xlsx"));
    // Later code relies on this: with one target empty, the other is taken as present without a
    // further test.
    if (o.pdf.isEmpty() && o.xlsx.isEmpty())
        throw core::BadArguments(QStringLiteral("informe --pdf, --xlsx ou ambos"));
    // Two documents in one stream could not be told apart by whoever reads it.
    if (o.pdf == QLatin1String("-") && o.xlsx == QLatin1String("-"))
        throw core::BadArguments(QStringLiteral("--pdf e --xlsx não podem ser ambos a saída padrão ('-')"));
    // The same file by two names (a link, a folder's link) is the same file.
    if (!o.pdf.isEmpty() && !o.xlsx.isEmpty() && core::SaveFile::finalPath(o.pdf) == core::SaveFile::finalPath(o.xlsx))
        throw core::BadArguments(QStringLiteral("--pdf e --xlsx não podem ser o mesmo arquivo"));
    o.usuario = linha.usuario();
    return o;
}

} // namespace abt050_report
