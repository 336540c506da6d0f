#pragma once
// The print command of the report windows: the print dialog belongs to the
// window that runs the command, not to the report engine.
#include <functional>

class QWidget;
namespace rpt { class Report; }

namespace report_framework {

// Asks for the printer and the pages as the report's settings say (print
// dialog, print to file), then prints: through `print` when given (the
// preview prints through its viewer), else on the report's Printer device.
// Returns false when the user cancelled the dialog; nothing is generated
// then. A long print shows its progress and can be cancelled there: it then
// ends with core::Cancelled and nothing is printed.
bool imprimir(rpt::Report& report, QWidget* parent, const std::function<void()>& print = {});

} // namespace report_framework
