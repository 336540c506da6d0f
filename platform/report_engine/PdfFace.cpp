/*
 * Builds a font face for embedding: HarfBuzz reads its tables through Face::table(), and FreeType
 * supplies the CIDs of a CFF face. The per-glyph arrays start out unread and are filled as text is
 * shaped.
 */
#include "platform/report_engine/PdfFace_p.h"

#include "platform/report_engine/PdfWriter.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_CID_H

namespace rpt::detail {

namespace {

struct DoneFreeType {
    void operator()(FT_Library l) const noexcept { FT_Done_FreeType(l); }
};
using FreeTypePtr = std::unique_ptr<FT_LibraryRec_, DoneFreeType>;

struct DoneFace {
    void operator()(FT_Face f) const noexcept { FT_Done_Face(f); }
};
using FtFacePtr = std::unique_ptr<FT_FaceRec_, DoneFace>;

} // namespace

std::vector<quint16> cidsOf(const QByteArray& cff, unsigned glyphCount)
{
    std::vector<quint16> cids;
    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib) != 0)
        throw PdfWriter::Error(PdfWriter::Error::Cause::Memory, QStringLiteral("sem memória para ler a fonte"));
    const FreeTypePtr library(lib);
    FT_Face f = nullptr;
    // FreeType reads `cff` in place, so the bytes must outlive the face. Data it cannot open gives
    // an empty result, as a name-keyed font does.
    if (FT_New_Memory_Face(lib, reinterpret_cast<const FT_Byte*>(cff.constData()), FT_Long(cff.size()), 0, &f) != 0)
        return cids;
    // Declared after `library` so it is released first: closing the library also frees its faces.
    const FtFacePtr face(f);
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

PdfFonts::Face::Face(const QRawFont& r) : raw(r)
{
    // HarfBuzz keeps `this` to fetch tables later, so a Face must stay at its address.
    face.reset(hb_face_create_for_tables(referenceTable, this, nullptr));
    upem = std::max(1u, hb_face_get_upem(face.get()));
    glyphCount = hb_face_get_glyph_count(face.get());
    font.reset(hb_font_create(face.get()));
    // With the scale at upem, advances come back in font units.
    hb_font_set_scale(font.get(), int(upem), int(upem));
    bmp.assign(0x10000, Unknown);
    unicode.assign(glyphCount, 0);
    used.assign(glyphCount, false);
    width.assign(glyphCount, -1);
    outlines = outlinesOf([this](const char* tag) { return table(HB_TAG(tag[0], tag[1], tag[2], tag[3])); });
    if (outlines == Outlines::Cff)
        cids = cidsOf(table(HB_TAG('C', 'F', 'F', ' ')), glyphCount);
}

} // namespace rpt::detail
