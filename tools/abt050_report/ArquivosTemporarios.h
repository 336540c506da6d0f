#pragma once
// The workbook writer's temporary parts, made by this program (see
// ArquivosTemporarios.cpp).

namespace abt050_report {

// The system's error (errno) of the first write to a temporary part that
// failed since the program started, 0 when none did. The writer itself does
// not look: a full temporary folder would give a cut workbook that reads as
// written.
int falhaDosTemporarios();

} // namespace abt050_report
