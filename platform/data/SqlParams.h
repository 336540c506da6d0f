#pragma once
#include <QStringList>

namespace data {

// Names of the ":name" parameters of a statement, in order of first
// appearance, each once (names compare without regard to case). Text in
// literals, quoted identifiers and comments is skipped.
QStringList parseParamNames(const QString& sql);

// The text with every ":name" replaced by ODBC's positional marker "?", and
// the name behind each marker in order (a name used twice is there twice).
// With dropComments each comment becomes a blank.
struct PositionalSql {
    QString text;
    QStringList names;
};
PositionalSql toPositional(const QString& sql, bool dropComments = false);

// Whether a text holds nothing to run: only blanks and comments.
bool isBlankSql(const QString& sql);

// The statements of a text of several, cut at each ";" outside literals,
// quoted identifiers and comments, without the ";"; pieces that hold
// nothing to run are left out. Not for PL/SQL, whose blocks hold ";".
QStringList splitStatements(const QString& sql);

} // namespace data
