// Every statement of the module exists in both dialects with the same
// parameters, and the texts the build embeds are the files of the source
// tree: no statement missing, empty or left over.
#include "platform/data/SqlParams.h"
#include "platform/data/Statement.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QtTest>
#include <map>

namespace {

// The greedy group takes all before the dialect: "abt050/Q_Analitico.oracle.sql" captures
// "abt050/Q_Analitico", the key that pairs its two files.
const QRegularExpression kName(QStringLiteral("^(.+)\\.(oracle|sqlite)\\.sql$"));

QString read(const QString& path)
{
    // A file that cannot be opened reads as an empty text, which the tests then see like an empty
    // statement.
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// "<area>/<statement>.<dialect>.sql" of every file under a root.
std::map<QString, QString> sqlFiles(const QString& root, const std::function<bool(const QString&)>& keep)
{
    std::map<QString, QString> files;
    QDirIterator it(root, {QStringLiteral("*.sql")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (keep(path))
            files[path] = read(path);
    }
    return files;
}

} // namespace

// Qt Test runs initTestCase() first, so both tests find the embedded map filled; they only read
// it, and neither depends on the other.
class TestStatementPairs : public QObject {
    Q_OBJECT

    // Resource name ("abt050/Q_Analitico.oracle.sql") -> text.
    std::map<QString, QString> embedded;

private slots:
    void initTestCase()
    {
        // Cutting the six characters of ":/sql/" leaves the area and the file name, the same form
        // as the keys built from the source tree.
        for (const auto& [path, text] : sqlFiles(QStringLiteral(":/sql"), [](const QString&) { return true; }))
            embedded[path.mid(QStringLiteral(":/sql/").size())] = text;
        // Without this check an empty resource folder would let the first test pass, as its loops
        // would have nothing to look at.
        QVERIFY(!embedded.empty());
    }

    void bothDialectsWithTheSameParameters()
    {
        std::map<QString, int> dialects;
        for (const auto& [name, text] : embedded) {
            const auto m = kName.match(name);
            QVERIFY2(m.hasMatch(), qPrintable(QStringLiteral("stray resource ") + name));
            QVERIFY2(!text.trimmed().isEmpty(), qPrintable(QStringLiteral("empty statement ") + name));
            // Names are unique in the map and the pattern admits two dialects, so a count of 2
            // means one file of each, and 1 means a missing partner.
            ++dialects[m.captured(1)];
        }
        for (const auto& [statement, count] : dialects) {
            QVERIFY2(count == 2, qPrintable(QStringLiteral("%1 lacks a dialect").arg(statement)));
            const data::Statement s = data::Statement::load(statement);
            QStringList oracle = data::parseParamNames(s.oracle);
            QStringList sqlite = data::parseParamNames(s.sqlite);
            // Works on both lists in place through pointers. Lower case and sorting make the
            // spelling and order of the names irrelevant, but a name listed twice on one side only
            // still fails.
            for (QStringList* l : {&oracle, &sqlite}) {
                for (QString& n : *l)
                    n = n.toLower();
                l->sort();
            }
            QVERIFY2(oracle == sqlite, qPrintable(QStringLiteral("%1: oracle (%2) and sqlite (%3)")
                                                      .arg(statement, oracle.join(','), sqlite.join(','))));
        }
    }

    // The statements of the source tree live in the "sql" folder of their
    // area and are embedded under the area's name.
    void embeddedTextsAreTheSourceFiles()
    {
        const QString root = QStringLiteral(ABT050_SOURCE_DIR);
        // The path is judged relative to the root, so folders above it have no say. Top-level
        // names beginning with "build", such as "build-debug", are left out, and the file's direct
        // parent must be "sql".
        const auto sources = sqlFiles(root, [&](const QString& path) {
            const QString rel = QDir(root).relativeFilePath(path);
            return !rel.startsWith(QLatin1String("build")) && !rel.startsWith(QLatin1String("db/"))
                && rel.section(QLatin1Char('/'), -2, -2) == QLatin1String("sql");
        });
        std::map<QString, QString> expected;
        for (const auto& [path, text] : sources) {
            const QStringList parts = QDir(root).relativeFilePath(path).split(QLatin1Char('/'));
            // Counts from the end, so the depth of the area does not matter:
            // "x/abt050/sql/Q.oracle.sql" splits into four parts, and parts[1] with the last gives
            // "abt050/Q.oracle.sql".
            expected[parts[parts.size() - 3] + QLatin1Char('/') + parts.last()] = text;
        }
        for (const auto& [name, text] : expected) {
            const auto it = embedded.find(name);
            // QVERIFY2 returns from the test on failure, so the next line never reads through an
            // end iterator.
            QVERIFY2(it != embedded.end(), qPrintable(QStringLiteral("%1 is not embedded").arg(name)));
            QVERIFY2(it->second == text, qPrintable(QStringLiteral("%1 differs from its source").arg(name)));
        }
        // The loop above finds missing or changed texts; this opposite direction finds resources
        // whose source was removed or renamed.
        for (const auto& [name, text] : embedded)
            QVERIFY2(expected.count(name), qPrintable(QStringLiteral("%1 has no source file").arg(name)));
    }
};

QTEST_MAIN(TestStatementPairs)
#include "tst_statement_pairs.moc"
