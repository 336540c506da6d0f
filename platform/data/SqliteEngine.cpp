// Statements on SQLite's own API: typed binding by name and the rows read
// into the compact store.
#include "platform/data/Binding_p.h"
#include "platform/data/DatabaseError.h"
#include "platform/data/Sqlite.h"

#include "platform/core/Errors.h"

#include <QRegularExpression>
#include <sqlite3.h>

namespace data::sqlite {

namespace {

// Numbers are floating-point fields, as the enterprise database's NUMBER
// columns are read with integers disabled; DATE columns are date-times.
FieldType typeFromDecl(const char* decl)
{
    // SQLite gives no declared type for an expression, such as a sum.
    if (!decl)
        return FieldType::Unknown;
    const QString d = QString::fromLatin1(decl).toUpper();
    // The names are matched by fragments, so "TIMESTAMP" is a DateTime and "VARCHAR(20)" a String.
    // A name with none of the fragments, such as "BOOLEAN", ends as Unknown.
    if (d.contains(QLatin1String("DATE")) || d.contains(QLatin1String("TIME")))
        return FieldType::DateTime;
    if (d.contains(QLatin1String("BLOB")))
        return FieldType::Blob;
    if (d.contains(QLatin1String("CHAR")) || d.contains(QLatin1String("TEXT")) || d.contains(QLatin1String("CLOB")))
        return FieldType::String;
    if (d.contains(QLatin1String("INT")) || d.contains(QLatin1String("REAL")) || d.contains(QLatin1String("FLOA"))
        || d.contains(QLatin1String("DOUB")) || d.contains(QLatin1String("NUM")) || d.contains(QLatin1String("DEC")))
        return FieldType::Float;
    return FieldType::Unknown;
}

// A declared type without decimals: SQLite's integer names, or a NUMBER,
// NUMERIC or DECIMAL whose scale is 0 ("NUMBER(10)", "NUMBER(10,0)"). An
// expression has no declared type and is none, whatever its values.
bool wholeFromDecl(const char* decl)
{
    if (!decl)
        return false;
    // Blanks go first so that "number(10, 0)" fits the pattern below as "NUMBER(10,0)".
    const QString d = QString::fromLatin1(decl).toUpper().remove(QLatin1Char(' '));
    if (d.contains(QLatin1String("INT")))
        return true;
    // The precision must be there: a bare "NUMBER" may hold decimals and does not match, nor does
    // "NUMBER(10,2)".
    static const QRegularExpression scaleZero(QStringLiteral("^(NUMBER|NUMERIC|DECIMAL)\\(\\d+(,0)?\\)$"));
    return scaleZero.match(d).hasMatch();
}

void bindParams(sqlite3* db, sqlite3_stmt* st, const std::vector<Param>& params)
{
    const int count = sqlite3_bind_parameter_count(st);
    // SQLite numbers parameters from 1, and a :name used twice has one index, so it is bound once.
    for (int i = 1; i <= count; ++i) {
        const char* raw = sqlite3_bind_parameter_name(st, i);
        // The name comes with its prefix character, which raw + 1 skips: ":id" is looked up as
        // "id". A plain "?" has no name and is looked up by its position, "1" for the first.
        const Param& p = detail::boundParam(params, raw ? QString::fromUtf8(raw + 1) : QString::number(i));
        int rc = SQLITE_OK;
        const QVariant& v = p.value();
        // Tested before the type, as the conversions below would turn a null number into 0.
        if (v.isNull()) {
            rc = sqlite3_bind_null(st, i);
        } else {
            switch (p.dataType()) {
            case ParamType::Float: rc = sqlite3_bind_double(st, i, v.toDouble()); break;
            case ParamType::Integer: rc = sqlite3_bind_int64(st, i, v.toLongLong()); break;
            case ParamType::Blob: {
                const QByteArray b = v.toByteArray();
                // SQLITE_TRANSIENT makes SQLite take its own copy; b is gone at the end of this
                // block, before the statement runs.
                rc = sqlite3_bind_blob(st, i, b.constData(), int(b.size()), SQLITE_TRANSIENT);
                break;
            }
            // SQLite has no date type, so dates are bound as text, a Date as "2024-01-05". What is
            // compared with them must be stored in the same form.
            default: {
                QString text;
                if (p.dataType() == ParamType::Date)
                    text = v.toDate().toString(Qt::ISODate);
                else if (p.dataType() == ParamType::DateTime)
                    text = detail::dateTimeText(v.toDateTime());
                else
                    text = v.toString();
                const QByteArray u = text.toUtf8();
                rc = sqlite3_bind_text(st, i, u.constData(), int(u.size()), SQLITE_TRANSIENT);
            }
            }
        }
        if (rc != SQLITE_OK)
            fail(db);
    }
}

// Compiles the first statement of the text and moves sql to just after it, so repeated calls walk
// through a script. The result is empty when only blanks or comments were left. sql keeps pointing
// into the caller's buffer, which must live as long as the walk.
StatementPtr prepareNext(sqlite3* db, const char*& sql, const char* end)
{
    sqlite3_stmt* st = nullptr;
    const char* tail = nullptr;
    if (sqlite3_prepare_v2(db, sql, int(end - sql), &st, &tail) != SQLITE_OK)
        fail(db);
    sql = tail;
    return StatementPtr(st);
}

} // namespace

namespace {

// Steps one prepared statement and copies each row into the store. It owns the statement but not
// the connection, and once done_ is set, by the end or by an error, it never steps again.
class Cursor final : public RowCursor {
public:
    Cursor(sqlite3* db, StatementPtr st, std::function<bool(int)> onProgress)
        : db_(db), st_(std::move(st)), columns_(sqlite3_column_count(st_.get())), onProgress_(std::move(onProgress))
    {
    }

    bool fetch(RowStore& rows) override
    {
        // Needed because SQLite would run a finished statement again from the start if it were
        // stepped once more.
        if (done_)
            return false;
        // While a step runs, the statement asks now and then whether to go
        // on; the hook is the connection's, so it is set for this step only.
        if (onProgress_)
            sqlite3_progress_handler(db_, 100000, &Cursor::check, this);
        const int rc = sqlite3_step(st_.get());
        // Taken off before any way out of this call: the handler holds a pointer to this cursor,
        // and other statements on the connection would call it too.
        if (onProgress_)
            sqlite3_progress_handler(db_, 0, nullptr, nullptr);
        if (rc == SQLITE_DONE) {
            done_ = true;
            return false;
        }
        if (rc != SQLITE_ROW) {
            done_ = true;
            // A stop asked for by the hook also arrives as an error code from the step; cancelled_
            // tells it from a real failure.
            if (cancelled_)
                throw core::Cancelled();
            fail(db_);
        }
        ++read_;
        sqlite3_stmt* st = st_.get();
        for (int c = 0; c < columns_; ++c) {
            // Asked for each value, since in SQLite the type belongs to the value and a column may
            // mix them.
            switch (sqlite3_column_type(st, c)) {
            case SQLITE_INTEGER: rows.appendInteger(sqlite3_column_int64(st, c)); break;
            case SQLITE_FLOAT: rows.appendFloat(sqlite3_column_double(st, c)); break;
            case SQLITE_TEXT:
                // SQLite's pointer holds only until the next step; the store copies the bytes at
                // once.
                rows.appendText(reinterpret_cast<const char*>(sqlite3_column_text(st, c)), sqlite3_column_bytes(st, c));
                break;
            case SQLITE_BLOB:
                rows.appendBlob(static_cast<const char*>(sqlite3_column_blob(st, c)), sqlite3_column_bytes(st, c));
                break;
            default: rows.appendNull(); break;
            }
        }
        return true;
    }

private:
    static int check(void* self)
    {
        auto* c = static_cast<Cursor*>(self);
        // Once cancelled, the hook is not asked again. It gets the rows finished so far, which is
        // 0 for as long as the first step is still sorting or grouping.
        c->cancelled_ = c->cancelled_ || !c->onProgress_(c->read_);
        return c->cancelled_ ? 1 : 0;
    }

    sqlite3* db_;
    // Must stay declared before columns_: members are initialised in this order, and columns_ is
    // counted from st_.
    StatementPtr st_;
    int columns_;
    std::function<bool(int)> onProgress_;
    int read_ = 0;
    bool cancelled_ = false;
    bool done_ = false;
};

} // namespace

std::unique_ptr<RowCursor> openCursor(sqlite3* db, const QString& text, const std::vector<Param>& params,
                                      Columns& columns, const std::function<bool(int)>& onProgress)
{
    const QByteArray utf8 = text.toUtf8();
    const char* sql = utf8.constData();
    // Only the first statement of the text is compiled; what follows it is not run. SQLite keeps
    // its own copy of the SQL, so utf8 may go when this function returns.
    StatementPtr owned = prepareNext(db, sql, sql + utf8.size());
    if (!owned)
        throw DatabaseError(QStringLiteral("Nenhuma instrução SQL informada"));
    sqlite3_stmt* st = owned.get();
    bindParams(db, st, params);

    // Names and types are known once the statement is compiled, so columns is complete before any
    // row is read.
    const int cols = sqlite3_column_count(st);
    columns.names.clear();
    columns.types.assign(size_t(cols), FieldType::Unknown);
    columns.whole.assign(size_t(cols), false);
    for (int c = 0; c < cols; ++c) {
        columns.names << QString::fromUtf8(sqlite3_column_name(st, c));
        const char* decl = sqlite3_column_decltype(st, c);
        columns.types[size_t(c)] = typeFromDecl(decl);
        columns.whole[size_t(c)] = wholeFromDecl(decl);
    }
    // Moving the owner leaves the statement where it is. Until here owned would have released it
    // had binding failed.
    return std::make_unique<Cursor>(db, std::move(owned), onProgress);
}

void select(sqlite3* db, const QString& text, const std::vector<Param>& params, Columns& columns, RowStore& rows,
            const std::function<bool(int)>& onProgress)
{
    // Opened first because it fills columns, whose count readAll needs. If opening fails, rows
    // keeps what it held.
    const std::unique_ptr<RowCursor> cursor = openCursor(db, text, params, columns, onProgress);
    readAll(*cursor, rows, int(columns.names.size()));
}

void execute(sqlite3* db, const QString& text, const std::vector<Param>& params)
{
    const QByteArray utf8 = text.toUtf8();
    const char* sql = utf8.constData();
    const char* end = sql + utf8.size();
    // A text may hold several statements; each takes its parameters by name.
    while (sql < end) {
        // Compiled one at a time, after the one before has run, so a statement can use a table
        // that an earlier one created.
        StatementPtr st = prepareNext(db, sql, end);
        if (!st)
            break;   // only comments or blanks left
        bindParams(db, st.get(), params);
        int rc;
        // Rows are stepped over and dropped, as a statement has done all its work only at
        // SQLITE_DONE.
        while ((rc = sqlite3_step(st.get())) == SQLITE_ROW) {
        }
        // Ends the whole text at the first failure. No transaction is opened here, so keeping or
        // undoing the statements before it is up to the caller's own.
        if (rc != SQLITE_DONE)
            fail(db);
    }
}

} // namespace data::sqlite
