#pragma once
// The command line of abt050-site-check.
#include "tools/comum/Sessao.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

namespace site_check {

// How the check reads and writes dates, as the enterprise system does.
inline const QString FormatoData = QStringLiteral("dd/MM/yyyy");

struct Opcoes {
    ferramentas::Banco banco;   // the rendition's folder or an ODBC connection
    qint64 empresa = 1;  // the company the statements run for
    QDate dataInicial;   // the period: the current month unless told
    QDate dataFinal;
    QString usuario;     // the session's user (on ODBC also the login)
};

// Exit codes: every step ok or ignored; some step failed; bad arguments.
enum Saida { Ok = 0, Falhou = 1, ErroArgumento = 2 };

// Reads the command line (without the program name); `hoje` gives the
// default month. Throws core::BadArguments; an empty result means help was
// asked for.
std::optional<Opcoes> lerArgumentos(const QStringList& argumentos, const QDate& hoje);
QString textoDeAjuda();

} // namespace site_check
