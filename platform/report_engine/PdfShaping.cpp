// Texts shaped for the content streams: glyph codes cut into runs of one
// font each, and where the font's decorations go.
#include "platform/report_engine/PdfFace_p.h"

#include <hb-ot.h>

#include <cstring>

namespace rpt::detail {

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

} // namespace rpt::detail
