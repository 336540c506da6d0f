#pragma once
// Rewrites of a statement held as lines, by the marker lines that the
// consult windows and the search dialogs share: everything from the last
// order-marker line on is the sort part of the statement, the where-marker
// line closes its filter part. Pure functions: no widgets, no database.
#include <QString>
#include <QStringList>

namespace dialogs {

inline const QString ClausulaWhere = QStringLiteral("/* Clausula WHERE */");
inline const QString ClausulaOrderBy = QStringLiteral("/* Clausula ORDER BY */");

// A column name as a quoted SQL identifier: in double quotes, an embedded
// double quote doubled.
QString identificadorSql(const QString& fieldName);

// The title-click sort: the statement ordered by fieldName, ascending.
// The sort part of a statement that has one is replaced; a statement without
// it (the marker on its very first line counts as none) gets the
// where-marker, the order-marker and its ORDER BY line appended. The marker
// is found case-sensitively, anywhere in a line. A field name that cannot
// stand on the ORDER BY line without being read back as a marker or as two
// lines (it holds a line break or the order marker) leaves the statement as
// it is: a later sort would otherwise keep the old ORDER BY beside the new.
QStringList ordenarPor(const QStringList& lines, const QString& fieldName);

} // namespace dialogs
