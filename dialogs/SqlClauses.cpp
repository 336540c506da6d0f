/*
 * Builds and rewrites SELECT statements held as lists of lines. For the predicate dialogs,
 * envolverConsulta lays out the sub-query and both markers, then filtrarPor and ordenarPredicado
 * each replace their own part, found through the last line that holds its marker.
 * ordenarAlternando instead finds its parts by the words "where" and "order by" in the joined
 * text. Column names are written through identificadorSql and typed values through literalSql. No
 * state is kept: each rewrite returns a list, which is the input itself when a name is refused.
 */
#include "dialogs/SqlClauses.h"

#include <algorithm>

namespace dialogs {

QString identificadorSql(const QString& fieldName)
{
    QString quoted = fieldName;
    // Doubling keeps a quote inside the name from ending the identifier: a"b becomes "a""b".
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QStringList ordenarPor(const QStringList& lines, const QString& fieldName)
{
    if (fieldName.contains(QLatin1Char('\n')) || fieldName.contains(QLatin1Char('\r'))
        || fieldName.contains(ClausulaOrderBy, Qt::CaseSensitive))
        return lines;
    qsizetype marker = 0;
    for (qsizetype i = lines.size() - 1; i > 0; --i)
        if (lines[i].contains(ClausulaOrderBy, Qt::CaseSensitive)) {
            marker = i;
            break;
        }
    QStringList out;
    if (marker != 0) {
        // The old marker line is dropped too, since it is written again below; repeated sorts
        // therefore do not pile up.
        out = lines.mid(0, marker);
    } else {
        // Index 0 stands for "no sort part": a marker on the first line is
        // kept where it is.
        out = lines;
        out << ClausulaWhere;
    }
    out << ClausulaOrderBy << QStringLiteral("ORDER BY ") + identificadorSql(fieldName);
    return out;
}

} // namespace dialogs

namespace dialogs {

QString padraoPesquisa(const QString& word, ModoPesquisa modo)
{
    // Trimmed before the percent signs go on, so outer blanks do not become part of the pattern: "
    // ana " gives %ANA% for Conteudo and ANA% for IniciadoPor. An empty word leaves only percent
    // signs.
    const QString w = word.toUpper().trimmed();
    switch (modo) {
    case ModoPesquisa::IniciadoPor:
        return w + QLatin1Char('%');
    case ModoPesquisa::FinalizadoPor:
        return QLatin1Char('%') + w;
    case ModoPesquisa::Conteudo:
        break;
    }
    return QLatin1Char('%') + w + QLatin1Char('%');
}

QStringList ordenarAlternando(const QStringList& lines, const QString& fieldName)
{
    const QString lower = fieldName.toLower();
    if (fieldName.contains(QLatin1Char('\n')) || fieldName.contains(QLatin1Char('\r'))
        || lower.contains(QLatin1String("where")) || lower.contains(QLatin1String("order by")))
        return lines;

    // The text with a line break after the last line, as the query gives it.
    const QString text = lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
    const QString folded = text.toLower();
    // 0-based here; -1 for none.
    const qsizetype w = folded.indexOf(QLatin1String("where"));
    const qsizetype o = folded.indexOf(QLatin1String("order by"));
    // Up to the line break that ends the text.
    const qsizetype end = text.size() - 1;
    // Clamped because the offsets below skip the keyword and one character after it (5 + 1 for
    // "where", 8 + 1 for "order by") and can pass the end when nothing follows the keyword.
    auto slice = [&](qsizetype from, qsizetype to) {   // [from, to)
        from = std::clamp<qsizetype>(from, 0, text.size());
        to = std::clamp<qsizetype>(to, 0, text.size());
        return to > from ? text.mid(from, to - from) : QString();
    };
    QString head = text;
    QString filter;
    QString oldOrder;
    if (w >= 0 && o < 0) {
        filter = slice(w + 6, end);
        head = text.left(w);
    } else if (w < 0 && o >= 0) {
        oldOrder = slice(o + 9, end);
        head = text.left(o);
    } else if (w >= 0 && o >= 0) {
        filter = slice(w + 6, o);
        oldOrder = slice(o + 9, end);
        head = text.left(w);
    }

    // Without either clause, head still ends in the added line break, so the ORDER BY starts on a
    // line of its own.
    QString out = head;
    if (!filter.isEmpty())
        out += QStringLiteral(" where ") + filter.trimmed();
    const QString quoted = identificadorSql(fieldName);
    const QString direction = text.contains(QStringLiteral(" order by ") + quoted + QStringLiteral(" ASC /* ORDER ASC */"))
        ? QStringLiteral(" DESC /* ORDER DESC */")
        : QStringLiteral(" ASC /* ORDER ASC */");
    if (oldOrder != quoted)
        out += QStringLiteral(" order by ") + quoted + direction;
    return out.split(QLatin1Char('\n'));
}

bool nomeSeguro(const QString& fieldName)
{
    // Both markers are refused because ultimaLinha takes the last line containing one: a filter or
    // sort line with such a name would be mistaken for the marker line itself.
    return !fieldName.contains(QLatin1Char('\n')) && !fieldName.contains(QLatin1Char('\r'))
        && !fieldName.contains(ClausulaWhere, Qt::CaseSensitive)
        && !fieldName.contains(ClausulaOrderBy, Qt::CaseSensitive);
}

QString literalSql(const QString& value)
{
    QString body = value;
    body.replace(QLatin1Char('\''), QStringLiteral("''"));
    body.replace(QStringLiteral("/*"), QStringLiteral("/' || '*"));
    return QLatin1Char('\'') + body + QLatin1Char('\'');
}

QString Predicado(const QString& operador, const QString& valor)
{
    // Trimmed before the percent signs are added: " ana " with Contendo gives LIKE '%ana%', and 10
    // with the operator = gives = '10'.
    const QString v = valor.trimmed();
    const QString like = QStringLiteral("LIKE ");
    const QString pct = QStringLiteral("%");
    QString comparison;
    if (operador == QLatin1String("Contendo"))
        comparison = like + literalSql(pct + v + pct);
    else if (operador == QLatin1String("Iniciado"))
        comparison = like + literalSql(v + pct);
    else if (operador == QLatin1String("Finalizado"))
        comparison = like + literalSql(pct + v);
    else
        comparison = operador + QLatin1Char(' ') + literalSql(v);
    return comparison + QLatin1Char(' ');
}

namespace {
// Index of the last line holding marker; -1 when none does.
qsizetype ultimaLinha(const QStringList& lines, const QString& marker)
{
    // Searched from the end, so that markers inside the caller's own sub-query are passed over in
    // favour of the outer ones.
    for (qsizetype i = lines.size() - 1; i >= 0; --i)
        if (lines[i].contains(marker, Qt::CaseSensitive))
            return i;
    return -1;
}
} // namespace

QStringList envolverConsulta(const QString& sql, const QString& orderField)
{
    QStringList out{QStringLiteral("SELECT * FROM (")};
    out << sql.split(QLatin1Char('\n'));
    // The parenthesis has its own line, so a line comment ending the caller's text cannot swallow
    // it. SELECT A FROM T sorted by A gives six lines, the last being ORDER BY "A".
    out << QStringLiteral(")") << ClausulaWhere << ClausulaOrderBy;
    const QString order = orderField.trimmed();
    if (!order.isEmpty() && nomeSeguro(order))
        out << QStringLiteral("ORDER BY ") + identificadorSql(order);
    return out;
}

QStringList filtrarPor(const QStringList& lines, const QString& fieldName, Caixa caixa, const QString& operador,
                       const QString& valor)
{
    // The operator comes from a fixed list; anything else that could be
    // read back as a marker or split the line is refused with the name.
    if (!nomeSeguro(fieldName) || !nomeSeguro(operador) || operador.contains(QLatin1String("/*")))
        return lines;
    QString column = identificadorSql(fieldName);
    QString value = valor;
    // Column and value are folded the same way, which makes the comparison ignore case: ana under
    // Maiusculas is compared as ANA with Upper("NOME").
    switch (caixa) {
    case Caixa::Maiusculas:
        column = QStringLiteral("Upper(") + column + QLatin1Char(')');
        value = value.toUpper();
        break;
    case Caixa::Minusculas:
        column = QStringLiteral("Lower(") + column + QLatin1Char(')');
        value = value.toLower();
        break;
    case Caixa::Identico:
        break;
    }
    const QString filter = QStringLiteral("WHERE ") + column + QLatin1Char(' ') + Predicado(operador, value);

    QStringList out = lines;
    qsizetype w = ultimaLinha(out, ClausulaWhere);
    const qsizetype o = ultimaLinha(out, ClausulaOrderBy);
    if (w < 0) {
        // No filter part yet: it goes before the sort part, or at the end.
        w = o >= 0 ? o : out.size();
    } else if (o > w) {
        // The old where-marker and everything up to the order marker.
        out.remove(w, o - w);
    }
    out.insert(w, ClausulaWhere);
    out.insert(w + 1, filter);
    return out;
}

QStringList ordenarPredicado(const QStringList& lines, const QString& fieldName)
{
    if (!nomeSeguro(fieldName))
        return lines;
    const qsizetype o = ultimaLinha(lines, ClausulaOrderBy);
    // The filter lies before the order marker, so cutting there keeps it. The sort is ascending on
    // each click, with no toggle as in ordenarAlternando.
    QStringList out = o >= 0 ? lines.mid(0, o) : lines;
    out << ClausulaOrderBy << QStringLiteral("ORDER BY ") + identificadorSql(fieldName);
    return out;
}

} // namespace dialogs
