/*
 * Finds parameters, comments and statement ends in SQL text without parsing its grammar. One
 * scanner knows the rules of quoting and commenting, and each public function passes it callbacks
 * for the parts it needs. Positions handed to the callbacks are indexes into the text as given and
 * come in rising order, which the replacing and the cutting rely on.
 */
#include "platform/data/SqlParams.h"

namespace data {

namespace {
// Letters of any script and digits count, also in first place, so ":mês" and ":1" are both
// parameters.
bool isNameChar(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$') || c == QLatin1Char('#'); }

// Walks the text past literals, quoted identifiers and comments; `onParam`
// gets the start, the length (colon included) and the name of each :name,
// `onCode` the position of each character of statement text outside them
// (a literal's opening quote stands for it), `onComment` the start and
// length of each comment.
template <class OnParam, class OnCode, class OnComment>
void scan(const QString& sql, OnParam onParam, OnCode onCode, OnComment onComment)
{
    const int n = sql.size();
    for (int i = 0; i < n; ++i) {
        const QChar c = sql[i];
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            onCode(i);
            // Literal or quoted identifier; a doubled quote stays inside.
            ++i;
            // Stops on the closing quote, which the outer loop then steps over. 'it''s' is one
            // literal, and one left open takes the rest of the text.
            while (i < n) {
                if (sql[i] == c) {
                    if (i + 1 < n && sql[i + 1] == c) { i += 2; continue; }
                    break;
                }
                ++i;
            }
        } else if (c == QLatin1Char('-') && i + 1 < n && sql[i + 1] == QLatin1Char('-')) {
            const int start = i;
            while (i < n && sql[i] != QLatin1Char('\n'))
                ++i;
            // The line break is not part of the comment, so it stays in the text when the comment
            // is dropped.
            onComment(start, i - start);
        } else if (c == QLatin1Char('/') && i + 1 < n && sql[i + 1] == QLatin1Char('*')) {
            const int start = i;
            const int end = sql.indexOf(QLatin1String("*/"), i + 2);
            i = end < 0 ? n : end + 1;
            onComment(start, qMin(i + 1, n) - start);
        } else if (c == QLatin1Char(':')) {
            onCode(i);
            // "::" and ":=" are operators, not parameters.
            if (i + 1 < n && sql[i + 1] == QLatin1Char(':')) { ++i; continue; }
            int j = i + 1;
            while (j < n && isNameChar(sql[j]))
                ++j;
            if (j > i + 1)
                onParam(i, j - i, sql.mid(i + 1, j - i - 1));
            // Steps back to the last character used, as the loop adds one. With no name after the
            // colon, as in ":=", i stays where it was.
            i = j - 1;
        } else if (!c.isSpace()) {
            onCode(i);
        }
    }
}
} // namespace

QStringList parseParamNames(const QString& sql)
{
    QStringList names;
    scan(
        sql,
        [&](int, int, const QString& name) {
            bool seen = false;
            for (const QString& s : names)
                seen = seen || s.compare(name, Qt::CaseInsensitive) == 0;
            // The first spelling wins: ":Id" and later ":ID" give "Id" alone.
            if (!seen)
                names << name;
        },
        [](int) {}, [](int, int) {});
    return names;
}

PositionalSql toPositional(const QString& sql, bool dropComments)
{
    PositionalSql out;
    // Everything in sql before this index is already in out, as it was or replaced. In "x=:ab" the
    // marker has start 2 and length 3: "x=" and "?" are added and copied becomes 5.
    int copied = 0;
    auto replace = [&](int start, int length, QStringView by) {
        out.text += QStringView(sql).mid(copied, start - copied);
        out.text += by;
        copied = start + length;
    };
    scan(
        sql,
        [&](int start, int length, const QString& name) {
            replace(start, length, u"?");
            out.names << name;
        },
        [](int) {},
        [&](int start, int length) {
            if (dropComments)
                replace(start, length, u" ");
        });
    out.text += QStringView(sql).mid(copied);
    return out;
}

bool isBlankSql(const QString& sql)
{
    bool blank = true;
    // A ";" counts as statement text, so ";" alone is not blank.
    scan(sql, [](int, int, const QString&) {}, [&](int) { blank = false; }, [](int, int) {});
    return blank;
}

QStringList splitStatements(const QString& sql)
{
    QStringList pieces;
    int start = 0;
    auto cut = [&](int end) {
        const QString piece = sql.mid(start, end - start);
        if (!isBlankSql(piece))
            pieces << piece;
        // Moves past the ";" even when the piece was dropped, or the next piece would begin with
        // it.
        start = end + 1;
    };
    scan(
        sql, [](int, int, const QString&) {},
        [&](int i) {
            if (sql[i] == QLatin1Char(';'))
                cut(i);
        },
        [](int, int) {});
    // The last statement needs no ";" after it; what follows a final one is dropped if blank.
    cut(int(sql.size()));
    return pieces;
}

} // namespace data
