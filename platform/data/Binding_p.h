#pragma once
// What both engines share when they bind a query's parameters.
#include "platform/data/Param.h"

#include <vector>

namespace data::detail {

// The parameter of a name (without regard to case; the last of a name
// wins); throws when there is none or it has no value of a type yet.
const Param& boundParam(const std::vector<Param>& params, const QString& name);

// How a date-time is written where the database keeps dates as text: a date
// without a time of day as 'YYYY-MM-DD', so that is how it compares, and
// anything else with its time.
QString dateTimeText(const QDateTime& dt);

} // namespace data::detail
