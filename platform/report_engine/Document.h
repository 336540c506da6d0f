#pragma once
// A laid-out report: per page a compact list of positioned items whose
// texts were formatted once, at layout. One paintPage() draws a page on any
// device, so what is previewed is what is printed.
#include <QFont>
#include <QImage>
#include <QPointF>
#include <QRgb>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class QPainter;

namespace rpt {

class Report;
namespace detail {
class PageFile;
}

// Coordinates in millimetres from the top left corner of the paper.
struct PageItem {
    // PageTotal: the total page count, unknown until the layout ends; the
    // item names its place (slot), whose text, placed, a PageSink gets at
    // the end and a Document's pages get in place. Only pages of a layout
    // still under way (handed to a sink, or shown while laid out in steps)
    // have one; it draws nothing.
    enum class Type : quint8 { Text, Line, Rect, Image, PageTotal };
    Type type = Type::Text;
    quint8 font = 0;          // index into Document::fonts()
    bool hasFill = false;     // Rect
    bool hasBorder = false;   // Rect
    quint16 slot = 0;         // PageTotal: index into the texts PageSink::finish() gets
    float x = 0, y = 0;       // Text: start of the baseline; others: top left
    float w = 0, h = 0;       // Line: end point offset; Rect, Image: size
    float penWidth = 0;       // points (Line, Rect border)
    QRgb color = 0xff000000;  // text, line or border colour
    QRgb fill = 0xffffffff;
    int image = -1;           // index into Document::images()
    QString text;
};

struct Page {
    std::vector<PageItem> items;
};

class Document {
public:
    double pageWidth = 0;    // mm
    double pageHeight = 0;   // mm
    QString name;
    // The pages held in memory. The screen's pages of a report may wait in
    // a temporary file instead (Report::beginGeneration): this then holds
    // none of their items, and page() reads them back.
    std::vector<Page> pages;
    std::vector<QFont> fonts;    // in points, as printed
    std::vector<QImage> images;
    // Per image, the JPEG file it was read from (empty when none).
    std::vector<QByteArray> imageFiles;
    // Values that printed as InvalidNumberMark (see DisplayFormat.h).
    int invalidValues = 0;

    int pageCount() const;
    // Page `index` (0-based), wherever it is held; null outside the pages.
    // Read back from its file, a page stays valid while the pointer is
    // held; a read that fails is a core::Error.
    std::shared_ptr<const Page> page(int index) const;

    // Draws page `index` (0-based) with its top left corner at `origin`
    // (device pixels), `zoom` times its natural size on the painter's device.
    // A page that cannot be read back from its file is a core::Error.
    void paintPage(int index, QPainter& painter, double zoom = 1.0, QPointF origin = {}) const;

    // The texts of a page in drawing order (what a reader of the page sees);
    // a page total not known yet is left out.
    QStringList pageTexts(int index) const;

private:
    friend class Report;
    std::shared_ptr<const detail::PageFile> file_;
};

// Takes a report's pages one at a time as the layout finishes them, so a
// device that writes a page and lets it go (the PDF file) never holds the
// whole document. The Document it is given holds the page size, the fonts
// and images met so far (more may come with later pages), not the pages.
class PageSink {
public:
    virtual ~PageSink() = default;
    // Before the first page, with every font the report's bands can print
    // already registered. False: the sink takes no page after all, and the
    // layout keeps them all in its Document, as without a sink.
    virtual bool begin(const Document& doc) = 0;
    // Page `index` (from 0), whole but for its PageTotal items; the sink
    // may take its items.
    virtual void page(const Document& doc, int index, Page& page) = 0;
    // After the last page: `totals[slot]` is the text item, placed, of
    // each PageTotal slot the pages named.
    virtual void finish(const Document& doc, int pageCount, const std::vector<PageItem>& totals) = 0;
};

} // namespace rpt
