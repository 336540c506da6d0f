#include "report_framework/ExportXlsx.h"

#include "platform/core/Errors.h"
#include "platform/core/FormatSettings.h"
#include "platform/core/SaveFile.h"
#include "platform/data/Query.h"
#include "report_framework/FuncoesXlsx.h"

#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <exception>
#include <future>
#include <memory>
#include <system_error>
#include <string>
#include <vector>

namespace report_framework {

namespace {

// Rows between two progress calls: often enough for the window to answer,
// seldom enough to cost nothing.
constexpr int LinhasPorProgresso = 500;
// How often the caller hears from the file being written: often enough to
// paint and answer a button.
constexpr std::chrono::milliseconds PulsoGravacao(40);

// A spreadsheet column's width before anything widens it, in characters.
constexpr double LarguraPadrao = 8.43;

// The formats of the date cells: the module's short date, with the time
// when there is one.
const char* const FormatoData = "dd/mm/yyyy";
const char* const FormatoDataHora = "dd/mm/yyyy hh:mm:ss";
// Amounts as a clerk reads them: thousands grouped, always two decimals.
const char* const FormatoValor = "#,##0.00";
// Columns declared whole are codes (a company, a day's row, an order):
// digits only, as they are typed and searched for; grouped, "14,605" would
// read as an amount. Not "General" either, which turns a long code into
// an exponent.
const char* const FormatoCodigo = "0";
// A column never grows past this many characters: a long observation
// would push every other column off the screen.
constexpr double LarguraMaxima = 60;
// Room beside the widest text, and the bold header's wider letters.
constexpr double Folga = 2;
constexpr double FatorNegrito = 1.15;

// Characters of a UTF-8 text (a cell's width counts characters, not bytes).
int caracteres(QByteArrayView utf8)
{
    int n = 0;
    for (const char ch : utf8)
        n += (static_cast<unsigned char>(ch) & 0xC0) != 0x80;
    return n;
}

// Characters of an amount shown with FormatoValor.
int caracteresDoValor(double v)
{
    const double a = std::fabs(v);
    const int inteiros = a < 1 ? 1 : int(std::floor(std::log10(a))) + 1;
    return inteiros + (inteiros - 1) / 3 + 3 + (v < 0 ? 1 : 0);
}

struct LiberaPasta {
    void operator()(lxw_workbook* pasta) const noexcept { funcoesXlsx().lxw_workbook_free(pasta); }
};
using Pasta = std::unique_ptr<lxw_workbook, LiberaPasta>;

[[noreturn]] void falha(const QString& motivo) { throw core::Error(motivo); }

void conferir(lxw_error rc)
{
    if (rc != LXW_NO_ERROR)
        falha(QString::fromUtf8(funcoesXlsx().lxw_strerror(rc)));
}

lxw_datetime paraLxw(const QDateTime& dh)
{
    const QDate d = dh.date();
    const QTime t = dh.time();
    return lxw_datetime{d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second() + t.msec() / 1000.0};
}

// Digits of an ISO date or time part; -1 when a character is no digit.
int digitos(QByteArrayView t, qsizetype inicio, qsizetype quantos)
{
    int v = 0;
    for (qsizetype i = inicio; i < inicio + quantos; ++i) {
        const char ch = t[i];
        if (ch < '0' || ch > '9')
            return -1;
        v = v * 10 + (ch - '0');
    }
    return v;
}

} // namespace

std::optional<lxw_datetime> dataHoraIso(QByteArrayView t)
{
    // "yyyy-MM-dd", then optionally " HH:mm:ss" or "THH:mm:ss" and a fraction.
    if (t.size() < 10 || t[4] != '-' || t[7] != '-')
        return std::nullopt;
    const QDate d(digitos(t, 0, 4), digitos(t, 5, 2), digitos(t, 8, 2));
    if (!d.isValid() || digitos(t, 0, 4) < 0)
        return std::nullopt;
    lxw_datetime v{d.year(), d.month(), d.day(), 0, 0, 0.0};
    if (t.size() == 10)
        return v;
    if (t.size() < 19 || (t[10] != ' ' && t[10] != 'T') || t[13] != ':' || t[16] != ':'
        || (t.size() > 19 && t[19] != '.'))
        return std::nullopt;
    const QTime hora(digitos(t, 11, 2), digitos(t, 14, 2), digitos(t, 17, 2));
    if (!hora.isValid())
        return std::nullopt;
    double segundos = hora.second();
    if (t.size() > 20) {
        double escala = 0.1;
        for (qsizetype i = 20; i < t.size(); ++i, escala /= 10) {
            if (t[i] < '0' || t[i] > '9')
                return std::nullopt;
            segundos += (t[i] - '0') * escala;
        }
    }
    v.hour = hora.hour();
    v.min = hora.minute();
    v.sec = segundos;
    return v;
}

namespace {

class Escritor {
public:
    Escritor(data::Query& consulta, const OpcoesXlsx& opcoes, lxw_workbook* pasta, lxw_worksheet* planilha)
        : consulta_(consulta), opcoes_(opcoes), planilha_(planilha)
    {
        formatoData_ = x_.workbook_add_format(pasta);
        x_.format_set_num_format(formatoData_, FormatoData);
        formatoDataHora_ = x_.workbook_add_format(pasta);
        x_.format_set_num_format(formatoDataHora_, FormatoDataHora);
        formatoValor_ = x_.workbook_add_format(pasta);
        x_.format_set_num_format(formatoValor_, FormatoValor);
        formatoCodigo_ = x_.workbook_add_format(pasta);
        x_.format_set_num_format(formatoCodigo_, FormatoCodigo);
        formatoTitulo_ = x_.workbook_add_format(pasta);
        x_.format_set_bold(formatoTitulo_);
    }

    void porTipo()
    {
        const int colunas = consulta_.fieldCount();
        std::vector<data::FieldType> tipos(static_cast<size_t>(colunas));
        // Widest content of each column, in characters; the header row stays
        // in sight while the rows scroll.
        larguras_.assign(size_t(colunas), 0);
        x_.worksheet_freeze_panes(planilha_, 1, 0);
        for (int c = 0; c < colunas; ++c) {
            tipos[size_t(c)] = consulta_.field(c).dataType();
            const QByteArray titulo = consulta_.field(c).fieldName().toUtf8();
            larguras_[size_t(c)] = caracteres(titulo) * FatorNegrito;
            escreverTexto(0, c, titulo, formatoTitulo_);
        }
        consulta_.first();
        lxw_row_t linha = 0;
        while (!consulta_.eof()) {
            ++linha;
            for (int c = 0; c < colunas; ++c) {
                const data::Field& f = consulta_.field(c);
                switch (tipos[size_t(c)]) {
                case data::FieldType::Float: {
                    // As the field reads it: a null amount is 0. The
                    // column's declared type, not the value, tells a code
                    // from an amount: a sum of whole amounts is still money.
                    const double v = f.asFloat();
                    if (f.isWholeNumber()) {
                        alargar(c, QByteArray::number(v, 'f', 0).size());
                        conferir(x_.worksheet_write_number(planilha_, linha, lxw_col_t(c), v, formatoCodigo_));
                        break;
                    }
                    alargar(c, caracteresDoValor(v));
                    conferir(x_.worksheet_write_number(planilha_, linha, lxw_col_t(c), v, formatoValor_));
                    break;
                }
                case data::FieldType::Integer: {
                    // Codes and counts: no decimals, no grouping.
                    const double v = f.asFloat();
                    alargar(c, QByteArray::number(v, 'f', 0).size());
                    conferir(x_.worksheet_write_number(planilha_, linha, lxw_col_t(c), v, nullptr));
                    break;
                }
                case data::FieldType::Date:
                case data::FieldType::DateTime:
                    if (f.isNull())
                        break;
                    // The stored ISO text, read without a time zone.
                    if (const auto dataHora = dataHoraIso(consulta_.cellText(consulta_.recNo(), c)); dataHora && dataHora->year >= 1900) {
                        escreverData(linha, c, *dataHora);
                        break;
                    }
                    escreverData(linha, c, f.asDateTime(), f);
                    break;
                default:
                    // A stored text is its own display text.
                    if (const QByteArrayView t = consulta_.cellText(consulta_.recNo(), c); !t.isNull()) {
                        alargar(c, caracteres(t));
                        escreverTexto(linha, c, t);
                    } else {
                        const QString texto = f.displayText();
                        alargar(c, texto.size());
                        escreverTexto(linha, c, texto);
                    }
                    break;
                }
            }
            avancar(int(linha));
        }
        // Widths go into the sheet when the workbook closes: setting them
        // after the rows is allowed even while rows stream out.
        for (int c = 0; c < colunas; ++c) {
            const double largura = std::min(LarguraMaxima, larguras_[size_t(c)] + Folga);
            if (largura > LarguraPadrao)
                conferir(x_.worksheet_set_column(planilha_, lxw_col_t(c), lxw_col_t(c), largura, nullptr));
        }
    }

    void porTexto(int colunas)
    {
        const QLocale& localidade = core::numberLocale();
        std::vector<double> larguras(size_t(colunas), LarguraPadrao);
        consulta_.first();
        lxw_row_t linha = 0;
        while (!consulta_.eof()) {
            // The header goes with the first row (rows are written in order).
            if (linha == 0)
                for (int c = 0; c < colunas; ++c) {
                    const QString& nome = consulta_.field(c).fieldName();
                    if (larguras[size_t(c)] < nome.size())
                        larguras[size_t(c)] = double(nome.size() + 3);
                    escreverTexto(0, c, nome);
                }
            for (int c = 0; c < colunas; ++c) {
                const data::Field& f = consulta_.field(c);
                double& largura = larguras[size_t(c)];
                const QString valor = f.displayText();
                if (!f.isNull() && largura < valor.size())
                    largura = double(valor.size() + 10);
                const bool numerico = f.dataType() == data::FieldType::Float || f.dataType() == data::FieldType::Integer;
                if (const auto n = numeroDoTexto(valor, localidade)) {
                    // A number field keeps its whole value, not its shown digits.
                    conferir(x_.worksheet_write_number(planilha_, linha + 1, lxw_col_t(c), numerico ? f.asFloat() : *n, nullptr));
                } else if (const auto d = dataDoTexto(valor)) {
                    escreverData(linha + 1, c, d->startOfDay(), f);
                } else {
                    escreverTexto(linha + 1, c, valor);
                }
            }
            ++linha;
            avancar(int(linha));
        }
        for (int c = 0; c < colunas; ++c)
            if (larguras[size_t(c)] != LarguraPadrao)
                conferir(x_.worksheet_set_column(planilha_, lxw_col_t(c), lxw_col_t(c), larguras[size_t(c)], nullptr));
    }

private:
    void alargar(int coluna, double caracteres)
    {
        if (size_t(coluna) < larguras_.size())
            larguras_[size_t(coluna)] = std::max(larguras_[size_t(coluna)], caracteres);
    }

    void escreverTexto(lxw_row_t linha, int coluna, const QString& valor)
    {
        if (!valor.isEmpty())
            escreverTexto(linha, coluna, QByteArrayView(valor.toUtf8()));
    }

    void escreverTexto(lxw_row_t linha, int coluna, QByteArrayView textoUtf8, lxw_format* formato = nullptr)
    {
        if (textoUtf8.isEmpty())
            return;
        // The writer takes NUL-terminated strings; one buffer serves them all.
        memoria_.assign(textoUtf8.data(), size_t(textoUtf8.size()));
        conferir(x_.worksheet_write_string(planilha_, linha, lxw_col_t(coluna), memoria_.c_str(), formato));
    }

    void escreverData(lxw_row_t linha, int coluna, lxw_datetime valor)
    {
        const bool meiaNoite = valor.hour == 0 && valor.min == 0 && valor.sec == 0;
        alargar(coluna, meiaNoite ? 10 : 19);
        conferir(x_.worksheet_write_datetime(planilha_, linha, lxw_col_t(coluna), &valor, meiaNoite ? formatoData_ : formatoDataHora_));
    }

    void escreverData(lxw_row_t linha, int coluna, const QDateTime& dh, const data::Field& f)
    {
        // A spreadsheet's dates start in 1900: an earlier (or unreadable)
        // one is kept as the text the field shows.
        if (!dh.isValid() || dh.date().year() < 1900) {
            const QString texto = f.displayText();
            alargar(coluna, texto.size());
            escreverTexto(linha, coluna, texto);
            return;
        }
        escreverData(linha, coluna, paraLxw(dh));
    }

    void avancar(int feito)
    {
        consulta_.next();
        if (opcoes_.progresso && (feito % LinhasPorProgresso == 0 || consulta_.eof()))
            opcoes_.progresso(feito, consulta_.isForwardOnly() || consulta_.isReadAsNeeded() ? 0 : consulta_.recordCount());
    }

    const FuncoesXlsx& x_ = funcoesXlsx();
    data::Query& consulta_;
    const OpcoesXlsx& opcoes_;
    lxw_worksheet* planilha_;
    lxw_format* formatoData_ = nullptr;
    lxw_format* formatoDataHora_ = nullptr;
    lxw_format* formatoValor_ = nullptr;
    lxw_format* formatoCodigo_ = nullptr;
    lxw_format* formatoTitulo_ = nullptr;
    // PorTipo: the widest content of each column so far, in characters.
    std::vector<double> larguras_;
    std::string memoria_;
};

// What workbook_close answered, and errno as it left it on its thread.
struct Fechamento {
    lxw_error rc;
    int erro;
};

Fechamento fecharPasta(lxw_workbook* pasta)
{
    errno = 0;
    const lxw_error rc = funcoesXlsx().workbook_close(pasta);
    return {rc, errno};
}

// workbook_close, with the caller told every PulsoGravacao while it runs on a
// thread of its own. It cannot be stopped halfway: a cancel waits for it
// (still telling the caller, which keeps painting), then goes on; the file
// it wrote is never committed. Nothing else touches the workbook meanwhile:
// every row is in it.
Fechamento fecharPasta(lxw_workbook* pasta, const std::function<void()>& gravando)
{
    if (!gravando)
        return fecharPasta(pasta);
    std::exception_ptr parada;
    const auto avisar = [&] {
        try {
            gravando();
        } catch (...) {
            if (!parada)
                parada = std::current_exception();
        }
    };
    std::future<Fechamento> fechamento;
    try {
        fechamento = std::async(std::launch::async, [pasta] { return fecharPasta(pasta); });
    } catch (const std::system_error&) {
        // No thread to be had: written here, without a live window.
        return fecharPasta(pasta);
    }
    do
        avisar();
    while (fechamento.wait_for(PulsoGravacao) != std::future_status::ready);
    // A cancel that came with the last pulse counts too.
    avisar();
    const Fechamento r = fechamento.get();
    if (parada)
        std::rethrow_exception(parada);
    return r;
}

} // namespace

std::optional<double> numeroDoTexto(const QString& texto, const QLocale& localidade)
{
    QLocale l(localidade);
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
    const QString formato = core::shortDateFormat();
    QString tolerante = formato;
    tolerante.replace(QLatin1String("dd"), QLatin1String("d")).replace(QLatin1String("MM"), QLatin1String("M"));
    for (const QString& f : {formato, tolerante}) {
        const QDate d = QDate::fromString(t, f);
        if (d.isValid())
            return d;
    }
    return std::nullopt;
}

void gravarXlsx(data::Query& consulta, core::SaveFile& destino, const OpcoesXlsx& opcoes)
{
    if (!consulta.isActive())
        falha(QStringLiteral("A consulta não está aberta."));
    int colunas = consulta.fieldCount();
    if (opcoes.regras == OpcoesXlsx::Regras::PorTexto && opcoes.colunas != 0) {
        if (opcoes.colunas < 0 || opcoes.colunas > colunas)
            falha(QStringLiteral("A consulta tem %1 colunas; não há como exportar %2.").arg(colunas).arg(opcoes.colunas));
        colunas = opcoes.colunas;
    }

    // libxlsxwriter writes to a path: it is given the open file's own,
    // so the workbook goes straight into the file that replaces the target.
    // Its rows' temporary files (constant memory) have no name, in
    // $TMPDIR (TemporariosXlsx.cpp).
    const QByteArray gravada = QFile::encodeName(destino.writablePath());
    const FalhasTemporarios falhasAntes = funcoesXlsx().falhasDosTemporarios();
    lxw_workbook_options opcoesPasta{};
    opcoesPasta.constant_memory = LXW_TRUE;
    Pasta pasta(funcoesXlsx().workbook_new_opt(gravada.constData(), &opcoesPasta));
    if (!pasta)
        falha(QStringLiteral("Não foi possível criar a planilha."));
    const QByteArray nomeDaPlanilha = opcoes.nomePlanilha.toUtf8();
    lxw_worksheet* planilha = funcoesXlsx().workbook_add_worksheet(pasta.get(),
                                               opcoes.regras == OpcoesXlsx::Regras::PorTipo ? nomeDaPlanilha.constData() : nullptr);
    if (!planilha)
        falha(QStringLiteral("Não foi possível criar a planilha."));
    if (opcoes.regras == OpcoesXlsx::Regras::PorTipo)
        for (int i = 0; i < opcoes.planilhasVazias; ++i)
            if (!funcoesXlsx().workbook_add_worksheet(pasta.get(), nullptr))
                falha(QStringLiteral("Não foi possível criar a planilha."));

    Escritor escritor(consulta, opcoes, pasta.get(), planilha);
    if (opcoes.regras == OpcoesXlsx::Regras::PorTipo)
        escritor.porTipo();
    else
        escritor.porTexto(colunas);

    // workbook_close frees the workbook whatever it answers. Its own texts
    // ("Error in zip file operation") do not say why a write failed; the
    // system's reason does (a full disk).
    const Fechamento f = fecharPasta(pasta.release(), opcoes.gravando);
    // A part the writer could not keep (a full temporary folder) makes a
    // cut workbook that it does not notice.
    if (const FalhasTemporarios falhas = funcoesXlsx().falhasDosTemporarios(); falhas.quantas != falhasAntes.quantas)
        falha(core::SaveFile::systemReason(falhas.erro) + QStringLiteral(" (na pasta temporária)"));
    if (f.rc != LXW_NO_ERROR && (f.erro == ENOSPC || f.erro == EDQUOT || f.erro == EFBIG || f.erro == EIO))
        falha(core::SaveFile::systemReason(f.erro));
    conferir(f.rc);
}

void gravarXlsx(data::Query& consulta, const QString& caminho, const OpcoesXlsx& opcoes)
{
    // The target's folder is asked first, so that a folder that cannot take
    // the file fails before the long work.
    core::SaveFile destino(caminho);
    if (!destino.open())
        falha(destino.errorString());
    gravarXlsx(consulta, destino, opcoes);
    if (!destino.commit())
        falha(destino.errorString());
}

} // namespace report_framework
