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

// ---------------------------------------------------------------------------
// The global search dialog.

namespace dialogs {

// How the search word meets the searched column.
enum class ModoPesquisa { Conteudo, IniciadoPor, FinalizadoPor };

// The value of the WordSearch parameter: the word upper-cased and trimmed,
// with the percent signs of the mode. What the user types stays a wildcard
// of the pattern; it reaches the statement only as a bound value.
QString padraoPesquisa(const QString& word, ModoPesquisa modo);

// The global search dialog's title-click sort over the statement's text
// (the lines as the query holds them): the filter after the first "where"
// is kept, the old ORDER BY after the first "order by" is dropped and the
// statement is ordered by fieldName, ascending, or descending when it was
// already ascending by that column; a comment after the direction lets the
// next click see it. A field name that would be read back by the next
// click as the start of a clause or as two lines (one holding "where",
// "order by" or a line break) leaves the statement as it is.
QStringList ordenarAlternando(const QStringList& lines, const QString& fieldName);

// ---------------------------------------------------------------------------
// The predicate search dialogs: the caller's statement wrapped as a
// sub-query, followed by the where-marker line, the filter line, the
// order-marker line and the ORDER BY line.

// How the typed value and the column compare.
enum class Caixa { Maiusculas, Minusculas, Identico };

// A name can stand in a rewritten line without being read back as a marker
// or as two lines.
bool nomeSeguro(const QString& fieldName);

// A value as an SQL string literal: in single quotes, embedded quotes
// doubled. A "/*" inside it is split over two literals joined by ||, so
// that no line written with a typed value can ever hold a marker.
QString literalSql(const QString& value);

// The comparison part of a filter line for one operator of the lists
// ("Contendo", "Iniciado", "Finalizado" by LIKE, any other as written),
// the trimmed value as a literal; ends with a blank.
QString Predicado(const QString& operador, const QString& valor);

// The statement of the dialog's first opening: the caller's statement as a
// sub-query, the two marker lines, and, when orderField is not empty (nor
// unsafe as a name), the initial sort by that column.
QStringList envolverConsulta(const QString& sql, const QString& orderField = {});

// The search: the old where-marker and filter lines replaced by new ones
// comparing fieldName (upper-, lower-cased or as it is) with the value;
// the sort part stays. An unsafe field name leaves the statement as it is.
QStringList filtrarPor(const QStringList& lines, const QString& fieldName, Caixa caixa, const QString& operador,
                       const QString& valor);

// The title-click sort of the predicate dialogs: the sort part (from the
// last order-marker line on) replaced by the order-marker and an ascending
// ORDER BY fieldName; the filter stays. A statement without the marker gets
// the sort part appended; an unsafe field name leaves it as it is.
QStringList ordenarPredicado(const QStringList& lines, const QString& fieldName);

} // namespace dialogs
