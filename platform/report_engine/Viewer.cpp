#include "platform/report_engine/Viewer.h"

#include "platform/core/Errors.h"
#include "platform/report_engine/Document.h"
#include "platform/report_engine/Printing.h"
#include "platform/report_engine/Report.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>
#include <array>
#include <cmath>
#include <limits>

namespace rpt {

int ScrollBarRef::position() const
{
    return bar_->value();
}

void ScrollBarRef::setPosition(int p)
{
    bar_->setValue(std::clamp(p, 0, bar_->maximum()));
}

int ScrollBarRef::increment() const
{
    return bar_->singleStep();
}

int ScrollBarRef::range() const
{
    // Never below the visible size, so that a page that fits is at once at
    // its top and at its bottom.
    return std::max(bar_->maximum() + visible_, visible_);
}

Viewer::Viewer(QWidget* parent) : QAbstractScrollArea(parent)
{
    // A fixed vertical bar keeps "page width" from flickering between two
    // widths as the bar comes and goes.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setFocusPolicy(Qt::NoFocus);
    viewport()->setAutoFillBackground(false);
    updateScrollBars();
}

Viewer::~Viewer() = default;

void Viewer::setReport(Report* report)
{
    if (report_)
        disconnect(report_, nullptr, this, nullptr);
    report_ = report;
    document_.reset();
    pageNo_ = 0;
    pages_ = 0;
    complete_ = true;
    highlightPage_ = 0;
    if (report_) {
        connect(report_, &Report::pagesGenerated, this, &Viewer::onPagesGenerated);
        connect(report_, &Report::pagesAdded, this, &Viewer::onPagesAdded);
        connect(report_, &Report::statusMessage, this, &Viewer::setStatus);
    }
    updateScrollBars();
    viewport()->update();
}

void Viewer::onPagesGenerated()
{
    document_ = report_ ? report_->document() : nullptr;
    takePageCount();
    pageNo_ = 0;
    highlightPage_ = 0;
    updateScrollBars();
    showPage(1);
}

void Viewer::onPagesAdded()
{
    takePageCount();
    if (pageNo_ < 1)
        return;
    if (complete_) {
        // The page totals are filled in at the end, on the pages shown before.
        setStatus(pageStatus());
        viewport()->update();
    }
}

void Viewer::takePageCount()
{
    // A generation dropped half way leaves the pages that were whole.
    if (!report_ || report_->document() != document_)
        return;
    pages_ = report_->pageCount();
    complete_ = !report_->generating();
}

QString Viewer::pageStatus() const
{
    if (!complete_)
        return tr("Página %1 de ...").arg(pageNo_);
    return tr("Página %1 de %2").arg(pageNo_).arg(pages_);
}

void Viewer::firstPage()
{
    showPage(1);
}

void Viewer::priorPage()
{
    showPage(pageNo_ - 1);
}

void Viewer::nextPage()
{
    showPage(pageNo_ + 1);
}

void Viewer::lastPage()
{
    showPage(std::numeric_limits<int>::max());
}

void Viewer::gotoPage(int absolutePageNo)
{
    showPage(absolutePageNo);
}

void Viewer::showPage(int pageNo)
{
    if (!complete_ && pageNo > pages_ && report_ && report_->generating()) {
        if (pagesWanted_)
            pagesWanted_(pageNo);
        else
            report_->generateUntil(pageNo);
    }
    const int count = pageCount();
    if (count == 0)
        return;
    pageNo = std::clamp(pageNo, 1, count);
    if (pageNo != pageNo_) {
        pageNo_ = pageNo;
        verticalScrollBar()->setValue(0);
        viewport()->update();
    }
    setStatus(pageStatus());
    // Also when the page stays: whoever asked for a page outside the report
    // learns the one shown.
    emit pageChanged();
}

void Viewer::setStatus(const QString& s)
{
    if (s == status_)
        return;
    status_ = s;
    emit statusChanged();
}

void Viewer::setZoomSetting(ZoomSetting z)
{
    zoomSetting_ = z;
    // A whole page never scrolls: no empty bar beside it.
    setVerticalScrollBarPolicy(z == ZoomSetting::WholePage ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAlwaysOn);
    updateScrollBars();
    viewport()->update();
}

void Viewer::setZoomPercentage(int percent)
{
    zoomPercent_ = std::max(1, percent);
    setZoomSetting(ZoomSetting::Percentage);
}

int Viewer::nextZoomStep(int percent, bool up)
{
    if (up) {
        for (int step : ZoomSteps)
            if (step > percent)
                return step;
        return ZoomSteps.back();
    }
    for (auto it = ZoomSteps.rbegin(); it != ZoomSteps.rend(); ++it)
        if (*it < percent)
            return *it;
    return ZoomSteps.front();
}

void Viewer::zoomIn()
{
    setZoomPercentage(nextZoomStep(int(std::lround(effectiveZoom() * 100)), true));
    emit zoomChanged();
}

void Viewer::zoomOut()
{
    setZoomPercentage(nextZoomStep(int(std::lround(effectiveZoom() * 100)), false));
    emit zoomChanged();
}

void Viewer::wheelEvent(QWheelEvent* e)
{
    if (!(e->modifiers() & Qt::ControlModifier)) {
        QAbstractScrollArea::wheelEvent(e);
        return;
    }
    const int delta = e->angleDelta().y();
    if (delta > 0)
        zoomIn();
    else if (delta < 0)
        zoomOut();
    e->accept();
}

void Viewer::setHighlight(int pageNo, const QRectF& areaMm)
{
    highlightPage_ = pageNo;
    highlight_ = areaMm;
    if (pageNo > 0) {
        showPage(pageNo);
        // Into sight with some room around it, not glued to an edge.
        const double pxPerMmX = logicalDpiX() / 25.4 * effectiveZoom();
        const double pxPerMmY = logicalDpiY() / 25.4 * effectiveZoom();
        const int top = deadSpace_ + int(areaMm.top() * pxPerMmY);
        const int left = deadSpace_ + int(areaMm.left() * pxPerMmX);
        const int vis = viewport()->height();
        if (top < verticalScrollBar()->value() || top + int(areaMm.height() * pxPerMmY) > verticalScrollBar()->value() + vis)
            verticalScrollBar()->setValue(top - vis / 3);
        const int visW = viewport()->width();
        if (left < horizontalScrollBar()->value() || left > horizontalScrollBar()->value() + visW - 20)
            horizontalScrollBar()->setValue(left - visW / 3);
    }
    viewport()->update();
}

QSize Viewer::pageSizePx() const
{
    // The page at its natural size on this screen.
    const double w = document_ ? document_->pageWidth : 210.0;
    const double h = document_ ? document_->pageHeight : 297.0;
    return QSize(int(std::lround(w * logicalDpiX() / 25.4)), int(std::lround(h * logicalDpiY() / 25.4)));
}

double Viewer::effectiveZoom() const
{
    const QSize natural = pageSizePx();
    const QSize room = viewport()->size() - QSize(2 * deadSpace_, 2 * deadSpace_);
    switch (zoomSetting_) {
    case ZoomSetting::PageWidth:
        return std::max(0.01, double(room.width()) / natural.width());
    case ZoomSetting::WholePage:
        return std::max(0.01, std::min(double(room.width()) / natural.width(),
                                       double(room.height()) / natural.height()));
    case ZoomSetting::Percentage:
        break;
    }
    return zoomPercent_ / 100.0;
}

void Viewer::updateScrollBars()
{
    const double zoom = effectiveZoom();
    const QSize natural = pageSizePx();
    const int contentW = int(std::lround(natural.width() * zoom)) + 2 * deadSpace_;
    const int contentH = int(std::lround(natural.height() * zoom)) + 2 * deadSpace_;
    const QSize vp = viewport()->size();
    horizontalScrollBar()->setRange(0, std::max(0, contentW - vp.width()));
    horizontalScrollBar()->setPageStep(vp.width());
    horizontalScrollBar()->setSingleStep(std::max(1, vp.width() / 20));
    verticalScrollBar()->setRange(0, std::max(0, contentH - vp.height()));
    verticalScrollBar()->setPageStep(vp.height());
    verticalScrollBar()->setSingleStep(std::max(1, vp.height() / 20));
}

void Viewer::resizeEvent(QResizeEvent* e)
{
    QAbstractScrollArea::resizeEvent(e);
    updateScrollBars();
}

void Viewer::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), palette().color(QPalette::Dark));
    if (!document_ || pageNo_ < 1)
        return;
    const double zoom = effectiveZoom();
    const QSize natural = pageSizePx();
    const QSize page(int(std::lround(natural.width() * zoom)), int(std::lround(natural.height() * zoom)));
    const int contentW = page.width() + 2 * deadSpace_;
    // A page narrower than the window sits in its middle.
    const int x = contentW < viewport()->width() ? (viewport()->width() - page.width()) / 2
                                                 : deadSpace_ - horizontalScrollBar()->value();
    const int y = deadSpace_ - verticalScrollBar()->value();
    painter.fillRect(QRect(QPoint(x, y), page), palette().color(QPalette::Base));
    if (highlightPage_ == pageNo_) {
        // The found text under a marker's yellow, as viewers show a match.
        const double pxPerMmX = logicalDpiX() / 25.4 * zoom;
        const double pxPerMmY = logicalDpiY() / 25.4 * zoom;
        const QRectF area(x + highlight_.left() * pxPerMmX, y + highlight_.top() * pxPerMmY,
                          highlight_.width() * pxPerMmX, highlight_.height() * pxPerMmY);
        painter.fillRect(area.adjusted(-2, -1, 2, 1), QColor(255, 230, 0));
    }
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // No error may leave a paint event: a page that cannot be read back
    // says so in the status line instead.
    try {
        document_->paintPage(pageNo_ - 1, painter, zoom, QPointF(x, y));
    } catch (const std::exception& e) {
        setStatus(core::errorText(e));
    }
}

PrintOutcome Viewer::print()
{
    if (!report_)
        return {};
    // The printer's generation reports progress here too; the page shown
    // is named again however it ends.
    struct RestoreStatus {
        Viewer* v;
        ~RestoreStatus()
        {
            if (v->pageNo_ > 0)
                v->setStatus(v->pageStatus());
        }
    } restore{this};
    // The pages shown are the ones printed: laid out once, their rows read
    // once. A layout under way ends first.
    if (report_->generating())
        report_->generateUntil(0);
    if (document_ && report_->document() == document_)
        return printOnPrinter(*report_, *document_, pageNo_);
    return printOnPrinter(*report_, pageNo_);
}

ScrollBarRef Viewer::horzScrollBar() const
{
    return ScrollBarRef(horizontalScrollBar(), viewport()->width());
}

ScrollBarRef Viewer::vertScrollBar() const
{
    return ScrollBarRef(verticalScrollBar(), viewport()->height());
}

int Viewer::clientHeight() const
{
    return viewport()->height();
}

int Viewer::clientWidth() const
{
    return viewport()->width();
}

void Viewer::setDeadSpace(int px)
{
    deadSpace_ = std::max(0, px);
    updateScrollBars();
    viewport()->update();
}

} // namespace rpt
