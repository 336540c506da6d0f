#include "db/KaldoOdbc.h"

#include "db/KaldoDatabase.h"
#include "db/KaldoRules.h"
#include "platform/data/OdbcLogin.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace kaldo {

namespace {

using data::Dialect;

void run(data::odbc::Handle dbc, const QString& sql, const std::vector<data::Param>& params = {})
{
    data::odbc::execute(dbc, Dialect::Sqlite, sql, params);
}

data::RowStore rowsOf(data::odbc::Handle dbc, const QString& sql, const std::vector<data::Param>& params = {})
{
    data::Columns columns;
    data::RowStore rows;
    data::odbc::select(dbc, Dialect::Sqlite, sql, params, columns, rows);
    return rows;
}

data::Param text(const QString& name, const QString& value)
{
    data::Param p(name);
    p.setAsString(value);
    return p;
}

} // namespace

QString folderOf(data::odbc::Handle dbc)
{
    const data::RowStore list = rowsOf(dbc, QStringLiteral("PRAGMA database_list"));
    for (int r = 0; r < list.rowCount(); ++r)
        if (list.value(r, 1).toString() == QLatin1String("main") && !list.value(r, 2).toString().isEmpty())
            return QFileInfo(list.value(r, 2).toString()).absolutePath();
    return {};
}

void prepareOdbcSession(data::odbc::Handle dbc, const QString& user, qint64 company)
{
    const QString dir = folderOf(dbc);
    if (dir.isEmpty() || !QFileInfo(dir).isDir())
        throw DatabaseFileError(QStringLiteral("pasta do banco de dados não encontrada: ") + dir);
    // The driver loads Oracle's rules only when told to (LoadExt).
    requireOracleRules(dbc);
    // Schemas already attached (when the data source was prepared before)
    // are left as they are.
    QStringList attached;
    const data::RowStore list = rowsOf(dbc, QStringLiteral("PRAGMA database_list"));
    for (int r = 0; r < list.rowCount(); ++r)
        attached << list.value(r, 1).toString().toLower();

    // As the native engine: temporary b-trees in files. Before the session's
    // temp table exists: changing it drops them.
    run(dbc, QStringLiteral("PRAGMA temp_store = FILE"));
    for (const QString& schema : schemaNames()) {
        if (attached.contains(schema))
            continue;
        const QString path = QFileInfo(schemaFile(dir, schema)).absoluteFilePath();
        if (!QFileInfo::exists(path))
            throw DatabaseFileError(QStringLiteral("arquivo do banco de dados não encontrado: ") + path);
        // The file name goes in as a bound value, never spliced into the SQL.
        run(dbc, QStringLiteral("ATTACH DATABASE :arquivo AS %1").arg(schema), {text(QStringLiteral("arquivo"), path)});
    }
    for (const QString& schema : schemaNames()) {
        // A file that is not an SQLite database only fails on first read.
        rowsOf(dbc, QStringLiteral("SELECT count(*) FROM %1.sqlite_master").arg(schema));
        run(dbc, QStringLiteral("PRAGMA %1.cache_size = -131072").arg(schema));
    }

    QFile session(QStringLiteral(":/kaldo/schema/session.sql"));
    if (!session.open(QIODevice::ReadOnly))
        throw DatabaseFileError(QStringLiteral("recurso ausente: ") + session.fileName());
    run(dbc, QString::fromUtf8(session.readAll()));
    run(dbc, QStringLiteral("DELETE FROM temp.kaldo_contexto"));
    data::Param empresa(QStringLiteral("empresa"));
    empresa.setAsInteger(company);
    if (company <= 0)
        empresa.clear();
    run(dbc, QStringLiteral("INSERT INTO temp.kaldo_contexto (usuario, codigo_empresa) VALUES (:usuario, :empresa)"),
        {text(QStringLiteral("usuario"), user), empresa});
}

data::Connection::Login odbcLogin(const data::Connection& connection)
{
    data::Connection::Login login = data::odbcLogin(connection);
    if (login.dialect == Dialect::Sqlite) {
        try {
            prepareOdbcSession(login.odbc.connection(), connection.paramValue(QStringLiteral("USER NAME")));
        } catch (const DatabaseFileError& e) {
            throw data::DatabaseError(QStringLiteral("Não foi possível conectar: ") + e.message(), e);
        }
    }
    return login;
}

} // namespace kaldo
