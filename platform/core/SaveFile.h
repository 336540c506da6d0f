#pragma once
// A file written aside and put in place only when whole (QSaveFile): until
// commit() the target keeps its earlier contents, and a writer that gives up
// (an error, a cancel) leaves nothing behind. On Linux the file being written
// has no name until commit (QSaveFile opens it with O_TMPFILE) and its writer
// holds a lock (flock) on it. commit() links it beside the target as
// ".NAME.abt050-PID-XXXXXX" (".abt050-PID-XXXXXX" for a name too long for
// that) and renames that over the target. So a kill -9 before the link
// leaves nothing, one between the link and the rename leaves that whole copy
// (the target as it was), one after leaves the new target. open() removes
// such copies beside its target whose lock is free (their writer is gone);
// a live writer's copy stays. On a file system without O_TMPFILE, QSaveFile
// names the file after the target plus a few characters, which a kill
// leaves and nothing removes.
//
// The file written is the one the target name reaches: a symbolic link is
// followed (as QSaveFile does), so the link stays a link and the file it
// points to is replaced. A new file gets the permissions the umask gives; an
// existing one keeps its mode.
//
// A target name at the file system's limit cannot take QSaveFile's temporary
// suffix, so such a file is written under a short name beside it and renamed
// over the target.
//
// A write cut short (a full disk, a file size limit) is reported with the
// reason the system gave it, not Qt's "Unknown error", and such a file is
// never put in place, even when its writer let the short count pass:
// commit() flushes and syncs first and refuses on any failure (Qt's own
// commit ignores a failed last flush and sync).
//
// A target that exists and is not a regular file (a FIFO, a character
// device such as a printer's or /dev/null) is never replaced: what was
// written goes into it at commit(), and a write it refuses (/dev/full's
// ENOSPC, a reader gone) is a failure. So is an open descriptor (standard
// output). Until then the bytes wait in a temporary file without a name
// (in the system's temporary folder), so that such a target too gets
// nothing unless the whole file was written, and a writer may rewind.
#include <QFile>
#include <QSaveFile>
#include <QString>

#include <memory>

namespace core {

class SaveFile {
public:
    explicit SaveFile(const QString& target);
    // Writes into `descriptor`, open for writing and not owned (standard
    // output); `name` is what messages call it.
    SaveFile(int descriptor, const QString& name);
    ~SaveFile();
    SaveFile(const SaveFile&) = delete;
    SaveFile& operator=(const SaveFile&) = delete;

    bool open();
    // What a writer writes into (owned here, open from open() on).
    QIODevice& device();
    // A path by which a writer that only takes a path (a library) writes this
    // same file itself while it is open: its descriptor's entry in /proc, so
    // that the file keeps having no name. Whatever that writer wrote is
    // committed as if written through device(). Linux only.
    QString writablePath() const;
    // Drops what was written so far, to write the file afresh.
    bool rewind();
    // Syncs, then replaces the target. False (see errorString()) on failure;
    // the target is then as it was.
    bool commit();
    // Puts two files in place together: neither is, unless both were written
    // whole and synced. Then `first` replaces its target and `second` its
    // own. Returns the file that failed (its errorString() says why), null
    // when both are in place.
    //
    // The two renames are not one step. When the second cannot take its
    // place after the first did, the first target is put back as it was
    // before (its earlier contents, read from the file as it was opened
    // before the rename, written whole again under its mode; a target that
    // did not exist is removed), and the second's errorString() says whether
    // that worked. Not guaranteed: a kill, a crash or a power loss between
    // the two renames leaves the first file new and the second as it was,
    // each of them whole (and the second's named copy when the kill came
    // between its link and its rename); a restored first file is a new file with the old
    // contents (other hard links keep the new ones).
    //
    // A target written in place (see streams()) cannot be put back: such a
    // target goes before a file that replaces its own, and when two such
    // targets are given and the second fails, the first has its bytes.
    static SaveFile* commitTogether(SaveFile& first, SaveFile& second);
    QString errorString() const;

    // The target is written into (a FIFO, a device, a descriptor), not
    // replaced.
    bool streams() const { return kind_ != Kind::Replace; }
    // Bytes written so far; after commit(), the bytes the target received.
    qint64 size() const;

    // The name as given.
    const QString& target() const { return target_; }
    // The file a write to `target` replaces: symbolic links followed, its
    // folder canonical when it exists. Two names with the same final path
    // are the same file.
    static QString finalPath(const QString& target);
    // The system's reason for an errno value, in the users' words for the
    // errors a full or limited disk gives.
    static QString systemReason(int error);

private:
    class Output;
    enum class Kind { Replace, Device, Descriptor };
    QFileDevice& writtenIn();
    const QFileDevice& writtenIn() const;
    // Copies the waiting bytes into the target; false with error_ set.
    bool deliver();
    // Flushes and syncs; false with error_ set on failure.
    bool sync();
    // Writes `earlier` (the first target as it was) back in its place.
    QString restore(QFile& earlier);
    // Links the unnamed file under a named copy beside the target and
    // renames that over it; false with error_ set.
    bool putInPlace();
    // Removes the named copies of `path` that killed writers left.
    static void removeLeftovers(const QString& path);

    QString target_;
    QString path_;        // where the file goes: links followed
    QString shortName_;   // empty: QSaveFile writes path_ directly
    QSaveFile file_;
    bool unnamed_ = false;  // file_ has no name until commit (O_TMPFILE)
    Kind kind_ = Kind::Replace;
    int descriptor_ = -1;   // Kind::Descriptor: the one written into
    QFile spool_;           // a streamed target's bytes until commit()
    qint64 delivered_ = -1;
    std::unique_ptr<Output> output_;
    // The reason of a failure other than a write refused (see Output).
    QString error_;
};

} // namespace core
