#include "platform/report_engine/PdfFonts_p.h"

#include "platform/report_engine/PdfFace_p.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QImage>
#include <QSet>
#include <QTextLayout>

namespace rpt::detail {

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

} // namespace rpt::detail
