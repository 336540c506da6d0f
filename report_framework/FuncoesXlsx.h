#pragma once
// The calls of the workbook library that gravarXlsx makes, as one table.
// Programs linked with the library (abt050-report, the benchmarks, the
// tests) fill it from the library itself (XlsxLigado.cpp); the module fills
// it from a small plug-in beside it, loaded at the first export
// (CarregaXlsx.cpp): the library and its crypto and zip libraries then cost
// nothing to a start that exports no workbook. Exactly one of the two files
// is linked into a program.
#include "TemporariosXlsx.h"

#include <cstddef>
#include <xlsxwriter.h>

namespace report_framework {

struct FuncoesXlsx {
    // sizeof(FuncoesXlsx) of the build that filled the table: a plug-in of
    // another build is refused instead of called.
    std::size_t tamanho;
    decltype(&::workbook_new_opt) workbook_new_opt;
    decltype(&::workbook_add_worksheet) workbook_add_worksheet;
    decltype(&::workbook_add_format) workbook_add_format;
    decltype(&::workbook_close) workbook_close;
    decltype(&::lxw_workbook_free) lxw_workbook_free;
    decltype(&::format_set_num_format) format_set_num_format;
    decltype(&::format_set_bold) format_set_bold;
    decltype(&::worksheet_freeze_panes) worksheet_freeze_panes;
    decltype(&::worksheet_write_number) worksheet_write_number;
    decltype(&::worksheet_write_string) worksheet_write_string;
    decltype(&::worksheet_write_datetime) worksheet_write_datetime;
    decltype(&::worksheet_set_column) worksheet_set_column;
    decltype(&::lxw_strerror) lxw_strerror;
    // Of the lxw_tmpfile that the library beside the table calls.
    decltype(&report_framework::falhasDosTemporarios) falhasDosTemporarios;
};

// The table; throws core::Error with the reason when the plug-in cannot be
// loaded.
const FuncoesXlsx& funcoesXlsx();

// The plug-in's one export: the table of the library it links.
extern "C" using EntradaPluginXlsx = const FuncoesXlsx* ();
inline constexpr char NomeEntradaPluginXlsx[] = "abt050_funcoes_xlsx";
inline constexpr char ArquivoPluginXlsx[] = "libabt050_xlsx.so";

} // namespace report_framework
