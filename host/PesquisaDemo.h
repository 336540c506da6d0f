#pragma once
// The search dialogs for a person to try: each opened in turn over the demo
// companies and cattle owners, on the host's own session, with the chosen
// value printed.
#include <QTextStream>

namespace host {

// handle: the host's sqlite3*, or its ODBC connection when odbc is set.
void demoPesquisa(void* handle, bool odbc, QTextStream& out);

} // namespace host
