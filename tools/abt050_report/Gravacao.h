#pragma once
// The ABT050 report of a company and a period written without a window: as
// a PDF, as the workbook of its rows, or both; the same statements, report
// definitions and before-print texts as the window, on a session of the
// tool's own.
#include "tools/abt050_report/Opcoes.h"

#include <QString>
#include <functional>

namespace abt050_report {

// Runs the totals and the chosen report's query, then writes its rows as a
// workbook (the export dialog's writer) and the report through its PDFFile
// device; each file replaces its target only when complete, and when both
// are asked for, neither is put in place unless both were written.
// Progress texts go to `progresso`; `interromper`, asked now and then,
// stops the run when it answers true (Falha with Interrompido). Throws
// Falha; nothing is left behind on any failure.
void gravar(const Opcoes& opcoes, const std::function<void(const QString&)>& progresso = {},
            const std::function<bool()>& interromper = {});

// The text users see for a database error, as the database of opcoes gives
// it (what the error dialog shows); the raw message when that lookup fails.
QString mensagemDoErro(const Opcoes& opcoes, const QString& mensagemTecnica);

} // namespace abt050_report
