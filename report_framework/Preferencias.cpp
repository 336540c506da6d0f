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
} // namespace

QVariant lerPreferencia(const QString& chave, const QVariant& padrao)
{
    return arquivo()->value(chave, padrao);
}

void gravarPreferencia(const QString& chave, const QVariant& valor)
{
    arquivo()->setValue(chave, valor);
}

} // namespace report_framework
