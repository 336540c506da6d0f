/*
 * Keeps single values in one INI file, opened anew for each read or write, under keys that carry
 * the current user's group. That user is process-wide state, so definirUsuarioPreferencias must
 * run before the calls meant for a user; with none named, the key is used bare.
 */
#include "report_framework/Preferencias.h"

#include <QSettings>
#include <memory>

namespace report_framework {

namespace {
// In the user's configuration folder (~/.config/abt050/preferencias.ini).
std::unique_ptr<QSettings> arquivo()
{
    return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("abt050"),
                                       QStringLiteral("preferencias"));
}
QString& usuarioAtual()
{
    static QString usuario;
    return usuario;
}

QString chaveDoUsuario(const QString& chave)
{
    if (usuarioAtual().isEmpty())
        return chave;
    QString grupo = usuarioAtual();
    // A slash in a settings key opens a subgroup; replaced, user A/B stays one group,
    // usuarios/A_B.
    grupo.replace(QLatin1Char('/'), QLatin1Char('_')).replace(QLatin1Char('\\'), QLatin1Char('_'));
    return QStringLiteral("usuarios/") + grupo + QLatin1Char('/') + chave;
}
} // namespace

void definirUsuarioPreferencias(const QString& usuario)
{
    usuarioAtual() = usuario.trimmed().toUpper();
}

QVariant lerPreferencia(const QString& chave, const QVariant& padrao)
{
    return arquivo()->value(chaveDoUsuario(chave), padrao);
}

void gravarPreferencia(const QString& chave, const QVariant& valor)
{
    arquivo()->setValue(chaveDoUsuario(chave), valor);
}

} // namespace report_framework
