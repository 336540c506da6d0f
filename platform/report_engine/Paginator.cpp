#include "platform/report_engine/Paginator.h"

namespace rpt {

// Heights come from sums of thousandths of millimetres held in doubles; a
// band that fits to the micrometre must not be pushed to the next page.
static constexpr double Epsilon = 1e-6;

Paginator::Paginator(double bodyTop, double bodyBottom)
    : top_(bodyTop), bottom_(bodyBottom), y_(bodyTop)
{
}

bool Paginator::fits(double height) const
{
    return y_ + height <= bottom_ + Epsilon;
}

void Paginator::newPage()
{
    ++page_;
    y_ = top_;
    empty_ = true;
}

Paginator::Place Paginator::place(double height)
{
    if (!empty_ && !fits(height))
        newPage();
    Place p{page_, y_};
    y_ += height;
    empty_ = false;
    return p;
}

bool Paginator::keepTogether(double blockHeight)
{
    if (empty_ || fits(blockHeight) || blockHeight > bodyHeight() + Epsilon)
        return false;
    newPage();
    return true;
}

} // namespace rpt
