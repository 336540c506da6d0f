#pragma once
// Lays a report out into a Document, or page by page into a PageSink: band
// instances are prepared (values formatted, texts measured and placed)
// once, then paginated.
#include "platform/core/FormatSettings.h"
#include "platform/report_engine/Components.h"
#include "platform/report_engine/Document.h"
#include "platform/report_engine/Paginator.h"

#include <QDateTime>
#include <QFontMetricsF>
#include <QHash>
#include <QSet>
#include <QImage>
#include <QLocale>
#include <array>
#include <memory>
#include <optional>
#include <vector>

namespace rpt {

class Band;
class Pipeline;
class Report;

namespace detail {

// Text measures in millimetres, taken at one fixed high resolution so that
// the layout does not depend on the screen the program runs on.
class TextMetrics {
public:
    explicit TextMetrics(std::vector<QFont>& fonts);
    // Index of the printed font for a design font (registered on first use).
    int fontIndex(const QFont& design);
    // The same, remembered per component for the rest of the layout.
    int fontIndex(const TextComponent& c);
    double width(int font, const QString& text) const;
    double ascent(int font) const { return ascent_[size_t(font)]; }
    double lineSpacing(int font) const { return lineSpacing_[size_t(font)]; }
    // The longest start of `text` that fits in `width`.
    QString cut(int font, const QString& text, double width) const;
    // Lines of `text` broken at words (and at its own line breaks) to fit.
    QStringList wrap(int font, const QString& text, double width) const;

private:
    std::vector<QFont>& fonts_;
    std::vector<std::unique_ptr<QFontMetricsF>> metrics_;
    std::vector<double> ascent_;
    std::vector<double> lineSpacing_;
    QHash<QString, int> index_;
    QHash<const TextComponent*, int> byComponent_;
    // Advances of the Latin-1 characters per font (mm); texts made only of
    // them, the bulk of a report, are measured without shaping.
    std::vector<std::array<float, 256>> latin1_;
    QImage device_;
};

// The printed family for a design family: the metric-compatible Liberation
// fonts stand in for the Windows core fonts.
QString printedFamily(const QString& family);

class Layout {
public:
    // With a sink, each page goes to it once finished and the Document run()
    // returns keeps none of them (only their number); the sink is not owned.
    Layout(const Report& report, QDateTime printTime, QLocale locale = core::numberLocale(), PageSink* sink = nullptr);
    // begin(), the steps, finish(): the whole report at once.
    std::shared_ptr<Document> run();

    // In steps, for a screen that shows the first pages while the rest is
    // laid out: begin() once, then step() until it returns false.
    void begin();
    // Lays rows out until at least one more page is whole, or to the end;
    // false once the report is laid out whole. A cancel thrown by the
    // progress handler leaves the layout as it was: the next step goes on.
    bool step();
    // The steps left; the document, whole.
    std::shared_ptr<Document> finish();
    // The document being laid out: its first pagesFinished() pages are whole
    // (without a sink), the later ones are not to be shown yet.
    const std::shared_ptr<Document>& document() const { return doc_; }
    int pagesFinished() const { return pagesFinished_; }
    // False when the last step was left by an error in the middle of its
    // work: the layout cannot go on.
    bool intact() const { return intact_; }

private:
    enum class Deferred : quint8 { None, PageNo, PageCount, PageNoOfTotal };
    struct Prep {
        PageItem item;                       // coordinates relative to the band
        const Component* suppressOwner = nullptr;
        bool suppressed = false;
        Deferred deferred = Deferred::None;
        Alignment align = Alignment::Left;
        float boxLeft = 0, boxWidth = 0;     // for texts placed once their value is known
    };
    struct Block {
        double height = 0;
        double keepHeight = 0;               // > 0 on the first band of a block kept together
        std::vector<Prep> items;
    };

    Block prepare(const Band& band, int row);
    void prepareText(Block& b, const TextComponent& c, const QString& text, Deferred deferred);
    void prepareMemo(Block& b, const DBMemo& c, const QString& text);
    QString dbValue(const Component& c, Pipeline* pipeline, const QString& field, const QString& format, int row);
    void place(const Block& b, int page, double top);
    void placeText(PageItem& item, const Prep& p, const QString& text);
    Page& pageAt(int page);
    QString groupKey(int group, int row);
    void registerFonts();
    void deferTotal(PageItem& item, const Prep& prep, int page, const Page& pg);
    std::vector<PageItem> placeTotals(int total);
    void finishPages(int upTo);
    void ensureHeaders(int page);
    void flush();
    void add(Block b);
    void closeGroups(int from, int row);
    void layOutRow(int row);
    void reportProgress(int done, int total);

    const Report& report_;
    QDateTime printTime_;
    QLocale locale_;
    std::shared_ptr<Document> doc_;
    TextMetrics metrics_;
    QHash<const Component*, QString> lastText_;      // suppression of repeated values
    QHash<const Component*, int> lastPagePrinted_;   // reprinted at the top of a page
    QHash<const Component*, int> columns_;
    std::vector<int> groupColumns_;
    // The page total, on every device alike: each page carries a PageTotal
    // item naming one of the distinct places of the total (a footer's is
    // the same on every page), and placeTotals() makes their texts once, at
    // the end. A sink gets them with finish(); the pages this Document
    // keeps get theirs in place (totalItems_: page and item index).
    PageSink* sink_ = nullptr;
    struct TotalSlot {
        PageItem item;
        Prep prep;
    };
    std::vector<TotalSlot> totalSlots_;
    std::vector<std::pair<int, size_t>> totalItems_;
    // Texts placed lately, so that a repeated one is held once; bounded, as
    // most texts of a report are met once.
    static constexpr qsizetype RecentTexts = 16384;
    QSet<QString> recentTexts_;
    double left_ = 0;

    // Where the layout is between two steps.
    enum class Phase : quint8 { NotBegun, Rows, Summary, LastPage, Done };
    Phase phase_ = Phase::NotBegun;
    bool intact_ = true;
    Block header_;
    Block footer_;
    double footerTop_ = 0;
    std::optional<Paginator> pager_;
    int pagesFinished_ = 0;     // pages whole, footer and all
    int pagesWithHeader_ = 0;
    std::vector<Block> pending_;
    int keptOpen_ = 0;          // groups kept together that have begun and not ended
    Pipeline* pipeline_ = nullptr;
    int groupCount_ = 0;
    int expected_ = 0;
    int row_ = 0;               // the next row to lay out
    bool fetched_ = false;      // row_ is read, not laid out yet
    std::vector<QString> keys_;
    std::vector<size_t> groupStart_;
};

} // namespace detail
} // namespace rpt
