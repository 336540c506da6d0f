/*
 * Builds a session's name/value parameters and inserts them into kaldo.kaldo_session through
 * SQLite or ODBC, and loads the library whose exports the host then calls. Both overloads of
 * writeHandOverRows take the list made by handOverParams and apply the same prefix and numbering,
 * so the rows do not depend on the engine. The remaining functions change a SQLite session to
 * provoke failures: stopAccountingError removes the trigger set by raiseAccountingErrorOnHandOver,
 * while dropCompanyTable has no counterpart that attaches the schema again.
 */
#include "host/HostSession.h"

#include "platform/data/Odbc.h"
#include "platform/data/Sqlite.h"

#include <dlfcn.h>
#include <sqlite3.h>
#include <stdexcept>

namespace host {

// List position becomes the row's n_value: SERVER NAME is written as 1 and SQLPASSTHRU MODE as 5,
// so inserting an entry renumbers those after it.
std::vector<std::pair<QString, QString>> handOverParams(const QString& dbDir, const QString& user,
                                                        int language, int company)
{
    return {
        {QStringLiteral("SERVER NAME"), dbDir},
        {QStringLiteral("USER NAME"), user},
        {QStringLiteral("LANGUAGE"), QString::number(language)},
        {QStringLiteral("DEFAULT COMPANY"), QString::number(company)},
        {QStringLiteral("SQLPASSTHRU MODE"), QStringLiteral("SHARED AUTOCOMMIT")},
    };
}

void writeHandOverRows(sqlite3* db, const std::vector<std::pair<QString, QString>>& params)
{
    const auto owned = data::sqlite::prepare(
        db, QStringLiteral("INSERT INTO kaldo.kaldo_session (name, c_value, n_value) VALUES (?1, ?2, ?3)"));
    sqlite3_stmt* st = owned.get();
    int order = 0;
    for (const auto& [name, value] : params) {
        const QByteArray n = (QStringLiteral("*BDE*") + name).toUtf8();
        const QByteArray v = value.toUtf8();
        // SQLITE_TRANSIENT makes SQLite copy the bytes, because n and v are destroyed at the end
        // of each pass while the binding stays. The lengths count UTF-8 bytes, not characters.
        sqlite3_bind_text(st, 1, n.constData(), int(n.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 2, v.constData(), int(v.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int(st, 3, ++order);
        if (sqlite3_step(st) != SQLITE_DONE)
            data::sqlite::fail(db);
        // A statement that has been stepped must be reset before it takes new bindings; without
        // this the second row's binds would be refused.
        sqlite3_reset(st);
    }
}

void writeHandOverRows(void* hdbc, const std::vector<std::pair<QString, QString>>& params)
{
    // The rows are the host's, written where its session is: the engine's
    // own dialect (both take the same plain insert).
    const data::Dialect dialect = data::odbc::dialectOf(hdbc);
    int order = 0;
    for (const auto& [name, value] : params) {
        // These names must match the :nome, :valor and :ordem markers in the statement below.
        data::Param n(QStringLiteral("nome")), v(QStringLiteral("valor")), o(QStringLiteral("ordem"));
        n.setAsString(QStringLiteral("*BDE*") + name);
        v.setAsString(value);
        o.setAsInteger(++order);
        data::odbc::execute(hdbc, dialect,
                            QStringLiteral("INSERT INTO kaldo.kaldo_session (name, c_value, n_value) VALUES (:nome, :valor, :ordem)"),
                            {n, v, o});
    }
}

ModuleLibrary::ModuleLibrary(const QString& path)
{
    // RTLD_NOW resolves the library's undefined functions here, so a missing dependency fails the
    // load instead of a later call. RTLD_LOCAL keeps its symbols from satisfying libraries loaded
    // afterwards.
    handle_ = dlopen(path.toLocal8Bit().constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle_)
        throw ModuleLoadError(dlerror(), false);
    DBSync = reinterpret_cast<decltype(DBSync)>(dlsym(handle_, "DBSync"));
    Ex_F_RSaldoDisponivelVencimento =
        reinterpret_cast<decltype(Ex_F_RSaldoDisponivelVencimento)>(dlsym(handle_, "Ex_F_RSaldoDisponivelVencimento"));
    LibExit = reinterpret_cast<decltype(LibExit)>(dlsym(handle_, "LibExit"));
    if (!DBSync || !Ex_F_RSaldoDisponivelVencimento || !LibExit) {
        // The destructor does not run for an object whose constructor throws, so the handle has to
        // be closed here.
        dlclose(handle_);
        throw ModuleLoadError("the library does not export DBSync, Ex_F_RSaldoDisponivelVencimento and LibExit", true);
    }
}

ModuleLibrary::~ModuleLibrary()
{
    // The three function pointers lead into the library and must not be called once it is closed.
    if (handle_)
        dlclose(handle_);
}

namespace {
void run(sqlite3* db, const char* sql)
{
    char* message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        // The text is copied before its buffer is freed. When SQLite allocated no message, the
        // connection's last error is used, and sqlite3_free accepts the null pointer.
        const std::string text = message ? message : sqlite3_errmsg(db);
        sqlite3_free(message);
        throw std::runtime_error(text);
    }
}
} // namespace

void raiseAccountingErrorOnHandOver(sqlite3* db)
{
    // The trigger fires on DELETE, so writeHandOverRows can still insert; the abort comes when a
    // statement on this connection deletes a row of kaldo_session. Being TEMP, it is invisible to
    // other connections. The three pending rows, two for company 1 and one for company 2, remain
    // after stopAccountingError.
    run(db,
        "INSERT INTO kaldo_fis.inconsistencia_pendente (codigo_empresa, data, chave, especie, documento, descricao_erro) VALUES"
        " (1, date('now', 'localtime'), '1001', 'NF ENTRADA', '000123', 'Conta contábil não cadastrada para o produto BOI GORDO.'),"
        " (1, date('now', 'localtime'), '1002', 'NF ENTRADA', '000124', 'Centro de custo inativo.'),"
        " (2, date('now', 'localtime'), '2001', 'TITULO PAGAR', 'TP-77', 'Histórico padrão ausente: o lançamento do título "
        "a pagar não pôde ser gerado porque o histórico padrão do evento não foi informado no cadastro de eventos "
        "contábeis da empresa, e a integração contábil on-line exige um histórico para cada lançamento.');"
        "CREATE TEMP TRIGGER IF NOT EXISTS demo_ctb_online BEFORE DELETE ON kaldo.kaldo_session BEGIN"
        " SELECT RAISE(ABORT, 'ORA-20001: CTB_ONLINE - lançamento contábil com inconsistências'); END;");
}

void stopAccountingError(sqlite3* db) { run(db, "DROP TRIGGER IF EXISTS temp.demo_ctb_online;"); }

void dropCompanyTable(sqlite3* db) { run(db, "DETACH DATABASE kaldo_fis;"); }

} // namespace host
