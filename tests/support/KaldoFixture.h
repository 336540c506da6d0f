/*
 * Gives each test a database of its own and small helpers to fill and query it. The constructor
 * opens the database and then starts the session, so the helpers can be used at once. Those taking
 * values go through prepare(), which compiles the SQL and binds by position; the table helpers
 * build on run(), and scalar() on rows(). All of them share one connection, so what one call
 * writes the next one sees.
 */
#pragma once
// A fresh SQLite rendition of the enterprise database in a temporary folder,
// opened the way the host opens it: the five schema files attached and a
// session started for a user and a company.
#include "db/KaldoDatabase.h"

#include <QList>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>
#include <QtTest/QTest>
#include <sqlite3.h>

class KaldoFixture {
public:
    explicit KaldoFixture(const QString& user = QStringLiteral("TESTE"), qint64 company = 1)
    {
        handle = kaldo::openDatabase(dir.path(), true);
        db = handle.get();
        // The session is started on the open connection, so this must follow the two lines above.
        kaldo::startSession(db, user, company);
    }
    KaldoFixture(const KaldoFixture&) = delete;
    KaldoFixture& operator=(const KaldoFixture&) = delete;

    QString path() const { return dir.path(); }

    void exec(const QString& sql) { data::sqlite::exec(db, sql); }

    // Runs one statement with positional values (?1, ?2, ...).
    void run(const QString& sql, const QVariantList& values = {})
    {
        const auto st = prepare(sql, values);
        const int rc = sqlite3_step(st.get());
        // A row counts as success too, so a query may be run for its effect; only its first step
        // is taken. QFAIL records the failure and returns from run() alone: the calling test goes
        // on.
        if (rc != SQLITE_DONE && rc != SQLITE_ROW)
            QFAIL(sqlite3_errmsg(db));
    }

    // Every row of a query, each value as text ("NULL" for null).
    QList<QStringList> rows(const QString& sql, const QVariantList& values = {})
    {
        QList<QStringList> out;
        const auto owned = prepare(sql, values);
        sqlite3_stmt* st = owned.get();
        while (sqlite3_step(st) == SQLITE_ROW) {
            QStringList row;
            // The type is asked before the text, because SQLite leaves it undefined after a
            // conversion. The word "NULL" keeps a null apart from an empty text.
            for (int c = 0; c < sqlite3_column_count(st); ++c)
                row << (sqlite3_column_type(st, c) == SQLITE_NULL
                            ? QStringLiteral("NULL")
                            : QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c))));
            out << row;
        }
        return out;
    }

    QString scalar(const QString& sql, const QVariantList& values = {})
    {
        const auto r = rows(sql, values);
        // No row gives a null string, while a row holding a null gives "NULL".
        return r.isEmpty() ? QString() : r.first().value(0);
    }

    // The host's hand-over rows, in order.
    void handOver(const QList<std::pair<QString, QString>>& params)
    {
        // Numbering restarts at 1 with each call: two pairs get n_value 1 and 2, which keeps their
        // order in the table.
        int order = 0;
        for (const auto& [name, value] : params)
            run(QStringLiteral("INSERT INTO kaldo.kaldo_session (name, c_value, n_value) VALUES (?1, ?2, ?3)"),
                {QStringLiteral("*BDE*") + name, value, ++order});
    }

    void company(int code, const QString& name, const QByteArray& logo = {})
    {
        // A null logo is passed as an invalid variant because in Qt 6 a variant holding a null
        // QByteArray is not itself null, and prepare() would bind it as a blob.
        run(QStringLiteral("INSERT INTO kaldo_fis.empresa (codigo_empresa, razao_social, logotipo) VALUES (?1, ?2, ?3)"),
            {code, name, logo.isNull() ? QVariant() : QVariant(logo)});
    }

    // Moves the database server's clock away from this machine's.
    void serverClockOffset(qint64 seconds)
    {
        // Clearing first makes a second call replace the offset instead of adding another row.
        exec(QStringLiteral("DELETE FROM kaldo.relogio_servidor"));
        run(QStringLiteral("INSERT INTO kaldo.relogio_servidor (ajuste_segundos) VALUES (?1)"), {seconds});
    }

    // Declared before the handle so that it is destroyed after it: the connection is released
    // before the folder is removed.
    QTemporaryDir dir;
    data::sqlite::DatabasePtr handle;
    // Borrowed from handle, which owns the connection.
    sqlite3* db = nullptr;

private:
    data::sqlite::StatementPtr prepare(const QString& sql, const QVariantList& values)
    {
        sqlite3_stmt* raw = nullptr;
        // A statement that does not compile ends the process: QFAIL cannot be used in a function
        // that returns a value.
        if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &raw, nullptr) != SQLITE_OK)
            qFatal("%s: %s", qPrintable(sql), sqlite3_errmsg(db));
        data::sqlite::StatementPtr owned(raw);
        sqlite3_stmt* st = raw;
        // SQLite numbers parameters from 1, so values[0] goes to ?1. Parameters without a value
        // stay null. Types not named here are bound as text, a bool as "true" or "false".
        // SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because the temporaries
        // die at the end of each call.
        for (int i = 0; i < values.size(); ++i) {
            const QVariant& v = values[i];
            if (v.isNull())
                sqlite3_bind_null(st, i + 1);
            else if (v.typeId() == QMetaType::QByteArray)
                sqlite3_bind_blob(st, i + 1, v.toByteArray().constData(), int(v.toByteArray().size()), SQLITE_TRANSIENT);
            else if (v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong)
                sqlite3_bind_int64(st, i + 1, v.toLongLong());
            else if (v.typeId() == QMetaType::Double)
                sqlite3_bind_double(st, i + 1, v.toDouble());
            else
                sqlite3_bind_text(st, i + 1, v.toString().toUtf8().constData(), -1, SQLITE_TRANSIENT);
        }
        return owned;
    }
};
