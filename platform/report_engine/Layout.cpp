/*
 * Lays a report out into pages of positioned items. begin() fixes the page areas and prepares
 * header and footer; each step() then takes rows until another page is finished, and the last one
 * adds the summary, the final footers and the page totals. A band goes through prepare(), which
 * yields a Block measured from the band's own top, then waits in pending_ until flush() asks the
 * pager for a place and place() copies its items onto the page. TextMetrics supplies the widths
 * behind cutting, wrapping and alignment. Finished pages stay in the Document or go to a PageSink.
 */
#include "platform/report_engine/Layout_p.h"

#include "platform/core/Errors.h"
#include "platform/report_engine/DisplayFormat.h"
#include "platform/report_engine/Measure_p.h"
#include "platform/report_engine/Pipeline.h"
#include "platform/report_engine/Report.h"

#include <QTextBoundaryFinder>
#include <cmath>

namespace rpt::detail {

namespace {
constexpr double MmPerPx = 25.4 / MeasureDpi;
constexpr double MmPerPoint = 25.4 / 72.0;
constexpr double ImageDpi = 96.0;
} // namespace

QString printedFamily(const QString& family)
{
    static const std::pair<const char*, const char*> map[] = {
        {"Arial", "Liberation Sans"},
        {"Helvetica", "Liberation Sans"},
        // No metric twin of Verdana is installed; the sans face of the
        // same set keeps the texts in the same family of shapes.
        {"Verdana", "Liberation Sans"},
        {"Arial Narrow", "Liberation Sans Narrow"},
        {"Times New Roman", "Liberation Serif"},
        {"Courier New", "Liberation Mono"},
    };
    for (const auto& [from, to] : map)
        if (family.compare(QLatin1String(from), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(to);
    return family;
}

TextMetrics::TextMetrics(std::vector<QFont>& fonts)
    : fonts_(fonts), device_(1, 1, QImage::Format_RGB32)
{
    const int dpm = int(std::lround(MeasureDpi / 0.0254));
    device_.setDotsPerMeterX(dpm);
    device_.setDotsPerMeterY(dpm);
}

// Returns the index of the printed font, adding it when new. The key is built after the family is
// mapped, so Arial and Helvetica of one size and style share an entry. A design font without a
// positive point size counts as 8 points.
int TextMetrics::fontIndex(const QFont& design)
{
    const QString family = printedFamily(design.family());
    const double size = design.pointSizeF() > 0 ? design.pointSizeF() : 8.0;
    const QString key = family + u'|' + QString::number(size) + u'|' + QString::number(design.bold())
        + QString::number(design.italic()) + QString::number(design.underline())
        + QString::number(design.strikeOut());
    if (auto it = index_.constFind(key); it != index_.constEnd())
        return *it;
    // PageItem::font is a quint8, so indexes have to stay below 256.
    if (fonts_.size() >= 255)
        throw core::Error(QStringLiteral("Relatório com fontes demais."));
    QFont f(family);
    f.setPointSizeF(size);
    f.setBold(design.bold());
    f.setItalic(design.italic());
    f.setUnderline(design.underline());
    f.setStrikeOut(design.strikeOut());
    // Same glyph advances on screen, paper and PDF.
    f.setHintingPreference(QFont::PreferNoHinting);
    // Without kerning a text is as wide as the sum of its characters, which
    // lets the layout measure it from a table.
    f.setKerning(false);
    // fonts_, metrics_, latin1_, ascent_ and lineSpacing_ are parallel, all indexed by this
    // number; a font has to be added to each of them, or later fonts would read the wrong
    // measures.
    const int idx = int(fonts_.size());
    fonts_.push_back(f);
    metrics_.push_back(std::make_unique<QFontMetricsF>(f, &device_));
    std::array<float, 256> advances{};
    for (int c = 0; c < 256; ++c)
        advances[size_t(c)] = float(metrics_.back()->horizontalAdvance(QChar(c)) * MmPerPx);
    latin1_.push_back(advances);
    ascent_.push_back(metrics_.back()->ascent() * MmPerPx);
    lineSpacing_.push_back(metrics_.back()->lineSpacing() * MmPerPx);
    index_.insert(key, idx);
    return idx;
}

// Looked up once per component and remembered by address, so a component must stay in place and
// keep its font while the layout runs.
int TextMetrics::fontIndex(const TextComponent& c)
{
    auto it = byComponent_.constFind(&c);
    if (it == byComponent_.constEnd())
        it = byComponent_.insert(&c, fontIndex(c.font()));
    return *it;
}

// Width in millimetres, as the sum of the advances in the table. One character outside the table's
// range sends the whole text to the font metrics instead.
double TextMetrics::width(int font, const QString& text) const
{
    const std::array<float, 256>& adv = latin1_[size_t(font)];
    double w = 0;
    for (QChar c : text) {
        const char16_t u = c.unicode();
        // Control characters and anything outside Latin-1 need the shaper.
        if (u >= 256 || u < 32)
            return metrics_[size_t(font)]->horizontalAdvance(text) * MmPerPx;
        w += adv[u];
    }
    return w;
}

// Binary search that relies on a longer prefix being no narrower. Five characters of 2 mm in 7 mm:
// three fit (6 mm), four do not (8 mm), so three are returned. The result is empty when not even
// the first character fits.
QString TextMetrics::cut(int font, const QString& text, double w) const
{
    if (width(font, text) <= w)
        return text;
    qsizetype lo = 0, hi = text.size();
    while (lo < hi) {   // longest prefix that fits
        // Rounded up, because with lo 0 and hi 1 a middle of 0 would leave lo unchanged and the
        // loop endless.
        const qsizetype mid = (lo + hi + 1) / 2;
        if (width(font, text.left(mid)) <= w)
            lo = mid;
        else
            hi = mid - 1;
    }
    return text.left(lo);
}

// Breaks each paragraph where Unicode line breaking allows. An empty paragraph keeps its empty
// line, so blank lines in the text show, and an empty text gives one empty line.
QStringList TextMetrics::wrap(int font, const QString& text, double w) const
{
    QStringList out;
    const QStringList paragraphs = QString(text).replace(QLatin1String("\r\n"), QLatin1String("\n")).split(u'\n');
    for (const QString& para : paragraphs) {
        if (para.isEmpty()) {
            out << QString();
            continue;
        }
        QString line;
        QTextBoundaryFinder finder(QTextBoundaryFinder::Line, para);
        qsizetype start = 0;
        while (start < para.size()) {
            qsizetype next = finder.toNextBoundary();
            if (next < 0)
                next = para.size();
            QString word = para.mid(start, next - start);
            start = next;
            QString candidate = line + word;
            // Measured without the blanks at its ends, so a trailing space does not push a word
            // down. The first word of a line is taken at any width and split below if need be.
            if (width(font, candidate.trimmed()) <= w || line.isEmpty()) {
                line = candidate;
            } else {
                out << line.trimmed();
                line = word;
            }
            // A single word wider than the column is split where it must be.
            while (width(font, line.trimmed()) > w && line.trimmed().size() > 1) {
                QString head = cut(font, line, w);
                // Taking at least one character keeps the loop moving in a column narrower than a
                // character.
                if (head.isEmpty())
                    head = line.left(1);
                out << head.trimmed();
                line = line.mid(head.size());
            }
        }
        out << line.trimmed();
    }
    return out;
}

// metrics_ is built from the fonts of doc_, so doc_ has to be declared, and with it initialised,
// before metrics_.
Layout::Layout(const Report& report, QDateTime printTime, QLocale locale, PageSink* sink)
    : report_(report), printTime_(std::move(printTime)), locale_(std::move(locale)),
      doc_(std::make_shared<Document>()), metrics_(doc_->fonts), sink_(sink)
{
}

// Skips the hidden bands and components that prepare() skips. A new kind of text component needs a
// case here as well as there.
void Layout::registerFonts()
{
    // A sink learns every font before the first page: the PDF file must
    // know at once whether its writer can embed them all.
    std::vector<const Band*> bands = {&report_.pageHeader(), &report_.pageFooter(), &report_.detail(),
                                      &report_.summary()};
    for (int g = 0; g < report_.groupCount(); ++g) {
        bands.push_back(&report_.group(g).header());
        bands.push_back(&report_.group(g).footer());
    }
    for (const Band* band : bands) {
        if (!band->visible())
            continue;
        for (int i = 0; i < band->componentCount(); ++i) {
            const Component& c = band->component(i);
            if (!c.visible())
                continue;
            switch (c.kind()) {
            case Component::Kind::Label:
            case Component::Kind::DBText:
            case Component::Kind::DBMemo:
            case Component::Kind::SystemVariable:
                metrics_.fontIndex(static_cast<const TextComponent&>(c));
                break;
            default:
                break;
            }
        }
    }
}

// Turns item into a PageTotal that names a slot. Slots are shared by items that look alike and
// stand at the same spot, so a page count in the footer of 300 pages needs one slot.
void Layout::deferTotal(PageItem& item, const Prep& prep, int page, const Page& pg)
{
    quint16 slot = 0;
    for (; slot < totalSlots_.size(); ++slot) {
        const TotalSlot& t = totalSlots_[slot];
        if (t.item.font == item.font && t.item.color == item.color && t.item.y == item.y
            && t.prep.boxLeft == prep.boxLeft && t.prep.boxWidth == prep.boxWidth && t.prep.align == prep.align)
            break;
    }
    if (slot == totalSlots_.size()) {
        // slot is a quint16 and has to be able to reach the size of the list, or the search above
        // would wrap round and not end.
        if (totalSlots_.size() >= 65535)
            throw core::Error(QStringLiteral("Relatório com lugares demais para o total de páginas."));
        totalSlots_.push_back({item, prep});
    }
    item.slot = slot;
    item.type = PageItem::Type::PageTotal;
    item.text.clear();
    // The index is that of the next item on the page, so the caller must push this item before any
    // other. With a sink the items have been handed over by the time the total is known, and no
    // places are kept.
    if (!sink_)
        totalItems_.emplace_back(page, pg.items.size());
}

std::vector<PageItem> Layout::placeTotals(int total)
{
    const QString text = QString::number(total);
    std::vector<PageItem> totals;
    totals.reserve(totalSlots_.size());
    for (TotalSlot& t : totalSlots_) {
        t.item.type = PageItem::Type::Text;
        placeText(t.item, t.prep, text);
        totals.push_back(t.item);
    }
    return totals;
}

Page& Layout::pageAt(int page)
{
    while (int(doc_->pages.size()) <= page)
        doc_->pages.emplace_back();
    return doc_->pages[size_t(page)];
}

// A component without a pipeline of its own reads the report's. The column is looked up once per
// component, and a negative result is kept too: such a field prints empty and is not looked up
// again.
QString Layout::dbValue(const Component& c, Pipeline* pipeline, const QString& field,
                        const QString& format, int row)
{
    Pipeline* own = report_.dataPipeline();
    if (!pipeline)
        pipeline = own;
    if (!pipeline)
        return {};
    auto it = columns_.constFind(&c);
    if (it == columns_.constEnd())
        it = columns_.insert(&c, pipeline->columnIndex(field));
    if (*it < 0)
        return {};
    // row counts in the report's own pipeline; another pipeline, or a row of -1, means the current
    // row.
    const int r = (pipeline == own && row >= 0) ? row : pipeline->currentRow();
    bool invalid = false;
    QString text = formatValue(pipeline->value(r, *it), format, locale_, &invalid);
    doc_->invalidValues += invalid;
    return text;
}

// The text's x depends on its width, so a deferred text gets just its baseline and box here and is
// placed once its number is known.
void Layout::prepareText(Block& b, const TextComponent& c, const QString& text, Deferred deferred)
{
    Prep p;
    p.item.type = PageItem::Type::Text;
    const int font = metrics_.fontIndex(c);
    p.item.font = quint8(font);
    p.item.color = c.color().rgba();
    p.item.y = float(c.top() + metrics_.ascent(font));
    p.align = c.alignment();
    p.boxLeft = float(c.left());
    p.boxWidth = float(c.width());
    p.deferred = deferred;
    if (deferred == Deferred::None)
        placeText(p.item, p, text);
    b.items.push_back(std::move(p));
}

// Cuts a text wider than its box, then aligns it. With a box at 10 mm, 30 mm wide, a 12 mm text
// starts at 28 right-aligned and at 19 centred. A width of 0 means no box: the text starts at
// boxLeft uncut.
void Layout::placeText(PageItem& item, const Prep& p, const QString& text)
{
    const double boxWidth = p.boxWidth;
    item.text = text;
    double w = metrics_.width(item.font, text);
    if (boxWidth > 0 && w > boxWidth) {
        item.text = metrics_.cut(item.font, text, boxWidth);
        w = metrics_.width(item.font, item.text);
    }
    double x = p.boxLeft;
    if (boxWidth > 0) {
        if (p.align == Alignment::Right)
            x += boxWidth - w;
        else if (p.align == Alignment::Center)
            x += (boxWidth - w) / 2;
    }
    item.x = float(x);
}

void Layout::prepareMemo(Block& b, const DBMemo& c, const QString& text)
{
    const int font = metrics_.fontIndex(c);
    const double spacing = metrics_.lineSpacing(font);
    QStringList lines = c.width() > 0 ? metrics_.wrap(font, text, c.width()) : text.split(u'\n');
    if (!c.stretch()) {
        // The small addition keeps a height of exactly three lines, which division may give as
        // 2.9999999, from counting as two. One line prints however low the memo is.
        const int fit = std::max(1, int(std::floor(c.height() / spacing + 1e-6)));
        while (lines.size() > fit)
            lines.removeLast();
    }
    double y = c.top();
    for (const QString& line : lines) {
        Prep p;
        p.item.type = PageItem::Type::Text;
        p.item.font = quint8(font);
        p.item.color = c.color().rgba();
        p.item.y = float(y + metrics_.ascent(font));
        p.align = c.alignment();
        p.boxLeft = float(c.left());
        p.boxWidth = float(c.width());
        placeText(p.item, p, line);
        b.items.push_back(std::move(p));
        y += spacing;
    }
    if (c.stretch()) {
        // The band keeps the room it had below the memo.
        const double needed = lines.size() * spacing;
        const double gapBelow = std::max(0.0, b.height - (c.top() + c.height()));
        b.height = std::max(b.height, c.top() + std::max(needed, c.height()) + gapBelow);
    }
}

// Turns a band into items measured from the band's top left corner, for the given row or -1 when
// there is none. Bands must be prepared in print order, because suppressed repeats are judged
// against the text prepared last.
Layout::Block Layout::prepare(const Band& band, int row)
{
    Block b;
    if (!band.visible())
        return b;
    b.height = band.height();
    const double designHeight = b.height;
    for (int i = 0; i < band.componentCount(); ++i) {
        const Component& comp = band.component(i);
        if (!comp.visible())
            continue;
        switch (comp.kind()) {
        case Component::Kind::Label: {
            const auto& l = static_cast<const Label&>(comp);
            prepareText(b, l, l.caption(), Deferred::None);
            break;
        }
        case Component::Kind::DBText: {
            const auto& t = static_cast<const DBText&>(comp);
            const QString text = dbValue(t, t.dataPipeline(), t.dataField(), t.displayFormat(), row);
            prepareText(b, t, text, Deferred::None);
            if (t.suppressRepeatedValues()) {
                // Marked here and not dropped, because whether the value is the first on its page
                // is known only in place(). The comparison is of formatted texts, so two values
                // that print alike count as repeats.
                auto it = lastText_.find(&t);
                Prep& p = b.items.back();
                p.suppressOwner = &t;
                p.suppressed = it != lastText_.end() && *it == text;
                lastText_.insert(&t, text);
            }
            break;
        }
        case Component::Kind::DBMemo: {
            const auto& m = static_cast<const DBMemo&>(comp);
            b.height = std::max(b.height, designHeight);
            prepareMemo(b, m, dbValue(m, m.dataPipeline(), m.dataField(), QString(), row));
            break;
        }
        case Component::Kind::SystemVariable: {
            const auto& v = static_cast<const SystemVariable&>(comp);
            switch (v.varType()) {
            case SystemVariable::VarType::PrintDateTime:
                prepareText(b, v, formatDateTime(printTime_, v.displayFormat()), Deferred::None);
                break;
            case SystemVariable::VarType::PageNo:
                prepareText(b, v, QString(), Deferred::PageNo);
                break;
            case SystemVariable::VarType::PageCount:
                prepareText(b, v, QString(), Deferred::PageCount);
                break;
            case SystemVariable::VarType::PageNoOfTotal:
                prepareText(b, v, QString(), Deferred::PageNoOfTotal);
                break;
            }
            break;
        }
        case Component::Kind::Line: {
            const auto& l = static_cast<const Line&>(comp);
            Prep p;
            p.item.type = PageItem::Type::Line;
            p.item.x = float(l.left());
            p.item.y = float(l.top());
            const bool horizontal = l.orientation() == Line::Orientation::Horizontal;
            p.item.w = horizontal ? float(l.width()) : 0.f;
            p.item.h = horizontal ? 0.f : float(l.height());
            p.item.penWidth = float(l.weight());
            p.item.color = l.color().rgba();
            b.items.push_back(std::move(p));
            break;
        }
        case Component::Kind::Shape: {
            const auto& s = static_cast<const Shape&>(comp);
            Prep p;
            p.item.type = PageItem::Type::Rect;
            p.item.x = float(s.left());
            p.item.y = float(s.top());
            p.item.w = float(s.width());
            p.item.h = float(s.height());
            p.item.hasFill = s.fillColor().isValid() && s.fillColor().alpha() > 0;
            p.item.fill = s.fillColor().rgba();
            p.item.hasBorder = s.border();
            p.item.color = s.borderColor().rgba();
            p.item.penWidth = float(s.borderWeight());
            b.items.push_back(std::move(p));
            break;
        }
        case Component::Kind::Image: {
            const auto& img = static_cast<const Image&>(comp);
            if (img.picture().isNull())
                break;
            int index = -1;
            // Copies of one picture share a cache key, so a logo on every page is stored once.
            // imageFiles gets an entry along with each image to keep the two lists in step.
            for (size_t k = 0; k < doc_->images.size(); ++k)
                if (doc_->images[k].cacheKey() == img.picture().cacheKey())
                    index = int(k);
            if (index < 0) {
                index = int(doc_->images.size());
                doc_->images.push_back(img.picture());
                doc_->imageFiles.push_back(img.pictureFile());
            }
            double w = img.width(), h = img.height();
            double x = img.left(), y = img.top();
            // Unstretched, a picture 192 pixels wide takes 50.8 mm whatever the size of its frame.
            if (!img.stretch()) {
                w = img.picture().width() * 25.4 / ImageDpi;
                h = img.picture().height() * 25.4 / ImageDpi;
                if (img.center()) {
                    x += (img.width() - w) / 2;
                    y += (img.height() - h) / 2;
                }
            }
            Prep p;
            p.item.type = PageItem::Type::Image;
            p.item.x = float(x);
            p.item.y = float(y);
            p.item.w = float(w);
            p.item.h = float(h);
            p.item.image = index;
            b.items.push_back(std::move(p));
            break;
        }
        }
    }
    return b;
}

// Items are appended in the order of the calls, which is also the order they are drawn in.
void Layout::place(const Block& b, int page, double top)
{
    Page& pg = pageAt(page);
    for (const Prep& p : b.items) {
        if (p.suppressOwner) {
            // A repeated value is left blank, except as the first of its
            // column on a page, where a blank would leave the line unnamed.
            int& last = lastPagePrinted_[p.suppressOwner];
            // Stored as page + 1, so that the 0 of a new entry matches no page.
            const bool firstOnPage = last != page + 1;
            last = page + 1;
            if (p.suppressed && !firstOnPage)
                continue;
        }
        if (p.item.type == PageItem::Type::Text && p.item.text.isEmpty() && p.deferred == Deferred::None)
            continue;
        PageItem item = p.item;
        item.x += float(left_);
        item.y += float(top);
        if (p.deferred == Deferred::PageNo) {
            Prep moved = p;
            // placeText computes x from the box, so the box has to be moved to page coordinates,
            // not just the item.
            moved.boxLeft += float(left_);
            placeText(item, moved, QString::number(page + 1));
        } else if (p.deferred == Deferred::PageCount) {
            Prep moved = p;
            moved.boxLeft += float(left_);
            deferTotal(item, moved, page, pg);
        } else if (p.deferred == Deferred::PageNoOfTotal) {
            // Prints as two items: "3 /" now, and the total as a PageTotal one space further on.
            // The total's place follows the width of the page number, so pages with numbers of
            // different widths get different slots.
            Prep number = p;
            number.boxLeft += float(left_);
            number.align = Alignment::Left;
            // The total a space after the slash: the two texts never touch.
            PageItem own = item;
            placeText(own, number, QStringLiteral("%1 /").arg(page + 1));
            Prep total = number;
            total.boxLeft = own.x + float(metrics_.width(own.font, own.text + QLatin1Char(' ')));
            total.boxWidth = 0;
            pg.items.push_back(std::move(own));
            deferTotal(item, total, page, pg);
        }
        if (!item.text.isEmpty()) {
            // The same texts come back line after line (amounts of zero,
            // owners, days): a page item shares the one already made.
            if (auto it = recentTexts_.constFind(item.text); it != recentTexts_.constEnd()) {
                item.text = *it;
            } else {
                if (recentTexts_.size() >= RecentTexts)
                    recentTexts_.clear();
                recentTexts_.insert(item.text);
            }
        }
        pg.items.push_back(std::move(item));
    }
}

// The key is the value as printed by the break format, so a date under "mm/yyyy" opens a group per
// month. A field without a column gives the same empty key for every row.
QString Layout::groupKey(int group, int row)
{
    const Group& g = report_.group(group);
    Pipeline* pipeline = report_.dataPipeline();
    if (groupColumns_[size_t(group)] < 0)
        return {};
    return formatValue(pipeline->value(row, groupColumns_[size_t(group)]), g.breakFormat(), locale_);
}

void Layout::finishPages(int upTo)
{
    // A page is whole once the next one begins: its footer goes on, and it
    // keeps no spare room for items.
    for (; pagesFinished_ < upTo; ++pagesFinished_) {
        place(footer_, pagesFinished_, footerTop_);
        Page& done = doc_->pages[size_t(pagesFinished_)];
        if (sink_) {
            sink_->page(*doc_, pagesFinished_, done);
            // Emptied but not removed: the length of the list is still the page count.
            done = Page();
        } else {
            done.items.shrink_to_fit();
        }
    }
}

// Runs before a body band goes onto the page, so the header comes first in drawing order, and
// completes all earlier pages on the way.
void Layout::ensureHeaders(int page)
{
    for (; pagesWithHeader_ <= page; ++pagesWithHeader_) {
        finishPages(pagesWithHeader_);
        place(header_, pagesWithHeader_, report_.pageSetup().marginTop);
    }
}

void Layout::flush()
{
    for (const Block& b : pending_) {
        // keepHeight sits on the first block of a kept group and tells the pager the room the
        // whole group takes before that block is placed.
        if (b.keepHeight > 0)
            pager_->keepTogether(b.keepHeight);
        if (b.height <= 0 && b.items.empty())
            continue;
        const Paginator::Place at = pager_->place(b.height);
        ensureHeaders(at.page);
        place(b, at.page, at.top);
    }
    pending_.clear();
}

void Layout::add(Block b)
{
    // A band goes onto its page as soon as it is prepared; only the bands
    // of a group kept together wait, until the group's height is known.
    // Holding every band of a long report until the end cost more memory
    // than its pages.
    pending_.push_back(std::move(b));
    if (keptOpen_ == 0)
        flush();
}

// Closes groups from the innermost out to from; row is the last row they hold, which their footers
// print.
void Layout::closeGroups(int from, int row)
{
    for (int g = groupCount_ - 1; g >= from; --g) {
        const bool kept = report_.group(g).keepTogether();
        pending_.push_back(prepare(report_.group(g).footer(), row));
        if (kept) {
            // Header, rows and footer summed: 8 + 3 x 5 + 6 gives 29 mm. groupStart_ still points
            // at the header, since nothing was flushed while the group was open.
            double h = 0;
            for (size_t k = groupStart_[size_t(g)]; k < pending_.size(); ++k)
                h += pending_[k].height;
            pending_[groupStart_[size_t(g)]].keepHeight = h;
            --keptOpen_;
        }
        if (keptOpen_ == 0)
            flush();
    }
}

// A break in one group breaks all inside it, even when their own keys stay the same: with two
// groups, a change in the first closes 1 then 0 and opens 0 then 1. All keys are compared and
// stored, so the next row meets current ones.
void Layout::layOutRow(int row)
{
    const int r = pipeline_ ? row : -1;
    int broken = groupCount_;   // outermost group that breaks at this row
    for (int g = 0; g < groupCount_ && pipeline_; ++g) {
        const QString key = groupKey(g, row);
        if (row == 0 || key != keys_[size_t(g)])
            broken = std::min(broken, g);
        keys_[size_t(g)] = key;
    }
    // The closing footers read row - 1 after this row was fetched, so the pipeline must still be
    // able to give it.
    if (row > 0 && broken < groupCount_)
        closeGroups(broken, row - 1);
    for (int g = broken; g < groupCount_; ++g) {
        // Counted before add(), so the header already waits with its group.
        if (report_.group(g).keepTogether())
            ++keptOpen_;
        groupStart_[size_t(g)] = pending_.size();
        add(prepare(report_.group(g).header(), r));
    }
    add(prepare(report_.detail(), r));
}

void Layout::begin()
{
    const PageSetup& ps = report_.pageSetup();
    doc_->pageWidth = ps.pageWidth();
    doc_->pageHeight = ps.pageHeight();
    doc_->name = report_.documentName();
    left_ = ps.marginLeft;
    if (sink_) {
        registerFonts();
        if (!sink_->begin(*doc_))
            sink_ = nullptr;
    }

    // Page header and footer are prepared once; their page numbers are
    // filled in per page.
    header_ = prepare(report_.pageHeader(), -1);
    footer_ = prepare(report_.pageFooter(), -1);
    const double bodyTop = ps.marginTop + header_.height;
    // On a 297 mm page with margins of 10, a header of 20 and a footer of 12 the body runs from 30
    // to 275.
    footerTop_ = ps.pageHeight() - ps.marginBottom - footer_.height;
    if (footerTop_ - bodyTop <= 0)
        throw core::Error(QStringLiteral("As margens e as faixas do relatório não deixam espaço para os dados."));
    pager_.emplace(bodyTop, footerTop_);

    pipeline_ = report_.dataPipeline();
    groupCount_ = report_.groupCount();
    groupColumns_.assign(size_t(groupCount_), -1);
    if (pipeline_)
        for (int g = 0; g < groupCount_; ++g)
            groupColumns_[size_t(g)] = pipeline_->columnIndex(report_.group(g).breakField());
    // Rows are asked for one by one: a pipeline read forward only knows
    // its count only at the end.
    expected_ = pipeline_ ? pipeline_->expectedRowCount() : 1;
    keys_.assign(size_t(groupCount_), QString());
    groupStart_.assign(size_t(groupCount_), 0);
    phase_ = Phase::Rows;
}

void Layout::reportProgress(int done, int total)
{
    // The handler may throw a cancel: the layout is whole at this point,
    // and the next step goes on from it.
    intact_ = true;
    report_.reportProgress(Report::Progress::Stage::Rows, done, total);
    intact_ = false;
}

bool Layout::step()
{
    intact_ = false;
    // One step ends once another page is finished; a row that spills over several pages may finish
    // more.
    const int target = pagesFinished_ + 1;
    while (phase_ == Phase::Rows && pagesFinished_ < target) {
        // fetched_ outlives a cancel thrown by the progress handler, so the next step lays this
        // row out without fetching it twice.
        if (!fetched_) {
            // Without a pipeline the detail band is laid out once, as row 0.
            if (pipeline_ ? !pipeline_->fetch(row_) : row_ >= 1) {
                phase_ = Phase::Summary;
                break;
            }
            fetched_ = true;
            if (row_ % 512 == 0)
                reportProgress(row_, expected_);
        }
        layOutRow(row_);
        fetched_ = false;
        ++row_;
    }
    if (phase_ == Phase::Summary) {
        const int rows = row_;
        if (rows > 0 && groupCount_ > 0 && pipeline_)
            closeGroups(0, rows - 1);
        add(prepare(report_.summary(), pipeline_ ? rows - 1 : -1));
        flush();
        // Moved on before the progress call, so a cancel there does not print the summary twice.
        phase_ = Phase::LastPage;
        reportProgress(rows, rows);
    }
    if (phase_ == Phase::LastPage) {
        // Covers a report whose bands placed nothing: the pager's current page still gets its
        // header, and its footer below.
        ensureHeaders(pager_->page());
        const int total = int(doc_->pages.size());
        finishPages(total);

        // The total page count, now that it is known.
        const std::vector<PageItem> totals = placeTotals(total);
        // The footers placed above may add slots, so the totals are placed after them; each
        // PageTotal item is then overwritten by its finished text.
        for (const auto& [page, index] : totalItems_) {
            PageItem& it = doc_->pages[size_t(page)].items[index];
            it = totals[it.slot];
        }
        if (sink_)
            sink_->finish(*doc_, total, totals);
        phase_ = Phase::Done;
    }
    intact_ = true;
    return phase_ != Phase::Done;
}

std::shared_ptr<Document> Layout::finish()
{
    while (step()) {
    }
    return doc_;
}

std::shared_ptr<Document> Layout::run()
{
    begin();
    return finish();
}

} // namespace rpt::detail
