#pragma once
// The workbook writer's temporary parts, made by the module's own
// lxw_tmpfile (TemporariosXlsx.cpp).

namespace report_framework {

// The writes to those parts that failed in this process: how many so far,
// and the system's error (errno) of the last. The writer itself does not
// look: a full temporary folder would give a cut workbook that reads as
// written, so gravarXlsx compares the count before and after a workbook.
struct FalhasTemporarios {
    unsigned long quantas = 0;
    int erro = 0;
};
FalhasTemporarios falhasDosTemporarios();

} // namespace report_framework
