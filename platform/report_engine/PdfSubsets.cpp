// The faces used, written into the file: subsets made by HarfBuzz, their
// descriptors, Unicode maps and one font per size shown.
#include "platform/report_engine/PdfFace_p.h"
#include "platform/report_engine/PdfObjects_p.h"
#include "platform/report_engine/PdfWriter.h"

#include <QCryptographicHash>

#include <hb-ot.h>
#include <hb-subset.h>

namespace rpt::detail {

namespace {

struct DestroySubsetInput {
    void operator()(hb_subset_input_t* i) const noexcept { hb_subset_input_destroy(i); }
};
using SubsetInputPtr = std::unique_ptr<hb_subset_input_t, DestroySubsetInput>;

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
    SubsetInputPtr input(hb_subset_input_create_or_fail());
    if (!input)
        throw PdfWriter::Error(PdfWriter::Error::Cause::Memory, QStringLiteral("sem memória para o subconjunto da fonte"));
    hb_set_t* glyphs = hb_subset_input_glyph_set(input.get());
    for (unsigned g = 0; g < f.glyphCount; ++g)
        if (f.used[g])
            hb_set_add(glyphs, g);
    hb_subset_input_set_flags(input.get(), retain | HB_SUBSET_FLAGS_NO_HINTING);
    FacePtr subset(hb_subset_or_fail(f.face.get(), input.get()));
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
    BlobPtr file(cff ? hb_face_reference_table(subset.get(), HB_TAG('C', 'F', 'F', ' '))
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
        BlobPtr head(hb_face_reference_table(f.face.get(), HB_TAG('h', 'e', 'a', 'd')));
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
