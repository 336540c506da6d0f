#pragma once
// The query component: statement text held as lines, named parameters, and
// the rows of an open query, read the way the query is told (RowSource.h):
// held in memory for navigation both ways (read whole at once, or as a
// reader asks for them), or, read forward only, held one at a time.
#include "platform/data/Field.h"
#include "platform/data/Param.h"
#include "platform/data/ReadTransaction.h"
#include "platform/data/RowSource.h"
#include "platform/data/RowStore.h"
#include "platform/data/Slices.h"
#include "platform/data/Statement.h"

#include <QObject>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

namespace data {

class Connection;

// The alias that the module's queries name unless told otherwise: the one
// connection of the module's data module.
inline const QString DefaultAlias = QStringLiteral("Data_Base");

class Query : public QObject {
    Q_OBJECT
public:
    explicit Query(QObject* parent = nullptr, const QString& databaseName = DefaultAlias);
    // A short-lived query of one statement (the session's small questions).
    explicit Query(const Statement& statement, const QString& databaseName = DefaultAlias);
    ~Query() override;

    void setDatabaseName(const QString& alias) { alias_ = alias; }
    const QString& databaseName() const { return alias_; }

    // The statement. Setting it closes the query and rebuilds the parameter
    // list (values of names that remain are kept).
    void setStatement(const Statement& s);
    void setSql(const QStringList& lines);
    void setSql(const QString& text);
    void addSql(const QString& line);
    void clearSql();
    // Lines of the text that runs on the engine of the connection the
    // query names (the SQLite text while that connection is closed).
    QStringList sql() const;
    const Statement& statement() const { return statement_; }

    // Parameters, in order of first appearance in the text.
    int paramCount() const { return int(params_.size()); }
    Param& param(int i) { return params_[size_t(i)]; }
    Param& paramByName(const QString& name);   // throws if unknown
    Param* findParam(const QString& name);

    // Runs the statement and reads all its rows; the cursor is on the first.
    // Forward only, it reads the first row alone (and as many more as
    // columns without a declared type need to find a value to be judged
    // by, as a whole read judges them) and each next() reads one more in
    // place of those: a reader that passes over the rows once (a workbook
    // written as they come) keeps one row whatever the row count. It can
    // then not go back (first() past the rows held, prior() and moveTo()
    // backwards throw), and recordCount() counts the rows read so far.
    // Setting it closes the query. With `sliced`, a statement given a
    // slicing (setSlicing) runs slice by slice as a read as needed does: for
    // a reader that shows its first rows while later slices are unread and
    // keeps none of the rows behind it (the screen's preview, whose pages
    // keep what it shows).
    void setForwardOnly(bool on, bool sliced = false);
    bool isForwardOnly() const { return reading_ == Reading::ForwardOnly || reading_ == Reading::ForwardInSlices; }
    // Read as needed, open() reads the first row alone (and as many more as
    // columns without a declared type need, as above) and the query reads
    // on as a reader asks for rows past those (next(), last(), moveTo(),
    // readUpTo()), keeping every row it read: a second pass over them, or
    // back, reads nothing again. recordCount() counts the rows read so far;
    // allRead() says whether that is all of them. Setting either way of
    // reading turns the other off, and closes the query.
    void setReadAsNeeded(bool on);
    bool isReadAsNeeded() const { return reading_ == Reading::AsNeeded; }
    // Read as needed: reads on until `row` is held or the rows end; whether
    // it is held. Read whole or forward only: whether `row` is held.
    bool readUpTo(int row);
    // Whether every row of the open query has been read.
    bool allRead() const { return !source_ || source_->allRead(); }

    // Read as needed, runs the statement over slices of its range, one after
    // the other, each when its rows are first asked for, and appends their
    // rows (see Slices.h): for a statement whose rows are grouped and
    // ordered by that range's key first, so that the rows are those of one
    // run. Read whole or forward only, the statement runs once. Takes
    // effect at the next open().
    void setSlicing(Slicing slicing) { slicing_ = std::move(slicing); }

    void open();

    // Called now and then while open() reads (with the rows read so far);
    // returning false interrupts the statement, and open() then throws
    // core::Cancelled, leaving the query closed.
    std::function<bool(int rowsRead)> onProgress;
    // Runs a statement that returns no rows.
    void execSql();
    void close();
    bool isActive() const { return active_; }
    // How many times the query has been opened (0: never). A reader that
    // goes over the rows in steps compares it, with isActive(), to tell the
    // rows it began with from rows read again or taken away under it (the
    // query closed by its owner or by its connection going).
    int openCount() const { return openCount_; }

    // Navigation over the rows read by open() (forward only or as needed:
    // read so far).
    int recordCount() const { return source_ ? source_->rowCount() : 0; }
    bool isEmpty() const { return recordCount() == 0; }
    int recNo() const { return row_; }   // 0-based
    bool eof() const { return eof_; }
    bool bof() const { return bof_; }
    void first();
    void next();
    void prior();
    void last();
    void moveTo(int row);

    int fieldCount() const { return int(fields_.size()); }
    const Field& field(int i) const { return fields_[size_t(i)]; }
    const Field& fieldByName(const QString& name) const;   // throws if unknown
    const Field* findField(const QString& name) const;      // without regard to case
    QStringList fieldNames() const;

    // Cell access for fields and pipelines. Values are kept compact and
    // made into QVariants only when read.
    // Forward only, `row` must be one of the rows held: the current one, or
    // until the next step, the one before it (a report's group footer
    // prints the last row of its group once the next row is read).
    QVariant cell(int row, int column) const
    {
        const RowStore& s = source_->store(row);
        return s.value(row, column);
    }
    QVariant currentCell(int column) const { return cell(row_, column); }
    bool cellIsNull(int row, int column) const
    {
        const RowStore& s = source_->store(row);
        return s.at(row, column).type == RowStore::Cell::Null;
    }
    // A number as a double; null reads as 0.
    double cellAsFloat(int row, int column) const
    {
        const RowStore& s = source_->store(row);
        return s.asFloat(row, column);
    }
    // A text value's UTF-8 bytes as stored, without a copy (valid while the
    // query stays open); a null view for a value that is not a text.
    QByteArrayView cellText(int row, int column) const
    {
        const RowStore& s = source_->store(row);
        const RowStore::Cell& c = s.at(row, column);
        return c.type == RowStore::Cell::Text ? s.bytes(c) : QByteArrayView();
    }
    // Whether `row` can be read now (forward only: the rows held).
    bool holdsRow(int row) const { return source_ && source_->holdsRow(row); }
    // How many rows the query holds in memory now: every row, or read
    // forward only, the current one (and any read ahead).
    int heldRowCount() const { return source_ ? source_->heldRowCount() : 0; }

    Connection* connection() const { return connection_; }

signals:
    void afterOpen();
    void beforeClose();
    void afterScroll();

private:
    Connection& resolveConnection();
    void rebuildParams();
    [[noreturn]] void cannotGoBack() const;

    QString alias_;
    Statement statement_;
    std::vector<Param> params_;
    std::vector<Field> fields_;
    Reading reading_ = Reading::Whole;
    Slicing slicing_;
    // The rows of the open query; null while it is closed.
    std::unique_ptr<RowSource> source_;
    int row_ = 0;
    bool eof_ = true;
    bool bof_ = true;
    bool active_ = false;
    int openCount_ = 0;
    Connection* connection_ = nullptr;
};

// Runs one statement that returns no rows, through a query freed on every
// way out; `bind` sets its parameters.
void execStatement(const Statement& statement, const std::function<void(Query&)>& bind = {},
                   const QString& databaseName = DefaultAlias);

} // namespace data
