// The title-click sort of the consult windows: the statement's lines
// rewritten to order by a column.
//
// Invariants: the caller's statement survives as a prefix (up to its own
// sort part); the column reaches the statement only as one quoted
// identifier that reads back as the column's name; sorting again by another
// column gives what sorting the caller's statement by it gives; a name
// that holds the marker or a line break leaves the statement unsorted.
//
// Input: the first line is the column's name, the rest the statement.
#include "dialogs/SqlClauses.h"

#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void fail(const char* what)
{
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
}

// The name a quoted identifier stands for; null when it is not one.
QString unquoted(const QString& identifier)
{
    if (identifier.size() < 2 || !identifier.startsWith(QLatin1Char('"')) || !identifier.endsWith(QLatin1Char('"')))
        return {};
    QString name;
    const QString inner = identifier.mid(1, identifier.size() - 2);
    for (qsizetype i = 0; i < inner.size(); ++i) {
        if (inner[i] == QLatin1Char('"')) {
            if (i + 1 >= inner.size() || inner[i + 1] != QLatin1Char('"'))
                return {};
            ++i;
        }
        name += inner[i];
    }
    return name.isNull() ? QStringLiteral("") : name;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString input = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    QStringList lines = input.split(QLatin1Char('\n'));
    const QString column = lines.takeFirst();
    const QStringList out = dialogs::ordenarPor(lines, column);
    if (column.contains(dialogs::ClausulaOrderBy) || column.contains(QLatin1Char('\r'))) {
        // Such a name could not be read back from its own ORDER BY line.
        if (out != lines)
            fail("a name holding the marker or a line break changed the statement");
        return 0;
    }

    if (out.size() < 2 || out[out.size() - 2] != dialogs::ClausulaOrderBy)
        fail("the sort part does not start with its marker");
    const QString order = out.last();
    if (!order.startsWith(QLatin1String("ORDER BY ")))
        fail("the last line is not the ORDER BY");
    if (unquoted(order.mid(9)) != column)
        fail("the column is not one quoted identifier of its own name");

    qsizetype marker = 0;
    for (qsizetype i = lines.size() - 1; i > 0; --i)
        if (lines[i].contains(dialogs::ClausulaOrderBy)) {
            marker = i;
            break;
        }
    const qsizetype kept = marker > 0 ? marker : lines.size();
    if (out.size() < kept + 2 || out.mid(0, kept) != lines.mid(0, kept))
        fail("the caller's statement is not a prefix");

    if (dialogs::ordenarPor(out, QStringLiteral("outra")) != dialogs::ordenarPor(lines, QStringLiteral("outra")))
        fail("a second sort does not replace the first");
    return 0;
}
