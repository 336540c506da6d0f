#pragma once
// The content streams of a PDF file's pages: one text show per run, rules,
// rectangles and fills as paths, images drawn from XObjects. Each image goes
// into the file once, the first time a page shows it: a JPEG file as it is
// stored, others deflated (alpha as a soft mask). The page total, unknown
// while pages go out, is a form XObject each page draws and the end writes.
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
    // images the pages name (it may gain images between pages).
    PdfContent(PdfObjects& objects, PdfFonts& fonts, const Document& doc);

    // Writes the content stream of `page` (and the images it first shows);
    // returns the stream's object. `pageHeight` in points.
    int write(const Page& page, double pageHeight);
    // The images written, as entries of the page resources.
    QByteArray imageResources() const;
    // Writes, for each page total slot a page drew, the form with its text
    // (`totals[slot]`, placed); returns their entries of the page resources.
    // `resources` is the page resources' object, which the forms share.
    QByteArray writeTotals(const std::vector<PageItem>& totals, double pageWidth, double pageHeight, int resources);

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
    void resetState();

    PdfObjects& objects_;
    PdfFonts& fonts_;
    const Document& doc_;
    std::vector<int> imageObjects_;   // 0 until written
    std::vector<bool> totalsDrawn_;   // per page total slot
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
