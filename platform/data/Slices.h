#pragma once
// A statement read in slices: run over consecutive slices of its range, one
// after the other, with their rows appended. That gives the rows of one run
// over the whole range only for a statement whose rows are grouped and
// ordered by the range's key first: every row then falls in one slice, and
// the slices come in the order of the whole. The next slice runs only when
// its rows are asked for, so the first rows cost the first slice's grouping
// and sorting alone, not the whole range's.
#include "platform/data/Param.h"
#include "platform/data/RowStore.h"

#include <functional>
#include <memory>
#include <vector>

namespace data {

// The parameters of each slice, in order, for the parameters as bound; none
// (or one) runs the statement once as bound.
using Slicing = std::function<std::vector<std::vector<Param>>(const std::vector<Param>& bound)>;

// The period between the date parameters `first` and `last` cut at the
// months' ends: each slice is `bound` with its own first and last day. None
// when either is not bound as a date or the period runs the wrong way round.
std::vector<std::vector<Param>> monthSlices(const std::vector<Param>& bound, const QString& first, const QString& last);

// The cursors of the slices one after the other; a slice's statement is
// opened when the one before it has given its last row, and let go then.
class SlicedCursor final : public RowCursor {
public:
    // Opens the statement of a slice with its parameters; rowsBefore is the
    // count of rows the slices before it gave (for progress).
    using OpenSlice = std::function<std::unique_ptr<RowCursor>(const std::vector<Param>& params, int rowsBefore)>;

    // `first` is the first slice's statement, already open.
    SlicedCursor(std::unique_ptr<RowCursor> first, std::vector<std::vector<Param>> slices, OpenSlice open);

    bool fetch(RowStore& rows) override;

private:
    std::unique_ptr<RowCursor> current_;
    std::vector<std::vector<Param>> slices_;
    OpenSlice open_;
    size_t slice_ = 0;
    int given_ = 0;
};

} // namespace data
