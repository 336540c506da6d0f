#include "platform/data/Connection.h"

#include "db/KaldoDatabase.h"
#include "platform/data/DatabaseError.h"
#include "platform/data/Query.h"

#include <algorithm>
#include <sqlite3.h>

namespace data {

namespace {
std::vector<Connection*>& aliases()
{
    static std::vector<Connection*> list;
    return list;
}

QString nameOfLine(const QString& line)
{
    const int eq = line.indexOf(QLatin1Char('='));
    return eq < 0 ? line : line.left(eq);
}

// The login of a connection of its own on the SQLite rendition: the schema
// files of the folder named SERVER NAME, with USER NAME as the session's user.
sqlite3* sqliteLogin(const Connection& c)
{
    const QString dir = c.paramValue(QStringLiteral("SERVER NAME"));
    if (dir.isEmpty())
        throw DatabaseError(QStringLiteral("Unable to connect: SERVER NAME is not set"));
    try {
        sqlite3* db = kaldo::openDatabase(dir);
        try {
            kaldo::startSession(db, c.paramValue(QStringLiteral("USER NAME")));
        } catch (...) {
            sqlite3_close(db);
            throw;
        }
        return db;
    } catch (const kaldo::DatabaseFileError& e) {
        throw DatabaseError(QStringLiteral("Unable to connect: ") + QString::fromUtf8(e.what()));
    }
}
} // namespace

Connection::Connection(QObject* parent) : QObject(parent) {}

Connection::~Connection()
{
    for (Query* q : std::vector<Query*>(datasets_))
        q->close();
    if (owned_ && db_)
        sqlite3_close(db_);
    auto& list = aliases();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

void Connection::setDatabaseName(const QString& alias)
{
    if (Connection* other = findByAlias(alias); other && other != this)
        throw DatabaseError(QStringLiteral("Duplicate database name '%1'").arg(alias));
    alias_ = alias;
    auto& list = aliases();
    if (std::find(list.begin(), list.end(), this) == list.end())
        list.push_back(this);
}

Connection* Connection::findByAlias(const QString& alias)
{
    for (Connection* c : aliases())
        if (c->alias_.compare(alias, Qt::CaseInsensitive) == 0)
            return c;
    return nullptr;
}

void Connection::setParams(const QStringList& lines)
{
    if (isConnected())
        throw DatabaseError(QStringLiteral("Cannot perform this operation on an open database"));
    params_ = lines;
}

void Connection::setParamsText(const QString& text)
{
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString& l : lines)
        if (l.endsWith(QLatin1Char('\r')))
            l.chop(1);
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    setParams(lines);
}

QString Connection::paramValue(const QString& name) const
{
    for (const QString& line : params_) {
        const int eq = line.indexOf(QLatin1Char('='));
        if (eq >= 0 && line.left(eq).compare(name, Qt::CaseInsensitive) == 0)
            return line.mid(eq + 1);
    }
    return {};
}

bool Connection::hasParam(const QString& name) const
{
    return std::any_of(params_.begin(), params_.end(), [&](const QString& l) {
        return l.contains(QLatin1Char('=')) && nameOfLine(l).compare(name, Qt::CaseInsensitive) == 0;
    });
}

void Connection::attachHandle(sqlite3* db)
{
    if (!db)
        throw DatabaseError(QStringLiteral("Invalid database handle"));
    if (isConnected())
        throw DatabaseError(QStringLiteral("Cannot perform this operation on an open database"));
    db_ = db;
    owned_ = false;
}

void Connection::detachHandle()
{
    if (owned_)
        return;
    closeDatasets();
    db_ = nullptr;
}

void Connection::open()
{
    if (isConnected())
        return;
    db_ = sqliteLogin(*this);
    owned_ = true;
    if (afterConnect)
        afterConnect(*this);
}

void Connection::closeDatasets()
{
    for (Query* q : std::vector<Query*>(datasets_))
        q->close();
}

void Connection::close()
{
    closeDatasets();
    if (owned_ && db_)
        sqlite3_close(db_);
    db_ = nullptr;
    owned_ = false;
}

void Connection::registerDataset(Query* q)
{
    if (std::find(datasets_.begin(), datasets_.end(), q) == datasets_.end())
        datasets_.push_back(q);
}

void Connection::unregisterDataset(Query* q)
{
    datasets_.erase(std::remove(datasets_.begin(), datasets_.end(), q), datasets_.end());
}

} // namespace data
