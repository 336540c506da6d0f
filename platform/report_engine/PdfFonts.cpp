#include "platform/report_engine/PdfFonts_p.h"

#include "platform/report_engine/PdfObjects_p.h"
#include "platform/report_engine/PdfWriter.h"

#include <QCryptographicHash>
#include <QFontMetricsF>
#include <QImage>
#include <QGlyphRun>
#include <QSet>
#include <QTextLayout>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_CID_H
#include <hb-ot.h>
#include <hb-subset.h>
#include <hb.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace rpt::detail {

// HarfBuzz's handles, owned. Named outside the unnamed namespace because
// PdfFonts::Face holds them.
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

// The outlines of a face, which decide how it is embedded: TrueType ones as
// a CIDFontType2, PostScript (CFF) ones as a CIDFontType0. Others (CFF2,
// bitmaps alone) cannot go in.
enum class Outlines { None, TrueType, Cff };

namespace {

constexpr quint32 Unknown = 0xffffffffu;

// `table(tag)` is the face's table of that tag, empty when it has none.
template <class Table>
Outlines outlinesOf(Table table)
{
    if (!table("loca").isEmpty())
        return Outlines::TrueType;
    if (!table("CFF ").isEmpty())
        return Outlines::Cff;
    return Outlines::None;
}

struct LibraryDeleter {
    void operator()(FT_Library l) const { FT_Done_FreeType(l); }
};
struct FtFaceDeleter {
    void operator()(FT_Face f) const { FT_Done_Face(f); }
};

// The CID of each glyph of a CID-keyed CFF font (its charset, read by
// FreeType); empty for a name-keyed one, whose glyphs are chosen by id.
std::vector<quint16> cidsOf(const QByteArray& cff, unsigned glyphCount)
{
    std::vector<quint16> cids;
    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib) != 0)
        throw PdfWriter::Error(PdfWriter::Error::Cause::Memory, QStringLiteral("sem memória para ler a fonte"));
    const std::unique_ptr<FT_LibraryRec_, LibraryDeleter> library(lib);
    FT_Face f = nullptr;
    if (FT_New_Memory_Face(lib, reinterpret_cast<const FT_Byte*>(cff.constData()), FT_Long(cff.size()), 0, &f) != 0)
        return cids;
    const std::unique_ptr<FT_FaceRec_, FtFaceDeleter> face(f);
    FT_Bool cidKeyed = 0;
    if (FT_Get_CID_Is_Internally_CID_Keyed(f, &cidKeyed) != 0 || !cidKeyed)
        return cids;
    cids.assign(glyphCount, 0);
    for (unsigned g = 0; g < glyphCount; ++g) {
        FT_UInt cid = 0;
        if (FT_Get_CID_From_Glyph_Index(f, g, &cid) == 0)
            cids[g] = quint16(cid);
    }
    return cids;
}

bool anyUsed(const std::vector<bool>& used)
{
    return std::any_of(used.begin(), used.end(), [](bool u) { return u; });
}

// A ToUnicode CMap of (code, code point) pairs in ascending codes; a code
// point past U+FFFF as its UTF-16 surrogate pair.
QByteArray unicodeMap(const std::vector<std::pair<unsigned, char32_t>>& map)
{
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
    return cmap;
}

} // namespace

// One embedded font: a face, the glyphs drawn with it and what they stand for.
struct PdfFonts::Face {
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
    // The characters no face has, shown as this face's glyph 0: the code
    // of the n-th is n + 1 in the fonts of its missing glyphs.
    std::vector<char32_t> missing;
    QHash<char32_t, quint32> missingCode;
    QByteArray notdef;   // glyph 0's outline, see PdfFonts::missingGlyph()
    bool notdefRead = false;
    Outlines outlines = Outlines::None;
    // Glyph -> CID of a CID-keyed CFF face, whose codes in the pages are
    // CIDs (a reader finds the glyph through the font's charset); empty
    // when codes are glyph ids.
    std::vector<quint16> cids;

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
        outlines = outlinesOf([this](const char* tag) { return table(HB_TAG(tag[0], tag[1], tag[2], tag[3])); });
        if (outlines == Outlines::Cff)
            cids = cidsOf(table(HB_TAG('C', 'F', 'F', ' ')), glyphCount);
    }

    // A table read through the cache HarfBuzz reads through.
    const QByteArray& table(hb_tag_t tag)
    {
        auto it = tables.constFind(tag);
        if (it == tables.constEnd()) {
            const char name[4] = {char(tag >> 24), char(tag >> 16), char(tag >> 8), char(tag)};
            it = tables.insert(tag, raw.fontTable(name));
        }
        return *it;
    }

    // What stands for glyph `g` in the pages' strings.
    quint32 code(quint32 g) const { return cids.empty() || g >= cids.size() ? g : cids[g]; }

    Face(const Face&) = delete;
    Face& operator=(const Face&) = delete;

    // HarfBuzz reads the tables of the face Qt resolved for the QFont, so
    // the subset is made of exactly the font the layout measured.
    static hb_blob_t* referenceTable(hb_face_t*, hb_tag_t tag, void* user)
    {
        if (tag == 0)
            return nullptr;
        const QByteArray& t = static_cast<Face*>(user)->table(tag);
        if (t.isEmpty())
            return nullptr;
        return hb_blob_create(t.constData(), uint(t.size()), HB_MEMORY_MODE_READONLY, nullptr, nullptr);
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

    quint32 useMissing(char32_t u)
    {
        used[0] = true;   // the subset keeps glyph 0 anyway; this writes the face
        auto it = missingCode.constFind(u);
        if (it == missingCode.constEnd()) {
            missing.push_back(u);
            it = missingCode.insert(u, quint32(missing.size()));
        }
        return *it;
    }
};

// A face at one size: Qt sets glyphs in whole 1/64 pixels at 1200 dpi, so
// the advances the layout measured, and the widths shown, depend on the
// size. Variants of a face share its font file and Unicode map.
struct PdfFonts::Variant {
    int face = 0;
    double pixels = 0;      // size in pixels at MeasureDpi
    bool missing = false;   // codes are the face's missing characters, all drawn as glyph 0
    std::vector<bool> used;
    std::vector<double> widths;   // glyph -> width(), -1 until worked out
    // Code points below 256 shown in this face so far, ready to write: the
    // bulk of a report's text skips the lookups.
    struct Quick {
        char code[4] = {};
        quint8 length = 0;   // 0: not shown yet
        double width = 0;
    };
    std::vector<Quick> quick;
    QByteArray resource;
    double width(Face& f, quint32 g)
    {
        if (missing)
            g = 0;
        if (g >= widths.size())
            return 0;
        double& w = widths[g];
        if (w < 0)
            w = std::round(f.advance(g) * pixels * 64.0 / f.upem) / (64.0 * pixels) * 1000.0;
        return w;
    }
};

PdfFonts::PdfFonts(const std::vector<QFont>& fonts)
{
    addFrom(fonts);
}

void PdfFonts::addFrom(const std::vector<QFont>& fonts)
{
    if (fonts.size() <= uses_.size())
        return;
    // The layout measured at 1200 dpi, where Qt sets a font in whole pixels
    // (16 points are 267 pixels, not 266.67): the size shown is the one
    // those measures were taken at, read back from them.
    QImage device(1, 1, QImage::Format_RGB32);
    device.setDotsPerMeterX(int(std::lround(MeasureDpi / 0.0254)));
    device.setDotsPerMeterY(int(std::lround(MeasureDpi / 0.0254)));
    const QString probe = QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    for (size_t i = uses_.size(); i < fonts.size(); ++i) {
        const QFont& f = fonts[i];
        Use use;
        use.font = f;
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
        uses_.push_back(use);
    }
}

PdfFonts::~PdfFonts() = default;

bool PdfFonts::supports(const std::vector<QFont>& fonts)
{
    // A face with outlines a PDF cannot hold as they are (CFF2, bitmaps)
    // is left to Qt's writer rather than written wrong.
    QSet<QString> seen;
    for (const QFont& f : fonts) {
        const QRawFont raw = QRawFont::fromFont(f);
        if (!raw.isValid())
            return false;
        const QString key = raw.familyName() + u'|' + raw.styleName();
        if (seen.contains(key))
            continue;
        seen.insert(key);
        if (outlinesOf([&raw](const char* tag) { return raw.fontTable(tag); }) == Outlines::None)
            return false;
    }
    return true;
}

int PdfFonts::faceFor(const QRawFont& raw)
{
    const QString key = raw.familyName() + u'|' + raw.styleName();
    if (auto it = faceIndex_.constFind(key); it != faceIndex_.constEnd())
        return *it;
    faces_.push_back(std::make_unique<Face>(raw));
    const int index = int(faces_.size()) - 1;
    faceIndex_.insert(key, index);
    return index;
}

int PdfFonts::variantFor(int face, double pixels, bool missing)
{
    for (size_t i = 0; i < variants_.size(); ++i)
        if (variants_[i].face == face && variants_[i].pixels == pixels && variants_[i].missing == missing)
            return int(i);
    Variant v;
    v.face = face;
    v.pixels = pixels;
    v.missing = missing;
    v.used.assign(missing ? 1 : faces_[size_t(face)]->glyphCount, false);
    v.widths.assign(faces_[size_t(face)]->glyphCount, -1);
    v.quick.resize(256);
    v.resource = "/F" + QByteArray::number(qsizetype(variants_.size()));
    variants_.push_back(std::move(v));
    return int(variants_.size()) - 1;
}

const QByteArray& PdfFonts::resource(int variant) const
{
    return variants_[size_t(variant)].resource;
}

bool PdfFonts::isMissing(int variant) const
{
    return variants_[size_t(variant)].missing;
}

double PdfFonts::missingAdvance(int variant)
{
    Variant& v = variants_[size_t(variant)];
    return v.width(*faces_[size_t(v.face)], 0);
}

namespace {

struct Outline {
    QByteArray path;
    double scale = 1;   // font units to 1/1000 em
    void point(float x, float y)
    {
        appendNumber(path, x * scale, 1);
        path += ' ';
        appendNumber(path, y * scale, 1);
        path += ' ';
    }
};

void moveTo(hb_draw_funcs_t*, void* data, hb_draw_state_t*, float x, float y, void*)
{
    auto* o = static_cast<Outline*>(data);
    o->point(x, y);
    o->path += "m ";
}

void lineTo(hb_draw_funcs_t*, void* data, hb_draw_state_t*, float x, float y, void*)
{
    auto* o = static_cast<Outline*>(data);
    o->point(x, y);
    o->path += "l ";
}

// PDF paths have cubic curves only: the quadratic one raised to a cubic.
void quadraticTo(hb_draw_funcs_t*, void* data, hb_draw_state_t* st, float cx, float cy, float x, float y, void*)
{
    auto* o = static_cast<Outline*>(data);
    o->point(st->current_x + 2.0f / 3 * (cx - st->current_x), st->current_y + 2.0f / 3 * (cy - st->current_y));
    o->point(x + 2.0f / 3 * (cx - x), y + 2.0f / 3 * (cy - y));
    o->point(x, y);
    o->path += "c ";
}

void cubicTo(hb_draw_funcs_t*, void* data, hb_draw_state_t*, float c1x, float c1y, float c2x, float c2y, float x,
             float y, void*)
{
    auto* o = static_cast<Outline*>(data);
    o->point(c1x, c1y);
    o->point(c2x, c2y);
    o->point(x, y);
    o->path += "c ";
}

void closePath(hb_draw_funcs_t*, void* data, hb_draw_state_t*, void*)
{
    static_cast<Outline*>(data)->path += "h ";
}

struct DrawDeleter {
    void operator()(hb_draw_funcs_t* d) const { hb_draw_funcs_destroy(d); }
};

} // namespace

const QByteArray& PdfFonts::missingGlyph(int variant)
{
    Face& f = *faces_[size_t(variants_[size_t(variant)].face)];
    if (!f.notdefRead) {
        f.notdefRead = true;
        std::unique_ptr<hb_draw_funcs_t, DrawDeleter> funcs(hb_draw_funcs_create());
        hb_draw_funcs_set_move_to_func(funcs.get(), moveTo, nullptr, nullptr);
        hb_draw_funcs_set_line_to_func(funcs.get(), lineTo, nullptr, nullptr);
        hb_draw_funcs_set_quadratic_to_func(funcs.get(), quadraticTo, nullptr, nullptr);
        hb_draw_funcs_set_cubic_to_func(funcs.get(), cubicTo, nullptr, nullptr);
        hb_draw_funcs_set_close_path_func(funcs.get(), closePath, nullptr, nullptr);
        Outline outline;
        outline.scale = 1000.0 / f.upem;
        hb_font_get_glyph_shape(f.font.get(), 0, funcs.get(), &outline);
        f.notdef = std::move(outline.path);
    }
    return f.notdef;
}

// The face Qt shows `u` in when the report's face lacks it: the first of
// the fallback faces fontconfig sorts for the report's font that has it,
// as Qt's own painting picks. A face whose outlines cannot go in is passed
// over as one without the character: the pages are being written, and the
// rows behind them may be read only once.
int PdfFonts::fallbackFor(Use& use, char32_t u)
{
    if (auto it = use.fallbacks.constFind(u); it != use.fallbacks.constEnd())
        return *it;
    const Variant& v = variants_[size_t(use.variant)];
    const int primary = v.face;
    const double pixels = v.pixels;
    int found = -1;
    QTextLayout layout(QString::fromUcs4(&u, 1), use.font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    for (const QGlyphRun& run : layout.glyphRuns()) {
        const QRawFont raw = run.rawFont();
        if (!raw.isValid())
            continue;
        const int face = faceFor(raw);
        if (face != primary && faces_[size_t(face)]->outlines != Outlines::None && faces_[size_t(face)]->glyph(u)) {
            found = variantFor(face, pixels);
            break;
        }
    }
    use.fallbacks.insert(u, found);
    return found;
}

namespace {

// A glyph code as the two bytes of a PDF literal string: half the bytes
// of hex digits, so less to write and to deflate.
inline char* putCode(char* out, quint32 g)
{
    for (const char c : {char(g >> 8), char(g & 0xff)}) {
        switch (c) {
        case '(':
        case ')':
        case '\\':
            *out++ = '\\';
            *out++ = c;
            break;
        case '\r':   // a bare one would be read as an end of line
            *out++ = '\\';
            *out++ = 'r';
            break;
        default:
            *out++ = c;
        }
    }
    return out;
}

} // namespace

void PdfFonts::shape(size_t font, const QString& s, ShapedText& out)
{
    Use& use = uses_[font];
    out.runs.clear();
    out.advance = 0;
    // Room for the worst case, four bytes a UTF-16 unit (a code of two
    // escaped bytes), cut to what was written at the end.
    out.glyphs.resize(size_t(s.size()) * 4);
    char* const base = out.glyphs.data();
    char* at = base;
    Face& primary = *faces_[size_t(variants_[size_t(use.variant)].face)];
    // Its buffer stays put when variants_ grows.
    const Variant::Quick* quick = variants_[size_t(use.variant)].quick.data();
    // A character the report's font lacks is shown in the face Qt falls
    // back to (or, lacking that too, as the font's missing glyph, which
    // still copies as the character).
    int runFace = -1;   // variant of the run
    double runStart = 0;
    int runCount = 0;
    for (qsizetype i = 0; i < s.size(); ++i) {
        char32_t u = s[i].unicode();
        if (QChar::isHighSurrogate(u) && i + 1 < s.size() && s[i + 1].isLowSurrogate())
            u = QChar::surrogateToUcs4(char16_t(u), s[++i].unicode());
        else if (u < 32)
            u = ' ';   // a tab or the like: blank, never a missing-glyph box
        if (u < 256 && quick[u].length) {
            if (runFace != use.variant) {
                if (runCount)
                    out.runs.push_back({runFace, at - base, runStart, runCount});
                runFace = use.variant;
                runStart = out.advance;
                runCount = 0;
            }
            std::memcpy(at, quick[u].code, 4);   // only `length` of them count
            at += quick[u].length;
            out.advance += quick[u].width;
            ++runCount;
            continue;
        }
        int v = use.variant;
        quint32 g = primary.glyph(u);
        bool missing = false;
        if (g == 0) {
            if (const int fallback = fallbackFor(use, u); fallback >= 0) {
                v = fallback;
                g = faces_[size_t(variants_[size_t(v)].face)]->glyph(u);
            } else {
                if (use.missing < 0)
                    use.missing = variantFor(variants_[size_t(v)].face, variants_[size_t(v)].pixels, true);
                v = use.missing;
                missing = true;
            }
        }
        if (v != runFace) {
            if (runCount)
                out.runs.push_back({runFace, at - base, runStart, runCount});
            runFace = v;
            runStart = out.advance;
            runCount = 0;
        }
        Variant& variant = variants_[size_t(v)];
        Face& face = v == use.variant ? primary : *faces_[size_t(variant.face)];
        if (missing) {
            g = face.useMissing(u);
            variant.used[0] = true;
        } else {
            face.use(g, u);
            if (g < variant.used.size())
                variant.used[g] = true;
        }
        const double width = variant.width(face, g);
        out.advance += width;
        char* const code = at;
        at = putCode(at, missing ? g : face.code(g));
        ++runCount;
        if (u < 256 && v == use.variant) {
            Variant::Quick& q = variant.quick[u];
            q.length = quint8(at - code);
            std::memcpy(q.code, code, q.length);
            q.width = width;
        }
    }
    if (runCount)
        out.runs.push_back({runFace, at - base, runStart, runCount});
    out.glyphs.resize(size_t(at - base));
}

Decorations PdfFonts::decorations(size_t font) const
{
    // Where Qt's painter draws them: the underline at the face's underline
    // position, the strike a third of the ascent up, both as thick as the
    // face's underline.
    const Use& use = uses_[font];
    const Face& face = *faces_[size_t(variants_[size_t(use.variant)].face)];
    hb_position_t position = 0, size = 0;
    if (!hb_ot_metrics_get_position(face.font.get(), HB_OT_METRICS_TAG_UNDERLINE_OFFSET, &position))
        position = -hb_position_t(face.upem / 10);
    if (!hb_ot_metrics_get_position(face.font.get(), HB_OT_METRICS_TAG_UNDERLINE_SIZE, &size) || size <= 0)
        size = hb_position_t(face.upem / 18);
    hb_font_extents_t ext{};
    hb_font_get_h_extents(face.font.get(), &ext);
    const double em = use.size / face.upem;
    return {position * em, ext.ascender * em / 3.0, size * em};
}

QByteArray PdfFonts::write(PdfObjects& objects)
{
    QByteArray resources;
    for (size_t i = 0; i < faces_.size(); ++i)
        if (anyUsed(faces_[i]->used))
            resources += writeFace(objects, int(i));
    return resources;
}

QByteArray PdfFonts::writeFace(PdfObjects& objects, int faceIndex)
{
    Face& f = *faces_[size_t(faceIndex)];
    if (f.outlines == Outlines::None)   // supports() keeps such a face from the report's fonts
        throw PdfWriter::Error(PdfWriter::Error::Cause::Font,
                               QStringLiteral("a fonte %1 não tem contornos que um PDF aceite").arg(f.raw.familyName()));
    const bool cff = f.outlines == Outlines::Cff;
    // The codes written into the pages before the subset was known must
    // still name the right glyphs: glyph ids stay those of the whole font,
    // but for a CID-keyed font, whose codes are CIDs the subset keeps.
    const hb_subset_flags_t retain = f.cids.empty() ? HB_SUBSET_FLAGS_RETAIN_GIDS : HB_SUBSET_FLAGS_DEFAULT;
    std::unique_ptr<hb_subset_input_t, InputDeleter> input(hb_subset_input_create_or_fail());
    if (!input)
        throw PdfWriter::Error(PdfWriter::Error::Cause::Memory, QStringLiteral("sem memória para o subconjunto da fonte"));
    hb_set_t* glyphs = hb_subset_input_glyph_set(input.get());
    for (unsigned g = 0; g < f.glyphCount; ++g)
        if (f.used[g])
            hb_set_add(glyphs, g);
    hb_subset_input_set_flags(input.get(), retain | HB_SUBSET_FLAGS_NO_HINTING);
    std::unique_ptr<hb_face_t, FaceDeleter> subset(hb_subset_or_fail(f.face.get(), input.get()));
    if (!subset) {   // once more, keeping what the subsetter does not know
        hb_subset_input_set_flags(input.get(), retain | HB_SUBSET_FLAGS_PASSTHROUGH_UNRECOGNIZED);
        subset.reset(hb_subset_or_fail(f.face.get(), input.get()));
    }
    if (!subset)
        throw PdfWriter::Error(PdfWriter::Error::Cause::Font,
                               QStringLiteral("falha ao extrair o subconjunto da fonte %1").arg(f.raw.familyName()));
    // PostScript outlines go in as the bare CFF program (FontFile3
    // /CIDFontType0C): a reader takes a CID-keyed one's glyphs by CID, a
    // name-keyed one's by id.
    std::unique_ptr<hb_blob_t, BlobDeleter> file(cff ? hb_face_reference_table(subset.get(), HB_TAG('C', 'F', 'F', ' '))
                                                     : hb_face_reference_blob(subset.get()));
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

    const int fontFile = objects.reserve();
    objects.stream(fontFile, fileData ? fileData : "", qsizetype(fileSize),
                   cff ? QByteArray(" /Subtype /CIDFontType0C") : " /Length1 " + QByteArray::number(fileSize));

    const int descriptor = objects.reserve();
    QByteArray& d = objects.begin(descriptor);
    d += "<< /Type /FontDescriptor /FontName /" + name + " /Flags " + QByteArray::number(slant != 0 ? 4 + 64 : 4)
        + " /FontBBox [";
    for (int i = 0; i < 4; ++i)
        d += ' ' + QByteArray::number(qRound(bbox[i] * scale));
    d += " ] /ItalicAngle ";
    appendNumber(d, -slant, 1);
    d += " /Ascent " + QByteArray::number(qRound(ext.ascender * scale)) + " /Descent "
        + QByteArray::number(qRound(ext.descender * scale)) + " /CapHeight "
        + QByteArray::number(qRound(capHeight * scale)) + " /StemV 80 " + (cff ? "/FontFile3 " : "/FontFile2 ")
        + QByteArray::number(fontFile) + " 0 R >>";
    objects.end();

    // The Unicode maps: what each glyph shown stands for, and what each
    // code of the missing glyphs does.
    std::vector<std::pair<unsigned, char32_t>> map;
    for (unsigned g = 0; g < f.glyphCount; ++g)
        if (f.used[g] && f.unicode[g])
            map.emplace_back(f.code(g), f.unicode[g]);
    std::sort(map.begin(), map.end());
    const int toUnicode = objects.reserve();
    const QByteArray cmap = unicodeMap(map);
    objects.stream(toUnicode, cmap.constData(), cmap.size());
    int missingToUnicode = 0, cidToGid = 0;
    if (!f.missing.empty()) {
        map.clear();
        for (size_t i = 0; i < f.missing.size(); ++i)
            map.emplace_back(unsigned(i + 1), f.missing[i]);
        missingToUnicode = objects.reserve();
        const QByteArray missingMap = unicodeMap(map);
        objects.stream(missingToUnicode, missingMap.constData(), missingMap.size());
        // Every code draws glyph 0 (a CFF font has no such map; its codes
        // are shown invisible all the same).
        if (!cff) {
            const QByteArray zeros(qsizetype(f.missing.size() + 1) * 2, '\0');
            cidToGid = objects.reserve();
            objects.stream(cidToGid, zeros.constData(), zeros.size());
        }
    }

    // One font per size it is shown at, each with the widths of its glyphs
    // in runs of consecutive codes.
    QByteArray resources;
    std::vector<std::pair<unsigned, double>> codeWidths;
    for (Variant& v : variants_) {
        if (v.face != faceIndex || !anyUsed(v.used))
            continue;
        QByteArray widths = "[";
        if (v.missing) {
            widths += " 1 ";
            appendInt(widths, qint64(f.missing.size()));
            widths += ' ';
            appendNumber(widths, v.width(f, 0), 3);
        } else {
            codeWidths.clear();
            for (unsigned g = 0; g < f.glyphCount; ++g)
                if (v.used[g])
                    codeWidths.emplace_back(f.code(g), v.width(f, g));
            std::sort(codeWidths.begin(), codeWidths.end());
            for (size_t i = 0; i < codeWidths.size(); ++i) {
                if (i == 0 || codeWidths[i].first != codeWidths[i - 1].first + 1) {
                    widths += i ? " ] " : " ";
                    appendInt(widths, codeWidths[i].first);
                    widths += " [";
                }
                widths += ' ';
                appendNumber(widths, codeWidths[i].second, 3);
            }
            if (!codeWidths.empty())
                widths += " ]";
        }
        widths += " ]";
        const int cidFont = objects.reserve();
        QByteArray& cidDict = objects.begin(cidFont);
        cidDict += (cff ? "<< /Type /Font /Subtype /CIDFontType0 /BaseFont /" : "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /")
            + name + " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >> /FontDescriptor "
            + QByteArray::number(descriptor) + " 0 R";
        if (!cff)
            cidDict += " /CIDToGIDMap " + (v.missing ? QByteArray::number(cidToGid) + " 0 R" : QByteArray("/Identity"));
        cidDict += " /DW 0 /W " + widths + " >>";
        objects.end();
        const int type0 = objects.reserve();
        // A Type 0 font over a CIDFontType0 is named after both it and its
        // encoding.
        objects.begin(type0) += "<< /Type /Font /Subtype /Type0 /BaseFont /" + name + (cff ? "-Identity-H" : "")
            + " /Encoding /Identity-H /DescendantFonts [" + QByteArray::number(cidFont) + " 0 R] /ToUnicode "
            + QByteArray::number(v.missing ? missingToUnicode : toUnicode) + " 0 R >>";
        objects.end();
        resources += ' ' + v.resource + ' ' + QByteArray::number(type0) + " 0 R";
    }
    return resources;
}

} // namespace rpt::detail
