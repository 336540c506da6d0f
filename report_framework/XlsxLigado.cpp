// The table of the workbook library linked into the program (see
// FuncoesXlsx.h). This file defines funcoesXlsx() and nothing else: in the
// module, whose own definition is loaded from the plug-in, it is then never
// taken from its archive, and the library is not linked.
#include "FuncoesXlsx.h"

namespace report_framework {

const FuncoesXlsx& funcoesXlsx()
{
    static constexpr FuncoesXlsx tabela{
        sizeof(FuncoesXlsx),      &::workbook_new_opt,       &::workbook_add_worksheet, &::workbook_add_format,
        &::workbook_close,        &::lxw_workbook_free,      &::format_set_num_format,  &::format_set_bold,
        &::worksheet_freeze_panes, &::worksheet_write_number, &::worksheet_write_string, &::worksheet_write_datetime,
        &::worksheet_set_column,  &::lxw_strerror,           &falhasDosTemporarios,
    };
    return tabela;
}

} // namespace report_framework
