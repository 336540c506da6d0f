#pragma once
// Where SQLite keeps this process's temporary files (sorts and groupings
// too large for memory), and what a kill left there.
#include <QString>

namespace data::sqlite {

// The folder of this process's temporary files, chosen as SQLite's Unix
// layer chooses it (sqlite3_temp_directory, SQLITE_TMPDIR, TMPDIR,
// /var/tmp, /usr/tmp, /tmp, the current folder: the first that is a folder
// this user may write in). Empty when there is none.
QString temporaryFolder();

// SQLite names each temporary file in that folder and unlinks it right
// after opening it: a kill in between leaves an "etilqs_…" file that nothing
// removes. A file of that name left there is of no use to anyone (its
// maker wanted it gone at once, and one still open works as well
// unlinked), so a program of the module removes this user's at its start.
// Never throws.
void removeLeftoverTemporaryFiles() noexcept;

} // namespace data::sqlite
