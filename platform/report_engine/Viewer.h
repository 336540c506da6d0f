#pragma once
// The report viewer: one page of a report's screen pages at a time, with
// dead space around it, zoom, paging and printing. The report is bound, not
// owned; its generation (Report::printToDevices, or in steps from
// Report::beginGeneration) feeds the viewer.
#include "platform/report_engine/Printing.h"
#include "platform/report_engine/Report.h"

#include <QAbstractScrollArea>
#include <QPointer>
#include <QRectF>
#include <QString>
#include <array>
#include <functional>
#include <memory>

class QScrollBar;

namespace rpt {

class Document;

// One scroll bar of the viewer's scroll box, in pixels: position is the
// top (left) visible pixel of the page area, range its whole extent.
class ScrollBarRef {
public:
    explicit ScrollBarRef(QScrollBar* bar, int visible) : bar_(bar), visible_(visible) {}
    int position() const;
    void setPosition(int p);   // clamped to 0 .. range - visible size
    int increment() const;
    int range() const;

private:
    QScrollBar* bar_;
    int visible_;
};

class Viewer : public QAbstractScrollArea {
    Q_OBJECT
public:
    enum class ZoomSetting { PageWidth, WholePage, Percentage };

    explicit Viewer(QWidget* parent = nullptr);
    ~Viewer() override;

    void setReport(Report* report);
    Report* report() const { return report_; }

    // How pages beyond the laid-out ones are reached while the report is
    // laid out in steps: the handler lays it out up to that page (1-based)
    // or to its end, with Report::generateUntil, showing its progress as
    // the window likes. Without one the viewer calls generateUntil itself.
    void setPagesWanted(std::function<void(int page)> handler) { pagesWanted_ = std::move(handler); }

    // Paging; page numbers are 1-based. gotoPage clamps to the report's pages
    // (laying out the ones not laid out yet first).
    void firstPage();
    void priorPage();
    void nextPage();
    void lastPage();
    void gotoPage(int absolutePageNo);
    int absolutePageNo() const { return pageNo_; }   // 0 while nothing is shown
    // The pages that can be shown: while the report is laid out in steps,
    // the ones already whole.
    int pageCount() const { return pages_; }
    // The report's last page is laid out: pageCount() is its total.
    bool complete() const { return complete_; }

    void setZoomSetting(ZoomSetting z);
    ZoomSetting zoomSetting() const { return zoomSetting_; }
    // Sets the zoom setting to Percentage as well.
    void setZoomPercentage(int percent);
    int zoomPercentage() const { return zoomPercent_; }
    // The scale the page is drawn at now (1.0 = natural size).
    double effectiveZoom() const;
    // One step up or down the zoom ladder from the scale shown now;
    // Ctrl+wheel does the same. Both emit zoomChanged.
    void zoomIn();
    void zoomOut();
    // The ladder: the percentages the preview's zoom list offers, from the
    // 10 % that shows a whole page as a thumbnail, so the keys and the list
    // reach the same scales.
    static constexpr std::array<int, 9> ZoomSteps{10, 25, 50, 75, 100, 150, 200, 300, 400};
    static constexpr int MinZoomPercent = ZoomSteps.front();
    static constexpr int MaxZoomPercent = ZoomSteps.back();
    // The ladder's next percentage above (or below) `percent`, within it.
    static int nextZoomStep(int percent, bool up);

    // Marks an area of a page (1-based; mm from the paper's top left),
    // shows that page and scrolls the area into sight; page 0 clears it.
    void setHighlight(int pageNo, const QRectF& areaMm);

    // Prints the pages shown on the report's printer (Printing.h), once the
    // layout under way has ended, the page shown being the one a
    // current-page range prints; with none shown, the report laid out anew.
    // The report's device type is left alone.
    PrintOutcome print();

    const QString& status() const { return status_; }

    // The scroll box: its bars and the visible height of the page area.
    ScrollBarRef horzScrollBar() const;
    ScrollBarRef vertScrollBar() const;
    int clientHeight() const;
    int clientWidth() const;

    // Pixels of dead space around the page.
    void setDeadSpace(int px);
    int deadSpace() const { return deadSpace_; }

signals:
    void pageChanged();
    void statusChanged();
    // The user zoomed with the wheel or the zoom steps.
    void zoomChanged();

protected:
    void paintEvent(QPaintEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void onPagesGenerated();
    void onPagesAdded();
    void takePageCount();
    QString pageStatus() const;
    void showPage(int pageNo);
    void setStatus(const QString& s);
    void updateScrollBars();
    QSize pageSizePx() const;

    QPointer<Report> report_;
    std::shared_ptr<const Document> document_;
    int pageNo_ = 0;
    int pages_ = 0;
    bool complete_ = true;
    std::function<void(int)> pagesWanted_;
    ZoomSetting zoomSetting_ = ZoomSetting::PageWidth;
    int zoomPercent_ = 100;
    int deadSpace_ = 30;
    QString status_;
    int highlightPage_ = 0;
    QRectF highlight_;   // mm
};

} // namespace rpt
