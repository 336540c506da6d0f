#pragma once
// Where the bands of a report's body go: page by page, top to bottom,
// between the page header and the page footer. Pure arithmetic in
// millimetres, no painting.
#include <vector>

namespace rpt {

class Paginator {
public:
    struct Place {
        int page;      // 0-based
        double top;    // mm, from the top of the paper
    };

    // The body of every page runs from `bodyTop` to `bodyBottom`.
    Paginator(double bodyTop, double bodyBottom);

    // Places a band of the given height, starting a new page first when it
    // does not fit in what is left of this one. A band taller than a whole
    // body goes at the top of a page of its own and overflows it.
    Place place(double height);

    // Before the first band of a block that keeps together (a group with its
    // lines): starts a new page when the block does not fit in what is left
    // but fits in an empty body. Returns true when it broke the page.
    bool keepTogether(double blockHeight);

    void newPage();

    int page() const { return page_; }
    int pageCount() const { return page_ + 1; }
    double y() const { return y_; }
    double remaining() const { return bottom_ - y_; }
    double bodyHeight() const { return bottom_ - top_; }
    bool atPageTop() const { return empty_; }
    bool fits(double height) const;

private:
    double top_;
    double bottom_;
    double y_;
    int page_ = 0;
    bool empty_ = true;
};

} // namespace rpt
