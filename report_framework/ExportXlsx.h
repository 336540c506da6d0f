#pragma once
// The rows of an open query written as an .xlsx workbook, without any window:
// the export operations of the report windows, abt050-report and the
// benchmark all go through here. Rows stream out in order (libxlsxwriter's
// constant-memory mode), so the writer's memory does not grow with the row
// count. The workbook is written aside and replaces the target only once
// whole (core::SaveFile): a failure or a cancel leaves the earlier file as it
// was.
#include <QByteArrayView>
#include <QDate>
#include <QLocale>
#include <QString>
#include <functional>
#include <optional>
#include <xlsxwriter/common.h>

namespace core { class SaveFile; }
namespace data { class Query; }

namespace report_framework {

struct OpcoesXlsx {
    enum class Regras {
        // Each field by its type: floats and integers as numbers, dates and
        // date-times as dates, everything else as its display text; the
        // header always. Laid out for reading: the header bold and frozen,
        // floats as amounts (grouped, two decimals) unless the column is
        // declared whole (codes: digits only), columns as wide as their
        // content up to a cap.
        PorTipo,
        // Each value by its text: a text that reads as a number is written
        // as a number, else one that reads as a date as a date, else as text;
        // the header only with the first row; columns widened to their
        // texts.
        PorTexto,
    };
    Regras regras = Regras::PorTipo;
    // PorTipo: the worksheet's name, and how many empty worksheets follow it.
    QString nomePlanilha = QStringLiteral("Relatório");
    int planilhasVazias = 0;
    // PorTexto: the first `colunas` fields; 0 is every field.
    int colunas = 0;
    // Called every so many rows with the rows written and the total (0 for
    // a query read forward only, whose total is not known); an exception it
    // throws (a cancel) stops the work and nothing is written.
    std::function<void(int feito, int total)> progresso;
    // Called every so often while the finished workbook goes into the file
    // (libxlsxwriter's workbook_close: about half of a large export's
    // time), on the thread that called gravarXlsx; the file is written on a
    // thread of its own meanwhile, so that a window can paint and take a
    // cancel. An exception it throws (a cancel) stops the export once that
    // thread is done, and nothing is written. Empty: the file is written on
    // the calling thread.
    std::function<void()> gravando;
};

// Writes every row of `query` from its first (the query is left after its
// last row). A query opened forward only (data::Query::setForwardOnly)
// keeps no rows while they are written. Throws core::Error with the reason
// when the workbook cannot be written, a write to the writer's parts in
// $TMPDIR that failed included (TemporariosXlsx.h); the file at `caminho`
// is then as it was. Nothing else may use the workbook library meanwhile
// (the file may be written on a thread of its own, see
// OpcoesXlsx::gravando).
void gravarXlsx(data::Query& query, const QString& caminho, const OpcoesXlsx& opcoes);
// The same into `destino`, open, which the caller commits (alone or together
// with another file); nothing is committed here.
void gravarXlsx(data::Query& query, core::SaveFile& destino, const OpcoesXlsx& opcoes);

// A text as TryStrToFloat reads it under the locale: optional sign, digits,
// the locale's decimal separator, an exponent; blanks around it are allowed,
// group separators are not. No value for anything else (and for infinities
// and NaN).
std::optional<double> numeroDoTexto(const QString& texto, const QLocale& locale);
// A text that is a date in the module's short date format (day and month of
// one or two digits). No value for anything else, a time part included.
std::optional<QDate> dataDoTexto(const QString& texto);
// A date as the engines store it ("yyyy-MM-dd", optionally followed by
// " HH:mm:ss" or "THH:mm:ss" and a fraction of a second) as the
// spreadsheet's date and time; no value for any other text or no real day.
std::optional<lxw_datetime> dataHoraIso(QByteArrayView texto);

} // namespace report_framework
