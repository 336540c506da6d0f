#pragma once
// Writes laid-out pages straight into a PDF file: each text run one show of
// glyphs in an embedded, subset TrueType or CFF font (with its Unicode map, so
// the text can be searched and copied), widths from the same advances the
// layout measured with. Pages go out as they are drawn; only object offsets
// and the glyphs used per font stay in memory.
//
// The parts, each in its private header: PdfObjects_p.h (objects, streams,
// cross-reference table), PdfFonts_p.h (embedded fonts), PdfContent_p.h
// (page content and images). This front ties them into one document.
#include <QDateTime>
#include <QString>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

class QIODevice;

namespace rpt {

class Document;
struct Page;
struct PageItem;

class PdfWriter {
public:
    // Deflate levels, chosen by measurement. Fonts, Unicode maps and
    // images go in once a file: past 6 they barely shrink while the time
    // grows. Page contents are most of the bytes: on the ten-year analytic
    // report (bench-abt050) 1 deflates them in a third of 6's time for 10 %
    // more bytes (their 28 MB to 5.97 MB against 5.40 MB).
    static constexpr int DefaultLevel = 6;
    static constexpr int ContentLevel = 1;
    // As the level: each kind of stream at its own level above.
    static constexpr int LevelPerStream = -1;

    // Writes into `out`, which the caller opens and keeps open until
    // write() returns. A `level` of 0 to 12 deflates every stream at it.
    explicit PdfWriter(QIODevice& out, int level = LevelPerStream);
    ~PdfWriter();
    PdfWriter(const PdfWriter&) = delete;
    PdfWriter& operator=(const PdfWriter&) = delete;

    void setTitle(const QString& t) { title_ = t; }
    void setCreator(const QString& c) { creator_ = c; }
    void setCreationDate(const QDateTime& d) { created_ = d; }

    // The one way write() fails: what failed. The output written so far is
    // of no use.
    class Error : public std::runtime_error {
    public:
        enum class Cause {
            Device,   // the device took less than it was given (a full disk...)
            Font,     // a font the subsetter cannot take
            Memory,   // no room for the compressor or the subsetter
        };
        Error(Cause cause, const QString& message);
        Cause cause() const noexcept { return cause_; }
        // For Device, the device's own errorString().
        const QString& message() const noexcept { return message_; }

    private:
        Cause cause_;
        QString message_;
    };

    // Writes the whole document; throws Error on failure. `pageDone(done,
    // total)` runs after each page; what it throws (a cancel) stops the
    // writing and passes through as it is.
    void write(const Document& doc, const std::function<void(int, int)>& pageDone = {});

    // The same a page at a time, as a layout hands its pages over
    // (PageSink): begin() once, page() for each, finish() with the texts of
    // the page total (PageSink::finish). `doc` is the same throughout and
    // may gain fonts and images between pages. Throws as write() does.
    void begin(const Document& doc);
    void page(const Document& doc, const Page& page);
    void finish(const Document& doc, const std::vector<PageItem>& totals);

    // Whether the writer can write `doc` faithfully: its fonts have
    // TrueType or CFF outlines. Asked once, before the first page; a face
    // met later for a character the fonts lack never makes it change its
    // mind (see PdfFonts_p.h).
    static bool supports(const Document& doc);

private:
    struct Session;
    std::unique_ptr<Session> s_;
    QIODevice& out_;
    int level_;
    QString title_;
    QString creator_;
    QDateTime created_ = QDateTime::currentDateTime();
};

} // namespace rpt
