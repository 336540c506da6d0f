#pragma once
// Finds the ":name" parameters of a statement, outside string literals,
// quoted identifiers and comments, in order of first appearance.
#include <QStringList>

namespace data {

QStringList parseParamNames(const QString& sql);

} // namespace data
