/*
 * Swaps the portrait paper sides for landscape, so 210.079 by 297.127 becomes 297.127 by 210.079.
 */
#include "platform/report_engine/PageSetup.h"

namespace rpt {

double PageSetup::pageWidth() const
{
    return orientation == QPageLayout::Landscape ? paperHeight : paperWidth;
}

double PageSetup::pageHeight() const
{
    return orientation == QPageLayout::Landscape ? paperWidth : paperHeight;
}

} // namespace rpt
