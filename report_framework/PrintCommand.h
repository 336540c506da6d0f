#pragma once
// The print command of the report windows: the print dialog belongs to the
// window that runs the command, not to the report engine.
#include "platform/report_engine/Printing.h"

#include <functional>

class QWidget;
namespace rpt { class Report; }

namespace report_framework {

// Asks for the printer and the pages as the report's settings say (print
// dialog, print to file), then prints: through `print` when given (the
// preview prints through its viewer), else on the report's Printer device.
// paginaAtual (from 1; 0: none) is the page the window shows, which the
// dialog then offers to print alone. Returns false when the user cancelled
// the dialog; nothing is generated then. A long print shows its progress
// and can be cancelled there: it then ends with core::Cancelled and nothing
// is printed. The user is told where a file went and that a stopped queue
// keeps the job; a print that fails is told as such, and the command ends
// with the silent abort.
bool imprimir(rpt::Report& report, QWidget* parent, int paginaAtual = 0,
              const std::function<rpt::PrintOutcome()>& print = {});

} // namespace report_framework
