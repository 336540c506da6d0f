#pragma once
// A file written aside and put in place only when whole (QSaveFile): until
// commit() the target keeps its earlier contents, and a writer that gives up
// (an error, a cancel) leaves nothing behind. QSaveFile names its temporary
// file after the target plus a few characters; a target name at the file
// system's limit cannot take them, so such a file is written under a short
// name beside it and renamed over the target.
#include <QSaveFile>
#include <QString>
#include <memory>

namespace core {

class SaveFile {
public:
    explicit SaveFile(const QString& target);
    ~SaveFile();
    SaveFile(const SaveFile&) = delete;
    SaveFile& operator=(const SaveFile&) = delete;

    bool open();
    QIODevice& device() { return file_; }
    // Syncs, then replaces the target. False (see errorString()) on failure;
    // the target is then as it was.
    bool commit();
    QString errorString() const;

private:
    QString target_;
    QString shortName_;   // empty: QSaveFile writes the target directly
    QSaveFile file_;
    QString error_;
};

} // namespace core
