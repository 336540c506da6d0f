#pragma once
// Writes laid-out pages straight into a PDF file: each text run one show of
// glyph ids in an embedded, subset TrueType font (with its Unicode map, so
// the text can be searched and copied), widths from the same advances the
// layout measured with. Pages go out as they are drawn; only object offsets
// and the glyphs used per font stay in memory.
#include <QDateTime>
#include <QString>
#include <functional>
#include <memory>
#include <stdexcept>

class QIODevice;

namespace rpt {

class Document;

class PdfWriter {
public:
    // Deflate level of the streams, chosen by bench-report-engine: past it
    // files barely shrink while the time grows.
    static constexpr int DefaultLevel = 6;

    explicit PdfWriter(QIODevice& out, int level = DefaultLevel);
    ~PdfWriter();
    PdfWriter(const PdfWriter&) = delete;
    PdfWriter& operator=(const PdfWriter&) = delete;

    void setTitle(const QString& t) { title_ = t; }
    void setCreator(const QString& c) { creator_ = c; }
    void setCreationDate(const QDateTime& d) { created_ = d; }

    // Writes the whole document. `pageDone(done, total)` runs after each
    // page; an exception it throws stops the writing (the output is then
    // incomplete). False when the device failed.
    bool write(const Document& doc, const std::function<void(int, int)>& pageDone = {});

    // Thrown by write() when a font cannot be embedded (the output so far
    // is of no use).
    class Unsupported : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };

    // Whether the writer can write `doc` faithfully: its fonts have
    // TrueType outlines.
    static bool supports(const Document& doc);

private:
    class Impl;
    QIODevice& out_;
    int level_;
    QString title_;
    QString creator_;
    QDateTime created_ = QDateTime::currentDateTime();
};

} // namespace rpt
