/*
 * Declares a tool's options on one Qt parser and turns the parsed values into checked ones. The
 * options have to be declared before ler runs, since the parser refuses names it does not know,
 * and the getters read what ler left in the parser. A missing required option or a wrong database
 * choice leaves as core::BadArguments.
 */
#include "tools/comum/LinhaDeComando.h"

#include <limits>

namespace ferramentas {

void semTelaForaDaTela()
{
    // A QT_QPA_PLATFORM that is set but empty still counts as chosen, while an empty DISPLAY
    // counts as no display.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY")
        && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

LinhaDeComando::LinhaDeComando()
{
    // With this mode -db means --db; Qt's default would split it into -d and -b.
    analisador_.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    analisador_.addHelpOption();
}

void LinhaDeComando::opcoesDaSessao()
{
    analisador_.addOption({QStringLiteral("db"), QStringLiteral("Pasta dos arquivos do banco de dados SQLite."),
                           QStringLiteral("PASTA")});
    analisador_.addOption({QStringLiteral("odbc"), QStringLiteral("Fonte de dados ODBC ou texto de conexão, no lugar de --db."),
                           QStringLiteral("CONEXAO")});
    analisador_.addOption({QStringLiteral("usuario"),
                           QStringLiteral("Usuário da sessão (padrão ABT050_USER_NAME, senão %1).").arg(UsuarioDemonstracao),
                           QStringLiteral("NOME")});
}

void LinhaDeComando::opcoesDaEmpresaEPeriodo(const QString& ajudaEmpresa, const QString& ajudaDe)
{
    analisador_.addOption({QStringLiteral("empresa"), ajudaEmpresa, QStringLiteral("CODIGO")});
    analisador_.addOption({QStringLiteral("de"), ajudaDe, QStringLiteral("DD/MM/AAAA")});
    analisador_.addOption({QStringLiteral("ate"), QStringLiteral("Último dia do período."), QStringLiteral("DD/MM/AAAA")});
}

bool LinhaDeComando::ler(const QStringList& argumentos)
{
    return core::parseArguments(analisador_, argumentos);
}

QString LinhaDeComando::obrigatoria(const QString& nome) const
{
    if (!analisador_.isSet(nome))
        throw core::BadArguments(QStringLiteral("--%1 é obrigatório").arg(nome));
    return texto(nome);
}

Banco LinhaDeComando::banco() const
{
    Banco b{texto(QStringLiteral("db")), texto(QStringLiteral("odbc"))};
    // Equal emptiness means both or neither were given: true == true with no option, false ==
    // false with two.
    if (b.pasta.isEmpty() == b.odbc.isEmpty())
        throw core::BadArguments(QStringLiteral("informe exatamente uma das opções --db e --odbc"));
    return b;
}

QString LinhaDeComando::usuario() const
{
    return usuarioDaSessao(texto(QStringLiteral("usuario")));
}

qint64 LinhaDeComando::empresa() const
{
    // The bounds handed over are 0 and 2147483647, so the qint64 result fits 32 bits.
    return core::integerOption(analisador_, QStringLiteral("empresa"), 0, std::numeric_limits<qint32>::max(),
                               QStringLiteral("um código de empresa"));
}

} // namespace ferramentas
