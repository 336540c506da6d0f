#include "platform/data/Sqlite.h"

#include "platform/data/TemporaryFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cstdlib>
#include <optional>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace data::sqlite {

void CloseDatabase::operator()(sqlite3* db) const noexcept
{
    sqlite3_close_v2(db);
}

void FinalizeStatement::operator()(sqlite3_stmt* st) const noexcept
{
    sqlite3_finalize(st);
}

namespace {
struct Room {
    dev_t device;
    unsigned long long available; // bytes this user may still write
};

std::optional<Room> roomIn(const QString& folder)
{
    const QByteArray path = QFile::encodeName(folder);
    struct stat st {};
    struct statvfs fs {};
    if (::stat(path.constData(), &st) != 0 || ::statvfs(path.constData(), &fs) != 0)
        return std::nullopt;
    return Room{st.st_dev, static_cast<unsigned long long>(fs.f_bavail) * fs.f_frsize};
}

// A number a pragma of one schema answers; -1 when it does not.
qint64 pragmaOf(sqlite3* db, const char* schema, const char* pragma)
{
    sqlite3_stmt* raw = nullptr;
    const QByteArray sql = QByteArray("PRAGMA \"") + QByteArray(schema).replace('"', "\"\"") + "\"." + pragma;
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &raw, nullptr) != SQLITE_OK)
        return -1;
    const StatementPtr st(raw);
    return sqlite3_step(raw) == SQLITE_ROW ? sqlite3_column_int64(raw, 0) : -1;
}

// The temporary folder, when it is the disk that filled rather than the
// database's. SQLite says only "full"; by the time it says so the failed
// statement has let go of its temporary files, so the temporary folder's
// disk shows room again. It is the one that filled when it is a disk of its
// own with less room left than every database file has, which an exhausted
// database would not have: a database's room is its disk's, or less where
// its page limit comes first (full with room on every disk).
QString fullTemporaryFolder(sqlite3* db)
{
    const QString folder = temporaryFolder();
    const std::optional<Room> temporary = folder.isEmpty() ? std::nullopt : roomIn(folder);
    if (!temporary)
        return {};
    bool compared = false;
    for (int i = 0; const char* schema = sqlite3_db_name(db, i); ++i) {
        const char* file = sqlite3_db_filename(db, schema);
        if (!file || !*file)
            continue; // in memory, or the temporary schema
        const std::optional<Room> database = roomIn(QFileInfo(QFile::decodeName(file)).absolutePath());
        if (!database || database->device == temporary->device)
            return {};
        const qint64 pages = pragmaOf(db, schema, "page_count");
        const qint64 limit = pragmaOf(db, schema, "max_page_count");
        const qint64 pageSize = pragmaOf(db, schema, "page_size");
        if (pages < 0 || limit < pages || pageSize <= 0)
            return {};
        const auto belowLimit = static_cast<unsigned long long>(limit - pages) * static_cast<unsigned long long>(pageSize);
        if (std::min(database->available, belowLimit) <= temporary->available)
            return {};
        compared = true;
    }
    return compared ? folder : QString();
}

// What the user reads: a sentence of ours for the result codes a site
// meets (a file that is not a database, a lock, a full disk), SQLite's own
// text after it as the technical detail. Other codes (a statement's
// errors) keep SQLite's text alone, which the error texts of the database
// recognise by its fragments.
QString explained(sqlite3* db, int code, const QString& text)
{
    QString sentence;
    switch (code & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        sentence = QStringLiteral("O banco de dados está em uso por outro programa e não foi liberado a tempo");
        break;
    case SQLITE_NOTADB:
        sentence = QStringLiteral("O arquivo não é um banco de dados ou está criptografado");
        break;
    case SQLITE_CORRUPT:
        sentence = QStringLiteral("O arquivo do banco de dados está danificado");
        break;
    case SQLITE_CANTOPEN:
        sentence = QStringLiteral("Não foi possível abrir o arquivo do banco de dados");
        break;
    case SQLITE_READONLY:
        sentence = QStringLiteral("O banco de dados está aberto somente para leitura e não aceita alterações");
        break;
    case SQLITE_PERM:
        sentence = QStringLiteral("Sem permissão para acessar o arquivo do banco de dados");
        break;
    case SQLITE_FULL:
        if (const QString folder = db ? fullTemporaryFolder(db) : QString(); !folder.isEmpty())
            sentence = QStringLiteral("A pasta temporária \"%1\" está cheia").arg(folder);
        else
            sentence = QStringLiteral("O disco do banco de dados está cheio");
        break;
    case SQLITE_IOERR:
        sentence = QStringLiteral("Erro de leitura ou gravação no arquivo do banco de dados");
        break;
    case SQLITE_NOMEM:
        sentence = QStringLiteral("Memória insuficiente para a operação no banco de dados");
        break;
    default:
        return text;
    }
    return sentence + QStringLiteral(" (") + text + QLatin1Char(')');
}
} // namespace

void fail(sqlite3* db, const QString& context)
{
    const int code = db ? sqlite3_extended_errcode(db) : SQLITE_NOMEM;
    const QString text = explained(db, code, db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("out of memory"));
    throw DatabaseError(context.isEmpty() ? text : context + QStringLiteral(": ") + text, code);
}

DatabasePtr open(const QString& name, int flags)
{
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(name.toUtf8().constData(), &raw, flags, nullptr);
    DatabasePtr db(raw);
    if (rc != SQLITE_OK)
        fail(db.get(), name);
    sqlite3_extended_result_codes(db.get(), 1);
    return db;
}

StatementPtr prepare(sqlite3* db, const QString& sql)
{
    sqlite3_stmt* raw = nullptr;
    const QByteArray utf8 = sql.toUtf8();
    const int rc = sqlite3_prepare_v2(db, utf8.constData(), int(utf8.size()), &raw, nullptr);
    StatementPtr st(raw);
    if (rc != SQLITE_OK)
        fail(db);
    return st;
}

QStringList declaredTypes(sqlite3* db, const QString& text)
{
    QStringList types;
    const StatementPtr st = prepare(db, text);
    for (int c = 0; st && c < sqlite3_column_count(st.get()); ++c)
        types << QString::fromUtf8(sqlite3_column_decltype(st.get(), c));
    return types;
}

void exec(sqlite3* db, const QString& sql)
{
    char* err = nullptr;
    if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &err) != SQLITE_OK) {
        const int code = sqlite3_extended_errcode(db);
        const QString text = explained(db, code, QString::fromUtf8(err ? err : sqlite3_errmsg(db)));
        sqlite3_free(err);
        throw DatabaseError(text, code);
    }
}

Transaction::Transaction(sqlite3* db) : db_(db)
{
    exec(db_, QStringLiteral("BEGIN"));
}

Transaction::~Transaction()
{
    if (!done_)
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
}

void Transaction::commit()
{
    exec(db_, QStringLiteral("COMMIT"));
    done_ = true;
}

} // namespace data::sqlite
