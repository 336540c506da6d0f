// The search dialogs' rewrites: the predicate dialogs' filter and sort over
// the marker lines, and the global search dialog's toggling sort.
//
// Invariants: the caller's statement survives as the sub-query; after it
// come exactly one where-marker line, the filter (if any), exactly one
// order-marker line and at most one ORDER BY line, whatever was typed or
// named; the filter reads back, token by token, as WHERE, the column
// (upper- or lower-cased) as one quoted identifier of its own name, the
// operator, and string literals only, whose text is the pattern built from
// the typed value (so the value can never change the statement's
// structure); each rewrite replaces only its own part; a name that could
// be read back as a marker or two lines changes nothing. The global sort
// orders by one quoted identifier of the name and toggles ASC, DESC, ASC.
//
// Input, parts separated by byte 1: column name, typed value, the caller's
// statement (empty: a plain one), then one byte per step (up to 16).
#include "dialogs/SqlClauses.h"

#include <cstdio>
#include <cstdlib>
#include <optional>

namespace {

[[noreturn]] void fail(const char* what)
{
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
}

struct Token {
    enum Kind { Word, Ident, Literal, Concat, Punct } kind;
    QString text;   // decoded for Ident and Literal
};

// Tokens of a filter; nullopt when something in it is no token of the
// kinds above (an unterminated quote, a comment, anything unexpected).
std::optional<QList<Token>> tokens(const QString& s)
{
    QList<Token> out;
    qsizetype i = 0;
    while (i < s.size()) {
        const QChar c = s[i];
        if (c.isSpace()) {
            ++i;
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            QString text;
            ++i;
            for (;;) {
                if (i >= s.size())
                    return std::nullopt;
                if (s[i] == c) {
                    if (i + 1 < s.size() && s[i + 1] == c) {
                        text += c;
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                text += s[i++];
            }
            out.append({c == QLatin1Char('"') ? Token::Ident : Token::Literal, text});
        } else if (c == QLatin1Char('|') && i + 1 < s.size() && s[i + 1] == QLatin1Char('|')) {
            out.append({Token::Concat, QStringLiteral("||")});
            i += 2;
        } else if (c.isLetter()) {
            QString w;
            while (i < s.size() && s[i].isLetter())
                w += s[i++];
            out.append({Token::Word, w});
        } else if (QStringLiteral("()<>=").contains(c)) {
            out.append({Token::Punct, QString(c)});
            ++i;
        } else {
            return std::nullopt;   // a comment opener, a semicolon...
        }
    }
    return out;
}

const QStringList Operadores{"Contendo", "Iniciado", "Finalizado", "=", "<", "<=", ">", ">=", "<>"};

struct Filtro {
    QString field;
    dialogs::Caixa caixa;
    QString operador;
    QString valor;
};

void checkFilter(const QString& text, const Filtro& f)
{
    const auto t = tokens(text);
    if (!t)
        fail("the filter does not read back as tokens");
    QList<Token> expected{{Token::Word, QStringLiteral("WHERE")}};
    QString value = f.valor;
    if (f.caixa != dialogs::Caixa::Identico) {
        const bool upper = f.caixa == dialogs::Caixa::Maiusculas;
        expected.append({Token::Word, upper ? QStringLiteral("Upper") : QStringLiteral("Lower")});
        expected.append({Token::Punct, QStringLiteral("(")});
        value = upper ? value.toUpper() : value.toLower();
    }
    expected.append({Token::Ident, f.field});
    if (f.caixa != dialogs::Caixa::Identico)
        expected.append({Token::Punct, QStringLiteral(")")});
    value = value.trimmed();
    QString pattern = value;
    if (f.operador == QLatin1String("Contendo"))
        pattern = QLatin1Char('%') + value + QLatin1Char('%');
    else if (f.operador == QLatin1String("Iniciado"))
        pattern = value + QLatin1Char('%');
    else if (f.operador == QLatin1String("Finalizado"))
        pattern = QLatin1Char('%') + value;
    if (f.operador.front().isLetter())
        expected.append({Token::Word, QStringLiteral("LIKE")});
    else
        for (const QChar c : f.operador)
            expected.append({Token::Punct, QString(c)});

    const QList<Token>& got = *t;
    if (got.size() < expected.size() + 1)
        fail("the filter is short of its parts");
    for (qsizetype i = 0; i < expected.size(); ++i)
        if (got[i].kind != expected[i].kind || got[i].text != expected[i].text)
            fail("the filter's column or operator is not what was chosen");
    // Then literals only, joined by ||, spelling the pattern.
    QString spelled;
    for (qsizetype i = expected.size(); i < got.size(); ++i) {
        const bool even = (i - expected.size()) % 2 == 0;
        if (even ? got[i].kind != Token::Literal : got[i].kind != Token::Concat)
            fail("the typed value is more than string literals");
        if (even)
            spelled += got[i].text;
    }
    if (got.last().kind != Token::Literal)
        fail("the filter ends in a concatenation");
    if (spelled != pattern)
        fail("the literals do not spell the pattern");
}

void checkPredicate(const QStringList& out, qsizetype prefix, const QStringList& wrapped,
                    const std::optional<Filtro>& filter, const std::optional<QString>& sort)
{
    if (out.mid(0, prefix) != wrapped.mid(0, prefix))
        fail("the caller's statement is not the sub-query any more");
    const QStringList tail = out.mid(prefix);
    if (tail.isEmpty() || tail.first() != dialogs::ClausulaWhere)
        fail("the filter part does not start with its marker");
    int wheres = 0;
    int orders = 0;
    qsizetype o = -1;
    for (qsizetype i = 0; i < tail.size(); ++i) {
        wheres += tail[i].contains(dialogs::ClausulaWhere) ? 1 : 0;
        if (tail[i].contains(dialogs::ClausulaOrderBy)) {
            ++orders;
            o = i;
        }
    }
    if (wheres != 1 || orders != 1 || tail[o] != dialogs::ClausulaOrderBy)
        fail("not exactly one marker line of each kind");
    const QString filterText = tail.mid(1, o - 1).join(QLatin1Char('\n'));
    if (filter)
        checkFilter(filterText, *filter);
    else if (!filterText.isEmpty())
        fail("a filter nobody asked for");
    const QStringList order = tail.mid(o + 1);
    if (sort) {
        if (order.size() != 1 || !order[0].startsWith(QLatin1String("ORDER BY ")))
            fail("the sort part is not one ORDER BY line");
        const auto t = tokens(order[0].mid(9));
        if (!t || t->size() != 1 || t->first().kind != Token::Ident || t->first().text != *sort)
            fail("the sort column is not one quoted identifier of its name");
    } else if (!order.isEmpty()) {
        fail("a sort nobody asked for");
    }
}

void checkToggle(const QString& name)
{
    const QStringList caller{QStringLiteral("select * from t"), QStringLiteral("where a like :WordSearch")};
    QStringList lines = caller;
    const char* directions[] = {" ASC /* ORDER ASC */", " DESC /* ORDER DESC */", " ASC /* ORDER ASC */"};
    for (const char* direction : directions) {
        const QStringList out = dialogs::ordenarAlternando(lines, name);
        if (!dialogs::nomeSeguro(name) || name.contains(QLatin1String("where"), Qt::CaseInsensitive)
            || name.contains(QLatin1String("order by"), Qt::CaseInsensitive)) {
            if (out != lines)
                fail("an unsafe name changed the global sort");
            return;
        }
        const QString text = out.join(QLatin1Char('\n'));
        const qsizetype at = text.indexOf(QLatin1String(" order by "));
        if (!text.startsWith(QLatin1String("select * from t")) || at < 0)
            fail("the global sort lost the statement or its ORDER BY");
        if (!text.mid(0, at).contains(QLatin1String("where a like :WordSearch")))
            fail("the global sort lost the filter");
        QString rest = text.mid(at + 10);
        if (!rest.endsWith(QLatin1String(direction)))
            fail("the direction does not toggle");
        rest.chop(qsizetype(qstrlen(direction)));
        const auto t = tokens(rest);
        if (!t || t->size() != 1 || t->first().kind != Token::Ident || t->first().text != name)
            fail("the global sort column is not one quoted identifier of its name");
        lines = out;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString input = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const QStringList parts = input.split(QChar(1));
    const QString name = parts.value(0);
    const QString value = parts.value(1);
    QString caller = parts.value(2);
    if (caller.isEmpty())
        caller = QStringLiteral("select a, b from t");
    // A few steps show every interplay of the two rewrites.
    const QString steps = parts.value(3).left(16);

    checkToggle(name);

    const QStringList wrapped = dialogs::envolverConsulta(caller);
    const qsizetype prefix = wrapped.size() - 2;
    QStringList lines = wrapped;
    std::optional<Filtro> filter;
    std::optional<QString> sort;
    checkPredicate(lines, prefix, wrapped, filter, sort);
    for (const QChar step : steps) {
        const uint c = step.unicode();
        switch (c % 4) {
        case 0:
        case 3: {
            const Filtro f{c % 4 == 0 ? name : QStringLiteral("outra"), dialogs::Caixa((c / 4) % 3),
                           Operadores[(c / 12) % 9], value};
            lines = dialogs::filtrarPor(lines, f.field, f.caixa, f.operador, f.valor);
            if (dialogs::nomeSeguro(f.field))
                filter = f;
            break;
        }
        case 1:
        case 2: {
            const QString field = c % 4 == 1 ? name : QStringLiteral("outra");
            lines = dialogs::ordenarPredicado(lines, field);
            if (dialogs::nomeSeguro(field))
                sort = field;
            break;
        }
        }
        checkPredicate(lines, prefix, wrapped, filter, sort);
    }
    return 0;
}
