#pragma once
// The resolution texts are measured at, which the layout and the PDF writer
// must share: the writer sets each font at the size the layout measured.

namespace rpt::detail {

// Fine enough that hinting and rounding leave no trace in a layout measured
// in millimetres.
constexpr double MeasureDpi = 1200.0;

} // namespace rpt::detail
