#include "platform/data/Query.h"

#include "platform/core/Errors.h"
#include "platform/data/Connection.h"
#include "platform/data/DatabaseError.h"
#include "platform/data/SqlParams.h"

namespace data {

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
    // The text that runs, or would run now, on the connection's engine.
    const Connection* c = connection_ ? connection_ : Connection::findByAlias(alias_);
    const Dialect d = c && c->isConnected() ? c->dialect() : Dialect::Sqlite;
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
    const QString& text = statement_.text(conn.dialect());
    if (isBlankSql(text))
        throw DatabaseError(QStringLiteral("%1: Nenhuma instrução SQL informada").arg(objectName()));

    // The hook is looked up at every call: the progress window that watched
    // the opening may be gone when later rows are read.
    std::function<bool(int)> hook;
    if (onProgress)
        hook = [this](int rows) { return !onProgress || onProgress(rows); };
    // Either engine reads, in one forward pass, into the compact store; a
    // failure leaves the query closed and empty.
    Columns columns;
    source_ = openRowSource(reading_, conn, text, params_, slicing_, hook, *this, columns);

    const int cols = int(columns.names.size());
    fields_.clear();
    fields_.reserve(size_t(cols));
    for (int c = 0; c < cols; ++c) {
        // Columns of expressions carry no declared type: judge by their values.
        const FieldType type = columns.types[size_t(c)] == FieldType::Unknown ? source_->judgeType(c) : columns.types[size_t(c)];
        fields_.emplace_back(this, c, columns.names[c], type,
                             size_t(c) < columns.whole.size() && columns.whole[size_t(c)] && type == FieldType::Float);
    }
    row_ = 0;
    bof_ = true;
    eof_ = recordCount() == 0;
    active_ = true;
    ++openCount_;
    connection_ = &conn;
    conn.registerDataset(this);
    emit afterOpen();
}

void Query::setForwardOnly(bool on, bool sliced)
{
    close();
    if (on)
        reading_ = sliced ? Reading::ForwardInSlices : Reading::ForwardOnly;
    else if (isForwardOnly())
        reading_ = Reading::Whole;
}

void Query::setReadAsNeeded(bool on)
{
    close();
    if (on)
        reading_ = Reading::AsNeeded;
    else if (reading_ == Reading::AsNeeded)
        reading_ = Reading::Whole;
}

bool Query::readUpTo(int row)
{
    return source_ && row >= 0 && source_->readUpTo(row);
}

void Query::cannotGoBack() const
{
    // The rows before the ones held are gone: a reader that needs them
    // reads the query whole.
    throw DatabaseError(QStringLiteral("%1: A consulta só avança; as linhas antes da %2 já foram descartadas")
                            .arg(objectName())
                            .arg(source_->firstReachable() + 1));
}

void Query::execSql()
{
    Connection& conn = resolveConnection();
    conn.execute(statement_.text(conn.dialect()), params_);
}

void Query::close()
{
    if (!active_)
        return;
    emit beforeClose();
    active_ = false;
    fields_.clear();
    // Its statement, and its hold on the run's transaction, go with it.
    source_.reset();
    row_ = 0;
    bof_ = eof_ = true;
    // A closed query no longer belongs to a connection, which may go first.
    if (connection_)
        connection_->unregisterDataset(this);
    connection_ = nullptr;
}

void Query::first()
{
    if (source_ && source_->firstReachable() > 0)
        cannotGoBack();
    row_ = 0;
    bof_ = true;
    eof_ = recordCount() == 0;
    emit afterScroll();
}

void Query::next()
{
    // Past the rows read, the source reads on; read forward only, the next
    // row takes the place of the ones held, and the current row stays
    // readable when there is none.
    if (row_ + 1 < recordCount() || (!eof_ && source_ && source_->readNext())) {
        ++row_;
        bof_ = false;
        emit afterScroll();
        return;
    }
    eof_ = true;
}

void Query::prior()
{
    if (row_ > 0 && source_ && row_ == source_->firstReachable())
        cannotGoBack();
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
    // Forward only or as needed, the last row is known once every row was
    // read.
    if (source_)
        while (source_->readNext()) {
        }
    const int count = recordCount();
    row_ = count > 0 ? count - 1 : 0;
    eof_ = true;
    bof_ = count == 0;
    emit afterScroll();
}

void Query::moveTo(int row)
{
    if (recordCount() == 0)
        return;
    if (row < source_->firstReachable())
        cannotGoBack();
    while (row >= recordCount() && source_->readNext()) {
    }
    row_ = std::clamp(row, 0, recordCount() - 1);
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
