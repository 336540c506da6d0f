#pragma once
// Finding a text on the laid-out pages, as a reader of the preview sees
// them: the search runs over the document's texts, never over the data, so
// it finds what is printed (formatted numbers, cut texts, labels).
#include <QRectF>
#include <QString>
#include <optional>

namespace rpt {

class Document;

struct TextMatch {
    int page = 0;       // 0-based
    int item = 0;       // index into the page's items
    int offset = 0;     // first character of the match in the item's text
    QRectF area;        // the matched characters on the page, in mm
};

// The next match of `needle` after `from` (forward) or before it
// (backward), wrapping around the document; with no `from`, the first (or
// last) one. Case and accents are ignored ("fabrica" finds "Fábrica").
// No value when the document holds no such text or the needle is blank.
std::optional<TextMatch> findText(const Document& doc, const QString& needle, const std::optional<TextMatch>& from,
                                  bool forward = true);

} // namespace rpt
