#include "report_framework/ExportXlsx.h"

#include "platform/core/Errors.h"
#include "platform/core/FormatSettings.h"
#include "platform/core/SaveFile.h"
#include "platform/data/Query.h"

#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <cerrno>
#include <cmath>
#include <memory>
#include <string>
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

// Digits of an ISO date or time part; -1 when a character is no digit.
int digits(QByteArrayView t, qsizetype from, qsizetype count)
{
    int v = 0;
    for (qsizetype i = from; i < from + count; ++i) {
        const char ch = t[i];
        if (ch < '0' || ch > '9')
            return -1;
        v = v * 10 + (ch - '0');
    }
    return v;
}

} // namespace

std::optional<lxw_datetime> isoDateTime(QByteArrayView t)
{
    // "yyyy-MM-dd", then optionally " HH:mm:ss" or "THH:mm:ss" and a fraction.
    if (t.size() < 10 || t[4] != '-' || t[7] != '-')
        return std::nullopt;
    const QDate d(digits(t, 0, 4), digits(t, 5, 2), digits(t, 8, 2));
    if (!d.isValid() || digits(t, 0, 4) < 0)
        return std::nullopt;
    lxw_datetime v{d.year(), d.month(), d.day(), 0, 0, 0.0};
    if (t.size() == 10)
        return v;
    if (t.size() < 19 || (t[10] != ' ' && t[10] != 'T') || t[13] != ':' || t[16] != ':'
        || (t.size() > 19 && t[19] != '.'))
        return std::nullopt;
    const QTime time(digits(t, 11, 2), digits(t, 14, 2), digits(t, 17, 2));
    if (!time.isValid())
        return std::nullopt;
    double seconds = time.second();
    if (t.size() > 20) {
        double scale = 0.1;
        for (qsizetype i = 20; i < t.size(); ++i, scale /= 10) {
            if (t[i] < '0' || t[i] > '9')
                return std::nullopt;
            seconds += (t[i] - '0') * scale;
        }
    }
    v.hour = time.hour();
    v.min = time.minute();
    v.sec = seconds;
    return v;
}

namespace {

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
                    if (f.isNull())
                        break;
                    // The stored ISO text, read without a time zone.
                    if (const auto stamp = isoDateTime(q_.cellText(q_.recNo(), c)); stamp && stamp->year >= 1900) {
                        date(row, c, *stamp);
                        break;
                    }
                    date(row, c, f.asDateTime(), f);
                    break;
                default:
                    // A stored text is its own display text.
                    if (const QByteArrayView t = q_.cellText(q_.recNo(), c); !t.isNull())
                        text(row, c, t);
                    else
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
        if (!value.isEmpty())
            text(row, column, QByteArrayView(value.toUtf8()));
    }

    void text(lxw_row_t row, int column, QByteArrayView utf8)
    {
        if (utf8.isEmpty())
            return;
        // The writer takes NUL-terminated strings; one buffer serves them all.
        buffer_.assign(utf8.data(), size_t(utf8.size()));
        check(worksheet_write_string(ws_, row, lxw_col_t(column), buffer_.c_str(), nullptr));
    }

    void date(lxw_row_t row, int column, lxw_datetime value)
    {
        const bool midnight = value.hour == 0 && value.min == 0 && value.sec == 0;
        check(worksheet_write_datetime(ws_, row, lxw_col_t(column), &value, midnight ? date_ : dateTime_));
    }

    void date(lxw_row_t row, int column, const QDateTime& dt, const data::Field& f)
    {
        // A spreadsheet's dates start in 1900: an earlier (or unreadable)
        // one is kept as the text the field shows.
        if (!dt.isValid() || dt.date().year() < 1900) {
            text(row, column, f.displayText());
            return;
        }
        date(row, column, toLxw(dt));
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
    std::string buffer_;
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

void gravarXlsx(data::Query& query, core::SaveFile& destino, const OpcoesXlsx& opcoes)
{
    if (!query.isActive())
        falha(QStringLiteral("A consulta não está aberta."));
    int columns = query.fieldCount();
    if (opcoes.regras == OpcoesXlsx::Regras::PorTexto && opcoes.colunas != 0) {
        if (opcoes.colunas < 0 || opcoes.colunas > columns)
            falha(QStringLiteral("A consulta tem %1 colunas; não há como exportar %2.").arg(columns).arg(opcoes.colunas));
        columns = opcoes.colunas;
    }

    // libxlsxwriter writes to a path: it is given the open file's own,
    // so the workbook goes straight into the file that replaces the target.
    // Its rows' temporary files (constant memory) are unlinked as soon as
    // they are made, in the system's temporary folder.
    const QByteArray written = QFile::encodeName(destino.writablePath());
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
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

    // workbook_close frees the workbook whatever it answers. Its own texts
    // ("Error in zip file operation") do not say why a write failed; the
    // system's reason does (a full disk).
    errno = 0;
    const lxw_error rc = workbook_close(wb.release());
    if (rc != LXW_NO_ERROR && (errno == ENOSPC || errno == EDQUOT || errno == EFBIG || errno == EIO))
        falha(core::SaveFile::systemReason(errno));
    check(rc);
}

void gravarXlsx(data::Query& query, const QString& caminho, const OpcoesXlsx& opcoes)
{
    // The target's folder is asked first, so that a folder that cannot take
    // the file fails before the long work.
    core::SaveFile destino(caminho);
    if (!destino.open())
        falha(destino.errorString());
    gravarXlsx(query, destino, opcoes);
    if (!destino.commit())
        falha(destino.errorString());
}

} // namespace report_framework
