// The module's funcoesXlsx(): the table from the plug-in installed beside
// the module's own file (see FuncoesXlsx.h), loaded at the first call and
// kept for the life of the process.
#include "report_framework/FuncoesXlsx.h"

#include "platform/core/Errors.h"

#include <QFileInfo>
#include <QLibrary>
#include <dlfcn.h>

namespace report_framework {

namespace {

// The folder of the file this code was loaded from: the module's, wherever
// the site put it.
QString pastaDoModulo()
{
    Dl_info info{};
    if (!dladdr(reinterpret_cast<const void*>(&funcoesXlsx), &info) || !info.dli_fname)
        return {};
    return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath();
}

const FuncoesXlsx* carregar()
{
    QLibrary plugin(pastaDoModulo() + QLatin1Char('/') + QLatin1String(ArquivoPluginXlsx));
    const auto entrada = reinterpret_cast<EntradaPluginXlsx*>(plugin.resolve(NomeEntradaPluginXlsx));
    if (!entrada)
        throw core::Error(QStringLiteral("Não foi possível carregar o gravador de planilhas: %1").arg(plugin.errorString()));
    const FuncoesXlsx* tabela = entrada();
    if (!tabela || tabela->tamanho != sizeof(FuncoesXlsx))
        throw core::Error(QStringLiteral("O gravador de planilhas %1 não é desta versão do módulo.").arg(plugin.fileName()));
    return tabela;
}

} // namespace

const FuncoesXlsx& funcoesXlsx()
{
    // A failed load is tried again at the next export.
    static const FuncoesXlsx* tabela = nullptr;
    if (!tabela)
        tabela = carregar();
    return *tabela;
}

} // namespace report_framework
