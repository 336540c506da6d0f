#pragma once
// The fonts of a PDF file: the faces Qt resolved for the report's fonts
// (their tables read through QRawFont), embedded once per document as CID
// font (Identity-H) subsets made by HarfBuzz, with ToUnicode maps: TrueType
// outlines as CIDFontType2, PostScript (CFF) ones as CIDFontType0. The codes
// in the pages stay those of the whole face (glyph ids; the CIDs of a
// CID-keyed CFF face), so pages can be written before the subset is known. Each face gets one font object per size it is shown at,
// whose /W are the advances the layout measured with. A character no face
// has goes into a font of its own whose codes each copy as their character
// (in a TrueType font all stand for glyph 0): the text is shown invisible
// there and the face's missing-glyph box drawn as a path.
#include "platform/report_engine/Measure_p.h"

#include <QByteArray>
#include <QFont>
#include <QHash>
#include <QRawFont>
#include <QString>

#include <memory>
#include <string>
#include <vector>

namespace rpt::detail {

class PdfObjects;

// A text shaped for a content stream: the glyph ids as the bytes of a PDF
// literal string (escaped), cut into runs of one font resource each (a
// character the report's face lacks is taken from the face Qt falls back
// to for it).
struct ShapedText {
    struct Run {
        int variant = 0;     // see PdfFonts::resource()
        qsizetype end = 0;   // where the run's glyphs end in `glyphs`
        double start = 0;    // advance before the run, 1/1000 em
        int count = 0;       // glyphs in the run
    };
    std::string glyphs;
    std::vector<Run> runs;
    double advance = 0;   // 1/1000 em
};

// Where Qt's painter draws the decorations of a font, in points from the
// baseline (up), and their thickness.
struct Decorations {
    double underline = 0;
    double strikeOut = 0;
    double thickness = 0;
};

class PdfFonts {
public:
    // Reads the faces of `fonts` (the document's, by index).
    explicit PdfFonts(const std::vector<QFont>& fonts);
    ~PdfFonts();
    PdfFonts(const PdfFonts&) = delete;
    PdfFonts& operator=(const PdfFonts&) = delete;

    // Reads the faces of the fonts of `fonts` past those already read: a
    // layout that hands its pages over as they come registers fonts as it
    // meets them.
    void addFrom(const std::vector<QFont>& fonts);

    // Whether every face of `fonts` can go in: it has TrueType or CFF
    // outlines.
    static bool supports(const std::vector<QFont>& fonts);

    size_t count() const { return uses_.size(); }
    // The size a font is shown at, in points: the one the layout measured.
    double size(size_t font) const { return uses_[font].size; }
    bool underline(size_t font) const { return uses_[font].underline; }
    bool strikeOut(size_t font) const { return uses_[font].strikeOut; }
    Decorations decorations(size_t font) const;

    // Shapes `text` in `font` into `out` (its room kept), noting the glyphs
    // used.
    void shape(size_t font, const QString& text, ShapedText& out);
    // The name of a run's font in the page resources ("/F3").
    const QByteArray& resource(int variant) const;
    // Whether a run's characters are in no face: shown invisible, each
    // drawn as missingGlyph(), missingAdvance() apart (1/1000 em).
    bool isMissing(int variant) const;
    double missingAdvance(int variant);
    // The outline of the face's glyph 0 as PDF path operators, in 1/1000
    // em from the glyph's origin.
    const QByteArray& missingGlyph(int variant);

    // Writes the faces used and their fonts; returns their entries of the
    // page resources. Throws PdfWriter::Error (Font) for a face the
    // subsetter cannot take.
    QByteArray write(PdfObjects& objects);

private:
    struct Face;
    struct Variant;
    struct Use {
        QFont font;   // the report's, for Qt to find the faces it falls back to
        int variant = -1;
        int missing = -1;                 // variant of the missing glyphs, made when first needed
        QHash<char32_t, int> fallbacks;   // code point -> variant of the face Qt shows it in; -1: none
        double size = 8;
        bool underline = false;
        bool strikeOut = false;
    };
    int faceFor(const QRawFont& raw);
    int variantFor(int face, double pixels, bool missing = false);
    int fallbackFor(Use& use, char32_t u);
    QByteArray writeFace(PdfObjects& objects, int faceIndex);

    std::vector<std::unique_ptr<Face>> faces_;
    QHash<QString, int> faceIndex_;
    std::vector<Variant> variants_;
    std::vector<Use> uses_;
};

} // namespace rpt::detail
