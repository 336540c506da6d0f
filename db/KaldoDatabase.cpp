#include "db/KaldoDatabase.h"

#include <QFile>
#include <QDir>
#include <QFileInfo>
#include <QUrl>
#include <sqlite3.h>

namespace kaldo {

namespace {

QString readResource(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw DatabaseFileError("missing resource " + path.toStdString());
    return QString::fromUtf8(f.readAll());
}

[[noreturn]] void fail(sqlite3* db, const QString& what)
{
    const QString msg = what + QStringLiteral(": ") + QString::fromUtf8(sqlite3_errmsg(db));
    throw DatabaseFileError(msg.toStdString());
}

} // namespace

const QStringList& schemaNames()
{
    static const QStringList names = {QStringLiteral("kaldo"), QStringLiteral("kaldo_fis"),
                                      QStringLiteral("kaldo_pec"), QStringLiteral("kaldo_fin"),
                                      QStringLiteral("kaldo_ven")};
    return names;
}

QString schemaFile(const QString& dir, const QString& schema)
{
    return QDir(dir).filePath(schema + QStringLiteral(".sqlite"));
}

void exec(sqlite3* db, const QString& sql)
{
    char* err = nullptr;
    if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &err) != SQLITE_OK) {
        QString msg = QString::fromUtf8(err ? err : sqlite3_errmsg(db));
        sqlite3_free(err);
        throw DatabaseFileError(msg.toStdString());
    }
}

sqlite3* openDatabase(const QString& dir, bool create)
{
    const QFileInfo dirInfo(dir);
    if (!dirInfo.isDir())
        throw DatabaseFileError(("database folder not found: " + dir).toStdString());

    sqlite3* db = nullptr;
    if (sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_URI, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        throw DatabaseFileError("cannot open an SQLite connection");
    }
    try {
        for (const QString& schema : schemaNames()) {
            const QString path = QFileInfo(schemaFile(dir, schema)).absoluteFilePath();
            if (!create && !QFileInfo::exists(path))
                throw DatabaseFileError(("database file not found: " + path).toStdString());
            // The file name goes in as a bound URI, never spliced into the SQL.
            QString uri = QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded);
            uri += create ? QStringLiteral("?mode=rwc") : QStringLiteral("?mode=rw");
            sqlite3_stmt* st = nullptr;
            const QByteArray sql = QStringLiteral("ATTACH DATABASE ?1 AS %1").arg(schema).toUtf8();
            if (sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr) != SQLITE_OK)
                fail(db, QStringLiteral("attach ") + path);
            const QByteArray u = uri.toUtf8();
            sqlite3_bind_text(st, 1, u.constData(), u.size(), SQLITE_TRANSIENT);
            const int rc = sqlite3_step(st);
            sqlite3_finalize(st);
            if (rc != SQLITE_DONE)
                fail(db, QStringLiteral("attach ") + path);
        }
        // A file that is not an SQLite database only fails on first read.
        for (const QString& schema : schemaNames())
            exec(db, QStringLiteral("SELECT count(*) FROM %1.sqlite_master").arg(schema));
        if (create) {
            // A database being made from nothing can be made again: no syncs.
            for (const QString& schema : schemaNames())
                exec(db, QStringLiteral("PRAGMA %1.synchronous = OFF").arg(schema));
            createSchema(db);
        }
        tuneConnection(db);
    } catch (...) {
        sqlite3_close(db);
        throw;
    }
    return db;
}

void createSchema(sqlite3* db)
{
    // One transaction: one sync of the files instead of one per table.
    exec(db, QStringLiteral("BEGIN"));
    try {
        for (const QString& schema : schemaNames())
            exec(db, readResource(QStringLiteral(":/kaldo/schema/%1.sql").arg(schema)));
        exec(db, QStringLiteral("COMMIT"));
    } catch (...) {
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

void startSession(sqlite3* db, const QString& user, qint64 company)
{
    exec(db, readResource(QStringLiteral(":/kaldo/schema/session.sql")));
    exec(db, QStringLiteral("DELETE FROM temp.kaldo_contexto"));
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "INSERT INTO temp.kaldo_contexto (usuario, codigo_empresa) VALUES (?1, ?2)",
                           -1, &st, nullptr) != SQLITE_OK)
        fail(db, QStringLiteral("session"));
    const QByteArray u = user.toUtf8();
    sqlite3_bind_text(st, 1, u.constData(), u.size(), SQLITE_TRANSIENT);
    if (company > 0)
        sqlite3_bind_int64(st, 2, company);
    else
        sqlite3_bind_null(st, 2);
    const int rc = sqlite3_step(st);
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE)
        fail(db, QStringLiteral("session"));
}

void tuneConnection(sqlite3* db)
{
    // The analytic statement groups and sorts in temporary b-trees. Must be
    // set before the session's temp table exists: changing it drops them.
    exec(db, QStringLiteral("PRAGMA temp_store = MEMORY"));
    // 128 MiB of page cache per schema file: a company-year of the analytic
    // statement then runs from memory after its first pass.
    for (const QString& schema : schemaNames())
        exec(db, QStringLiteral("PRAGMA %1.cache_size = -131072").arg(schema));
}

} // namespace kaldo
