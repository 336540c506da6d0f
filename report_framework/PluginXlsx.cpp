// The plug-in libabt050_xlsx.so: the workbook library's table, for the
// module to load at its first export (see FuncoesXlsx.h).
#include "FuncoesXlsx.h"

extern "C" __attribute__((visibility("default"))) const report_framework::FuncoesXlsx* abt050_funcoes_xlsx()
{
    return &report_framework::funcoesXlsx();
}
