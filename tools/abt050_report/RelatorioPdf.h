#pragma once
// The ABT050 report written to a PDF file without a window: the same
// statements, report definitions and before-print texts as the window, run
// on the database files of a folder.
#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <stdexcept>

namespace abt050_report {

struct Opcoes {
    QString pasta;                       // folder of the schema files
    QString odbc;                        // or an ODBC data source / connection string
    qint64 empresa = 0;
    QDate dataInicial;
    QDate dataFinal;
    bool sintetico = false;              // otherwise analytic
    QString pdf;                         // report written as PDF (or empty)
    QString xlsx;                        // the report's rows as a workbook (or empty)
    QString usuario = QStringLiteral("KALDO_DEMO");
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

// Reads the command line (without the program name). Throws Falha with
// ErroArgumento; an empty result means help was asked for.
std::optional<Opcoes> lerArgumentos(const QStringList& argumentos);
QString textoDeAjuda();

// Runs the totals and the chosen report's query, then writes its rows as a
// workbook (the export dialog's writer) and the report through its PDFFile
// device; each file replaces its target only when complete, and when both
// are asked for, neither is put in place unless both were written.
// Progress texts go to `progresso`; `interromper`, asked now and then,
// stops the run when it answers true (Falha with Interrompido). Throws
// Falha; nothing is left behind on any failure.
void gerar(const Opcoes& opcoes, const std::function<void(const QString&)>& progresso = {},
           const std::function<bool()>& interromper = {});

// The text users see for a database error, as the database of opcoes gives
// it (what the error dialog shows); the raw message when that lookup fails.
QString mensagemDoErro(const Opcoes& opcoes, const QString& mensagemTecnica);

} // namespace abt050_report
