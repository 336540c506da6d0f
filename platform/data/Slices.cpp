/*
 * Cuts a period into calendar months and reads the statements of such slices as if they were one.
 * The cursor starts on a statement already open and opens each later one from its stored
 * parameters. A slice without rows is passed over, so the reader sees an end only after the last
 * slice.
 */
#include "platform/data/Slices.h"

namespace data {

namespace {

Param* find(std::vector<Param>& params, const QString& name)
{
    for (Param& p : params)
        if (p.name().compare(name, Qt::CaseInsensitive) == 0)
            return &p;
    return nullptr;
}

} // namespace

std::vector<std::vector<Param>> monthSlices(const std::vector<Param>& bound, const QString& first, const QString& last)
{
    std::vector<Param> params = bound;
    Param* from = find(params, first);
    Param* to = find(params, last);
    if (!from || !to || from->dataType() != ParamType::Date || to->dataType() != ParamType::Date)
        return {};
    // Both dates are taken out before the loop, which overwrites the parameters they come from.
    const QDate begin = from->value().toDate();
    const QDate end = to->value().toDate();
    if (!begin.isValid() || !end.isValid() || begin > end)
        return {};
    std::vector<std::vector<Param>> slices;
    // 2024-01-15 to 2024-03-10 gives 01-15 to 01-31, 02-01 to 02-29 and 03-01 to 03-10.
    for (QDate d = begin; d <= end;) {
        const QDate monthEnd(d.year(), d.month(), d.daysInMonth());
        find(params, first)->setAsDate(d);
        find(params, last)->setAsDate(std::min(monthEnd, end));
        slices.push_back(params);
        d = monthEnd.addDays(1);
    }
    return slices;
}

SlicedCursor::SlicedCursor(std::unique_ptr<RowCursor> first, std::vector<std::vector<Param>> slices, OpenSlice open)
    : current_(std::move(first)), slices_(std::move(slices)), open_(std::move(open))
{
}

bool SlicedCursor::fetch(RowStore& rows)
{
    while (current_) {
        if (current_->fetch(rows)) {
            ++given_;
            return true;
        }
        // The slice's statement goes before the next one runs: one open
        // statement at a time, as some ODBC drivers allow no more.
        current_.reset();
        // Counting up first skips slice 0, whose statement came in open. Past the last slice
        // current_ stays empty and later calls return false.
        if (++slice_ < slices_.size())
            current_ = open_(slices_[slice_], given_);
    }
    return false;
}

} // namespace data
