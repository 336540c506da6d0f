// The scanner of ":name" parameters in statements.
//
// Invariants: every name is a run of name characters that stands after a
// colon in the text, no name comes twice (names match without regard to
// case); a statement quoted whole as a literal has no parameters; text
// appended in a line comment adds none; a parameter put in front comes first
// and leaves the rest as it was.
#include "platform/data/SqlParams.h"

#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void fail(const char* what)
{
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
}

bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$') || c == QLatin1Char('#');
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString sql = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const QStringList names = data::parseParamNames(sql);

    for (qsizetype i = 0; i < names.size(); ++i) {
        const QString& name = names[i];
        if (name.isEmpty())
            fail("empty name");
        for (QChar c : name) {
            if (!isNameChar(c))
                fail("name holds a character that is not a name character");
        }
        if (!sql.contains(QLatin1Char(':') + name))
            fail("name does not stand after a colon");
        for (qsizetype j = 0; j < i; ++j) {
            if (names[j].compare(name, Qt::CaseInsensitive) == 0)
                fail("name listed twice");
        }
    }

    QString quoted = sql;
    quoted.replace(QLatin1Char('\''), QLatin1String("''"));
    if (!data::parseParamNames(QLatin1Char('\'') + quoted + QLatin1Char('\'')).isEmpty())
        fail("parameter found inside a literal");

    if (data::parseParamNames(sql + QLatin1String("\n-- :zzcomentario")) != names)
        fail("a commented parameter counted");

    const QString first = QStringLiteral("zzprimeiro");
    QStringList expected{first};
    for (const QString& n : names) {
        if (n.compare(first, Qt::CaseInsensitive) != 0)
            expected << n;
    }
    if (data::parseParamNames(QLatin1Char(':') + first + QLatin1Char(' ') + sql) != expected)
        fail("a leading parameter changed what follows");
    return 0;
}
