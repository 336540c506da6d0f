#include "tools/site_check/Opcoes.h"

#include <QCommandLineParser>

namespace site_check {

namespace {

[[noreturn]] void invalido(const QString& texto) { throw ArgumentoInvalido(texto); }

QString unico(const QCommandLineParser& p, const QString& nome)
{
    const QStringList valores = p.values(nome);
    if (valores.size() > 1)
        invalido(QStringLiteral("--%1 informado mais de uma vez").arg(nome));
    if (p.isSet(nome) && (valores.isEmpty() || valores.first().trimmed().isEmpty()))
        invalido(QStringLiteral("--%1 sem valor").arg(nome));
    return valores.value(0);
}

QDate data(const QCommandLineParser& p, const QString& nome)
{
    const QString texto = unico(p, nome);
    const QDate d = QDate::fromString(texto, FormatoData);
    // The enterprise system's dates run from 1900 to 9999.
    if (!d.isValid() || d.year() < 1900 || d.year() > 9999)
        invalido(QStringLiteral("--%1: data inválida '%2' (DD/MM/AAAA)").arg(nome, texto));
    return d;
}

void opcoesDe(QCommandLineParser& p)
{
    p.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    p.addOption({QStringLiteral("db"), QStringLiteral("Pasta dos arquivos do banco de dados SQLite."), QStringLiteral("PASTA")});
    p.addOption({QStringLiteral("odbc"), QStringLiteral("Fonte de dados ODBC ou texto de conexão, no lugar de --db."),
                 QStringLiteral("CONEXAO")});
    p.addOption({QStringLiteral("empresa"), QStringLiteral("Código da empresa das consultas (padrão 1)."),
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
    if (!p.parse(QStringList{QStringLiteral("abt050-site-check")} + argumentos))
        invalido(p.errorText());
    if (p.isSet(QStringLiteral("help")))
        return std::nullopt;
    if (!p.positionalArguments().isEmpty())
        invalido(QStringLiteral("argumento inesperado '%1'").arg(p.positionalArguments().first()));

    Opcoes o;
    o.odbc = unico(p, QStringLiteral("odbc"));
    o.pasta = unico(p, QStringLiteral("db"));
    if (o.odbc.isEmpty() == o.pasta.isEmpty())
        invalido(QStringLiteral("informe exatamente uma das opções --db e --odbc"));
    if (p.isSet(QStringLiteral("empresa"))) {
        const QString empresa = unico(p, QStringLiteral("empresa"));
        bool ok = false;
        o.empresa = empresa.toLongLong(&ok);
        if (!ok || o.empresa < 0)
            invalido(QStringLiteral("--empresa: '%1' não é um código de empresa").arg(empresa));
    }
    const bool de = p.isSet(QStringLiteral("de"));
    const bool ate = p.isSet(QStringLiteral("ate"));
    if (de != ate)
        invalido(QStringLiteral("informe --de e --ate juntos, ou nenhum dos dois (o mês corrente)"));
    if (de) {
        o.dataInicial = data(p, QStringLiteral("de"));
        o.dataFinal = data(p, QStringLiteral("ate"));
        if (o.dataInicial > o.dataFinal)
            invalido(QStringLiteral("a data inicial não pode ser maior que a data final"));
    } else {
        o.dataInicial = QDate(hoje.year(), hoje.month(), 1);
        o.dataFinal = o.dataInicial.addMonths(1).addDays(-1);
    }
    o.usuario = p.isSet(QStringLiteral("usuario")) ? unico(p, QStringLiteral("usuario")) : usuarioPadrao;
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
