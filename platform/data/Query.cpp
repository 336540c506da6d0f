#include "platform/data/Query.h"

#include "platform/core/Errors.h"
#include "platform/data/Connection.h"
#include "platform/data/DatabaseError.h"
#include "platform/data/SqlParams.h"
#include "platform/data/Sqlite.h"

#include <QRegularExpression>
#include <memory>
#include <sqlite3.h>

namespace data {

namespace {

using StmtPtr = sqlite::StatementPtr;

[[noreturn]] void raise(sqlite3* db)
{
    sqlite::fail(db);
}

// Numbers are floating-point fields, as the enterprise database's NUMBER
// columns are read with integers disabled; DATE columns are date-times.
FieldType typeFromDecl(const char* decl)
{
    if (!decl)
        return FieldType::Unknown;
    const QString d = QString::fromLatin1(decl).toUpper();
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

bool looksLikeDate(const QString& v)
{
    static const QRegularExpression re(QStringLiteral(R"(^\d{4}-\d{2}-\d{2}( \d{2}:\d{2}(:\d{2})?)?$)"));
    return re.match(v).hasMatch();
}

// Dates without a time of day are stored as 'YYYY-MM-DD', so that is how
// they are compared; anything else carries its time.
QString dateTimeText(const QDateTime& dt)
{
    if (dt.time() == QTime(0, 0))
        return dt.date().toString(Qt::ISODate);
    return dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

void bindParams(sqlite3* db, sqlite3_stmt* st, std::vector<Param>& params)
{
    const int count = sqlite3_bind_parameter_count(st);
    for (int i = 1; i <= count; ++i) {
        const char* raw = sqlite3_bind_parameter_name(st, i);
        const QString name = raw ? QString::fromUtf8(raw + 1) : QString::number(i);
        const Param* p = nullptr;
        for (const Param& candidate : params)
            if (candidate.name().compare(name, Qt::CaseInsensitive) == 0)
                p = &candidate;
        if (!p || p->dataType() == ParamType::Unknown)
            throw DatabaseError(QStringLiteral("Sem valor para o parâmetro '%1'").arg(name));
        int rc = SQLITE_OK;
        const QVariant& v = p->value();
        if (v.isNull()) {
            rc = sqlite3_bind_null(st, i);
        } else {
            switch (p->dataType()) {
            case ParamType::Float: rc = sqlite3_bind_double(st, i, v.toDouble()); break;
            case ParamType::Integer: rc = sqlite3_bind_int64(st, i, v.toLongLong()); break;
            case ParamType::Blob: {
                const QByteArray b = v.toByteArray();
                rc = sqlite3_bind_blob(st, i, b.constData(), int(b.size()), SQLITE_TRANSIENT);
                break;
            }
            default: {
                QString text;
                if (p->dataType() == ParamType::Date)
                    text = v.toDate().toString(Qt::ISODate);
                else if (p->dataType() == ParamType::DateTime)
                    text = dateTimeText(v.toDateTime());
                else
                    text = v.toString();
                const QByteArray u = text.toUtf8();
                rc = sqlite3_bind_text(st, i, u.constData(), int(u.size()), SQLITE_TRANSIENT);
            }
            }
        }
        if (rc != SQLITE_OK)
            raise(db);
    }
}

StmtPtr prepare(sqlite3* db, const char*& sql, const char* end)
{
    sqlite3_stmt* st = nullptr;
    const char* tail = nullptr;
    if (sqlite3_prepare_v2(db, sql, int(end - sql), &st, &tail) != SQLITE_OK)
        raise(db);
    sql = tail;
    return StmtPtr(st);
}

} // namespace

Query::Query(QObject* parent, const QString& databaseName) : QObject(parent), alias_(databaseName) {}

Query::Query(const Statement& statement, const QString& databaseName) : Query(nullptr, databaseName)
{
    setStatement(statement);
}

void execStatement(const Statement& statement, const std::function<void(Query&)>& bind, const QString& databaseName)
{
    Query q(statement, databaseName);
    if (bind)
        bind(q);
    q.execSql();
}

Query::~Query()
{
    if (active_ && connection_)
        connection_->unregisterDataset(this);
}

void Query::setStatement(const Statement& s)
{
    close();
    statement_ = s;
    rebuildParams();
}

void Query::setSql(const QStringList& lines) { setStatement(Statement::plain(lines.join(QLatin1Char('\n')))); }
void Query::setSql(const QString& text) { setStatement(Statement::plain(text)); }

void Query::addSql(const QString& line)
{
    QStringList lines = sql();
    lines << line;
    setSql(lines);
}

void Query::clearSql() { setStatement(Statement()); }

QStringList Query::sql() const
{
    const Dialect d = connection_ ? connection_->dialect() : Dialect::Sqlite;
    const QString& text = statement_.text(d);
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

void Query::rebuildParams()
{
    std::vector<Param> fresh;
    const QString& text = statement_.text(Dialect::Sqlite).isEmpty() ? statement_.oracle
                                                                     : statement_.sqlite;
    for (const QString& name : parseParamNames(text)) {
        Param p(name);
        if (const Param* old = findParam(name))
            p = *old;
        fresh.push_back(p);
    }
    params_ = std::move(fresh);
}

Param* Query::findParam(const QString& name)
{
    for (Param& p : params_)
        if (p.name().compare(name, Qt::CaseInsensitive) == 0)
            return &p;
    return nullptr;
}

Param& Query::paramByName(const QString& name)
{
    if (Param* p = findParam(name))
        return *p;
    throw DatabaseError(QStringLiteral("%1: Parâmetro '%2' não encontrado").arg(objectName(), name));
}

Connection& Query::resolveConnection()
{
    Connection* c = Connection::findByAlias(alias_);
    if (!c)
        throw DatabaseError(QStringLiteral("Banco de dados desconhecido: %1").arg(alias_));
    c->open();
    return *c;
}

void Query::open()
{
    if (active_)
        return;
    Connection& conn = resolveConnection();
    sqlite3* db = conn.handle();
    const QByteArray text = statement_.text(conn.dialect()).toUtf8();
    const char* sql = text.constData();
    const char* end = sql + text.size();
    StmtPtr st = prepare(db, sql, end);
    if (!st)
        throw DatabaseError(QStringLiteral("%1: Nenhuma instrução SQL informada").arg(objectName()));
    bindParams(db, st.get(), params_);

    // While it runs, the statement asks now and then whether to go on.
    struct Watch {
        sqlite3* db;
        const std::function<bool(int)>& onProgress;
        int rows = 0;
        bool cancelled = false;
        static int check(void* self)
        {
            auto* w = static_cast<Watch*>(self);
            w->cancelled = w->cancelled || !w->onProgress(w->rows);
            return w->cancelled ? 1 : 0;
        }
        ~Watch()
        {
            if (onProgress)
                sqlite3_progress_handler(db, 0, nullptr, nullptr);
        }
    } watch{db, onProgress};
    if (onProgress)
        sqlite3_progress_handler(db, 100000, &Watch::check, &watch);

    const int cols = sqlite3_column_count(st.get());
    std::vector<FieldType> types(static_cast<size_t>(cols));
    QStringList names;
    for (int c = 0; c < cols; ++c) {
        names << QString::fromUtf8(sqlite3_column_name(st.get(), c));
        types[size_t(c)] = typeFromDecl(sqlite3_column_decltype(st.get(), c));
    }

    // Rows go into compact cells: numbers in place, texts and blobs in one
    // byte buffer; a QVariant is made only when a value is read.
    cells_.clear();
    bytes_.clear();
    int rows = 0;
    int rc;
    sqlite3_stmt* s = st.get();
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        for (int c = 0; c < cols; ++c) {
            Cell cell;
            switch (sqlite3_column_type(s, c)) {
            case SQLITE_INTEGER:
                cell.type = Cell::Integer;
                cell.i = sqlite3_column_int64(s, c);
                break;
            case SQLITE_FLOAT:
                cell.type = Cell::Float;
                cell.d = sqlite3_column_double(s, c);
                break;
            case SQLITE_TEXT:
            case SQLITE_BLOB: {
                const bool text = sqlite3_column_type(s, c) == SQLITE_TEXT;
                const char* p = text ? reinterpret_cast<const char*>(sqlite3_column_text(s, c))
                                     : static_cast<const char*>(sqlite3_column_blob(s, c));
                const int n = sqlite3_column_bytes(s, c);
                cell.type = text ? Cell::Text : Cell::Blob;
                cell.off = quint64(bytes_.size());
                cell.len = quint32(n);
                bytes_.append(p, n);
                break;
            }
            default:
                break;
            }
            cells_.push_back(cell);
        }
        watch.rows = ++rows;
    }
    if (rc != SQLITE_DONE) {
        cells_.clear();
        bytes_.clear();
        if (watch.cancelled)
            throw core::Cancelled();
        raise(db);
    }
    // The rows stay while the query is open: not the room grown for them.
    cells_.shrink_to_fit();
    bytes_.squeeze();

    // Columns of expressions carry no declared type: judge by their values.
    fields_.clear();
    for (int c = 0; c < cols; ++c) {
        if (types[size_t(c)] != FieldType::Unknown)
            continue;
        FieldType t = FieldType::String;
        for (int r = 0; r < rows; ++r) {
            const Cell& v = cells_[size_t(r) * size_t(cols) + size_t(c)];
            if (v.type == Cell::Null)
                continue;
            if (v.type == Cell::Integer || v.type == Cell::Float)
                t = FieldType::Float;
            else if (v.type == Cell::Blob)
                t = FieldType::Blob;
            else if (looksLikeDate(QString::fromUtf8(bytes_.constData() + v.off, int(v.len))))
                t = FieldType::DateTime;
            break;
        }
        types[size_t(c)] = t;
    }

    fields_.clear();
    fields_.reserve(size_t(cols));
    for (int c = 0; c < cols; ++c)
        fields_.emplace_back(this, c, names[c], types[size_t(c)]);
    rowCount_ = rows;
    row_ = 0;
    bof_ = true;
    eof_ = rows == 0;
    active_ = true;
    connection_ = &conn;
    conn.registerDataset(this);
    emit afterOpen();
}

void Query::execSql()
{
    Connection& conn = resolveConnection();
    sqlite3* db = conn.handle();
    const QByteArray text = statement_.text(conn.dialect()).toUtf8();
    const char* sql = text.constData();
    const char* end = sql + text.size();
    // A text may hold several statements; each takes its parameters by name.
    while (sql < end) {
        StmtPtr st = prepare(db, sql, end);
        if (!st)
            break;   // only comments or blanks left
        bindParams(db, st.get(), params_);
        int rc;
        while ((rc = sqlite3_step(st.get())) == SQLITE_ROW) {
        }
        if (rc != SQLITE_DONE)
            raise(db);
    }
}

void Query::close()
{
    if (!active_)
        return;
    emit beforeClose();
    active_ = false;
    fields_.clear();
    cells_.clear();
    bytes_.clear();
    rowCount_ = 0;
    row_ = 0;
    bof_ = eof_ = true;
    // A closed query no longer belongs to a connection, which may go first.
    if (connection_)
        connection_->unregisterDataset(this);
    connection_ = nullptr;
}

QVariant Query::cell(int row, int column) const
{
    const Cell& c = at(row, column);
    switch (c.type) {
    case Cell::Integer: return QVariant(c.i);
    case Cell::Float: return QVariant(c.d);
    case Cell::Text: return QVariant(QString::fromUtf8(bytes_.constData() + c.off, int(c.len)));
    case Cell::Blob: return QVariant(QByteArray(bytes_.constData() + c.off, int(c.len)));
    default: return QVariant();
    }
}

double Query::cellAsFloat(int row, int column) const
{
    const Cell& c = at(row, column);
    switch (c.type) {
    case Cell::Integer: return double(c.i);
    case Cell::Float: return c.d;
    case Cell::Null: return 0.0;
    default: return cell(row, column).toDouble();
    }
}

void Query::first()
{
    row_ = 0;
    bof_ = true;
    eof_ = rowCount_ == 0;
    emit afterScroll();
}

void Query::next()
{
    if (row_ + 1 < rowCount_) {
        ++row_;
        bof_ = false;
        emit afterScroll();
    } else {
        eof_ = true;
    }
}

void Query::prior()
{
    if (row_ > 0) {
        --row_;
        eof_ = false;
        emit afterScroll();
    } else {
        bof_ = true;
    }
}

void Query::last()
{
    row_ = rowCount_ > 0 ? rowCount_ - 1 : 0;
    eof_ = true;
    bof_ = rowCount_ == 0;
    emit afterScroll();
}

void Query::moveTo(int row)
{
    if (rowCount_ == 0)
        return;
    row_ = std::clamp(row, 0, rowCount_ - 1);
    bof_ = row_ == 0;
    eof_ = false;
    emit afterScroll();
}

const Field* Query::findField(const QString& name) const
{
    for (const Field& f : fields_)
        if (f.fieldName().compare(name, Qt::CaseInsensitive) == 0)
            return &f;
    return nullptr;
}

const Field& Query::fieldByName(const QString& name) const
{
    if (const Field* f = findField(name))
        return *f;
    throw DatabaseError(QStringLiteral("%1: Campo '%2' não encontrado").arg(objectName(), name));
}

QStringList Query::fieldNames() const
{
    QStringList names;
    for (const Field& f : fields_)
        names << f.fieldName();
    return names;
}

} // namespace data
