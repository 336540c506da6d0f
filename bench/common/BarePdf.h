/*
 * Turns each page's item list into painter calls in list order, so later items cover earlier ones,
 * scaling millimetres to device units.
 */
#pragma once
// The bare baseline of the report benchmarks: laid-out pages drawn straight
// onto a QPdfWriter from their flat list of items, with no engine between.
#include "platform/report_engine/Document.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

namespace bench {

inline void barePdf(const rpt::Document& doc, const QString& file)
{
    QPdfWriter writer(file);
    // Zero margins put the painter's origin at the paper's corner, where item coordinates start.
    writer.setPageLayout(QPageLayout(QPageSize(QSizeF(doc.pageWidth, doc.pageHeight), QPageSize::Millimeter),
                                     QPageLayout::Portrait, QMarginsF()));
    // Declared after the writer so it is destroyed first, which ends the painting while the writer
    // still exists.
    QPainter p(&writer);
    // Device units per millimetre: at 1200 dpi about 47.24, so x = 10 lands at 472.4.
    const double s = writer.logicalDpiX() / 25.4;
    for (int i = 0; i < doc.pageCount(); ++i) {
        // The writer starts on its first page; a break there would leave it blank.
        if (i > 0)
            writer.newPage();
        int font = -1;
        for (const rpt::PageItem& it : doc.pages[size_t(i)].items) {
            switch (it.type) {
            case rpt::PageItem::Type::Text:
                // Fonts 0, 0, 1 cost two setFont calls, not three.
                if (it.font != font) {
                    font = it.font;
                    p.setFont(doc.fonts[it.font]);
                }
                // The point is the left end of the text's baseline, not its top.
                p.drawText(QPointF(it.x * s, it.y * s), it.text);
                break;
            case rpt::PageItem::Type::Line:
                p.drawLine(QPointF(it.x * s, it.y * s), QPointF((it.x + it.w) * s, (it.y + it.h) * s));
                break;
            case rpt::PageItem::Type::Rect:
                p.fillRect(QRectF(it.x * s, it.y * s, it.w * s, it.h * s), QColor::fromRgba(it.fill));
                break;
            case rpt::PageItem::Type::Image:
                if (it.image >= 0)
                    p.drawImage(QRectF(it.x * s, it.y * s, it.w * s, it.h * s), doc.images[size_t(it.image)]);
                break;
            case rpt::PageItem::Type::PageTotal:
                break;
            }
        }
    }
}

} // namespace bench
