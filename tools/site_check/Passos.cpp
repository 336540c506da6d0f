/*
 * Runs the steps of the check one by one and turns each outcome into a printed line. passo calls
 * the check, converts an exception into a failed result and hands it to linha, which prints it and
 * records failures. The statement helpers pick SQLite's API or ODBC at each call, so a check can
 * be written once for both, and they let errors through for passo to catch.
 */
#include "tools/site_check/Passos.h"

#include "platform/core/Errors.h"
#include "platform/data/DatabaseError.h"
#include "platform/data/Odbc.h"
#include "platform/data/Sqlite.h"

#include <QTextStream>

namespace site_check {

void Passos::linha(const QString& passo, const Resultado& r)
{
    QString texto = passo;
    // Only a successful step shows its text before the dots; for the other states the text is the
    // reason and follows the state.
    if (r.estado == Resultado::Ok && !r.texto.isEmpty())
        texto += QStringLiteral(": ") + r.texto;
    texto += QStringLiteral(" ... ");
    switch (r.estado) {
    case Resultado::Ok: texto += QStringLiteral("ok"); break;
    case Resultado::Falhou: texto += QStringLiteral("falhou: ") + r.texto; break;
    case Resultado::Ignorado: texto += QStringLiteral("ignorado: ") + r.texto; break;
    }
    // One line a step, whatever the database's message holds.
    texto.replace(QLatin1Char('\n'), QLatin1Char(' '));
    // Qt::endl also flushes, so finished steps are visible while a slow one runs.
    saida_ << texto << Qt::endl;
    // Once set, the flag stays set: a later step that succeeds does not clear it.
    falhou_ = falhou_ || r.estado == Resultado::Falhou;
}

void Passos::passo(const QString& nome, const std::function<Resultado()>& verificar)
{
    Resultado r;
    try {
        r = verificar();
    } catch (const data::DatabaseError& e) {
        // Database errors have their own handler so that the SQLSTATE reaches the line.
        r = Resultado::falhou(motivo(e));
    } catch (const std::exception& e) {
        // A field error of the query layer comes as ": <text>".
        QString texto = core::errorText(e);
        if (texto.startsWith(QLatin1String(": ")))
            texto.remove(0, 2);
        r = Resultado::falhou(texto);
    }
    linha(nome, r);
}

void Passos::detalhes(const QStringList& linhas)
{
    for (QString l : linhas) {
        l.replace(QLatin1Char('\n'), QLatin1Char(' '));
        saida_ << QStringLiteral("    ") << l << Qt::endl;
    }
}

void Passos::ler(const QString& texto, const std::vector<data::Param>& params, data::Columns& colunas, data::RowStore& linhas)
{
    if (nativo())
        data::sqlite::select(conexao.handle(), texto, params, colunas, linhas);
    else
        data::odbc::select(conexao.odbcHandle(), conexao.dialect(), texto, params, colunas, linhas);
}

QStringList Passos::lerTextos(const QString& texto, int coluna)
{
    data::Columns colunas;
    data::RowStore linhas;
    ler(texto, {}, colunas, linhas);
    QStringList textos;
    // A negative column is added to the column count: with 4 columns, -1 reads index 3.
    for (int r = 0; r < linhas.rowCount(); ++r)
        textos << linhas.value(r, coluna < 0 ? int(colunas.names.size()) + coluna : coluna).toString();
    return textos;
}

void Passos::executar(const QString& texto, const std::vector<data::Param>& params)
{
    if (nativo())
        data::sqlite::execute(conexao.handle(), texto, params);
    else
        data::odbc::execute(conexao.odbcHandle(), conexao.dialect(), texto, params);
}

QString motivo(const data::DatabaseError& e)
{
    return e.sqlState().isEmpty() ? e.message() : QStringLiteral("[%1] %2").arg(e.sqlState(), e.message());
}

} // namespace site_check
