#pragma once
// The faces of a PDF file's fonts as they are read: each face's tables
// through Qt, its glyphs through HarfBuzz, the glyphs used and what they
// stand for, and each size it is shown at. Shared by the steps of
// PdfFonts: reading, shaping, outlines and subsets.
#include "platform/report_engine/PdfFonts_p.h"

#include <QByteArray>
#include <QHash>
#include <QRawFont>

#include <hb.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace rpt::detail {

// Guards of HarfBuzz's handles. Named outside the unnamed namespace because
// PdfFonts::Face holds them.
struct DestroyFace {
    void operator()(hb_face_t* f) const noexcept { hb_face_destroy(f); }
};
using FacePtr = std::unique_ptr<hb_face_t, DestroyFace>;

struct DestroyFont {
    void operator()(hb_font_t* f) const noexcept { hb_font_destroy(f); }
};
using FontPtr = std::unique_ptr<hb_font_t, DestroyFont>;

struct DestroyBlob {
    void operator()(hb_blob_t* b) const noexcept { hb_blob_destroy(b); }
};
using BlobPtr = std::unique_ptr<hb_blob_t, DestroyBlob>;

// The outlines of a face, which decide how it is embedded: TrueType ones as
// a CIDFontType2, PostScript (CFF) ones as a CIDFontType0. Others (CFF2,
// bitmaps alone) cannot go in.
enum class Outlines { None, TrueType, Cff };

inline constexpr quint32 Unknown = 0xffffffffu;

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

// The CID of each glyph of a CID-keyed CFF font (its charset, read by
// FreeType); empty for a name-keyed one, whose glyphs are chosen by id.
std::vector<quint16> cidsOf(const QByteArray& cff, unsigned glyphCount);

// One embedded font: a face, the glyphs drawn with it and what they stand for.
struct PdfFonts::Face {
    QRawFont raw;
    // The tables read so far. They live as long as the face: the subsetter
    // keeps reading a table after it let go of its blob.
    QHash<hb_tag_t, QByteArray> tables;
    FacePtr face;
    FontPtr font;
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

    explicit Face(const QRawFont& r);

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

} // namespace rpt::detail
