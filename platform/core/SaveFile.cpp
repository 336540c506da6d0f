#include "platform/core/SaveFile.h"

#include <QDir>
#include <QFileInfo>
#include <QUuid>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace core {

namespace {

// QSaveFile's temporary name is the target's plus ".XXXXXX".
constexpr int TemporarySuffix = 7;

QString writtenAs(const QString& target)
{
    const QFileInfo info(target);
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

SaveFile::SaveFile(const QString& target) : target_(target), shortName_(writtenAs(target))
{
    file_.setFileName(shortName_.isEmpty() ? target_ : shortName_);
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
    return file_.open(QIODevice::WriteOnly);
}

bool SaveFile::commit()
{
    if (!file_.commit())
        return false;
    if (shortName_.isEmpty())
        return true;
    // rename() replaces the target in one step, as QSaveFile does.
    if (std::rename(QFile::encodeName(shortName_).constData(), QFile::encodeName(target_).constData()) != 0) {
        error_ = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    shortName_.clear();
    return true;
}

QString SaveFile::errorString() const
{
    return error_.isEmpty() ? file_.errorString() : error_;
}

} // namespace core
