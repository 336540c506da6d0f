#include "platform/core/SaveFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QUuid>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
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

// A name that reaches something other than a regular file or a folder (a
// folder fails as a target, as before).
bool isStream(const QString& target)
{
    struct stat st;
    return ::stat(QFile::encodeName(target).constData(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode);
}

// A temporary file without a name in the system's temporary folder; -1 and
// errno on failure.
int unnamedFile()
{
    const QByteArray folder = QFile::encodeName(QDir::tempPath());
    int fd = ::open(folder.constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd >= 0 || (errno != EOPNOTSUPP && errno != EISDIR && errno != ENOENT))
        return fd;
    // A file system without O_TMPFILE: a name for a moment only.
    QByteArray name = folder + "/.abt050-XXXXXX";
    fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd >= 0)
        ::unlink(name.constData());
    return fd;
}

// Writes all of `bytes` to `fd`; false with errno set when it refuses.
bool writeAll(int fd, const char* bytes, qint64 size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, bytes, size_t(size));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = EIO;
            return false;
        }
        bytes += n;
        size -= n;
    }
    return true;
}

// The name a file takes beside its target for the instant before the
// rename: the target's name (left out where it would pass the file system's
// limit), the writer's pid and a few random characters. Nothing else in a
// folder is taken for one.
const QString CopyMark = QStringLiteral("abt050-");

QString copyName(const QString& folder, const QString& fileName, bool withTarget)
{
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QString random;
    for (int i = 0; i < 6; ++i)
        random += QLatin1Char(letters[QRandomGenerator::global()->bounded(int(sizeof letters) - 1)]);
    const QString own = CopyMark + QString::number(::getpid()) + QLatin1Char('-') + random;
    return QDir(folder).filePath(withTarget ? QLatin1Char('.') + fileName + QLatin1Char('.') + own
                                            : QLatin1Char('.') + own);
}

bool isCopyOf(const QString& entry, const QString& fileName)
{
    static const QRegularExpression pattern(QStringLiteral("^\\.(?:(.+)\\.)?abt050-[0-9]+-[A-Za-z0-9]{6}$"));
    const QRegularExpressionMatch m = pattern.match(entry);
    return m.hasMatch() && (m.captured(1).isEmpty() || m.captured(1) == fileName);
}

} // namespace

// What writers write through: the descriptor of the file being written,
// with write(2) and a buffer of its own, so that a write the system refuses
// keeps the system's reason. Qt's file device forgets errno when part of a
// write went in (a full disk, a size limit) and says "Unknown error", and a
// writer that let the short count pass would have the cut file committed.
class SaveFile::Output final : public QIODevice {
public:
    explicit Output(int fd) : fd_(fd) { QIODevice::open(QIODevice::WriteOnly | QIODevice::Unbuffered); }

    bool isSequential() const override { return false; }
    // The bytes written so far (the writers only append).
    qint64 size() const override
    {
        struct stat st;
        return (::fstat(fd_, &st) == 0 ? qint64(st.st_size) : 0) + waiting_.size();
    }
    // Writes what waits; false once a write was refused, for good.
    bool push()
    {
        if (refused_)
            return false;
        if (!writeAll(fd_, waiting_.constData(), waiting_.size())) {
            refused_ = errno;
            return false;
        }
        waiting_.clear();
        return true;
    }
    // The errno of the write refused; 0 when none was.
    int refused() const { return refused_; }
    // Drops everything written, to write afresh.
    bool discard()
    {
        waiting_.clear();
        refused_ = 0;
        return ::ftruncate(fd_, 0) == 0 && ::lseek(fd_, 0, SEEK_SET) == 0 && QIODevice::seek(0);
    }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override
    {
        if (refused_)
            return -1;
        waiting_.append(data, size);
        if (waiting_.size() >= Chunk && !push())
            return -1;
        return size;
    }

private:
    static constexpr qsizetype Chunk = 1 << 16;
    int fd_;
    int refused_ = 0;
    QByteArray waiting_;
};

void SaveFile::removeLeftovers(const QString& path)
{
    const QFileInfo info(path);
    const QString fileName = info.fileName();
    const QDir folder = info.absoluteDir();
    const QStringList entries = folder.entryList({QStringLiteral(".*")}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& entry : entries) {
        if (!isCopyOf(entry, fileName))
            continue;
        const QByteArray name = QFile::encodeName(folder.filePath(entry));
        const int fd = ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
        if (fd < 0)
            continue;
        // A live writer holds the lock on its copy from open() to its end;
        // the lock is free only when that writer is gone.
        struct stat held, named;
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &held) == 0 && S_ISREG(held.st_mode)
            && ::lstat(name.constData(), &named) == 0 && named.st_ino == held.st_ino && named.st_dev == held.st_dev)
            ::unlink(name.constData());
        ::close(fd);
    }
}

bool SaveFile::putInPlace()
{
    const QFileInfo info(path_);
    const QByteArray folder = QFile::encodeName(info.absolutePath());
    long max = ::pathconf(folder.constData(), _PC_NAME_MAX);
    if (max <= 0)
        max = 255;
    const bool withTarget = QFile::encodeName(info.fileName()).size() + 1 + 1 + CopyMark.size() + 20 + 7 <= max;
    const QByteArray source = QFile::encodeName(writablePath());
    QByteArray copy;
    int linked = -1;
    for (int attempt = 0; attempt < 16 && linked != 0; ++attempt) {
        copy = QFile::encodeName(copyName(info.absolutePath(), info.fileName(), withTarget));
        linked = ::linkat(AT_FDCWD, source.constData(), AT_FDCWD, copy.constData(), AT_SYMLINK_FOLLOW);
        if (linked != 0 && errno != EEXIST)
            break;
    }
    if (linked != 0) {
        error_ = systemReason(errno);
        return false;
    }
    if (std::rename(copy.constData(), QFile::encodeName(path_).constData()) != 0) {
        const int error = errno;
        ::unlink(copy.constData());
        error_ = systemReason(error);
        return false;
    }
    return true;
}

SaveFile::SaveFile(const QString& target) : target_(target)
{
    if (isStream(target)) {
        kind_ = Kind::Device;
        path_ = QFileInfo(target).absoluteFilePath();
        return;
    }
    path_ = followLinks(target);
    shortName_ = writtenAs(path_);
    file_.setFileName(shortName_.isEmpty() ? path_ : shortName_);
}

SaveFile::SaveFile(int descriptor, const QString& name) : target_(name), kind_(Kind::Descriptor), descriptor_(descriptor)
{
}

QFileDevice& SaveFile::writtenIn()
{
    if (streams())
        return spool_;
    return file_;
}

const QFileDevice& SaveFile::writtenIn() const
{
    if (streams())
        return spool_;
    return file_;
}

qint64 SaveFile::size() const
{
    if (delivered_ >= 0)
        return delivered_;
    return output_ ? output_->size() : writtenIn().size();
}

QIODevice& SaveFile::device()
{
    if (output_)
        return *output_;
    return writtenIn();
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
    if (streams()) {
        // Asked now, before the long work; the target itself is opened
        // only to take the bytes (a FIFO's open waits for its reader).
        if (kind_ == Kind::Device && ::access(QFile::encodeName(path_).constData(), W_OK) != 0) {
            error_ = systemReason(errno);
            return false;
        }
        const int fd = unnamedFile();
        if (fd < 0) {
            error_ = systemReason(errno) + QStringLiteral(" (na pasta temporária)");
            return false;
        }
        if (!spool_.open(fd, QIODevice::ReadWrite, QFileDevice::AutoCloseHandle)) {
            ::close(fd);
            error_ = spool_.errorString();
            return false;
        }
        output_ = std::make_unique<Output>(fd);
        return true;
    }
    removeLeftovers(path_);
    if (!file_.open(QIODevice::WriteOnly))
        return false;
    // An unnamed file gets its name at commit, under a name of this
    // writer's own, locked for as long as this writer lives so that no
    // other run takes it for a leftover.
    struct stat own;
    unnamed_ = ::fstat(file_.handle(), &own) == 0 && own.st_nlink == 0;
    if (unnamed_)
        ::flock(file_.handle(), LOCK_EX | LOCK_NB);
    // QSaveFile gives an existing target's mode to the file that replaces
    // it; under a short name it cannot see the target, so the mode is given
    // here.
    struct stat st;
    if (!shortName_.isEmpty() && ::stat(QFile::encodeName(path_).constData(), &st) == 0)
        ::fchmod(file_.handle(), st.st_mode & 07777);
    output_ = std::make_unique<Output>(file_.handle());
    return true;
}

QString SaveFile::writablePath() const
{
    return QStringLiteral("/proc/self/fd/%1").arg(writtenIn().handle());
}

bool SaveFile::rewind()
{
    return output_ && output_->discard();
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
    // The reason the system gave when it refused a write, whenever asked.
    if (output_ && output_->refused())
        return systemReason(output_->refused());
    return writtenIn().errorString();
}

bool SaveFile::sync()
{
    QFileDevice& f = writtenIn();
    if (!f.isOpen()) {
        if (error_.isEmpty())
            error_ = f.errorString();
        return false;
    }
    if (!error_.isEmpty())
        return false;
    if (!output_->push()) {
        error_ = systemReason(output_->refused());
        return false;
    }
    if (f.error() != QFileDevice::NoError) {
        error_ = f.errorString();
        return false;
    }
    // The bytes of a streamed target wait in a file that is dropped anyway.
    if (streams())
        return true;
    // A delayed allocation may find the disk full only now; QSaveFile's own
    // sync ignores that.
    if (::fsync(file_.handle()) != 0 && errno != EINVAL && errno != EROFS) {
        error_ = systemReason(errno);
        return false;
    }
    return true;
}

bool SaveFile::deliver()
{
    int fd = descriptor_;
    if (kind_ == Kind::Device) {
        do
            fd = ::open(QFile::encodeName(path_).constData(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
        while (fd < 0 && errno == EINTR);
        if (fd < 0) {
            error_ = systemReason(errno);
            return false;
        }
    }
    bool ok = spool_.seek(0);
    int refused = 0;
    qint64 sent = 0;
    QByteArray chunk;
    while (ok && !(chunk = spool_.read(1 << 20)).isEmpty()) {
        if (!writeAll(fd, chunk.constData(), chunk.size())) {
            refused = errno;
            ok = false;
            break;
        }
        sent += chunk.size();
    }
    if (refused)
        error_ = systemReason(refused);
    else if (!ok || spool_.error() != QFileDevice::NoError) {
        error_ = spool_.errorString();
        ok = false;
    }
    // A device that takes no sync (a terminal, a pipe) says EINVAL.
    if (ok && ::fsync(fd) != 0 && errno != EINVAL && errno != EROFS) {
        error_ = systemReason(errno);
        ok = false;
    }
    if (kind_ == Kind::Device && ::close(fd) != 0 && ok && errno != EINTR) {
        error_ = systemReason(errno);
        ok = false;
    }
    spool_.close();
    if (ok)
        delivered_ = sent;
    return ok;
}

bool SaveFile::commit()
{
    if (streams()) {
        if (!sync()) {
            spool_.close();
            return false;
        }
        return deliver();
    }
    if (!sync()) {
        file_.cancelWriting();
        return false;
    }
    const qint64 written = file_.size();
    if (unnamed_) {
        const bool placed = putInPlace();
        // Closes the file; with no name of its own, nothing is removed.
        file_.cancelWriting();
        file_.commit();
        if (!placed)
            return false;
        shortName_.clear();
        delivered_ = written;
        return true;
    }
    if (!file_.commit()) {
        error_ = file_.errorString();
        return false;
    }
    // rename() replaces the target in one step, as QSaveFile does.
    if (!shortName_.isEmpty()
        && std::rename(QFile::encodeName(shortName_).constData(), QFile::encodeName(path_).constData()) != 0) {
        error_ = systemReason(errno);
        return false;
    }
    shortName_.clear();
    delivered_ = written;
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

SaveFile* SaveFile::commitTogether(SaveFile& firstGiven, SaveFile& secondGiven)
{
    // Both whole and on disk before either goes in place; that also keeps
    // the time between the two renames short.
    for (SaveFile* f : {&firstGiven, &secondGiven})
        if (!f->sync()) {
            for (SaveFile* g : {&firstGiven, &secondGiven})
                if (g->streams())
                    g->spool_.close();
                else
                    g->file_.cancelWriting();
            return f;
        }
    // A target written into cannot be put back; one that is replaced can:
    // the one written into goes first, so that its refusal leaves the other
    // as it was.
    const bool swap = !firstGiven.streams() && secondGiven.streams();
    SaveFile& first = swap ? secondGiven : firstGiven;
    SaveFile& second = swap ? firstGiven : secondGiven;
    // The first target as it is now, held open: once replaced, its contents
    // stay readable here to be put back.
    QFile earlier(first.path_);
    const bool existed = !first.streams() && QFileInfo::exists(first.path_);
    const bool readable = existed && earlier.open(QIODevice::ReadOnly);
    if (!first.commit()) {
        if (second.streams())
            second.spool_.close();
        else
            second.file_.cancelWriting();
        return &first;
    }
    if (second.commit())
        return nullptr;

    if (first.streams()) {
        second.error_ += QStringLiteral("; '%1' já recebeu o seu conteúdo").arg(first.target_);
        return &second;
    }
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
