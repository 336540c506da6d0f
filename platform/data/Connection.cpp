/*
 * Keeps one database handle, native SQLite or ODBC, and sends each statement to the engine that
 * the handle belongs to. A process-wide list of named connections lets an alias lead to its
 * connection. The handle is either attached by the host or made by the login hook, and only the
 * second kind is ended here. Every way down keeps one order: open queries close first, then the
 * read transaction ends, then the handle goes.
 */
#include "platform/data/Connection.h"

#include "platform/data/DatabaseError.h"
#include "platform/data/Query.h"

#include <algorithm>
#include <sqlite3.h>

namespace data {

namespace {
std::vector<Connection*>& aliases()
{
    // Holds plain pointers that own nothing; a connection joins when it is first named and its
    // destructor takes it out.
    static std::vector<Connection*> list;
    return list;
}

QString nameOfLine(const QString& line)
{
    const int eq = line.indexOf(QLatin1Char('='));
    return eq < 0 ? line : line.left(eq);
}

} // namespace

Connection::Connection(QObject* parent) : QObject(parent) {}

Connection::~Connection()
{
    closeDatasets();
    endReading();
    owned_.reset();
    auto& list = aliases();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

void Connection::setDatabaseName(const QString& alias)
{
    if (Connection* other = findByAlias(alias); other && other != this)
        throw DatabaseError(QStringLiteral("Já existe um banco de dados com o nome '%1'").arg(alias));
    // The list stores the connection and not its name, so a rename needs no second entry.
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
        throw DatabaseError(QStringLiteral("Operação não permitida com o banco de dados aberto"));
    params_ = lines;
}

void Connection::setParamsText(const QString& text)
{
    QStringList lines = text.split(QLatin1Char('\n'));
    // Carriage returns go before the test for an empty last line: "A=1\r\nB=2\r\n" leaves "A=1"
    // and "B=2". Empty lines in the middle stay.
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
        // Only the first '=' separates, so "X=a=b" has the value "a=b". An absent name and "X="
        // both give empty text; hasParam tells them apart.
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
        throw DatabaseError(QStringLiteral("Identificador de banco de dados inválido"));
    if (isConnected())
        throw DatabaseError(QStringLiteral("Operação não permitida com o banco de dados aberto"));
    db_ = db;
    dialect_ = Dialect::Sqlite;
}

void Connection::detachHandle()
{
    // Does nothing on a login of the connection's own; close() ends that one.
    if (ownsHandle())
        return;
    closeDatasets();
    endReading();
    dialect_ = Dialect::Sqlite;
    db_ = nullptr;
    hdbc_ = nullptr;
}

void Connection::open()
{
    if (isConnected())
        return;
    if (!login)
        throw DatabaseError(QStringLiteral("Não foi possível conectar: a conexão %1 não tem como entrar no banco de dados")
                                .arg(alias_));
    Login l = login(*this);
    // The result is tested while still local, so a hook that throws or brings no handle leaves the
    // connection closed.
    if (!l.handle && !l.odbc)
        throw DatabaseError(QStringLiteral("Não foi possível conectar ao banco de dados"));
    owned_ = std::move(l.handle);
    db_ = owned_.get();
    ownedOdbc_ = std::move(l.odbc);
    hdbc_ = ownedOdbc_.connection();
    dialect_ = l.dialect;
    // Runs last, when the handle and dialect are set, so the handler can already run statements
    // through this connection.
    if (afterConnect)
        afterConnect(*this);
}

void Connection::closeDatasets()
{
    // Walks a copy, because a query that unregisters itself while closing would change the list
    // under the loop.
    for (Query* q : std::vector<Query*>(datasets_))
        q->close();
}

void Connection::close()
{
    closeDatasets();
    endReading();
    owned_.reset();
    db_ = nullptr;
    ownedOdbc_ = odbc::Link();
    hdbc_ = nullptr;
    dialect_ = Dialect::Sqlite;
}

void Connection::select(const QString& text, const std::vector<Param>& params, Columns& columns, RowStore& rows,
                        const std::function<bool(int)>& onProgress) const
{
    // The handle decides, not the dialect: a SQLite database reached through ODBC has the SQLite
    // dialect but no native handle.
    if (db_)
        sqlite::select(db_, text, params, columns, rows, onProgress);
    else
        odbc::select(hdbc_, dialect_, text, params, columns, rows, onProgress);
}

std::unique_ptr<RowCursor> Connection::openCursor(const QString& text, const std::vector<Param>& params,
                                                  Columns& columns, const std::function<bool(int)>& onProgress) const
{
    if (db_)
        return sqlite::openCursor(db_, text, params, columns, onProgress);
    return odbc::openCursor(hdbc_, dialect_, text, params, columns, onProgress);
}

void Connection::execute(const QString& text, const std::vector<Param>& params) const
{
    if (db_)
        sqlite::execute(db_, text, params);
    else
        odbc::execute(hdbc_, dialect_, text, params);
}

void Connection::registerDataset(Query* q)
{
    // Registering twice keeps one entry, so closeDatasets() visits a query once.
    if (std::find(datasets_.begin(), datasets_.end(), q) == datasets_.end())
        datasets_.push_back(q);
}

void Connection::unregisterDataset(Query* q)
{
    datasets_.erase(std::remove(datasets_.begin(), datasets_.end(), q), datasets_.end());
}

} // namespace data
