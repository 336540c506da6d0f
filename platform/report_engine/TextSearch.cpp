#include "platform/report_engine/TextSearch.h"

#include "platform/report_engine/Document.h"

#include <QFontMetricsF>
#include <QImage>
#include <tuple>
#include <vector>

namespace rpt {

namespace {

// Lower case without accents, one character for one, so that positions in
// the folded text are positions in the printed one.
QString folded(const QString& s)
{
    QString out;
    out.reserve(s.size());
    for (const QChar ch : s) {
        const QString base = QString(ch).normalized(QString::NormalizationForm_D);
        out += base.isEmpty() ? ch : base.at(0).toLower();
    }
    return out;
}

// Where characters [offset, offset + length) of a text item lie, in mm:
// measured at 72 dpi, where a pixel is a point, as the item's font prints.
QRectF areaOf(const Document& doc, const PageItem& it, int offset, int length)
{
    QImage device(1, 1, QImage::Format_RGB32);
    const int dpm = int(72 / 0.0254 + 0.5);
    device.setDotsPerMeterX(dpm);
    device.setDotsPerMeterY(dpm);
    const QFont font = it.font < doc.fonts.size() ? doc.fonts[it.font] : QFont();
    const QFontMetricsF m(font, &device);
    constexpr double MmPerPoint = 25.4 / 72;
    const double left = m.horizontalAdvance(it.text.left(offset)) * MmPerPoint;
    const double width = m.horizontalAdvance(it.text.mid(offset, length)) * MmPerPoint;
    return QRectF(it.x + left, it.y - m.ascent() * MmPerPoint, width, (m.ascent() + m.descent()) * MmPerPoint);
}

} // namespace

std::optional<TextMatch> findText(const Document& doc, const QString& needle, const std::optional<TextMatch>& from,
                                  bool forward)
{
    const QString wanted = folded(needle.trimmed());
    if (wanted.isEmpty())
        return std::nullopt;
    // Every match in reading order; a preview's document is small enough to
    // list them, and the order then is simply the list's.
    std::vector<TextMatch> all;
    for (int p = 0; p < doc.pageCount(); ++p) {
        const std::shared_ptr<const Page> page = doc.page(p);
        const auto& items = page->items;
        for (int i = 0; i < int(items.size()); ++i) {
            const PageItem& it = items[size_t(i)];
            if (it.type != PageItem::Type::Text)
                continue;
            const QString text = folded(it.text);
            for (qsizetype at = text.indexOf(wanted); at >= 0; at = text.indexOf(wanted, at + 1))
                all.push_back({p, i, int(at), areaOf(doc, it, int(at), int(wanted.size()))});
        }
    }
    if (all.empty())
        return std::nullopt;
    if (!from)
        return forward ? all.front() : all.back();
    const auto before = [](const TextMatch& a, const TextMatch& b) {
        return std::tie(a.page, a.item, a.offset) < std::tie(b.page, b.item, b.offset);
    };
    if (forward) {
        for (const TextMatch& m : all)
            if (before(*from, m))
                return m;
        return all.front();
    }
    for (auto it = all.rbegin(); it != all.rend(); ++it)
        if (before(*it, *from))
            return *it;
    return all.back();
}

} // namespace rpt
