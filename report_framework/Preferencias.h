#pragma once
// What the windows keep for the user from one use to the next: the export
// dialog's last folder and format, the preview's zoom. They live in the
// user's own settings file, never in the database or beside the module, so
// two clerks on one machine keep theirs apart; within the file, each user of
// the enterprise system has a group of their own, since one desktop account
// may serve several of them.
#include <QString>
#include <QVariant>

namespace report_framework {

// The user whose preferences are read and written from now on (the
// database user of the session the host handed over); empty: none named.
void definirUsuarioPreferencias(const QString& usuario);

QVariant lerPreferencia(const QString& chave, const QVariant& padrao = {});
void gravarPreferencia(const QString& chave, const QVariant& valor);

} // namespace report_framework
