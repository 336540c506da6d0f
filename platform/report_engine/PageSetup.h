#pragma once
#include <QPageLayout>

namespace rpt {

// Paper and margins in millimetres; width and height are those of the
// paper held in portrait.
struct PageSetup {
    double paperWidth = 210.079;
    double paperHeight = 297.127;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    double marginTop = 6.35;
    double marginBottom = 6.35;
    double marginLeft = 6.35;
    double marginRight = 6.35;

    // Page size as printed, after the orientation.
    double pageWidth() const;
    double pageHeight() const;
};

} // namespace rpt
