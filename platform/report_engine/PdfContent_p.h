#pragma once
// The content streams of a PDF file's pages: one text show per run, rules,
// rectangles and fills as paths, images drawn from XObjects. Each image goes
// into the file once, the first time a page shows it: a JPEG file as it is
// stored, others deflated (alpha as a soft mask).
#include "platform/report_engine/PdfFonts_p.h"

#include <QByteArray>
#include <QRgb>
#include <string>
#include <vector>

namespace rpt {
class Document;
struct Page;
struct PageItem;
} // namespace rpt

namespace rpt::detail {

class PdfObjects;

constexpr double PtPerMm = 72.0 / 25.4;

class PdfContent {
public:
    // All three stay the caller's and must outlive this; `doc` holds the
    // images the pages name.
    PdfContent(PdfObjects& objects, PdfFonts& fonts, const Document& doc);

    // Writes the content stream of `page` (and the images it first shows);
    // returns the stream's object. `pageHeight` in points.
    int write(const Page& page, double pageHeight);
    // The images written, as entries of the page resources.
    QByteArray imageResources() const;

private:
    void text(const PageItem& it, double pageHeight);
    void endText()
    {
        if (inText_) {
            content_ += "ET\n";
            inText_ = false;
        }
    }
    void fillColor(QRgb c);
    void stroke(QRgb c, double width);
    void rect(double x, double y, double w, double h, double pageHeight);
    int image(int index);

    PdfObjects& objects_;
    PdfFonts& fonts_;
    const Document& doc_;
    std::vector<int> imageObjects_;   // 0 until written
    ShapedText shaped_;               // reused

    // Per page state.
    std::string content_;
    bool inText_ = false;
    bool invisible_ = false;   // text render mode 3
    int curFace_ = -1;
    double curSize_ = 0;
    bool fillSet_ = false;
    QRgb fill_ = 0;
    bool strokeSet_ = false;
    QRgb stroke_ = 0;
    double lineWidth_ = -1;
};

} // namespace rpt::detail
