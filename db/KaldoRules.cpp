/*
 * Puts Oracle's comparison rules on SQLite connections and refuses connections that lack them.
 * Native connections get the rules by a direct call to the extension's entry point, while an ODBC
 * connection string gets a LoadExt entry naming the extension file. Both checks ask the connection
 * itself, through the SQL function kaldo_oracle_rules(), and compare the version it returns. One
 * file search serves the connection string and the text of the refusals.
 */
#include "db/KaldoRules.h"

#include "db/OracleRules.h"
#include "platform/data/DatabaseError.h"
#include "platform/data/RowStore.h"
#include "platform/data/Sqlite.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <sqlite3.h>

namespace kaldo {

namespace {

const QString ExtensionFile = QStringLiteral(KALDO_ORACLE_RULES_FILE);

// What the refusals tell the site to load.
QString extensionForMessage()
{
    const QString path = oracleRulesExtension();
    return path.isEmpty() ? ExtensionFile + QStringLiteral(" (da pasta do módulo)") : path;
}

} // namespace

void registerOracleRules(sqlite3* db)
{
    char* message = nullptr;
    // The null routine table works because the copy linked in here is built with SQLITE_CORE and
    // calls SQLite directly.
    if (sqlite3_kaldooraclerules_init(db, &message, nullptr) != SQLITE_OK) {
        // The text is copied before the buffer is freed. The entry point's message can be null
        // when memory runs out, and sqlite3_free accepts null.
        const QString text = message ? QString::fromUtf8(message) : QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_free(message);
        throw data::DatabaseError(QStringLiteral("Não foi possível registrar as regras de comparação do Oracle: ") + text);
    }
}

void requireOracleRules(sqlite3* db)
{
    sqlite3_stmt* raw = nullptr;
    const int rc = sqlite3_prepare_v2(db, "SELECT kaldo_oracle_rules()", -1, &raw, nullptr);
    data::sqlite::StatementPtr st(raw);
    // The order of the tests matters: after a failed prepare raw is null and must not be stepped.
    if (rc == SQLITE_OK && sqlite3_step(raw) == SQLITE_ROW && sqlite3_column_int(raw, 0) >= KALDO_ORACLE_RULES_VERSION)
        return;
    throw data::DatabaseError(
        QStringLiteral("O banco de dados SQLite recebido não tem as regras de comparação e ordenação do Oracle "
                       "(kaldo_oracle_rules): o programa deve carregar nele a extensão %1 (sqlite3_load_extension) "
                       "antes de entregá-lo ao módulo")
            .arg(extensionForMessage()));
}

void requireOracleRules(data::odbc::Handle dbc)
{
    // Stays 0 when the select throws or returns anything but one row, so a single comparison below
    // decides every case.
    int version = 0;
    try {
        data::Columns columns;
        data::RowStore rows;
        data::odbc::select(dbc, data::Dialect::Sqlite, QStringLiteral("SELECT kaldo_oracle_rules()"), {}, columns, rows);
        if (rows.rowCount() == 1)
            version = rows.value(0, 0).toInt();
    } catch (const data::DatabaseError&) {
        // No such function: the driver did not load the extension.
    }
    if (version >= KALDO_ORACLE_RULES_VERSION)
        return;
    throw data::DatabaseError(
        QStringLiteral("A conexão ODBC ao SQLite não tem as regras de comparação e ordenação do Oracle "
                       "(kaldo_oracle_rules): o texto de conexão ou a fonte de dados deve nomear a extensão "
                       "com LoadExt=%1")
            .arg(extensionForMessage()));
}

QString oracleRulesExtension()
{
    // Returned as given, with no look at the disk, so a wrong path shows only when the extension
    // is loaded.
    const QString set = qEnvironmentVariable("ABT050_SQLITE_EXTENSION");
    if (!set.isEmpty())
        return set;
    // The program's own file, whoever started it (no application object needed).
    const QString program = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    if (program.isEmpty())
        return {};
    QDir dir = QFileInfo(program).absoluteDir();
    const QString installed =
        QDir::cleanPath(dir.filePath(QStringLiteral(KALDO_INSTALLED_MODULE_DIR "/") + ExtensionFile));
    if (QFileInfo::exists(installed))
        return installed;
    // The build tree: beside the module, which is at most a few folders up
    // (bin/, tools/<tool>/, tests/<area>/, bench/<bench>/, db/demo/).
    for (int up = 0; up < 4; ++up) {
        // Four folders at most, the program's own first: from build/tests/area these are area,
        // tests, build and the parent of build.
        const QString candidate = dir.filePath(ExtensionFile);
        if (QFileInfo::exists(candidate))
            return candidate;
        if (!dir.cdUp())
            break;
    }
    return {};
}

QString withOracleRules(const QString& connection)
{
    // Matches LoadExt only as a whole key, at the start or after a semicolon, so "MyLoadExt=" does
    // not count.
    static const QRegularExpression named(QStringLiteral("(^|;)\\s*LoadExt\\s*="),
                                          QRegularExpression::CaseInsensitiveOption);
    if (!connection.contains(QLatin1Char('=')) || named.match(connection).hasMatch())
        return connection;
    const QString extension = oracleRulesExtension();
    if (extension.isEmpty())
        return connection;
    QString text = connection;
    // Trimmed for the test only: "DSN=x; " gets no second semicolon.
    if (!text.trimmed().endsWith(QLatin1Char(';')))
        text += QLatin1Char(';');
    return text + QStringLiteral("LoadExt=") + extension;
}

} // namespace kaldo
