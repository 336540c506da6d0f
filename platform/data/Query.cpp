#include "platform/data/Query.h"

#include "platform/core/Errors.h"
#include "platform/data/Connection.h"
#include "platform/data/DatabaseError.h"
#include "platform/data/Odbc.h"
#include "platform/data/SqlParams.h"
#include "platform/data/Sqlite.h"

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

    // Either engine reads every row, in one forward pass, into the compact
    // store (forward only or as needed: the first); a failure leaves the
    // query closed and empty.
    Columns columns;
    interrupted_ = false;
    try {
        if (forwardOnly_ || asNeeded_) {
            // The hook is looked up at every call: the progress window that
            // watched the opening may be gone when later rows are read.
            std::function<bool(int)> hook;
            if (onProgress)
                hook = [this](int rows) { return !onProgress || onProgress(rows); };
            cursor_ = openRows(conn, text, columns, hook);
            readAhead(columns);
            // Rows still to read are read in the run's state: the query
            // keeps its transaction until it has read them.
            if (cursor_)
                reading_ = conn.currentReadState();
        } else {
            const std::unique_ptr<RowCursor> cursor = openRows(conn, text, columns, onProgress);
            readAll(*cursor, rows_, int(columns.names.size()));
            // The rows stay while the query is open: not the room grown for them.
            rows_.squeeze();
        }
    } catch (...) {
        endRows();
        rows_.clear();
        throw;
    }

    const int cols = int(columns.names.size());
    fields_.clear();
    fields_.reserve(size_t(cols));
    for (int c = 0; c < cols; ++c) {
        // Columns of expressions carry no declared type: judge by their values.
        const FieldType type = columns.types[size_t(c)] == FieldType::Unknown ? rows_.judgeType(c) : columns.types[size_t(c)];
        fields_.emplace_back(this, c, columns.names[c], type,
                             size_t(c) < columns.whole.size() && columns.whole[size_t(c)] && type == FieldType::Float);
    }
    base_ = 0;
    rowCount_ = rows_.rowCount();
    row_ = 0;
    bof_ = true;
    eof_ = rowCount_ == 0;
    active_ = true;
    ++openCount_;
    connection_ = &conn;
    conn.registerDataset(this);
    emit afterOpen();
}

void Query::setForwardOnly(bool on, bool sliced)
{
    close();
    forwardOnly_ = on;
    slicedForward_ = on && sliced;
    if (on)
        asNeeded_ = false;
}

void Query::setReadAsNeeded(bool on)
{
    close();
    asNeeded_ = on;
    if (on)
        forwardOnly_ = slicedForward_ = false;
}

std::unique_ptr<RowCursor> Query::openRows(Connection& conn, const QString& text, Columns& columns,
                                           const std::function<bool(int)>& hook)
{
    // A reader of every row gains nothing from the slices: each costs a run
    // of the statement, so only a read as needed, or forward only when
    // asked, is sliced.
    const bool sliced = slicing_ && (asNeeded_ || slicedForward_);
    std::vector<std::vector<Param>> slices = sliced ? slicing_(params_) : std::vector<std::vector<Param>>();
    if (slices.size() < 2)
        return conn.openCursor(text, slices.empty() ? params_ : slices.front(), columns, hook);
    std::unique_ptr<RowCursor> first = conn.openCursor(text, slices.front(), columns, hook);
    // The connection outlives the cursor: closing it closes the query first.
    return std::make_unique<SlicedCursor>(
        std::move(first), std::move(slices), [&conn, text, hook](const std::vector<Param>& params, int rowsBefore) {
            Columns same;
            std::function<bool(int)> counted;
            if (hook)
                counted = [hook, rowsBefore](int rows) { return hook(rowsBefore + rows); };
            return conn.openCursor(text, params, same, counted);
        });
}

bool Query::readOne()
{
    if (interrupted_)
        throw DatabaseError(QStringLiteral("%1: A leitura das linhas foi interrompida depois da linha %2")
                                .arg(objectName())
                                .arg(rowCount_));
    if (!cursor_)
        return false;
    try {
        if (cursor_->fetch(rows_)) {
            rowCount_ = rows_.rowCount();
            return true;
        }
    } catch (...) {
        endRows();
        interrupted_ = true;
        throw;
    }
    endRows();
    return false;
}

bool Query::readUpTo(int row)
{
    if (asNeeded_)
        while (row >= rowCount_ && readOne()) {
        }
    return row >= 0 && row < rowCount_ && holdsRow(row);
}

void Query::readAhead(const Columns& columns)
{
    rows_.reset(int(columns.names.size()));
    std::vector<int> unjudged;
    for (int c = 0; c < int(columns.types.size()); ++c)
        if (columns.types[size_t(c)] == FieldType::Unknown)
            unjudged.push_back(c);
    while (rows_.rowCount() == 0 || !unjudged.empty()) {
        if (!cursor_->fetch(rows_)) {
            endRows();
            return;
        }
        const int last = rows_.rowCount() - 1;
        std::erase_if(unjudged, [&](int c) { return rows_.at(last, c).type != RowStore::Cell::Null; });
    }
}

void Query::endRows()
{
    // The statement goes first, then (perhaps the last hold on it) the
    // run's transaction.
    cursor_.reset();
    reading_.reset();
}

void Query::cannotGoBack() const
{
    // The rows before the ones held are gone: a reader that needs them
    // reads the query whole.
    throw DatabaseError(QStringLiteral("%1: A consulta só avança; as linhas antes da %2 já foram descartadas")
                            .arg(objectName())
                            .arg(base_ + 1));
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
    endRows();
    interrupted_ = false;
    rows_.clear();
    spare_.clear();
    base_ = 0;
    rowCount_ = 0;
    row_ = 0;
    bof_ = eof_ = true;
    // A closed query no longer belongs to a connection, which may go first.
    if (connection_)
        connection_->unregisterDataset(this);
    connection_ = nullptr;
}

void Query::first()
{
    if (base_ > 0)
        cannotGoBack();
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
        return;
    }
    // Read as needed, the next row joins the ones held.
    if (asNeeded_ && !eof_ && readOne()) {
        ++row_;
        bof_ = false;
        emit afterScroll();
        return;
    }
    // Forward only, the next row takes the place of the ones held; the
    // current row stays readable when there is none.
    if (!asNeeded_ && cursor_ && !eof_) {
        spare_.reset(rows_.columnCount());
        if (cursor_->fetch(spare_)) {
            std::swap(rows_, spare_);
            base_ = ++row_;
            rowCount_ = row_ + 1;
            bof_ = false;
            emit afterScroll();
            return;
        }
        endRows();
    }
    eof_ = true;
}

void Query::prior()
{
    if (row_ > 0 && row_ == base_)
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
    if (asNeeded_)
        while (readOne()) {
        }
    while (cursor_ && !eof_)
        next();
    row_ = rowCount_ > 0 ? rowCount_ - 1 : 0;
    eof_ = true;
    bof_ = rowCount_ == 0;
    emit afterScroll();
}

void Query::moveTo(int row)
{
    if (rowCount_ == 0)
        return;
    if (row < base_)
        cannotGoBack();
    readUpTo(row);
    while (!asNeeded_ && cursor_ && row >= rowCount_ && !eof_)
        next();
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
