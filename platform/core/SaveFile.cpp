#include "platform/core/SaveFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace core {

namespace {

// QSaveFile's temporary name is the target's plus ".XXXXXX".
constexpr int TemporarySuffix = 7;

// Links followed as QSaveFile follows them (a chain, up to a depth), so that
// a dangling link names the file it would create.
QString followLinks(const QString& target)
{
    QFileInfo info(target);
    for (int depth = 0; depth < 128 && info.isSymLink(); ++depth)
        info.setFile(info.symLinkTarget());
    return info.absoluteFilePath();
}

QString writtenAs(const QString& path)
{
    const QFileInfo info(path);
    const QByteArray dir = QFile::encodeName(info.absolutePath());
    long max = ::pathconf(dir.constData(), _PC_NAME_MAX);
    if (max <= 0)
        max = 255;
    if (QFile::encodeName(info.fileName()).size() + TemporarySuffix <= max)
        return {};
    return QDir(info.absolutePath())
        .filePath(QStringLiteral(".%1.tmp").arg(QUuid::createUuid().toString(QUuid::Id128).left(12)));
}

} // namespace

SaveFile::SaveFile(const QString& target)
    : target_(target), path_(followLinks(target)), shortName_(writtenAs(path_))
{
    file_.setFileName(shortName_.isEmpty() ? path_ : shortName_);
}

SaveFile::~SaveFile()
{
    // A short-named file that reached its place under that name but not the
    // target's goes too.
    if (!shortName_.isEmpty())
        QFile::remove(shortName_);
}

bool SaveFile::open()
{
    if (!file_.open(QIODevice::WriteOnly))
        return false;
    // QSaveFile gives an existing target's mode to the file that replaces
    // it; under a short name it cannot see the target, so the mode is given
    // here.
    struct stat st;
    if (!shortName_.isEmpty() && ::stat(QFile::encodeName(path_).constData(), &st) == 0)
        ::fchmod(file_.handle(), st.st_mode & 07777);
    return true;
}

QString SaveFile::writablePath() const
{
    return QStringLiteral("/proc/self/fd/%1").arg(file_.handle());
}

bool SaveFile::rewind()
{
    return file_.seek(0) && file_.resize(0);
}

QString SaveFile::systemReason(int error)
{
    switch (error) {
    case ENOSPC:
        return QStringLiteral("disco cheio");
    case EDQUOT:
        return QStringLiteral("cota de disco esgotada");
    case EFBIG:
        return QStringLiteral("arquivo maior que o limite permitido");
    default:
        return QString::fromLocal8Bit(std::strerror(error));
    }
}

QString SaveFile::errorString() const
{
    if (!error_.isEmpty())
        return error_;
    // A write cut short by a full disk or a size limit returns what fitted
    // and no error, and Qt says "Unknown error": one more byte at the end of
    // the file (which is dropped anyway) gets the system's reason.
    struct stat st;
    const int fd = file_.handle();
    if (file_.isOpen() && fd >= 0 && ::fstat(fd, &st) == 0 && ::pwrite(fd, "", 1, st.st_size) < 0)
        error_ = systemReason(errno);
    else
        error_ = file_.errorString();
    return error_;
}

bool SaveFile::sync()
{
    if (!file_.isOpen()) {
        error_ = file_.errorString();
        return false;
    }
    if (!error_.isEmpty())
        return false;
    if (file_.error() != QFileDevice::NoError || !file_.flush()) {
        // Reads the reason while the file is still open.
        errorString();
        return false;
    }
    // A delayed allocation may find the disk full only now; QSaveFile's own
    // sync ignores that.
    if (::fsync(file_.handle()) != 0 && errno != EINVAL && errno != EROFS) {
        error_ = systemReason(errno);
        return false;
    }
    return true;
}

bool SaveFile::commit()
{
    if (!sync()) {
        file_.cancelWriting();
        return false;
    }
    if (!file_.commit()) {
        error_ = file_.errorString();
        return false;
    }
    if (shortName_.isEmpty())
        return true;
    // rename() replaces the target in one step, as QSaveFile does.
    if (std::rename(QFile::encodeName(shortName_).constData(), QFile::encodeName(path_).constData()) != 0) {
        error_ = systemReason(errno);
        return false;
    }
    shortName_.clear();
    return true;
}

QString SaveFile::restore(QFile& earlier)
{
    SaveFile back(path_);
    if (!back.open())
        return back.errorString();
    QByteArray chunk;
    while (!(chunk = earlier.read(1 << 20)).isEmpty())
        if (back.device().write(chunk) != chunk.size())
            return back.errorString();
    if (earlier.error() != QFileDevice::NoError)
        return earlier.errorString();
    if (!back.commit())
        return back.errorString();
    return {};
}

SaveFile* SaveFile::commitTogether(SaveFile& first, SaveFile& second)
{
    // Both whole and on disk before either goes in place; that also keeps
    // the time between the two renames short.
    for (SaveFile* f : {&first, &second})
        if (!f->sync()) {
            first.file_.cancelWriting();
            second.file_.cancelWriting();
            return f;
        }
    // The first target as it is now, held open: once replaced, its contents
    // stay readable here to be put back.
    QFile earlier(first.path_);
    const bool existed = QFileInfo::exists(first.path_);
    const bool readable = existed && earlier.open(QIODevice::ReadOnly);
    if (!first.commit()) {
        second.file_.cancelWriting();
        return &first;
    }
    if (second.commit())
        return nullptr;

    QString undone;
    if (!existed) {
        if (!QFile::remove(first.path_))
            undone = QStringLiteral("não foi possível removê-lo");
    } else if (!readable) {
        undone = earlier.errorString();
    } else {
        undone = first.restore(earlier);
    }
    second.error_ += undone.isEmpty()
        ? QStringLiteral("; '%1' ficou como estava").arg(first.target_)
        : QStringLiteral("; '%1' já foi substituído e não voltou a ser o que era: %2").arg(first.target_, undone);
    return &second;
}

QString SaveFile::finalPath(const QString& target)
{
    const QFileInfo info(followLinks(target));
    const QString folder = info.dir().canonicalPath();
    return folder.isEmpty() ? info.absoluteFilePath() : QDir(folder).filePath(info.fileName());
}

} // namespace core
