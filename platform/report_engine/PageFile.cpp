/*
 * Keeps finished pages on disk and brings them back by number. page() encodes a page, deflates it,
 * writes it at end_ and records its place in index_; read() looks that place up, reverses the
 * steps and remembers the result in recent_. finish() comes after the last page and hands over the
 * totals that read() puts into the PageTotal items. Failed system calls leave through failed() as
 * a core::Error naming the folder.
 */
#include "platform/report_engine/PageFile_p.h"

#include "platform/core/Errors.h"
#include "platform/core/SaveFile.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <libdeflate.h>
#include <unistd.h>

namespace rpt::detail {

namespace {

// The fastest level: a page's texts and coordinates repeat from line to
// line, and it shrinks them several times for a small part of the time the
// page took to lay out.
constexpr int Level = 1;

// A file without a name in `folder`; -1 and errno on failure.
int unnamedFile(const QString& folder)
{
    const QByteArray path = QFile::encodeName(folder);
    // A missing folder also gives ENOENT here; the fallback then fails in its turn, and its errno
    // is what the caller reports.
    int fd = ::open(path.constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd >= 0 || (errno != EOPNOTSUPP && errno != EISDIR && errno != ENOENT))
        return fd;
    // A file system without O_TMPFILE: a name for a moment only.
    QByteArray name = path + "/.abt050-XXXXXX";
    fd = ::mkostemp(name.data(), O_CLOEXEC);
    // mkostemp has written the real name over the X's in the buffer; after unlink the data lives
    // until the descriptor is closed.
    if (fd >= 0)
        ::unlink(name.constData());
    return fd;
}

} // namespace

void PageFile::CompressorDeleter::operator()(libdeflate_compressor* c) const
{
    libdeflate_free_compressor(c);
}

void PageFile::DecompressorDeleter::operator()(libdeflate_decompressor* d) const
{
    libdeflate_free_decompressor(d);
}

PageFile::PageFile(const QString& folder)
    : folder_(folder), compressor_(libdeflate_alloc_compressor(Level)),
      decompressor_(libdeflate_alloc_decompressor())
{
    // Checked before the file is opened: a constructor that throws runs no destructor, so an open
    // descriptor would leak.
    if (!compressor_ || !decompressor_)
        throw std::bad_alloc();
    fd_ = unnamedFile(folder);
    if (fd_ < 0)
        failed(errno, false);
}

PageFile::~PageFile()
{
    if (fd_ >= 0)
        ::close(fd_);
}

void PageFile::failed(int error, bool reading) const
{
    const QString text = reading ? QCoreApplication::translate("rpt::Report",
                                                               "Não foi possível ler as páginas do relatório guardadas "
                                                               "na pasta temporária \"%1\": %2")
                                 : QCoreApplication::translate("rpt::Report",
                                                               "Não foi possível guardar as páginas do relatório na "
                                                               "pasta temporária \"%1\": %2");
    throw core::Error(text.arg(QDir::toNativeSeparators(folder_), core::SaveFile::systemReason(error)));
}

QByteArray PageFile::encode(const Page& page)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // Without this QDataStream would write a float as eight bytes. decode() must set the same
    // precision and read the fields in the same order and widths, or later fields would be taken
    // from the wrong place.
    out.setFloatingPointPrecision(QDataStream::SinglePrecision);
    out << quint32(page.items.size());
    for (const PageItem& it : page.items) {
        out << quint8(it.type) << it.font << it.hasFill << it.hasBorder << it.slot << it.x << it.y << it.w << it.h
            << it.penWidth << it.color << it.fill << qint32(it.image) << it.text;
    }
    return bytes;
}

Page PageFile::decode(const QByteArray& bytes)
{
    QDataStream in(bytes);
    in.setFloatingPointPrecision(QDataStream::SinglePrecision);
    quint32 count = 0;
    in >> count;
    Page page;
    page.items.reserve(count);
    for (quint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
        PageItem it;
        quint8 type = 0;
        qint32 image = -1;
        in >> type >> it.font >> it.hasFill >> it.hasBorder >> it.slot >> it.x >> it.y >> it.w >> it.h >> it.penWidth
            >> it.color >> it.fill >> image >> it.text;
        it.type = PageItem::Type(type);
        it.image = image;
        page.items.push_back(std::move(it));
    }
    // A buffer that ends too soon sets the stream status and stops the loop early; such a partial
    // page is not returned.
    if (in.status() != QDataStream::Ok || page.items.size() != count)
        throw core::Error(QCoreApplication::translate("rpt::Report", "Uma página do relatório guardada na pasta "
                                                                     "temporária não pôde ser lida."));
    return page;
}

void PageFile::page(const Document&, int index, Page& page)
{
    const QByteArray raw = encode(page);
    const size_t bound = libdeflate_deflate_compress_bound(compressor_.get(), size_t(raw.size()));
    if (packed_.size() < qsizetype(bound))
        packed_.resize(qsizetype(bound));
    const size_t size = libdeflate_deflate_compress(compressor_.get(), raw.constData(), size_t(raw.size()),
                                                    packed_.data(), bound);
    if (size == 0)
        throw std::bad_alloc();
    // Pages come in order; each goes after the last.
    Q_ASSERT(index == count());
    const char* p = packed_.constData();
    size_t left = size;
    // end_ moves only once the whole page is written, so after a failed write the next page starts
    // at the same offset, over the partial bytes.
    off_t at = off_t(end_);
    while (left > 0) {
        const ssize_t n = ::pwrite(fd_, p, left, at);
        if (n < 0 && errno == EINTR)
            continue;
        // A write of zero bytes sets no errno, so it is reported as a full disk instead of being
        // retried forever.
        if (n <= 0)
            failed(n < 0 ? errno : ENOSPC, false);
        p += n;
        left -= size_t(n);
        at += n;
    }
    // With deflated pages of 900 and 700 bytes, the entries get offsets 0 and 900, and end_
    // finishes at 1600.
    index_.push_back({end_, quint32(size), quint32(raw.size())});
    end_ += size;
    page = Page();
}

void PageFile::finish(const Document&, int, const std::vector<PageItem>& totals)
{
    totals_ = totals;
    // Pages read before the total was known are read again with it.
    recent_.clear();
}

std::shared_ptr<const Page> PageFile::read(int index) const
{
    if (index < 0 || index >= count())
        return nullptr;
    for (size_t i = 0; i < recent_.size(); ++i) {
        if (recent_[i].first != index)
            continue;
        // Moves the hit to the front and keeps the order of the others: with pages 7, 4, 9, 2
        // held, asking for 9 leaves 9, 7, 4, 2.
        std::rotate(recent_.begin(), recent_.begin() + qsizetype(i), recent_.begin() + qsizetype(i) + 1);
        return recent_.front().second;
    }
    const Where& w = index_[size_t(index)];
    QByteArray packed(qsizetype(w.size), Qt::Uninitialized);
    char* p = packed.data();
    size_t left = w.size;
    off_t at = off_t(w.offset);
    while (left > 0) {
        const ssize_t n = ::pread(fd_, p, left, at);
        if (n < 0 && errno == EINTR)
            continue;
        // Zero means the file ended before the page did, which sets no errno.
        if (n <= 0)
            failed(n < 0 ? errno : EIO, true);
        p += n;
        left -= size_t(n);
        at += n;
    }
    QByteArray raw(qsizetype(w.rawSize), Qt::Uninitialized);
    size_t got = 0;
    // Given a place for the size, libdeflate accepts output shorter than the buffer, so got is
    // compared with rawSize as well.
    if (libdeflate_deflate_decompress(decompressor_.get(), packed.constData(), size_t(packed.size()), raw.data(),
                                      size_t(raw.size()), &got)
            != LIBDEFLATE_SUCCESS
        || got != w.rawSize)
        failed(EIO, true);
    auto page = std::make_shared<Page>(decode(raw));
    // A total replaces the whole item, position included; until finish() supplies them, the items
    // stay as they were written.
    if (!totals_.empty())
        for (PageItem& it : page->items)
            if (it.type == PageItem::Type::PageTotal && it.slot < totals_.size())
                it = totals_[it.slot];
    if (recent_.size() >= Recent)
        recent_.pop_back();
    recent_.insert(recent_.begin(), {index, page});
    return page;
}

} // namespace rpt::detail
