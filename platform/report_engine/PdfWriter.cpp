#include "platform/report_engine/PdfWriter.h"

#include "platform/report_engine/Document.h"
#include "platform/report_engine/PdfContent_p.h"
#include "platform/report_engine/PdfFonts_p.h"
#include "platform/report_engine/PdfObjects_p.h"

#include <cmath>

namespace rpt {

namespace {

// A text string of the document information, as UTF-16 with its mark.
QByteArray textString(const QString& s)
{
    QByteArray out = "<FEFF";
    for (QChar c : s)
        detail::appendHex4(out, c.unicode());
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

} // namespace

PdfWriter::Error::Error(Cause cause, const QString& message)
    : std::runtime_error(message.toStdString()), cause_(cause), message_(message)
{
}

// What a write keeps from its first page to its end: object offsets, the
// glyphs used and the pages' objects, never a page.
struct PdfWriter::Session {
    Session(QIODevice& out, int level, const Document& doc)
        : objects(out, level == LevelPerStream ? DefaultLevel : level, level == LevelPerStream ? ContentLevel : level),
          fonts(doc.fonts), content(objects, fonts, doc)
    {
    }
    detail::PdfObjects objects;
    detail::PdfFonts fonts;
    detail::PdfContent content;
    int pagesObject = 0;
    int resourcesObject = 0;
    double pageWidth = 0;    // points
    double pageHeight = 0;
    std::vector<int> pageObjects;
};

PdfWriter::PdfWriter(QIODevice& out, int level) : out_(out), level_(level) {}

PdfWriter::~PdfWriter() = default;

bool PdfWriter::supports(const Document& doc)
{
    return detail::PdfFonts::supports(doc.fonts);
}

void PdfWriter::write(const Document& doc, const std::function<void(int, int)>& pageDone)
{
    begin(doc);
    const int total = doc.pageCount();
    for (int i = 0; i < total; ++i) {
        page(doc, *doc.page(i));
        if (pageDone)
            pageDone(i + 1, total);
    }
    finish(doc, {});
}

void PdfWriter::begin(const Document& doc)
{
    s_ = std::make_unique<Session>(out_, level_, doc);
    s_->objects.writeHeader();
    s_->pagesObject = s_->objects.reserve();
    s_->resourcesObject = s_->objects.reserve();
    // Whole points, as Qt's page sizes are: the pages are then the same
    // size, and items at the same places, in either writer's file.
    s_->pageWidth = std::round(doc.pageWidth * detail::PtPerMm);
    s_->pageHeight = std::round(doc.pageHeight * detail::PtPerMm);
}

void PdfWriter::page(const Document& doc, const Page& p)
{
    Session& s = *s_;
    s.fonts.addFrom(doc.fonts);
    const int contents = s.content.write(p, s.pageHeight);
    const int pageObject = s.objects.reserve();
    s.pageObjects.push_back(pageObject);
    QByteArray& o = s.objects.begin(pageObject);
    o += "<< /Type /Page /Parent ";
    detail::appendInt(o, s.pagesObject);
    o += " 0 R /MediaBox [0 0 ";
    detail::appendNumber(o, s.pageWidth);
    o += ' ';
    detail::appendNumber(o, s.pageHeight);
    o += "] /Resources ";
    detail::appendInt(o, s.resourcesObject);
    o += " 0 R /Contents ";
    detail::appendInt(o, contents);
    o += " 0 R >>";
    s.objects.end();
    s.objects.flushIfLarge();
}

void PdfWriter::finish(const Document& doc, const std::vector<PageItem>& totals)
{
    Session& s = *s_;
    if (s.pageObjects.empty())   // a file has at least a page, as Qt's writer gives
        page(doc, Page());
    s.fonts.addFrom(doc.fonts);

    // The page totals before the fonts, whose subsets take their digits;
    // the fonts go last, when the glyphs every page used are known.
    const QByteArray totalForms = s.content.writeTotals(totals, s.pageWidth, s.pageHeight, s.resourcesObject);
    const QByteArray fontResources = s.fonts.write(s.objects);
    const QByteArray xobjects = s.content.imageResources() + totalForms;
    QByteArray& r = s.objects.begin(s.resourcesObject);
    r += "<< /ProcSet [/PDF /Text /ImageC]";
    if (!fontResources.isEmpty())
        r += " /Font <<" + fontResources + " >>";
    if (!xobjects.isEmpty())
        r += " /XObject <<" + xobjects + " >>";
    r += " >>";
    s.objects.end();

    QByteArray& kids = s.objects.begin(s.pagesObject);
    kids += "<< /Type /Pages /Count ";
    detail::appendInt(kids, qint64(s.pageObjects.size()));
    kids += " /Kids [";
    for (size_t i = 0; i < s.pageObjects.size(); ++i) {
        kids += i % 16 ? " " : "\n";
        detail::appendInt(kids, s.pageObjects[i]);
        kids += " 0 R";
        s.objects.flushIfLarge();
    }
    kids += "] >>";
    s.objects.end();

    const int catalog = s.objects.reserve();
    s.objects.begin(catalog) += "<< /Type /Catalog /Pages " + QByteArray::number(s.pagesObject) + " 0 R >>";
    s.objects.end();
    const int info = s.objects.reserve();
    s.objects.begin(info) += "<< /Title " + textString(title_.isEmpty() ? doc.name : title_) + " /Creator "
        + textString(creator_) + " /Producer " + textString(creator_) + " /CreationDate " + pdfDate(created_)
        + " >>";
    s.objects.end();

    s.objects.writeTrailer(catalog, info, title_.toUtf8() + created_.toString(Qt::ISODateWithMs).toLatin1());
    s_.reset();
}

} // namespace rpt
