#include "report_framework/ExportXlsx.h"

#include "platform/core/Errors.h"
#include "platform/core/FormatSettings.h"
#include "platform/core/SaveFile.h"
#include "platform/data/Query.h"

#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <cmath>
#include <memory>
#include <vector>
#include <xlsxwriter.h>

namespace report_framework {

namespace {

// Rows between two progress calls: often enough for the window to answer,
// seldom enough to cost nothing.
constexpr int RowsPerProgress = 500;

// A spreadsheet column's width before anything widens it, in characters.
constexpr double DefaultWidth = 8.43;

// The formats of the date cells: the module's short date, with the time
// when there is one.
const char* const DateFormat = "dd/mm/yyyy";
const char* const DateTimeFormat = "dd/mm/yyyy hh:mm:ss";

struct WorkbookFree {
    void operator()(lxw_workbook* wb) const { lxw_workbook_free(wb); }
};
using Workbook = std::unique_ptr<lxw_workbook, WorkbookFree>;

[[noreturn]] void falha(const QString& reason) { throw core::Error(reason); }

void check(lxw_error rc)
{
    if (rc != LXW_NO_ERROR)
        falha(QString::fromUtf8(lxw_strerror(rc)));
}

lxw_datetime toLxw(const QDateTime& dt)
{
    const QDate d = dt.date();
    const QTime t = dt.time();
    return lxw_datetime{d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second() + t.msec() / 1000.0};
}

class Writer {
public:
    Writer(data::Query& query, const OpcoesXlsx& opcoes, lxw_workbook* wb, lxw_worksheet* ws)
        : q_(query), opcoes_(opcoes), ws_(ws)
    {
        date_ = workbook_add_format(wb);
        format_set_num_format(date_, DateFormat);
        dateTime_ = workbook_add_format(wb);
        format_set_num_format(dateTime_, DateTimeFormat);
    }

    void porTipo()
    {
        const int columns = q_.fieldCount();
        std::vector<data::FieldType> types(static_cast<size_t>(columns));
        for (int c = 0; c < columns; ++c) {
            types[size_t(c)] = q_.field(c).dataType();
            text(0, c, q_.field(c).fieldName());
        }
        q_.first();
        lxw_row_t row = 0;
        while (!q_.eof()) {
            ++row;
            for (int c = 0; c < columns; ++c) {
                const data::Field& f = q_.field(c);
                switch (types[size_t(c)]) {
                case data::FieldType::Float:
                case data::FieldType::Integer:
                    // As the field reads it: a null amount is 0.
                    check(worksheet_write_number(ws_, row, lxw_col_t(c), f.asFloat(), nullptr));
                    break;
                case data::FieldType::Date:
                case data::FieldType::DateTime:
                    if (!f.isNull())
                        date(row, c, f.asDateTime(), f);
                    break;
                default:
                    text(row, c, f.displayText());
                    break;
                }
            }
            advance(int(row));
        }
    }

    void porTexto(int columns)
    {
        const QLocale locale;
        std::vector<double> widths(size_t(columns), DefaultWidth);
        q_.first();
        lxw_row_t row = 0;
        while (!q_.eof()) {
            // The header goes with the first row (rows are written in order).
            if (row == 0)
                for (int c = 0; c < columns; ++c) {
                    const QString& name = q_.field(c).fieldName();
                    if (widths[size_t(c)] < name.size())
                        widths[size_t(c)] = double(name.size() + 3);
                    text(0, c, name);
                }
            for (int c = 0; c < columns; ++c) {
                const data::Field& f = q_.field(c);
                double& width = widths[size_t(c)];
                const QString value = f.displayText();
                if (!f.isNull() && width < value.size())
                    width = double(value.size() + 10);
                const bool numeric = f.dataType() == data::FieldType::Float || f.dataType() == data::FieldType::Integer;
                if (const auto n = numeroDoTexto(value, locale)) {
                    // A number field keeps its whole value, not its shown digits.
                    check(worksheet_write_number(ws_, row + 1, lxw_col_t(c), numeric ? f.asFloat() : *n, nullptr));
                } else if (const auto d = dataDoTexto(value)) {
                    date(row + 1, c, d->startOfDay(), f);
                } else {
                    text(row + 1, c, value);
                }
            }
            ++row;
            advance(int(row));
        }
        for (int c = 0; c < columns; ++c)
            if (widths[size_t(c)] != DefaultWidth)
                check(worksheet_set_column(ws_, lxw_col_t(c), lxw_col_t(c), widths[size_t(c)], nullptr));
    }

private:
    void text(lxw_row_t row, int column, const QString& value)
    {
        if (value.isEmpty())
            return;
        utf8_ = value.toUtf8();
        check(worksheet_write_string(ws_, row, lxw_col_t(column), utf8_.constData(), nullptr));
    }

    void date(lxw_row_t row, int column, const QDateTime& dt, const data::Field& f)
    {
        // A spreadsheet's dates start in 1900: an earlier (or unreadable)
        // one is kept as the text the field shows.
        if (!dt.isValid() || dt.date().year() < 1900) {
            text(row, column, f.displayText());
            return;
        }
        lxw_datetime value = toLxw(dt);
        check(worksheet_write_datetime(ws_, row, lxw_col_t(column), &value,
                                       dt.time() == QTime(0, 0) ? date_ : dateTime_));
    }

    void advance(int done)
    {
        q_.next();
        if (opcoes_.progresso && (done % RowsPerProgress == 0 || q_.eof()))
            opcoes_.progresso(done, q_.recordCount());
    }

    data::Query& q_;
    const OpcoesXlsx& opcoes_;
    lxw_worksheet* ws_;
    lxw_format* date_ = nullptr;
    lxw_format* dateTime_ = nullptr;
    QByteArray utf8_;
};

} // namespace

std::optional<double> numeroDoTexto(const QString& texto, const QLocale& locale)
{
    QLocale l(locale);
    l.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    const double v = l.toDouble(texto.trimmed(), &ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

std::optional<QDate> dataDoTexto(const QString& texto)
{
    const QString t = texto.trimmed();
    const QString format = core::shortDateFormat();
    QString lenient = format;
    lenient.replace(QLatin1String("dd"), QLatin1String("d")).replace(QLatin1String("MM"), QLatin1String("M"));
    for (const QString& f : {format, lenient}) {
        const QDate d = QDate::fromString(t, f);
        if (d.isValid())
            return d;
    }
    return std::nullopt;
}

void gravarXlsx(data::Query& query, const QString& caminho, const OpcoesXlsx& opcoes)
{
    if (!query.isActive())
        falha(QStringLiteral("A consulta não está aberta."));
    int columns = query.fieldCount();
    if (opcoes.regras == OpcoesXlsx::Regras::PorTexto && opcoes.colunas != 0) {
        if (opcoes.colunas < 0 || opcoes.colunas > columns)
            falha(QStringLiteral("A consulta tem %1 colunas; não há como exportar %2.").arg(columns).arg(opcoes.colunas));
        columns = opcoes.colunas;
    }
    // The target's folder is asked first, so that a folder that cannot take
    // the file fails before the long work.
    core::SaveFile target(caminho);
    if (!target.open())
        falha(target.errorString());

    // libxlsxwriter writes to a path of its own: the rows' temporary files
    // and the workbook go to a private folder, and the workbook is then
    // copied into the target's place.
    QTemporaryDir work;
    if (!work.isValid())
        falha(work.errorString());
    const QByteArray tmpdir = QFile::encodeName(work.path());
    const QByteArray written = QFile::encodeName(work.filePath(QStringLiteral("planilha.xlsx")));
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    options.tmpdir = const_cast<char*>(tmpdir.constData());
    Workbook wb(workbook_new_opt(written.constData(), &options));
    if (!wb)
        falha(QStringLiteral("Não foi possível criar a planilha."));
    const QByteArray sheetName = opcoes.nomePlanilha.toUtf8();
    lxw_worksheet* ws = workbook_add_worksheet(wb.get(),
                                               opcoes.regras == OpcoesXlsx::Regras::PorTipo ? sheetName.constData() : nullptr);
    if (!ws)
        falha(QStringLiteral("Não foi possível criar a planilha."));
    if (opcoes.regras == OpcoesXlsx::Regras::PorTipo)
        for (int i = 0; i < opcoes.planilhasVazias; ++i)
            if (!workbook_add_worksheet(wb.get(), nullptr))
                falha(QStringLiteral("Não foi possível criar a planilha."));

    Writer writer(query, opcoes, wb.get(), ws);
    if (opcoes.regras == OpcoesXlsx::Regras::PorTipo)
        writer.porTipo();
    else
        writer.porTexto(columns);

    // workbook_close frees the workbook whatever it answers.
    check(workbook_close(wb.release()));

    QFile file(work.filePath(QStringLiteral("planilha.xlsx")));
    if (!file.open(QIODevice::ReadOnly))
        falha(file.errorString());
    QIODevice& out = target.device();
    QByteArray chunk;
    while (!(chunk = file.read(1 << 20)).isEmpty())
        if (out.write(chunk) != chunk.size())
            falha(out.errorString());
    if (file.error() != QFile::NoError)
        falha(file.errorString());
    if (!target.commit())
        falha(target.errorString());
}

} // namespace report_framework
