#include "platform/data/TemporaryFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

namespace data::sqlite {

namespace {

const QString OwnPrefix = QStringLiteral(".abt050-sqlite-");

// While an OwnTemporaryFolder exists: its folder, and the one it is in.
QString g_own;
QString g_chosen;

bool usableFolder(const char* folder)
{
    struct stat st {};
    return folder && ::stat(folder, &st) == 0 && S_ISDIR(st.st_mode) && ::access(folder, W_OK | X_OK) == 0;
}

// Whether a folder of ours belongs to a process that is gone.
bool processGone(const QString& folderName)
{
    bool ok = false;
    const qint64 pid = folderName.mid(OwnPrefix.size()).section(QLatin1Char('-'), 0, 0).toLongLong(&ok);
    if (!ok || pid <= 0 || pid == ::getpid())
        return false;
    // Alive, or another user's to ask: kept.
    return ::kill(pid_t(pid), 0) != 0 && errno == ESRCH;
}

} // namespace

QString temporaryFolder()
{
    const char* candidates[] = {sqlite3_temp_directory, std::getenv("SQLITE_TMPDIR"), std::getenv("TMPDIR"),
                                "/var/tmp", "/usr/tmp", "/tmp", "."};
    for (const char* folder : candidates) {
        if (!usableFolder(folder))
            continue;
        const QString path = QDir::cleanPath(QFileInfo(QFile::decodeName(folder)).absoluteFilePath());
        return !g_own.isEmpty() && path == g_own ? g_chosen : path;
    }
    return {};
}

OwnTemporaryFolder::OwnTemporaryFolder()
{
    const QString chosen = temporaryFolder();
    if (chosen.isEmpty() || !g_own.isEmpty())
        return;
    const QDir dir(chosen);
    for (const QFileInfo& f : dir.entryInfoList({OwnPrefix + QLatin1Char('*')},
                                                QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks))
        if (f.ownerId() == ::geteuid() && processGone(f.fileName()))
            QDir(f.absoluteFilePath()).removeRecursively();
    QByteArray name = QFile::encodeName(dir.filePath(OwnPrefix + QString::number(::getpid()) + QStringLiteral("-XXXXXX")));
    if (!::mkdtemp(name.data()))
        return;
    path_ = QFile::decodeName(name);
    g_own = path_;
    g_chosen = chosen;
    // SQLite reads it at its first temporary file and keeps it: set for the
    // rest of the process.
    ::setenv("SQLITE_TMPDIR", name.constData(), 1);
}

OwnTemporaryFolder::~OwnTemporaryFolder()
{
    if (path_.isEmpty())
        return;
    // SQLite's files in it have no names left once closed.
    QDir(path_).removeRecursively();
}

} // namespace data::sqlite
