#pragma once
// Where SQLite keeps this process's temporary files (sorts and groupings
// too large for memory), and a folder of a program's own for them.
#include <QString>

namespace data::sqlite {

// The folder of this process's temporary files, chosen as SQLite's Unix
// layer chooses it (sqlite3_temp_directory, SQLITE_TMPDIR, TMPDIR,
// /var/tmp, /usr/tmp, /tmp, the current folder: the first that is a folder
// this user may write in); within an OwnTemporaryFolder, the folder the
// user chose, which is what a message names. Empty when there is none.
QString temporaryFolder();

// SQLite names each temporary file in that folder and unlinks it right
// after opening it: a kill in between leaves an "etilqs_…" file there that
// nothing removes. A program of the module (not a host's process: the
// setting is the whole process's) makes, before its first statement, a
// folder of its own inside that one, named after its process number, and
// has SQLite use it for the rest of the process (SQLITE_TMPDIR). It first
// removes the folders of its kind whose process is gone, with what a kill
// left in them; a live process's folder is never touched. The folder goes
// with this object.
class OwnTemporaryFolder {
public:
    OwnTemporaryFolder();
    ~OwnTemporaryFolder();
    OwnTemporaryFolder(const OwnTemporaryFolder&) = delete;
    OwnTemporaryFolder& operator=(const OwnTemporaryFolder&) = delete;

    // The folder made; empty when none could be made (SQLite then keeps to
    // the usual one).
    const QString& path() const { return path_; }

private:
    QString path_;
};

} // namespace data::sqlite
