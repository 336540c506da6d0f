#include "db/KaldoDatabase.h"

#include "db/KaldoRules.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <sqlite3.h>

namespace kaldo {

using data::sqlite::exec;

namespace {

QString readResource(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw DatabaseFileError(QStringLiteral("recurso ausente: ") + path);
    return QString::fromUtf8(f.readAll());
}

void step(sqlite3* db, sqlite3_stmt* st, const QString& context)
{
    if (sqlite3_step(st) != SQLITE_DONE)
        data::sqlite::fail(db, context);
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

data::sqlite::DatabasePtr openDatabase(const QString& dir, bool create, int busyTimeoutMs)
{
    if (!QFileInfo(dir).isDir())
        throw DatabaseFileError(QStringLiteral("pasta do banco de dados não encontrada: ") + dir);

    data::sqlite::DatabasePtr db = data::sqlite::open(
        QStringLiteral(":memory:"), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_URI);
    sqlite3_busy_timeout(db.get(), busyTimeoutMs);
    // Before anything reads the schema: its name columns sort by PT_BR.
    registerOracleRules(db.get());
    for (const QString& schema : schemaNames()) {
        const QString path = QFileInfo(schemaFile(dir, schema)).absoluteFilePath();
        if (!create && !QFileInfo::exists(path))
            throw DatabaseFileError(QStringLiteral("arquivo do banco de dados não encontrado: ") + path);
        // The file name goes in as a bound URI, never spliced into the SQL.
        QString uri = QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded);
        uri += create ? QStringLiteral("?mode=rwc") : QStringLiteral("?mode=rw");
        const auto st = data::sqlite::prepare(db.get(), QStringLiteral("ATTACH DATABASE ?1 AS %1").arg(schema));
        const QByteArray u = uri.toUtf8();
        sqlite3_bind_text(st.get(), 1, u.constData(), int(u.size()), SQLITE_TRANSIENT);
        step(db.get(), st.get(), path);
    }
    // A file that is not an SQLite database only fails on first read.
    for (const QString& schema : schemaNames())
        exec(db.get(), QStringLiteral("SELECT count(*) FROM %1.sqlite_master").arg(schema));
    if (create) {
        // A database being made from nothing can be made again: no syncs.
        // Write-ahead logging, kept by the files: a report reading one state
        // for the whole of its layout keeps no writer waiting.
        for (const QString& schema : schemaNames())
            exec(db.get(), QStringLiteral("PRAGMA %1.journal_mode = WAL").arg(schema));
        for (const QString& schema : schemaNames())
            exec(db.get(), QStringLiteral("PRAGMA %1.synchronous = OFF").arg(schema));
        createSchema(db.get());
    }
    tuneConnection(db.get());
    return db;
}

void createSchema(sqlite3* db)
{
    // One transaction: one sync of the files instead of one per table.
    data::sqlite::Transaction t(db);
    for (const QString& schema : schemaNames())
        exec(db, readResource(QStringLiteral(":/kaldo/schema/%1.sql").arg(schema)));
    t.commit();
}

void startSession(sqlite3* db, const QString& user, qint64 company)
{
    exec(db, readResource(QStringLiteral(":/kaldo/schema/session.sql")));
    exec(db, QStringLiteral("DELETE FROM temp.kaldo_contexto"));
    const auto st = data::sqlite::prepare(
        db, QStringLiteral("INSERT INTO temp.kaldo_contexto (usuario, codigo_empresa) VALUES (?1, ?2)"));
    const QByteArray u = user.toUtf8();
    sqlite3_bind_text(st.get(), 1, u.constData(), int(u.size()), SQLITE_TRANSIENT);
    if (company > 0)
        sqlite3_bind_int64(st.get(), 2, company);
    else
        sqlite3_bind_null(st.get(), 2);
    step(db, st.get(), QStringLiteral("sessão"));
}

void tuneConnection(sqlite3* db)
{
    // The analytic statement groups and sorts in temporary b-trees that grow
    // with the period: in files they spill past a small cache instead of
    // growing the process (ten years: 10 MiB less at the same speed). Must
    // be set before the session's temp table exists: changing it drops them.
    exec(db, QStringLiteral("PRAGMA temp_store = FILE"));
    // 128 MiB of page cache per schema file: a company-year of the analytic
    // statement then runs from memory after its first pass.
    for (const QString& schema : schemaNames())
        exec(db, QStringLiteral("PRAGMA %1.cache_size = -131072").arg(schema));
}

data::Connection::Login login(const data::Connection& connection, int busyTimeoutMs)
{
    const QString dir = connection.paramValue(QStringLiteral("SERVER NAME"));
    if (dir.isEmpty())
        throw data::DatabaseError(QStringLiteral("Não foi possível conectar: o parâmetro SERVER NAME não foi informado"));
    try {
        data::Connection::Login l{openDatabase(dir, false, busyTimeoutMs), data::Dialect::Sqlite};
        startSession(l.handle.get(), connection.paramValue(QStringLiteral("USER NAME")));
        return l;
    } catch (const DatabaseFileError& e) {
        throw data::DatabaseError(QStringLiteral("Não foi possível conectar: ") + e.message(), e);
    }
}

} // namespace kaldo
