/*
 * Reads and paints the pages of a report. page() is the one way to an item list: it reads from the
 * page file when there is one and otherwise points into the vector held in memory. paintPage and
 * pageTexts both go through it, so neither needs to know where a page is kept. paintPage walks the
 * items in order and turns millimetres into device pixels.
 */
#include "platform/report_engine/Document.h"

#include "platform/report_engine/PageFile_p.h"

#include <QPaintDevice>
#include <QPainter>

namespace rpt {

int Document::pageCount() const
{
    return file_ ? file_->count() : int(pages.size());
}

// A page in memory is lent: the pointer owns nothing, so adding to pages, which may move the
// vector's storage, can leave it dangling.
std::shared_ptr<const Page> Document::page(int index) const
{
    if (file_)
        return file_->read(index);
    if (index < 0 || index >= int(pages.size()))
        return nullptr;
    // Held here: a pointer that shares nothing, valid while the document is.
    return std::shared_ptr<const Page>(std::shared_ptr<const Page>(), &pages[size_t(index)]);
}

void Document::paintPage(int index, QPainter& painter, double zoom, QPointF origin) const
{
    const std::shared_ptr<const Page> shown = page(index);
    if (!shown)
        return;
    const QPaintDevice* dev = painter.device();
    const double dpiX = dev ? dev->logicalDpiX() : 96.0;
    const double dpiY = dev ? dev->logicalDpiY() : 96.0;
    // At 96 dpi and zoom 1 a millimetre is 3.78 pixels, so an item at 10 mm lands 37.8 pixels from
    // the origin.
    const double sx = dpiX / 25.4 * zoom;   // device pixels per millimetre
    const double sy = dpiY / 25.4 * zoom;
    const double pxPerPoint = dpiY / 72.0 * zoom;

    // Fonts are given in points, which the device turns into its pixels;
    // only the zoom is ours to apply.
    std::vector<QFont> scaled = fonts;
    if (zoom != 1.0)
        for (QFont& f : scaled)
            f.setPointSizeF(f.pointSizeF() * zoom);

    painter.save();
    int currentFont = -1;
    QRgb currentColor = 0;
    // Tells whether the painter's pen is the one text last set. A colour value alone could not,
    // since 0 is itself a valid colour.
    bool penSet = false;
    for (const PageItem& it : shown->items) {
        switch (it.type) {
        case PageItem::Type::Text:
            if (it.font != currentFont) {
                currentFont = it.font;
                painter.setFont(scaled[it.font]);
            }
            if (!penSet || it.color != currentColor) {
                painter.setPen(QColor::fromRgba(it.color));
                currentColor = it.color;
                penSet = true;
            }
            painter.drawText(QPointF(origin.x() + it.x * sx, origin.y() + it.y * sy), it.text);
            break;
        case PageItem::Type::Line: {
            QPen pen(QColor::fromRgba(it.color));
            // At least one device pixel wide, so thin lines stay visible at small zoom: 0.5 points
            // at 96 dpi would be 0.67 pixels.
            pen.setWidthF(std::max(1.0, it.penWidth * pxPerPoint));
            pen.setCapStyle(Qt::FlatCap);
            painter.setPen(pen);
            // The line's pen has replaced the text pen, so the next text sets its colour again.
            penSet = false;
            const QPointF a(origin.x() + it.x * sx, origin.y() + it.y * sy);
            painter.drawLine(a, a + QPointF(it.w * sx, it.h * sy));
            break;
        }
        case PageItem::Type::Rect: {
            const QRectF r(origin.x() + it.x * sx, origin.y() + it.y * sy, it.w * sx, it.h * sy);
            // Fill first, so that the border is drawn over its edge.
            if (it.hasFill)
                painter.fillRect(r, QColor::fromRgba(it.fill));
            if (it.hasBorder) {
                QPen pen(QColor::fromRgba(it.color));
                pen.setWidthF(std::max(1.0, it.penWidth * pxPerPoint));
                pen.setJoinStyle(Qt::MiterJoin);
                painter.setPen(pen);
                painter.setBrush(Qt::NoBrush);
                painter.drawRect(r);
                penSet = false;
            }
            break;
        }
        case PageItem::Type::Image:
            if (it.image >= 0 && size_t(it.image) < images.size()) {
                const QRectF r(origin.x() + it.x * sx, origin.y() + it.y * sy, it.w * sx, it.h * sy);
                painter.drawImage(r, images[size_t(it.image)]);
            }
            break;
        case PageItem::Type::PageTotal:   // not known yet: a layout under way
            break;
        }
    }
    painter.restore();
}

QStringList Document::pageTexts(int index) const
{
    QStringList out;
    const std::shared_ptr<const Page> read = page(index);
    if (!read)
        return out;
    // A page total not known yet has no text.
    for (const PageItem& it : read->items)
        if (it.type == PageItem::Type::Text)
            out << it.text;
    return out;
}

} // namespace rpt
