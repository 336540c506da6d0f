/*
 * Picks the first candidate folder that passes the checks and deletes from it the leftover files
 * owned by the effective user.
 */
#include "platform/data/TemporaryFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdlib>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

namespace data::sqlite {

QString temporaryFolder()
{
    // An unset variable gives null, which the test below passes over.
    const char* candidates[] = {sqlite3_temp_directory, std::getenv("SQLITE_TMPDIR"), std::getenv("TMPDIR"),
                                "/var/tmp", "/usr/tmp", "/tmp", "."};
    for (const char* folder : candidates) {
        struct stat st {};
        // Creating a file in a folder takes both write and search permission on it.
        if (folder && ::stat(folder, &st) == 0 && S_ISDIR(st.st_mode) && ::access(folder, W_OK | X_OK) == 0)
            return QDir::cleanPath(QFileInfo(QFile::decodeName(folder)).absoluteFilePath());
    }
    return {};
}

void removeLeftoverTemporaryFiles() noexcept
{
    // An exception that left this noexcept function would end the program.
    try {
        const QString folder = temporaryFolder();
        if (folder.isEmpty())
            return;
        const QDir dir(folder);
        for (const QFileInfo& f : dir.entryInfoList({QStringLiteral("etilqs_*")},
                                                    QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks))
            if (f.ownerId() == ::geteuid())
                QFile::remove(f.absoluteFilePath());
    } catch (...) {
        // Tidying up is no reason to fail a run.
    }
}

} // namespace data::sqlite
