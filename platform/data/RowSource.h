#pragma once
// Where an open query's rows come from. Each way of reading is a source
// behind this one interface, and a query holds the one it was opened with:
//
// - whole: every row read at open(), the statement let go at once;
// - forward only: the statement left open and read a row at a time, each
//   next row in place of the ones held, so that a reader that passes over
//   the rows once (a workbook written as they come) keeps one row whatever
//   the row count; there is no way back;
// - as needed: the statement left open and read on as a reader asks for
//   rows past those read, keeping every row read, so that a second pass
//   over them, or back, reads nothing again. A sliced statement (Slices.h)
//   is read this way, its slices' statements one after the other.
//
// A source that leaves its statement open holds the run's transaction
// (ReadTransaction.h) until it has read its last row, fails or goes.
#include "platform/data/Param.h"
#include "platform/data/RowStore.h"
#include "platform/data/Slices.h"

#include <QObject>
#include <functional>
#include <memory>
#include <vector>

namespace data {

class Connection;

// ForwardInSlices: forward only, a statement given a slicing run slice by
// slice as a read as needed runs it.
enum class Reading { Whole, ForwardOnly, ForwardInSlices, AsNeeded };

class RowSource {
public:
    virtual ~RowSource() = default;
    RowSource(const RowSource&) = delete;
    RowSource& operator=(const RowSource&) = delete;

    // The next row after the ones known: joined to them, or read forward
    // only, in their place (the one before stays readable). False at the
    // end, and always for a source that read every row at open().
    virtual bool readNext() = 0;
    // Reads on, the reader staying where it is, until `row` is held or the
    // rows end; whether it is held. Only a source that keeps every row it
    // reads reads here: forward only, reading on would let go of the row
    // the reader is on.
    virtual bool readUpTo(int row) { return holdsRow(row); }
    // Whether every row has been read (false after a read that failed).
    virtual bool allRead() const = 0;

    // The rows known so far: all of them once allRead().
    int rowCount() const { return base_ + rows_.rowCount(); }
    // The first row a reader may move to: the ones before are let go.
    int firstReachable() const { return base_; }
    // Whether `row`'s cells can be read now.
    bool holdsRow(int row) const { return row >= base_ - before_.rowCount() && row < rowCount(); }
    // How many rows are in memory now (not counting the one kept before).
    int heldRowCount() const { return rows_.rowCount(); }
    // The store that holds `row`, which becomes the row's index there.
    const RowStore& store(int& row) const
    {
        if (row >= base_) {
            row -= base_;
            return rows_;
        }
        row -= base_ - before_.rowCount();
        return before_;
    }
    // The type of a column the engine gave none, judged by the rows read
    // at open().
    FieldType judgeType(int column) const { return rows_.judgeType(column); }

protected:
    RowSource() = default;

    // The rows held, the first of them being row `base_`; read forward
    // only, `before_` holds the rows just before them until the next step
    // (a report's group footer prints the last row of its group once the
    // next row is read).
    RowStore rows_;
    RowStore before_;
    int base_ = 0;
};

// Runs `text` on `connection` and reads it the way `reading` says, filling
// `columns`. `slicing` cuts a read as needed into slices; the other ways
// run the statement once. `onProgress` (rows read so far) may stop the
// reading with core::Cancelled. `reader` names the query in messages. A
// failure throws and leaves nothing open.
std::unique_ptr<RowSource> openRowSource(Reading reading, Connection& connection, const QString& text,
                                         const std::vector<Param>& params, const Slicing& slicing,
                                         const std::function<bool(int)>& onProgress, const QObject& reader,
                                         Columns& columns);

} // namespace data
