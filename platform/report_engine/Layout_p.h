#pragma once
// Lays a report out into a Document, or page by page into a PageSink: band
// instances are prepared (values formatted, texts measured and placed)
// once, then paginated.
#include "platform/report_engine/Components.h"
#include "platform/report_engine/Document.h"

#include <QDateTime>
#include <QFontMetricsF>
#include <QHash>
#include <QSet>
#include <QImage>
#include <QLocale>
#include <array>
#include <memory>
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
    Layout(const Report& report, QDateTime printTime, QLocale locale = QLocale(), PageSink* sink = nullptr);
    std::shared_ptr<Document> run();

private:
    enum class Deferred : quint8 { None, PageNo, PageCount };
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
    quint16 totalSlot(const PageItem& item, const Prep& prep);

    const Report& report_;
    QDateTime printTime_;
    QLocale locale_;
    std::shared_ptr<Document> doc_;
    TextMetrics metrics_;
    QHash<const Component*, QString> lastText_;      // suppression of repeated values
    QHash<const Component*, int> lastPagePrinted_;   // reprinted at the top of a page
    QHash<const Component*, int> columns_;
    std::vector<int> groupColumns_;
    struct DeferredItem {
        int page;
        size_t index;
        Prep prep;
    };
    std::vector<DeferredItem> pageCountItems_;
    // With a sink: the distinct places of the page total (a footer's is the
    // same on every page), each filled in once at the end.
    PageSink* sink_ = nullptr;
    struct TotalSlot {
        PageItem item;
        Prep prep;
    };
    std::vector<TotalSlot> totalSlots_;
    // Texts placed lately, so that a repeated one is held once; bounded, as
    // most texts of a report are met once.
    static constexpr qsizetype RecentTexts = 16384;
    QSet<QString> recentTexts_;
    double left_ = 0;
};

} // namespace detail
} // namespace rpt
