/*
 * Turns laid-out pages into PDF content streams and image objects. write() walks a page's items in
 * order and appends operators to content_, converting millimetres from the paper's top into points
 * from its bottom. Members such as fill_, curFace_ and lineWidth_ mirror the graphics state a
 * reader would have at that point, so an operator goes out when its value changes; they hold
 * within one stream and resetState() must precede the next. Paths and XObjects cannot stand inside
 * a text object, hence the endText() calls before them. writeTotals() and imageResources() rely on
 * what the pages recorded, so they come after the last page.
 */
#include "platform/report_engine/PdfContent_p.h"

#include "platform/report_engine/Document.h"
#include "platform/report_engine/PdfObjects_p.h"

#include <QImage>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace rpt::detail {

namespace {

// Thinnest rule, as the painter devices draw it (one pixel at 1200 dpi).
constexpr double MinPenPt = 72.0 / 1200.0;

// `op` selects the target: "rg" sets the fill colour, "RG" the stroke colour. Components are
// scaled from 0-255 to 0-1, so 128 becomes 0.502; alpha is dropped, and callers skip fully
// transparent items themselves.
void appendColor(std::string& out, QRgb c, const char* op)
{
    appendNumber(out, qRed(c) / 255.0, 3);
    out += ' ';
    appendNumber(out, qGreen(c) / 255.0, 3);
    out += ' ';
    appendNumber(out, qBlue(c) / 255.0, 3);
    out += ' ';
    out += op;
    out += '\n';
}

// The colour components of a baseline or progressive 8-bit JPEG, from its
// frame header; 0 when it is none.
int jpegComponents(const QByteArray& file)
{
    const auto* d = reinterpret_cast<const quint8*>(file.constData());
    const qsizetype n = file.size();
    // Starts past the two-byte start-of-image marker. An empty array fails the loop's length test
    // at once and gives 0.
    qsizetype i = 2;
    while (i + 4 <= n && d[i] == 0xff) {
        const quint8 marker = d[i + 1];
        const qsizetype length = d[i + 2] << 8 | d[i + 3];
        // Frame header layout from `i`: marker (2 bytes), length (2), precision (1), height (2),
        // width (2), component count (1). That puts the precision at i + 4 and the count at i + 9.
        if (marker == 0xc0 || marker == 0xc1 || marker == 0xc2)
            return i + 10 <= n && d[i + 4] == 8 ? d[i + 9] : 0;
        // End of image or start of scan means no frame header came first. A length counts its own
        // two bytes, so a value below 2 is malformed.
        if (marker == 0xd9 || marker == 0xda || length < 2)
            return 0;
        // The length leaves out the marker's two bytes: a segment at 2 with length 16 is followed
        // by one at 20.
        i += 2 + length;
    }
    return 0;
}

} // namespace

PdfContent::PdfContent(PdfObjects& objects, PdfFonts& fonts, const Document& doc)
    : objects_(objects), fonts_(fonts), doc_(doc)
{
}

// Matches the caches to the start of a new stream. The -1 values and cleared flags equal no real
// setting, so the first use of a colour, font or line width is written out.
void PdfContent::resetState()
{
    content_.clear();   // keeps its room for the next page
    inText_ = false;
    invisible_ = false;
    curFace_ = -1;
    curSize_ = 0;
    fillSet_ = strokeSet_ = false;
    lineWidth_ = -1;
}

void PdfContent::fillColor(QRgb c)
{
    if (!fillSet_ || c != fill_) {
        appendColor(content_, c, "rg");
        fill_ = c;
        fillSet_ = true;
    }
}

void PdfContent::stroke(QRgb c, double width)
{
    if (!strokeSet_ || c != stroke_) {
        appendColor(content_, c, "RG");
        stroke_ = c;
        strokeSet_ = true;
    }
    // Widths are in points and at least 0.06, so a width of 0 still gives a visible rule. The
    // clamp comes before the comparison, so two widths below the minimum count as the same one.
    width = std::max(MinPenPt, width);
    if (width != lineWidth_) {
        appendNumber(content_, width, 3);
        content_ += " w\n";
        lineWidth_ = width;
    }
}

// Appends a rectangle path without painting it; the caller follows with "f" or "S". PDF wants the
// lower left corner measured upwards: with a page 842 points high, y = 10 and h = 15.4 mm, the
// bottom edge is 25.4 mm or 72 points down, at 770.
void PdfContent::rect(double x, double y, double w, double h, double pageHeight)
{
    appendNumber(content_, x * PtPerMm);
    content_ += ' ';
    appendNumber(content_, pageHeight - (y + h) * PtPerMm);
    content_ += ' ';
    appendNumber(content_, w * PtPerMm);
    content_ += ' ';
    appendNumber(content_, h * PtPerMm);
    content_ += " re ";
}

// Draws one text in three steps: the shaped runs as text, then boxes for characters in no face,
// then underline and strike-out bars. The caller has checked that the font index is known and the
// text is not empty.
void PdfContent::text(const PageItem& it, double pageHeight)
{
    // The start of the text where Qt puts it: on a 1/64 pixel at 1200 dpi.
    const auto snap = [](double mm) { return std::round(mm / 25.4 * MeasureDpi * 64.0) / (64.0 * MeasureDpi) * 72.0; };
    // For example, 10 mm is 30236.22 steps of 1/64 pixel, rounded to 30236, which is 28.34625
    // points.
    const double x = snap(it.x);
    const double y = pageHeight - snap(it.y);
    if (!inText_) {
        content_ += "BT\n";
        inText_ = true;
    }
    fillColor(it.color);
    // Tm sets an absolute position, so consecutive texts can share one BT block without depending
    // on where the previous one ended.
    content_ += "1 0 0 1 ";
    appendNumber(content_, x, 4);
    content_ += ' ';
    appendNumber(content_, y, 4);
    content_ += " Tm\n";

    const double size = fonts_.size(it.font);
    fonts_.shape(it.font, it.text, shaped_);
    qsizetype start = 0;
    bool anyMissing = false;
    for (const ShapedText::Run& run : shaped_.runs) {
        // Font and size outlast ET, so the cached pair stays valid when a path interrupts the
        // text. The variant alone is not enough to compare, since `size` comes from the report's
        // font.
        if (run.variant != curFace_ || size != curSize_) {
            const QByteArray& resource = fonts_.resource(run.variant);
            content_.append(resource.constData(), size_t(resource.size()));
            content_ += ' ';
            appendNumber(content_, size, 3);
            content_ += " Tf\n";
            curFace_ = run.variant;
            curSize_ = size;
        }
        const bool missing = fonts_.isMissing(run.variant);
        anyMissing = anyMissing || missing;
        // The render mode also outlasts ET, so it must be switched back to 0 before the next
        // visible run, even one in a later item.
        if (missing != invisible_) {
            content_ += missing ? "3 Tr\n" : "0 Tr\n";
            invisible_ = missing;
        }
        content_ += '(';
        // Runs store just their end; the start is the previous run's end. Ends of 4 and 10 give
        // bytes 0-3 and 4-9. Tj moves the text position on, so the next run needs no Tm.
        content_.append(shaped_.glyphs, size_t(start), size_t(run.end - start));
        content_ += ") Tj\n";
        start = run.end;
    }

    // Characters in no face: readers leave their glyph undrawn, so the
    // text went invisible and the face's box is drawn where each one is.
    if (anyMissing) {
        endText();
        // Set before the "q" below: a colour set between q and Q would be undone by Q while fill_
        // still claimed it.
        fillColor(it.color);
        for (const ShapedText::Run& run : shaped_.runs) {
            if (fonts_.isMissing(run.variant)) {
                const double advance = fonts_.missingAdvance(run.variant);
                const QByteArray& box = fonts_.missingGlyph(run.variant);
                for (int k = 0; k < run.count; ++k) {
                    content_ += "q ";
                    appendNumber(content_, size / 1000.0, 4);
                    content_ += " 0 0 ";
                    appendNumber(content_, size / 1000.0, 4);
                    content_ += ' ';
                    // Advances are in 1/1000 em. At size 10, with a run starting at 1200 and an
                    // advance of 600, the third box (k = 2) lies 2400 * 10 / 1000 = 24 points
                    // right of x.
                    appendNumber(content_, x + (run.start + double(k) * advance) * size / 1000.0, 4);
                    content_ += ' ';
                    appendNumber(content_, y, 4);
                    content_ += " cm ";
                    content_.append(box.constData(), size_t(box.size()));
                    content_ += "f Q\n";
                }
            }
        }
    }

    const bool underline = fonts_.underline(it.font), strikeOut = fonts_.strikeOut(it.font);
    if (underline || strikeOut) {
        const Decorations lines = fonts_.decorations(it.font);
        const double width = shaped_.advance * size / 1000.0;
        const double thickness = std::max(MinPenPt, lines.thickness);
        endText();
        fillColor(it.color);
        auto bar = [&](double offset) {
            appendNumber(content_, x);
            content_ += ' ';
            // The offset names the middle of the bar, so its lower edge is half a thickness below.
            appendNumber(content_, y + offset - thickness / 2);
            content_ += ' ';
            appendNumber(content_, width);
            content_ += ' ';
            appendNumber(content_, thickness, 3);
            content_ += " re f\n";
        };
        if (underline)
            bar(lines.underline);
        if (strikeOut)
            bar(lines.strikeOut);
    }
}

// Returns the object of image `index`, writing it on first use. The caller has checked the index
// and that the image is not null. Nothing is added to content_, so this can run in the middle of a
// page.
int PdfContent::image(int index)
{
    if (size_t(index) >= imageObjects_.size())
        imageObjects_.resize(size_t(index) + 1, 0);
    int& object = imageObjects_[size_t(index)];
    if (object)
        return object;
    object = objects_.reserve();
    const QImage& src = doc_.images[size_t(index)];
    // A JPEG file goes in as it is, when its colours are grey or RGB.
    const QByteArray jpeg = size_t(index) < doc_.imageFiles.size() ? doc_.imageFiles[size_t(index)] : QByteArray();
    // Other counts, such as four-component CMYK, give way to the decoded pixels below.
    const int components = jpegComponents(jpeg);
    if (components == 1 || components == 3) {
        objects_.stream(object, jpeg.constData(), jpeg.size(),
                        " /Type /XObject /Subtype /Image /Width " + QByteArray::number(src.width()) + " /Height "
                            + QByteArray::number(src.height()) + " /BitsPerComponent 8 /ColorSpace "
                            + (components == 1 ? "/DeviceGray" : "/DeviceRGB") + " /Filter /DCTDecode",
                        PdfObjects::Deflate::No);
        return object;
    }
    const bool alpha = src.hasAlphaChannel();
    // ARGB32 is not premultiplied: the colours must stay unscaled because the soft mask applies
    // the alpha when the image is drawn.
    const QImage img = src.convertToFormat(alpha ? QImage::Format_ARGB32 : QImage::Format_RGB888);
    const int w = img.width(), h = img.height();
    QByteArray rgb(qsizetype(w) * h * 3, Qt::Uninitialized);
    QByteArray mask;
    if (alpha)
        mask.resize(qsizetype(w) * h);
    for (int y = 0; y < h; ++y) {
        char* out = rgb.data() + qsizetype(y) * w * 3;
        if (alpha) {
            const auto* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
            for (int x = 0; x < w; ++x) {
                out[3 * x] = char(qRed(line[x]));
                out[3 * x + 1] = char(qGreen(line[x]));
                out[3 * x + 2] = char(qBlue(line[x]));
                mask[qsizetype(y) * w + x] = char(qAlpha(line[x]));
            }
        } else {
            // Copied row by row because QImage pads scan lines to 4 bytes: 5 pixels are 15 bytes
            // in `rgb` but 16 in the image.
            std::memcpy(out, img.constScanLine(y), size_t(w) * 3);
        }
    }
    QByteArray dict = " /Type /XObject /Subtype /Image /Width " + QByteArray::number(w) + " /Height "
        + QByteArray::number(h) + " /BitsPerComponent 8";
    int smask = 0;
    if (alpha) {
        smask = objects_.reserve();
        // The mask shares the size entries in `dict`, which gets its own colour space just
        // afterwards.
        objects_.stream(smask, mask.constData(), mask.size(), dict + " /ColorSpace /DeviceGray");
    }
    dict += " /ColorSpace /DeviceRGB";
    if (smask)
        dict += " /SMask " + QByteArray::number(smask) + " 0 R";
    objects_.stream(object, rgb.constData(), rgb.size(), dict);
    return object;
}

int PdfContent::write(const Page& page, double pageHeight)
{
    resetState();

    for (const PageItem& it : page.items) {
        switch (it.type) {
        case PageItem::Type::Text:
            if (qAlpha(it.color) && !it.text.isEmpty() && it.font < fonts_.count())
                text(it, pageHeight);
            break;
        case PageItem::Type::Line:
            if (!qAlpha(it.color))
                break;
            // Skipped items break out before this, leaving the text object open for the next text.
            endText();
            stroke(it.color, it.penWidth);
            appendNumber(content_, it.x * PtPerMm);
            content_ += ' ';
            appendNumber(content_, pageHeight - it.y * PtPerMm);
            content_ += " m ";
            appendNumber(content_, (it.x + it.w) * PtPerMm);
            content_ += ' ';
            appendNumber(content_, pageHeight - (it.y + it.h) * PtPerMm);
            content_ += " l S\n";
            break;
        case PageItem::Type::Rect:
            endText();
            // Fill first, so that the border is painted over its edge.
            if (it.hasFill && qAlpha(it.fill)) {
                fillColor(it.fill);
                rect(it.x, it.y, it.w, it.h, pageHeight);
                content_ += "f\n";
            }
            if (it.hasBorder && qAlpha(it.color)) {
                stroke(it.color, it.penWidth);
                rect(it.x, it.y, it.w, it.h, pageHeight);
                content_ += "S\n";
            }
            break;
        case PageItem::Type::Image: {
            if (it.image < 0 || size_t(it.image) >= doc_.images.size() || doc_.images[size_t(it.image)].isNull())
                break;
            endText();
            image(it.image);
            // An image XObject fills the unit square; the matrix stretches it to w by h and puts
            // its lower left corner in place. q and Q confine the matrix to this image.
            content_ += "q ";
            appendNumber(content_, it.w * PtPerMm);
            content_ += " 0 0 ";
            appendNumber(content_, it.h * PtPerMm);
            content_ += ' ';
            appendNumber(content_, it.x * PtPerMm);
            content_ += ' ';
            appendNumber(content_, pageHeight - (it.y + it.h) * PtPerMm);
            content_ += " cm /Im";
            appendInt(content_, it.image);
            content_ += " Do Q\n";
            break;
        }
        case PageItem::Type::PageTotal:
            endText();
            if (it.slot >= totalsDrawn_.size())
                totalsDrawn_.resize(size_t(it.slot) + 1, false);
            // Records that a page refers to this slot, so that writeTotals() makes the form behind
            // the name.
            totalsDrawn_[it.slot] = true;
            content_ += "/Tot";
            appendInt(content_, it.slot);
            content_ += " Do\n";
            break;
        }
    }
    endText();

    const int contents = objects_.reserve();
    objects_.stream(contents, content_.data(), qsizetype(content_.size()), {}, PdfObjects::Deflate::Content);
    return contents;
}

// Call after the last page. Drawing the totals shapes text and so marks more glyphs as used, which
// the font subsets have to include. It also overwrites content_.
QByteArray PdfContent::writeTotals(const std::vector<PageItem>& totals, double pageWidth, double pageHeight,
                                   int resources)
{
    QByteArray entries;
    for (size_t slot = 0; slot < totalsDrawn_.size(); ++slot) {
        if (!totalsDrawn_[slot])
            continue;
        resetState();
        // In the page's own space, so the text lands where the layout put it.
        if (slot < totals.size()) {
            const PageItem& it = totals[slot];
            if (qAlpha(it.color) && !it.text.isEmpty() && it.font < fonts_.count())
                text(it, pageHeight);
            endText();
        }
        QByteArray dict = " /Type /XObject /Subtype /Form /BBox [0 0 ";
        appendNumber(dict, pageWidth);
        dict += ' ';
        appendNumber(dict, pageHeight);
        dict += "] /Resources " + QByteArray::number(resources) + " 0 R";
        const int object = objects_.reserve();
        objects_.stream(object, content_.data(), qsizetype(content_.size()), dict, PdfObjects::Deflate::Content);
        entries += " /Tot" + QByteArray::number(qsizetype(slot)) + ' ' + QByteArray::number(object) + " 0 R";
    }
    return entries;
}

QByteArray PdfContent::imageResources() const
{
    QByteArray xobjects;
    for (size_t i = 0; i < imageObjects_.size(); ++i)
        if (imageObjects_[i])
            xobjects += " /Im" + QByteArray::number(qsizetype(i)) + ' ' + QByteArray::number(imageObjects_[i]) + " 0 R";
    return xobjects;
}

} // namespace rpt::detail
