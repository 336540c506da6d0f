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

PdfWriter::PdfWriter(QIODevice& out, int level) : out_(out), level_(level) {}

bool PdfWriter::supports(const Document& doc)
{
    return detail::PdfFonts::supports(doc.fonts);
}

void PdfWriter::write(const Document& doc, const std::function<void(int, int)>& pageDone)
{
    detail::PdfObjects objects(out_, level_ == LevelPerStream ? DefaultLevel : level_,
                               level_ == LevelPerStream ? ContentLevel : level_);
    objects.writeHeader();
    const int pagesObject = objects.reserve();
    const int resourcesObject = objects.reserve();
    detail::PdfFonts fonts(doc.fonts);
    detail::PdfContent content(objects, fonts, doc);

    // Whole points, as Qt's page sizes are: the pages are then the same
    // size, and items at the same places, in either writer's file.
    const double pageWidth = std::round(doc.pageWidth * detail::PtPerMm);
    const double pageHeight = std::round(doc.pageHeight * detail::PtPerMm);
    std::vector<int> pageObjects;
    const auto page = [&](const Page& p) {
        const int contents = content.write(p, pageHeight);
        const int pageObject = objects.reserve();
        pageObjects.push_back(pageObject);
        QByteArray& o = objects.begin(pageObject);
        o += "<< /Type /Page /Parent ";
        detail::appendInt(o, pagesObject);
        o += " 0 R /MediaBox [0 0 ";
        detail::appendNumber(o, pageWidth);
        o += ' ';
        detail::appendNumber(o, pageHeight);
        o += "] /Resources ";
        detail::appendInt(o, resourcesObject);
        o += " 0 R /Contents ";
        detail::appendInt(o, contents);
        o += " 0 R >>";
        objects.end();
    };
    const int total = doc.pageCount();
    if (total == 0)   // a file has at least a page, as Qt's writer gives
        page(Page());
    for (int i = 0; i < total; ++i) {
        page(doc.pages[size_t(i)]);
        objects.flushIfLarge();
        if (pageDone)
            pageDone(i + 1, total);
    }

    // The fonts go last, when the glyphs every page used are known.
    const QByteArray fontResources = fonts.write(objects);
    const QByteArray xobjects = content.imageResources();
    QByteArray& r = objects.begin(resourcesObject);
    r += "<< /ProcSet [/PDF /Text /ImageC]";
    if (!fontResources.isEmpty())
        r += " /Font <<" + fontResources + " >>";
    if (!xobjects.isEmpty())
        r += " /XObject <<" + xobjects + " >>";
    r += " >>";
    objects.end();

    QByteArray& kids = objects.begin(pagesObject);
    kids += "<< /Type /Pages /Count ";
    detail::appendInt(kids, qint64(pageObjects.size()));
    kids += " /Kids [";
    for (size_t i = 0; i < pageObjects.size(); ++i) {
        kids += i % 16 ? " " : "\n";
        detail::appendInt(kids, pageObjects[i]);
        kids += " 0 R";
        objects.flushIfLarge();
    }
    kids += "] >>";
    objects.end();

    const int catalog = objects.reserve();
    objects.begin(catalog) += "<< /Type /Catalog /Pages " + QByteArray::number(pagesObject) + " 0 R >>";
    objects.end();
    const int info = objects.reserve();
    objects.begin(info) += "<< /Title " + textString(title_.isEmpty() ? doc.name : title_) + " /Creator "
        + textString(creator_) + " /Producer " + textString(creator_) + " /CreationDate " + pdfDate(created_)
        + " >>";
    objects.end();

    objects.writeTrailer(catalog, info, title_.toUtf8() + created_.toString(Qt::ISODateWithMs).toLatin1());
}

} // namespace rpt
