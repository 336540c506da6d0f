#pragma once
// The database connection component. Queries find it by its alias
// (DatabaseName, matched without regard to case). It either uses a handle
// that the host attached (never closing it: that database is the host's),
// or logs in by itself through its login hook, which reads the parameter
// list.
#include "platform/data/Odbc.h"
#include "platform/data/ReadTransaction.h"
#include "platform/data/Sqlite.h"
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
    // The engine behind the open connection decides which text of a
    // statement runs: an attached SQLite handle speaks SQLite, a login says
    // what it reached.
    Dialect dialect() const { return dialect_; }

    // Parameter list: ordered "name=value" lines; names compare without
    // regard to case and a lookup finds the first line of a name. The list
    // may only be replaced while the connection is closed.
    const QStringList& params() const { return params_; }
    void setParams(const QStringList& lines);
    void setParamsText(const QString& text);
    QString paramValue(const QString& name) const;
    bool hasParam(const QString& name) const;

    bool isConnected() const { return db_ != nullptr || hdbc_ != nullptr; }
    // The open SQLite handle; null on ODBC.
    sqlite3* handle() const { return db_; }
    // The open ODBC connection handle (SQLHDBC); null on SQLite.
    odbc::Handle odbcHandle() const { return hdbc_; }
    bool ownsHandle() const { return owned_ != nullptr || bool(ownedOdbc_); }

    // Uses the host's open database; the connection counts as open at once
    // and no login happens.
    void attachHandle(sqlite3* db);
    // Uses a connection handle (SQLHDBC) that the host opened through ODBC,
    // likewise never closed; its driver's database-system name sets the
    // engine, and a system other than Oracle or SQLite is refused.
    void attachOdbcHandle(odbc::Handle hdbc);
    // Lets go of an attached handle without closing it.
    void detachHandle();

    // What a login of the connection's own gives: an owned handle, SQLite's
    // or ODBC's, and the engine it reached.
    struct Login {
        sqlite::DatabasePtr handle;
        Dialect dialect = Dialect::Sqlite;
        odbc::Link odbc{};
    };
    // Logs in from the connection's parameter list; throws on failure.
    // Set by whoever knows the database (the data module).
    std::function<Login(const Connection&)> login;

    // Opens the connection by itself (no-op when already open): the login
    // hook, then the after-connect handler.
    void open();
    // Closes every open query, then ends an own login or lets go of an
    // attached handle.
    void close();
    void closeDatasets();

    // Runs after a login of the connection's own (not after attachHandle).
    // An error it raises reaches the caller of open(); the login stays.
    std::function<void(Connection&)> afterConnect;

    // Runs a statement's text on the open engine, whichever it is: reads
    // every row into `rows` (see sqlite::select), or runs it for its effect.
    void select(const QString& text, const std::vector<Param>& params, Columns& columns, RowStore& rows,
                const std::function<bool(int)>& onProgress) const;
    void execute(const QString& text, const std::vector<Param>& params) const;
    // The statement left open to be read a row at a time; the cursor must
    // not outlive the connection's handle.
    std::unique_ptr<RowCursor> openCursor(const QString& text, const std::vector<Param>& params, Columns& columns,
                                          const std::function<bool(int)>& onProgress) const;

    // A run's one committed state (ReadTransaction.h): the one under way,
    // else a new one, the connection opened first. Throws when it cannot be
    // begun. The static form finds the connection by its alias.
    ReadTransactionPtr readOneState();
    static ReadTransactionPtr readOneState(const QString& alias);
    // The run's transaction under way (null when none): a query that opens
    // now holds it while it still has rows to read.
    ReadTransactionPtr currentReadState() const { return reading_.lock(); }

    // Open queries register themselves so that close() can close them.
    void registerDataset(Query* q);
    void unregisterDataset(Query* q);

private:
    // Ends the run's transaction, if any, before the handle goes.
    void endReading() noexcept;

    QString alias_;
    QString driver_;
    QStringList params_;
    sqlite3* db_ = nullptr;
    sqlite::DatabasePtr owned_;
    odbc::Handle hdbc_ = nullptr;
    odbc::Link ownedOdbc_;
    Dialect dialect_ = Dialect::Sqlite;
    std::vector<Query*> datasets_;
    std::weak_ptr<ReadTransaction> reading_;
};

} // namespace data
