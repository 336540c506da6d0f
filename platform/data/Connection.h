#pragma once
// The database connection component. Queries find it by its alias
// (DatabaseName, matched without regard to case). It either uses a handle
// that the host attached (never closing it: that database is the host's),
// or logs in by itself from its parameter list.
#include "platform/data/Statement.h"

#include <QObject>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

struct sqlite3;

namespace data {

class Query;

class Connection : public QObject {
    Q_OBJECT
public:
    explicit Connection(QObject* parent = nullptr);
    ~Connection() override;

    // The alias that queries name. Two connections may not share an alias.
    void setDatabaseName(const QString& alias);
    const QString& databaseName() const { return alias_; }
    static Connection* findByAlias(const QString& alias);

    void setDriverName(const QString& name) { driver_ = name; }
    const QString& driverName() const { return driver_; }
    // The engine behind a connection decides which text of a statement runs.
    Dialect dialect() const { return Dialect::Sqlite; }

    // Parameter list: ordered "name=value" lines; names compare without
    // regard to case and a lookup finds the first line of a name. The list
    // may only be replaced while the connection is closed.
    const QStringList& params() const { return params_; }
    void setParams(const QStringList& lines);
    void setParamsText(const QString& text);
    QString paramValue(const QString& name) const;
    bool hasParam(const QString& name) const;

    bool isConnected() const { return db_ != nullptr; }
    sqlite3* handle() const { return db_; }
    bool ownsHandle() const { return owned_; }

    // Uses the host's open database; the connection counts as open at once
    // and no login happens.
    void attachHandle(sqlite3* db);
    // Lets go of an attached handle without closing it.
    void detachHandle();

    // Opens the connection by itself (no-op when already open): its own
    // login from the parameter list, then the after-connect handler.
    void open();
    // Closes every open query, then ends an own login or lets go of an
    // attached handle.
    void close();
    void closeDatasets();

    // Runs after a login of the connection's own (not after attachHandle).
    // An error it raises reaches the caller of open(); the login stays.
    std::function<void(Connection&)> afterConnect;

    // Open queries register themselves so that close() can close them.
    void registerDataset(Query* q);
    void unregisterDataset(Query* q);

private:
    QString alias_;
    QString driver_;
    QStringList params_;
    sqlite3* db_ = nullptr;
    bool owned_ = false;
    std::vector<Query*> datasets_;
};

} // namespace data
