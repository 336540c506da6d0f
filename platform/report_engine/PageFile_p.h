#pragma once
// The screen's pages of a long report kept out of memory: each page, once
// whole, is encoded (every field of every item, texts whole), deflated and
// appended to a file without a name in a temporary folder, and read back
// when it is shown, printed or searched. In memory stay only where each
// page lies (16 bytes a page) and the few pages read last. The rows are not
// read again to show a page: what was laid out is what comes back.
#include "platform/report_engine/Document.h"

#include <QString>
#include <memory>
#include <vector>

struct libdeflate_compressor;
struct libdeflate_decompressor;

namespace rpt::detail {

class PageFile final : public PageSink {
public:
    // Opens the file in `folder`; a folder that cannot take one is a
    // core::Error that names it and says why.
    explicit PageFile(const QString& folder);
    ~PageFile() override;
    PageFile(const PageFile&) = delete;
    PageFile& operator=(const PageFile&) = delete;

    bool begin(const Document&) override { return true; }
    // Writes the page at the end of the file; a write the folder refuses (a
    // full disk, a size limit) is a core::Error, and the page is not
    // counted.
    void page(const Document& doc, int index, Page& page) override;
    // Keeps the page totals, placed on the pages as they are read back.
    void finish(const Document& doc, int pageCount, const std::vector<PageItem>& totals) override;

    int count() const { return int(index_.size()); }
    // Page `index` as the layout made it (its page totals placed once the
    // layout ended); null outside the pages written. A read that fails is a
    // core::Error.
    std::shared_ptr<const Page> read(int index) const;

    // The encoding of a page's items, and back (exact: every field).
    static QByteArray encode(const Page& page);
    static Page decode(const QByteArray& bytes);

private:
    struct Where {
        quint64 offset = 0;
        quint32 size = 0;       // deflated
        quint32 rawSize = 0;    // encoded
    };
    [[noreturn]] void failed(int error, bool reading) const;

    QString folder_;
    int fd_ = -1;
    quint64 end_ = 0;
    std::vector<Where> index_;
    std::vector<PageItem> totals_;
    struct CompressorDeleter {
        void operator()(libdeflate_compressor* c) const;
    };
    struct DecompressorDeleter {
        void operator()(libdeflate_decompressor* d) const;
    };
    std::unique_ptr<libdeflate_compressor, CompressorDeleter> compressor_;
    std::unique_ptr<libdeflate_decompressor, DecompressorDeleter> decompressor_;
    QByteArray packed_;   // reused between pages
    // The pages read last, most recent first: the viewer repaints the page
    // shown many times, and paging back and forth comes back to them.
    static constexpr size_t Recent = 4;
    mutable std::vector<std::pair<int, std::shared_ptr<const Page>>> recent_;
};

} // namespace rpt::detail
