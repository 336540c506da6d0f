#include "platform/data/RowSource.h"

#include "platform/data/Connection.h"
#include "platform/data/DatabaseError.h"
#include "platform/data/ReadTransaction.h"

namespace data {

namespace {

class WholeRows final : public RowSource {
public:
    WholeRows(RowCursor& cursor, int columns)
    {
        readAll(cursor, rows_, columns);
        // The rows stay while the query is open: not the room grown for them.
        rows_.squeeze();
    }

    bool readNext() override { return false; }
    bool allRead() const override { return true; }
};

// A statement left open, read as the reader asks.
class OpenRows : public RowSource {
public:
    // Reads the first row alone, and as many more as columns without a
    // declared type need to find a value to be judged by, as a whole read
    // judges them. Rows still to read are read in the run's state: the
    // source keeps `state` until it has read them.
    OpenRows(std::unique_ptr<RowCursor> cursor, const Columns& columns, ReadTransactionPtr state)
        : cursor_(std::move(cursor))
    {
        rows_.reset(int(columns.names.size()));
        std::vector<int> unjudged;
        for (int c = 0; c < int(columns.types.size()); ++c)
            if (columns.types[size_t(c)] == FieldType::Unknown)
                unjudged.push_back(c);
        while (rows_.rowCount() == 0 || !unjudged.empty()) {
            if (!cursor_->fetch(rows_)) {
                end();
                return;
            }
            const int last = rows_.rowCount() - 1;
            std::erase_if(unjudged, [&](int c) { return rows_.at(last, c).type != RowStore::Cell::Null; });
        }
        reading_ = std::move(state);
    }
    ~OpenRows() override { end(); }

    bool allRead() const override { return !cursor_; }

protected:
    // The open statement ended (read to its end, failed or let go): the
    // statement goes first, then (perhaps the last hold on it) the run's
    // transaction.
    void end() noexcept
    {
        cursor_.reset();
        reading_.reset();
    }

    // Declared before the cursor, so that it outlives it.
    ReadTransactionPtr reading_;
    std::unique_ptr<RowCursor> cursor_;
};

class ForwardRows final : public OpenRows {
public:
    using OpenRows::OpenRows;

    bool readNext() override
    {
        if (!cursor_)
            return false;
        const int next = rowCount();
        before_.reset(rows_.columnCount());
        if (cursor_->fetch(before_)) {
            std::swap(rows_, before_);
            base_ = next;
            return true;
        }
        end();
        return false;
    }
};

class RowsAsNeeded final : public OpenRows {
public:
    RowsAsNeeded(std::unique_ptr<RowCursor> cursor, const Columns& columns, ReadTransactionPtr state,
                 const QObject& reader)
        : OpenRows(std::move(cursor), columns, std::move(state)), reader_(reader)
    {
    }

    bool readNext() override
    {
        if (interrupted_)
            throw DatabaseError(QStringLiteral("%1: A leitura das linhas foi interrompida depois da linha %2")
                                    .arg(reader_.objectName())
                                    .arg(rowCount()));
        if (!cursor_)
            return false;
        try {
            if (cursor_->fetch(rows_))
                return true;
        } catch (...) {
            end();
            interrupted_ = true;
            throw;
        }
        end();
        return false;
    }

    bool readUpTo(int row) override
    {
        while (row >= rowCount() && readNext()) {
        }
        return holdsRow(row);
    }

    bool allRead() const override { return OpenRows::allRead() && !interrupted_; }

private:
    const QObject& reader_;
    // A read that failed or was cancelled left the rows after the ones
    // held unread: reading on fails rather than ending there.
    bool interrupted_ = false;
};

// The statement run over its slices, one after the other, each when its
// rows are first asked for.
std::unique_ptr<RowCursor> openSlices(Connection& connection, const QString& text,
                                      std::vector<std::vector<Param>> slices, Columns& columns,
                                      const std::function<bool(int)>& onProgress)
{
    std::unique_ptr<RowCursor> first = connection.openCursor(text, slices.front(), columns, onProgress);
    // The connection outlives the cursor: closing it closes the query first.
    return std::make_unique<SlicedCursor>(
        std::move(first), std::move(slices),
        [&connection, text, onProgress](const std::vector<Param>& params, int rowsBefore) {
            Columns same;
            std::function<bool(int)> counted;
            if (onProgress)
                counted = [onProgress, rowsBefore](int rows) { return onProgress(rowsBefore + rows); };
            return connection.openCursor(text, params, same, counted);
        });
}

} // namespace

std::unique_ptr<RowSource> openRowSource(Reading reading, Connection& connection, const QString& text,
                                         const std::vector<Param>& params, const Slicing& slicing,
                                         const std::function<bool(int)>& onProgress, const QObject& reader,
                                         Columns& columns)
{
    switch (reading) {
    case Reading::Whole: {
        const std::unique_ptr<RowCursor> cursor = connection.openCursor(text, params, columns, onProgress);
        return std::make_unique<WholeRows>(*cursor, int(columns.names.size()));
    }
    case Reading::ForwardOnly:
        return std::make_unique<ForwardRows>(connection.openCursor(text, params, columns, onProgress), columns,
                                             connection.currentReadState());
    case Reading::ForwardInSlices:
    case Reading::AsNeeded:
        break;
    }
    // A reader of every row gains nothing from the slices: each costs a run
    // of the statement, so only a read as needed, or forward only when
    // asked, is sliced.
    std::vector<std::vector<Param>> slices = slicing ? slicing(params) : std::vector<std::vector<Param>>();
    std::unique_ptr<RowCursor> cursor = slices.size() < 2
        ? connection.openCursor(text, slices.empty() ? params : slices.front(), columns, onProgress)
        : openSlices(connection, text, std::move(slices), columns, onProgress);
    if (reading == Reading::ForwardInSlices)
        return std::make_unique<ForwardRows>(std::move(cursor), columns, connection.currentReadState());
    return std::make_unique<RowsAsNeeded>(std::move(cursor), columns, connection.currentReadState(), reader);
}

} // namespace data
