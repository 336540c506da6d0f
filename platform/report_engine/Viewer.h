#pragma once
// The report viewer: one page of a report's screen pages at a time, with
// dead space around it, zoom, paging and printing. The report is bound, not
// owned; its generation (Report::printToDevices) feeds the viewer.
#include "platform/report_engine/Report.h"

#include <QAbstractScrollArea>
#include <QPointer>
#include <QRectF>
#include <QString>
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

    // Paging; page numbers are 1-based. gotoPage clamps to the report's pages.
    void firstPage();
    void priorPage();
    void nextPage();
    void lastPage();
    void gotoPage(int absolutePageNo);
    int absolutePageNo() const { return pageNo_; }   // 0 while nothing is shown
    int pageCount() const;

    void setZoomSetting(ZoomSetting z);
    ZoomSetting zoomSetting() const { return zoomSetting_; }
    // Sets the zoom setting to Percentage as well.
    void setZoomPercentage(int percent);
    int zoomPercentage() const { return zoomPercent_; }
    // The scale the page is drawn at now (1.0 = natural size).
    double effectiveZoom() const;
    // One step up or down the zoom ladder (25 % to 400 %) from the scale
    // shown now; Ctrl+wheel does the same. Both emit zoomChanged.
    void zoomIn();
    void zoomOut();
    static constexpr int MinZoomPercent = 25;
    static constexpr int MaxZoomPercent = 400;
    // The ladder's next percentage above (or below) `percent`, within it.
    static int nextZoomStep(int percent, bool up);

    // Marks an area of a page (1-based; mm from the paper's top left),
    // shows that page and scrolls the area into sight; page 0 clears it.
    void setHighlight(int pageNo, const QRectF& areaMm);

    // Prints the report on the printer (its print dialog first when the
    // report asks for one). The report's device type is left alone.
    void print();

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
    void showPage(int pageNo);
    void setStatus(const QString& s);
    void updateScrollBars();
    QSize pageSizePx() const;

    QPointer<Report> report_;
    std::shared_ptr<const Document> document_;
    int pageNo_ = 0;
    ZoomSetting zoomSetting_ = ZoomSetting::PageWidth;
    int zoomPercent_ = 100;
    int deadSpace_ = 30;
    QString status_;
    int highlightPage_ = 0;
    QRectF highlight_;   // mm
};

} // namespace rpt
