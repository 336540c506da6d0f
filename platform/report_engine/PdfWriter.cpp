#include "platform/report_engine/PdfWriter.h"

#include "platform/report_engine/Document.h"

#include <QCryptographicHash>
#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QIODevice>
#include <QImage>
#include <QRawFont>
#include <QSet>
#include <QTimeZone>

#include <hb-ot.h>
#include <hb-subset.h>
#include <hb.h>
#include <libdeflate.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <map>
#include <vector>

namespace rpt {

namespace {

constexpr double PtPerMm = 72.0 / 25.4;
// The resolution the layout measures texts at.
constexpr double MeasureDpi = 1200.0;
// Thinnest rule, as the painter devices draw it (one pixel at 1200 dpi).
constexpr double MinPenPt = 72.0 / 1200.0;
constexpr quint32 Unknown = 0xffffffffu;

struct FaceDeleter {
    void operator()(hb_face_t* f) const { hb_face_destroy(f); }
};
struct FontDeleter {
    void operator()(hb_font_t* f) const { hb_font_destroy(f); }
};
struct BlobDeleter {
    void operator()(hb_blob_t* b) const { hb_blob_destroy(b); }
};
struct InputDeleter {
    void operator()(hb_subset_input_t* i) const { hb_subset_input_destroy(i); }
};
struct CompressorDeleter {
    void operator()(libdeflate_compressor* c) const { libdeflate_free_compressor(c); }
};

void appendNumber(QByteArray& out, double v, int decimals = 2)
{
    char buf[32];
    if (std::abs(v) < 0.5 * std::pow(10.0, -decimals))
        v = 0;
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
    if (ec != std::errc())
        end = buf + std::snprintf(buf, sizeof buf, "0");
    char* p = end;
    if (std::memchr(buf, '.', size_t(p - buf))) {
        while (p[-1] == '0')
            --p;
        if (p[-1] == '.')
            --p;
    }
    out.append(buf, p - buf);
}

void appendInt(QByteArray& out, qint64 v)
{
    char buf[24];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, end - buf);
}

void appendHex4(QByteArray& out, quint32 v)
{
    static const char digits[] = "0123456789ABCDEF";
    const char h[4] = {digits[(v >> 12) & 15], digits[(v >> 8) & 15], digits[(v >> 4) & 15], digits[v & 15]};
    out.append(h, 4);
}

void appendColor(QByteArray& out, QRgb c, const char* op)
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

// A text string of the document information, as UTF-16 with its mark.
QByteArray textString(const QString& s)
{
    QByteArray out = "<FEFF";
    for (QChar c : s)
        appendHex4(out, c.unicode());
    out += '>';
    return out;
}

QByteArray pdfDate(const QDateTime& when)
{
    const int offset = when.offsetFromUtc();
    QByteArray d = "(D:" + when.toString(QStringLiteral("yyyyMMddHHmmss")).toLatin1();
    const int m = std::abs(offset) / 60;
    d += offset < 0 ? '-' : '+';
    d += QByteArray::number(m / 60).rightJustified(2, '0') + '\'' + QByteArray::number(m % 60).rightJustified(2, '0')
        + "')";
    return d;
}

// The colour components of a baseline or progressive 8-bit JPEG, from its
// frame header; 0 when it is none.
int jpegComponents(const QByteArray& file)
{
    const auto* d = reinterpret_cast<const quint8*>(file.constData());
    const qsizetype n = file.size();
    qsizetype i = 2;
    while (i + 4 <= n && d[i] == 0xff) {
        const quint8 marker = d[i + 1];
        const qsizetype length = d[i + 2] << 8 | d[i + 3];
        if (marker == 0xc0 || marker == 0xc1 || marker == 0xc2)
            return i + 10 <= n && d[i + 4] == 8 ? d[i + 9] : 0;
        if (marker == 0xd9 || marker == 0xda || length < 2)
            return 0;
        i += 2 + length;
    }
    return 0;
}

// One embedded font: a face, the glyphs drawn with it and what they stand for.
struct Face {
    QRawFont raw;
    // The tables read so far. They live as long as the face: the subsetter
    // keeps reading a table after it let go of its blob.
    QHash<hb_tag_t, QByteArray> tables;
    std::unique_ptr<hb_face_t, FaceDeleter> face;
    std::unique_ptr<hb_font_t, FontDeleter> font;
    unsigned upem = 1000;
    unsigned glyphCount = 0;
    std::vector<quint32> bmp;              // code point -> glyph, Unknown until looked up
    QHash<char32_t, quint32> astral;
    std::vector<char32_t> unicode;         // glyph -> first code point shown with it (0: unused)
    std::vector<bool> used;
    std::vector<int> width;                // glyph -> advance in font units, -1 until read

    explicit Face(const QRawFont& r) : raw(r)
    {
        face.reset(hb_face_create_for_tables(referenceTable, this, nullptr));
        upem = std::max(1u, hb_face_get_upem(face.get()));
        glyphCount = hb_face_get_glyph_count(face.get());
        font.reset(hb_font_create(face.get()));
        hb_font_set_scale(font.get(), int(upem), int(upem));
        bmp.assign(0x10000, Unknown);
        unicode.assign(glyphCount, 0);
        used.assign(glyphCount, false);
        width.assign(glyphCount, -1);
    }

    Face(const Face&) = delete;
    Face& operator=(const Face&) = delete;

    // HarfBuzz reads the tables of the face Qt resolved for the QFont, so
    // the subset is made of exactly the font the layout measured.
    static hb_blob_t* referenceTable(hb_face_t*, hb_tag_t tag, void* user)
    {
        if (tag == 0)
            return nullptr;
        auto* self = static_cast<Face*>(user);
        auto it = self->tables.constFind(tag);
        if (it == self->tables.constEnd()) {
            const char name[4] = {char(tag >> 24), char(tag >> 16), char(tag >> 8), char(tag)};
            it = self->tables.insert(tag, self->raw.fontTable(name));
        }
        if (it->isEmpty())
            return nullptr;
        return hb_blob_create(it->constData(), uint(it->size()), HB_MEMORY_MODE_READONLY, nullptr, nullptr);
    }

    // The glyph of a code point; 0 when the face has none.
    quint32 glyph(char32_t u)
    {
        if (u < 0x10000) {
            quint32& g = bmp[u];
            if (g == Unknown)
                g = lookup(u);
            return g;
        }
        auto it = astral.constFind(u);
        if (it == astral.constEnd())
            it = astral.insert(u, lookup(u));
        return *it;
    }

    quint32 lookup(char32_t u) const
    {
        hb_codepoint_t g = 0;
        if (!hb_font_get_nominal_glyph(font.get(), u, &g) || g >= glyphCount)
            return 0;
        return g;
    }

    int advance(quint32 g)
    {
        if (g >= glyphCount)
            return 0;
        int& w = width[g];
        if (w < 0)
            w = int(hb_font_get_glyph_h_advance(font.get(), g));
        return w;
    }

    void use(quint32 g, char32_t u)
    {
        if (g >= glyphCount)
            return;
        used[g] = true;
        if (!unicode[g])
            unicode[g] = u;
    }
};

// A face at one size: Qt sets glyphs in whole 1/64 pixels at 1200 dpi, so
// the advances the layout measured, and the widths shown, depend on the
// size. Variants of a face share its font file and Unicode map.
struct Variant {
    int face = 0;
    double pixels = 0;     // size in pixels at MeasureDpi
    std::vector<bool> used;
    QByteArray resource;
    double width(Face& f, quint32 g) const
    {
        return std::round(f.advance(g) * pixels * 64.0 / f.upem) / (64.0 * pixels) * 1000.0;
    }
};

struct FontUse {
    int variant = -1;
    int fallback = -1;     // variant of the fallback face; -2: none available
    double size = 8;
    bool underline = false;
    bool strikeOut = false;
};

} // namespace

class PdfWriter::Impl {
public:
    Impl(QIODevice& out, int level) : out_(out), compressor_(libdeflate_alloc_compressor(level))
    {
        offsets_.push_back(0);
    }

    bool write(const Document& doc, const PdfWriter& w, const std::function<void(int, int)>& pageDone);

private:
    int reserve()
    {
        offsets_.push_back(-1);
        return int(offsets_.size()) - 1;
    }
    void begin(int object)
    {
        flushIfLarge();
        offsets_[size_t(object)] = pos_ + buf_.size();
        appendInt(buf_, object);
        buf_ += " 0 obj\n";
    }
    void end() { buf_ += "\nendobj\n"; }
    // A stream object of `data`, deflated; `extra` goes into its dictionary.
    void stream(int object, const char* data, qsizetype size, const QByteArray& extra = {}, bool deflate = true);
    void flushIfLarge()
    {
        if (buf_.size() >= (1 << 18))
            flush();
    }
    void flush()
    {
        if (buf_.isEmpty())
            return;
        if (out_.write(buf_) != buf_.size())
            failed_ = true;
        pos_ += buf_.size();
        buf_.resize(0);   // keeps its room
    }

    int faceFor(const QRawFont& raw);
    void setUp(const Document& doc);
    void page(const Document& doc, int index);
    void text(const PageItem& it, double pageHeight);
    void endText()
    {
        if (inText_) {
            content_ += "ET\n";
            inText_ = false;
        }
    }
    void fillColor(QRgb c)
    {
        if (!fillSet_ || c != fill_) {
            appendColor(content_, c, "rg");
            fill_ = c;
            fillSet_ = true;
        }
    }
    int image(const Document& doc, int index);
    // Writes a face and its fonts; returns their entries of the resources.
    QByteArray writeFont(int faceIndex);
    void writeTail(const Document& doc, const PdfWriter& w);

    QIODevice& out_;
    std::unique_ptr<libdeflate_compressor, CompressorDeleter> compressor_;
    QByteArray buf_;
    qint64 pos_ = 0;
    bool failed_ = false;
    std::vector<qint64> offsets_;
    std::vector<int> pageObjects_;
    int pagesObject_ = 0;
    int resourcesObject_ = 0;

    std::vector<std::unique_ptr<Face>> faces_;
    QHash<QString, int> faceIndex_;
    std::vector<Variant> variants_;
    int variantFor(int face, double pixels);
    std::vector<FontUse> fonts_;
    std::vector<int> imageObjects_;
    QByteArray packed_;                     // deflate output, reused

    // Per page state.
    QByteArray content_;
    bool inText_ = false;
    int curFace_ = -1;
    double curSize_ = 0;
    bool fillSet_ = false;
    QRgb fill_ = 0;
    bool strokeSet_ = false;
    QRgb stroke_ = 0;
    double lineWidth_ = -1;
    QByteArray glyphs_;
};

void PdfWriter::Impl::stream(int object, const char* data, qsizetype size, const QByteArray& extra, bool deflate)
{
    begin(object);
    const char* body = data;
    qsizetype length = size;
    if (deflate) {
        const size_t bound = libdeflate_zlib_compress_bound(compressor_.get(), size_t(size));
        if (packed_.size() < qsizetype(bound))
            packed_.resize(qsizetype(bound));
        length = qsizetype(libdeflate_zlib_compress(compressor_.get(), data, size_t(size), packed_.data(), bound));
        body = packed_.constData();
    }
    buf_ += "<< /Length ";
    appendInt(buf_, length);
    if (deflate)
        buf_ += " /Filter /FlateDecode";
    buf_ += extra;
    buf_ += " >>\nstream\n";
    if (length > (1 << 16)) {
        flush();
        if (out_.write(body, length) != length)
            failed_ = true;
        pos_ += length;
    } else {
        buf_.append(body, length);
    }
    buf_ += "\nendstream";
    end();
}

int PdfWriter::Impl::faceFor(const QRawFont& raw)
{
    const QString key = raw.familyName() + u'|' + raw.styleName();
    if (auto it = faceIndex_.constFind(key); it != faceIndex_.constEnd())
        return *it;
    faces_.push_back(std::make_unique<Face>(raw));
    const int index = int(faces_.size()) - 1;
    faceIndex_.insert(key, index);
    return index;
}

int PdfWriter::Impl::variantFor(int face, double pixels)
{
    for (size_t i = 0; i < variants_.size(); ++i)
        if (variants_[i].face == face && variants_[i].pixels == pixels)
            return int(i);
    Variant v;
    v.face = face;
    v.pixels = pixels;
    v.used.assign(faces_[size_t(face)]->glyphCount, false);
    v.resource = "/F" + QByteArray::number(qsizetype(variants_.size()));
    variants_.push_back(std::move(v));
    return int(variants_.size()) - 1;
}

void PdfWriter::Impl::setUp(const Document& doc)
{
    // The layout measured at 1200 dpi, where Qt sets a font in whole pixels
    // (16 points are 267 pixels, not 266.67): the size shown is the one
    // those measures were taken at, read back from them.
    QImage device(1, 1, QImage::Format_RGB32);
    device.setDotsPerMeterX(int(std::lround(MeasureDpi / 0.0254)));
    device.setDotsPerMeterY(int(std::lround(MeasureDpi / 0.0254)));
    const QString probe = QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    for (const QFont& f : doc.fonts) {
        FontUse use;
        use.size = f.pointSizeF() > 0 ? f.pointSizeF() : 8.0;
        use.underline = f.underline();
        use.strikeOut = f.strikeOut();
        const int faceIndex = faceFor(QRawFont::fromFont(f));
        Face& face = *faces_[size_t(faceIndex)];
        double design = 0;   // em
        for (QChar c : probe)
            design += face.advance(face.glyph(c.unicode())) / double(face.upem);
        const double measured = QFontMetricsF(f, &device).horizontalAdvance(probe);   // pixels
        double pixels = use.size * MeasureDpi / 72.0;
        if (design > 0 && measured > 0 && std::abs(measured / design - pixels) < pixels * 0.05)
            pixels = std::round(measured / design);
        use.size = pixels * 72.0 / MeasureDpi;
        use.variant = variantFor(faceIndex, pixels);
        fonts_.push_back(use);
    }
    imageObjects_.assign(doc.images.size(), 0);
}

void PdfWriter::Impl::text(const PageItem& it, double pageHeight)
{
    FontUse& use = fonts_[it.font];
    // The start of the text where Qt puts it: on a 1/64 pixel at 1200 dpi.
    const auto snap = [](double mm) { return std::round(mm / 25.4 * MeasureDpi * 64.0) / (64.0 * MeasureDpi) * 72.0; };
    const double x = snap(it.x);
    const double y = pageHeight - snap(it.y);
    if (!inText_) {
        content_ += "BT\n";
        inText_ = true;
    }
    fillColor(it.color);
    content_ += "1 0 0 1 ";
    appendNumber(content_, x, 4);
    content_ += ' ';
    appendNumber(content_, y, 4);
    content_ += " Tm\n";

    // Runs of one face each; a character the report's font lacks is shown
    // in the fallback face (or, lacking that too, as the font's missing
    // glyph, which still copies as the character).
    double advance = 0;   // 1/1000 em
    int runFace = -1;     // variant of the run
    glyphs_.resize(0);
    auto show = [&] {
        if (glyphs_.isEmpty())
            return;
        if (runFace != curFace_ || use.size != curSize_) {
            content_ += variants_[size_t(runFace)].resource;
            content_ += ' ';
            appendNumber(content_, use.size, 3);
            content_ += " Tf\n";
            curFace_ = runFace;
            curSize_ = use.size;
        }
        content_ += '<';
        content_ += glyphs_;
        content_ += "> Tj\n";
        glyphs_.resize(0);
    };
    const QString& s = it.text;
    for (qsizetype i = 0; i < s.size(); ++i) {
        char32_t u = s[i].unicode();
        if (QChar::isHighSurrogate(u) && i + 1 < s.size() && s[i + 1].isLowSurrogate())
            u = QChar::surrogateToUcs4(char16_t(u), s[++i].unicode());
        else if (u < 32)
            u = ' ';   // a tab or the like: blank, never a missing-glyph box
        int v = use.variant;
        quint32 g = faces_[size_t(variants_[size_t(v)].face)]->glyph(u);
        if (g == 0 && u >= 32) {
            if (use.fallback == -1) {
                QFont fb(QStringLiteral("DejaVu Sans"));
                fb.setPointSizeF(use.size);
                const QRawFont& primary = faces_[size_t(variants_[size_t(v)].face)]->raw;
                fb.setWeight(primary.weight() >= QFont::DemiBold ? QFont::Bold : QFont::Normal);
                fb.setStyle(primary.style());
                const QRawFont raw = QRawFont::fromFont(fb);
                const double pixels = variants_[size_t(v)].pixels;
                const bool trueType = raw.isValid() && !raw.fontTable("loca").isEmpty();
                use.fallback = trueType ? variantFor(faceFor(raw), pixels) : -2;
            }
            if (use.fallback >= 0) {
                const quint32 fg = faces_[size_t(variants_[size_t(use.fallback)].face)]->glyph(u);
                if (fg) {
                    v = use.fallback;
                    g = fg;
                }
            }
        }
        if (v != runFace) {
            show();
            runFace = v;
        }
        Variant& variant = variants_[size_t(v)];
        Face& face = *faces_[size_t(variant.face)];
        face.use(g, u);
        if (g < variant.used.size())
            variant.used[g] = true;
        advance += variant.width(face, g);
        appendHex4(glyphs_, g);
    }
    show();

    if (use.underline || use.strikeOut) {
        // Where Qt's painter draws them: the underline at the face's
        // underline position, the strike a third of the ascent up, both as
        // thick as the face's underline.
        const Face& face = *faces_[size_t(variants_[size_t(use.variant)].face)];
        hb_position_t position = 0, size = 0;
        if (!hb_ot_metrics_get_position(face.font.get(), HB_OT_METRICS_TAG_UNDERLINE_OFFSET, &position))
            position = -hb_position_t(face.upem / 10);
        if (!hb_ot_metrics_get_position(face.font.get(), HB_OT_METRICS_TAG_UNDERLINE_SIZE, &size) || size <= 0)
            size = hb_position_t(face.upem / 18);
        hb_font_extents_t ext{};
        hb_font_get_h_extents(face.font.get(), &ext);
        const double em = use.size / face.upem;
        const double width = advance * use.size / 1000.0;
        const double thickness = std::max(MinPenPt, size * em);
        endText();
        fillColor(it.color);
        auto bar = [&](double offset) {
            appendNumber(content_, x);
            content_ += ' ';
            appendNumber(content_, y + offset - thickness / 2);
            content_ += ' ';
            appendNumber(content_, width);
            content_ += ' ';
            appendNumber(content_, thickness, 3);
            content_ += " re f\n";
        };
        if (use.underline)
            bar(position * em);
        if (use.strikeOut)
            bar(ext.ascender * em / 3.0);
    }
}

int PdfWriter::Impl::image(const Document& doc, int index)
{
    int& object = imageObjects_[size_t(index)];
    if (object)
        return object;
    object = reserve();
    const QImage& src = doc.images[size_t(index)];
    // A JPEG file goes in as it is, when its colours are grey or RGB.
    const QByteArray jpeg = size_t(index) < doc.imageFiles.size() ? doc.imageFiles[size_t(index)] : QByteArray();
    const int components = jpegComponents(jpeg);
    if (components == 1 || components == 3) {
        stream(object, jpeg.constData(), jpeg.size(),
               " /Type /XObject /Subtype /Image /Width " + QByteArray::number(src.width()) + " /Height "
                   + QByteArray::number(src.height()) + " /BitsPerComponent 8 /ColorSpace "
                   + (components == 1 ? "/DeviceGray" : "/DeviceRGB") + " /Filter /DCTDecode",
               false);
        return object;
    }
    const bool alpha = src.hasAlphaChannel();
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
            std::memcpy(out, img.constScanLine(y), size_t(w) * 3);
        }
    }
    QByteArray dict = " /Type /XObject /Subtype /Image /Width " + QByteArray::number(w) + " /Height "
        + QByteArray::number(h) + " /BitsPerComponent 8";
    int smask = 0;
    if (alpha) {
        smask = reserve();
        stream(smask, mask.constData(), mask.size(), dict + " /ColorSpace /DeviceGray");
    }
    dict += " /ColorSpace /DeviceRGB";
    if (smask)
        dict += " /SMask " + QByteArray::number(smask) + " 0 R";
    stream(object, rgb.constData(), rgb.size(), dict);
    return object;
}

void PdfWriter::Impl::page(const Document& doc, int index)
{
    // Whole points, as Qt's page sizes are: the pages are then the same
    // size, and items at the same places, in either writer's file.
    const double pageWidth = std::round(doc.pageWidth * PtPerMm);
    const double pageHeight = std::round(doc.pageHeight * PtPerMm);
    content_.resize(0);   // keeps its room for the next page
    inText_ = false;
    curFace_ = -1;
    curSize_ = 0;
    fillSet_ = strokeSet_ = false;
    lineWidth_ = -1;
    auto stroke = [&](QRgb c, double width) {
        if (!strokeSet_ || c != stroke_) {
            appendColor(content_, c, "RG");
            stroke_ = c;
            strokeSet_ = true;
        }
        width = std::max(MinPenPt, width);
        if (width != lineWidth_) {
            appendNumber(content_, width, 3);
            content_ += " w\n";
            lineWidth_ = width;
        }
    };
    auto rect = [&](double x, double y, double w, double h) {
        appendNumber(content_, x * PtPerMm);
        content_ += ' ';
        appendNumber(content_, pageHeight - (y + h) * PtPerMm);
        content_ += ' ';
        appendNumber(content_, w * PtPerMm);
        content_ += ' ';
        appendNumber(content_, h * PtPerMm);
        content_ += " re ";
    };

    for (const PageItem& it : doc.pages[size_t(index)].items) {
        switch (it.type) {
        case PageItem::Type::Text:
            if (qAlpha(it.color) && !it.text.isEmpty() && it.font < fonts_.size())
                text(it, pageHeight);
            break;
        case PageItem::Type::Line:
            if (!qAlpha(it.color))
                break;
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
            if (it.hasFill && qAlpha(it.fill)) {
                fillColor(it.fill);
                rect(it.x, it.y, it.w, it.h);
                content_ += "f\n";
            }
            if (it.hasBorder && qAlpha(it.color)) {
                stroke(it.color, it.penWidth);
                rect(it.x, it.y, it.w, it.h);
                content_ += "S\n";
            }
            break;
        case PageItem::Type::Image: {
            if (it.image < 0 || size_t(it.image) >= doc.images.size() || doc.images[size_t(it.image)].isNull())
                break;
            endText();
            image(doc, it.image);
            content_ += "q ";
            appendNumber(content_, it.w * PtPerMm);
            content_ += " 0 0 ";
            appendNumber(content_, it.h * PtPerMm);
            content_ += ' ';
            appendNumber(content_, it.x * PtPerMm);
            content_ += ' ';
            appendNumber(content_, pageHeight - (it.y + it.h) * PtPerMm);
            content_ += " cm /Im" + QByteArray::number(it.image) + " Do Q\n";
            break;
        }
        }
    }
    endText();

    const int contents = reserve();
    stream(contents, content_.constData(), content_.size());
    const int pageObject = reserve();
    pageObjects_.push_back(pageObject);
    begin(pageObject);
    buf_ += "<< /Type /Page /Parent ";
    appendInt(buf_, pagesObject_);
    buf_ += " 0 R /MediaBox [0 0 ";
    appendNumber(buf_, pageWidth);
    buf_ += ' ';
    appendNumber(buf_, pageHeight);
    buf_ += "] /Resources ";
    appendInt(buf_, resourcesObject_);
    buf_ += " 0 R /Contents ";
    appendInt(buf_, contents);
    buf_ += " 0 R >>";
    end();
}

QByteArray PdfWriter::Impl::writeFont(int faceIndex)
{
    Face& f = *faces_[size_t(faceIndex)];
    // Glyph ids stay those of the whole font, so the codes written into
    // the pages before the subset was known still name the right glyphs.
    std::unique_ptr<hb_subset_input_t, InputDeleter> input(hb_subset_input_create_or_fail());
    if (!input)
        throw std::bad_alloc();
    hb_set_t* glyphs = hb_subset_input_glyph_set(input.get());
    for (unsigned g = 0; g < f.glyphCount; ++g)
        if (f.used[g])
            hb_set_add(glyphs, g);
    hb_subset_input_set_flags(input.get(), HB_SUBSET_FLAGS_RETAIN_GIDS | HB_SUBSET_FLAGS_NO_HINTING);
    std::unique_ptr<hb_face_t, FaceDeleter> subset(hb_subset_or_fail(f.face.get(), input.get()));
    if (!subset) {   // once more, keeping what the subsetter does not know
        hb_subset_input_set_flags(input.get(), HB_SUBSET_FLAGS_RETAIN_GIDS | HB_SUBSET_FLAGS_PASSTHROUGH_UNRECOGNIZED);
        subset.reset(hb_subset_or_fail(f.face.get(), input.get()));
    }
    if (!subset)
        throw PdfWriter::Unsupported("falha ao extrair o subconjunto da fonte");
    std::unique_ptr<hb_blob_t, BlobDeleter> file(subset ? hb_face_reference_blob(subset.get()) : nullptr);
    unsigned fileSize = 0;
    const char* fileData = file ? hb_blob_get_data(file.get(), &fileSize) : nullptr;

    // Name: a tag from the glyph set, then the PostScript name.
    char psName[128] = {};
    unsigned psLen = sizeof psName;
    hb_ot_name_get_utf8(f.face.get(), HB_OT_NAME_ID_POSTSCRIPT_NAME, HB_LANGUAGE_INVALID, &psLen, psName);
    QByteArray base;
    for (const char* p = psName; *p; ++p)
        if ((*p >= 'A' && *p <= 'Z') || (*p >= 'a' && *p <= 'z') || (*p >= '0' && *p <= '9') || *p == '-')
            base += *p;
    if (base.isEmpty())
        base = "Font";
    QCryptographicHash hash(QCryptographicHash::Md5);
    for (unsigned g = 0; g < f.glyphCount; ++g)
        if (f.used[g])
            hash.addData(QByteArrayView(reinterpret_cast<const char*>(&g), sizeof g));
    const QByteArray digest = hash.result();
    QByteArray tag(6, 'A');
    for (int i = 0; i < 6; ++i)
        tag[i] = char('A' + quint8(digest[i]) % 26);
    const QByteArray name = tag + '+' + base;

    const double scale = 1000.0 / f.upem;
    hb_font_extents_t ext{};
    hb_font_get_h_extents(f.font.get(), &ext);
    hb_position_t capHeight = 0;
    if (!hb_ot_metrics_get_position(f.font.get(), HB_OT_METRICS_TAG_CAP_HEIGHT, &capHeight))
        capHeight = ext.ascender;
    const float slant = hb_style_get_value(f.font.get(), HB_STYLE_TAG_SLANT_ANGLE);
    int bbox[4] = {0, int(ext.descender), int(f.upem), int(ext.ascender)};
    {
        std::unique_ptr<hb_blob_t, BlobDeleter> head(hb_face_reference_table(f.face.get(), HB_TAG('h', 'e', 'a', 'd')));
        unsigned len = 0;
        const auto* d = reinterpret_cast<const quint8*>(hb_blob_get_data(head.get(), &len));
        if (d && len >= 44)
            for (int i = 0; i < 4; ++i)
                bbox[i] = qint16(quint16(d[36 + 2 * i] << 8 | d[37 + 2 * i]));
    }

    const int fontFile = reserve();
    stream(fontFile, fileData ? fileData : "", qsizetype(fileSize), " /Length1 " + QByteArray::number(fileSize));

    const int descriptor = reserve();
    begin(descriptor);
    buf_ += "<< /Type /FontDescriptor /FontName /" + name + " /Flags " + QByteArray::number(slant != 0 ? 4 + 64 : 4)
        + " /FontBBox [";
    for (int i = 0; i < 4; ++i)
        buf_ += ' ' + QByteArray::number(qRound(bbox[i] * scale));
    buf_ += " ] /ItalicAngle ";
    appendNumber(buf_, -slant, 1);
    buf_ += " /Ascent " + QByteArray::number(qRound(ext.ascender * scale)) + " /Descent "
        + QByteArray::number(qRound(ext.descender * scale)) + " /CapHeight "
        + QByteArray::number(qRound(capHeight * scale)) + " /StemV 80 /FontFile2 " + QByteArray::number(fontFile)
        + " 0 R >>";
    end();

    // The Unicode map: what each glyph shown stands for.
    std::vector<std::pair<unsigned, char32_t>> map;
    for (unsigned g = 0; g < f.glyphCount; ++g)
        if (f.used[g] && f.unicode[g])
            map.emplace_back(g, f.unicode[g]);
    QByteArray cmap = "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                      "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
                      "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
                      "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
    for (size_t i = 0; i < map.size(); i += 100) {
        const size_t n = std::min<size_t>(100, map.size() - i);
        appendInt(cmap, qint64(n));
        cmap += " beginbfchar\n";
        for (size_t k = i; k < i + n; ++k) {
            cmap += '<';
            appendHex4(cmap, map[k].first);
            cmap += "> <";
            const char32_t u = map[k].second;
            if (u >= 0x10000) {
                appendHex4(cmap, QChar::highSurrogate(u));
                appendHex4(cmap, QChar::lowSurrogate(u));
            } else {
                appendHex4(cmap, u);
            }
            cmap += ">\n";
        }
        cmap += "endbfchar\n";
    }
    cmap += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
    const int toUnicode = reserve();
    stream(toUnicode, cmap.constData(), cmap.size());

    // One font per size it is shown at, each with the widths of its glyphs
    // in runs of consecutive ids.
    QByteArray resources;
    for (Variant& v : variants_) {
        if (v.face != faceIndex || std::none_of(v.used.begin(), v.used.end(), [](bool u) { return u; }))
            continue;
        QByteArray widths = "[";
        for (unsigned g = 0; g < f.glyphCount;) {
            if (!v.used[g]) {
                ++g;
                continue;
            }
            widths += ' ';
            appendInt(widths, g);
            widths += " [";
            for (; g < f.glyphCount && v.used[g]; ++g) {
                widths += ' ';
                appendNumber(widths, v.width(f, g), 3);
            }
            widths += " ]";
        }
        widths += " ]";
        const int cidFont = reserve();
        begin(cidFont);
        buf_ += "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /" + name
            + " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >> /FontDescriptor "
            + QByteArray::number(descriptor) + " 0 R /CIDToGIDMap /Identity /DW 0 /W " + widths + " >>";
        end();
        const int type0 = reserve();
        begin(type0);
        buf_ += "<< /Type /Font /Subtype /Type0 /BaseFont /" + name + " /Encoding /Identity-H /DescendantFonts ["
            + QByteArray::number(cidFont) + " 0 R] /ToUnicode " + QByteArray::number(toUnicode) + " 0 R >>";
        end();
        resources += ' ' + v.resource + ' ' + QByteArray::number(type0) + " 0 R";
    }
    return resources;
}

void PdfWriter::Impl::writeTail(const Document& doc, const PdfWriter& w)
{
    QByteArray fonts, xobjects;
    for (size_t i = 0; i < faces_.size(); ++i)
        if (std::any_of(faces_[i]->used.begin(), faces_[i]->used.end(), [](bool u) { return u; }))
            fonts += writeFont(int(i));
    for (size_t i = 0; i < imageObjects_.size(); ++i)
        if (imageObjects_[i])
            xobjects += " /Im" + QByteArray::number(qsizetype(i)) + ' ' + QByteArray::number(imageObjects_[i]) + " 0 R";
    begin(resourcesObject_);
    buf_ += "<< /ProcSet [/PDF /Text /ImageC]";
    if (!fonts.isEmpty())
        buf_ += " /Font <<" + fonts + " >>";
    if (!xobjects.isEmpty())
        buf_ += " /XObject <<" + xobjects + " >>";
    buf_ += " >>";
    end();

    begin(pagesObject_);
    buf_ += "<< /Type /Pages /Count ";
    appendInt(buf_, qint64(pageObjects_.size()));
    buf_ += " /Kids [";
    for (size_t i = 0; i < pageObjects_.size(); ++i) {
        buf_ += i % 16 ? " " : "\n";
        appendInt(buf_, pageObjects_[i]);
        buf_ += " 0 R";
        flushIfLarge();
    }
    buf_ += "] >>";
    end();

    const int catalog = reserve();
    begin(catalog);
    buf_ += "<< /Type /Catalog /Pages " + QByteArray::number(pagesObject_) + " 0 R >>";
    end();
    const int info = reserve();
    begin(info);
    buf_ += "<< /Title " + textString(w.title_.isEmpty() ? doc.name : w.title_) + " /Creator "
        + textString(w.creator_) + " /Producer " + textString(w.creator_) + " /CreationDate "
        + pdfDate(w.created_) + " >>";
    end();

    flush();
    const qint64 xref = pos_;
    buf_ += "xref\n0 ";
    appendInt(buf_, qint64(offsets_.size()));
    buf_ += "\n0000000000 65535 f \n";
    for (size_t i = 1; i < offsets_.size(); ++i) {
        buf_ += QByteArray::number(offsets_[i]).rightJustified(10, '0');
        buf_ += " 00000 n \n";
        flushIfLarge();
    }
    const QByteArray id = QCryptographicHash::hash(QByteArray::number(xref) + w.title_.toUtf8()
                                                       + w.created_.toString(Qt::ISODateWithMs).toLatin1(),
                                                   QCryptographicHash::Md5)
                              .toHex();
    buf_ += "trailer\n<< /Size " + QByteArray::number(qsizetype(offsets_.size())) + " /Root "
        + QByteArray::number(catalog) + " 0 R /Info " + QByteArray::number(info) + " 0 R /ID [<" + id + "> <" + id
        + ">] >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
    flush();
}

bool PdfWriter::Impl::write(const Document& doc, const PdfWriter& w, const std::function<void(int, int)>& pageDone)
{
    if (!compressor_)
        throw std::bad_alloc();
    buf_ += "%PDF-1.7\n%\xe2\xe3\xcf\xd3\n";
    pagesObject_ = reserve();
    resourcesObject_ = reserve();
    setUp(doc);
    const int total = doc.pageCount();
    if (total == 0) {   // a file has at least a page, as Qt's writer gives
        Document blank;
        blank.pageWidth = doc.pageWidth;
        blank.pageHeight = doc.pageHeight;
        blank.pages.resize(1);
        page(blank, 0);
    }
    for (int i = 0; i < total; ++i) {
        page(doc, i);
        flushIfLarge();
        if (failed_)
            return false;
        if (pageDone)
            pageDone(i + 1, total);
    }
    writeTail(doc, w);
    return !failed_;
}

PdfWriter::PdfWriter(QIODevice& out, int level) : out_(out), level_(level) {}

bool PdfWriter::supports(const Document& doc)
{
    // Fonts go in as CID TrueType: a face with PostScript outlines (CFF)
    // is left to Qt's writer rather than written wrong.
    QSet<QString> seen;
    for (const QFont& f : doc.fonts) {
        const QRawFont raw = QRawFont::fromFont(f);
        if (!raw.isValid())
            return false;
        const QString key = raw.familyName() + u'|' + raw.styleName();
        if (seen.contains(key))
            continue;
        seen.insert(key);
        if (raw.fontTable("loca").isEmpty() || !raw.fontTable("CFF ").isEmpty())
            return false;
    }
    return true;
}

PdfWriter::~PdfWriter() = default;

bool PdfWriter::write(const Document& doc, const std::function<void(int, int)>& pageDone)
{
    Impl impl(out_, level_);
    return impl.write(doc, *this, pageDone);
}

} // namespace rpt
