#pragma once
// The command line of abt050-report, its exit codes and its endings.
#include "tools/comum/Sessao.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>
#include <stdexcept>

namespace abt050_report {

struct Opcoes {
    ferramentas::Banco banco;            // the rendition's folder or an ODBC connection
    qint64 empresa = 0;
    QDate dataInicial;
    QDate dataFinal;
    bool sintetico = false;              // otherwise analytic
    QString pdf;                         // report written as PDF (or empty)
    QString xlsx;                        // the report's rows as a workbook (or empty)
    QString usuario;                     // the session's user (ferramentas::usuarioDaSessao)
};

// Exit codes of the program.
enum Saida { Ok = 0, Erro = 1, ErroArgumento = 2, SemDados = 3, Interrompido = 130 };

// An ending with a message for the user and the program's exit code.
class Falha : public std::runtime_error {
public:
    Falha(const QString& mensagem, Saida saida)
        : std::runtime_error(mensagem.toStdString()), mensagem_(mensagem), saida_(saida) {}
    const QString& mensagem() const noexcept { return mensagem_; }
    Saida saida() const noexcept { return saida_; }

private:
    QString mensagem_;
    Saida saida_;
};

// Reads the command line (without the program name). Throws
// core::BadArguments; an empty result means help was asked for.
std::optional<Opcoes> lerArgumentos(const QStringList& argumentos);
QString textoDeAjuda();

} // namespace abt050_report
