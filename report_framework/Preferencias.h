#pragma once
// What the windows keep for the user from one use to the next: the export
// dialog's last folder and format, the preview's zoom. They live in the
// user's own settings file, never in the database or beside the module, so
// two clerks on one machine keep theirs apart.
#include <QString>
#include <QVariant>

namespace report_framework {

QVariant lerPreferencia(const QString& chave, const QVariant& padrao = {});
void gravarPreferencia(const QString& chave, const QVariant& valor);

} // namespace report_framework
