#pragma once
// The PDF file as objects: numbers handed out in advance, each object's
// offset noted as it goes out, streams deflated with libdeflate, and at the
// end the cross-reference table and the trailer. Output is gathered in a
// buffer and written in large pieces; a device that takes less than it is
// given ends the writing with PdfWriter::Error (Device).
#include <QByteArray>
#include <QtGlobal>
#include <memory>
#include <vector>

class QIODevice;
struct libdeflate_compressor;

namespace rpt::detail {

// Numbers as PDF writes them: fixed point, no trailing zeros.
void appendNumber(QByteArray& out, double v, int decimals = 2);
void appendInt(QByteArray& out, qint64 v);
// Four hex digits, as glyph ids and UTF-16 units are written.
void appendHex4(QByteArray& out, quint32 v);

class PdfObjects {
public:
    // `out` stays the caller's and must outlive this.
    PdfObjects(QIODevice& out, int level);
    ~PdfObjects();
    PdfObjects(const PdfObjects&) = delete;
    PdfObjects& operator=(const PdfObjects&) = delete;

    void writeHeader();
    // A number for an object written later.
    int reserve()
    {
        offsets_.push_back(-1);
        return int(offsets_.size()) - 1;
    }
    // Starts `object` here; its body is appended to what this returns,
    // then end() closes it.
    QByteArray& begin(int object);
    void end() { buf_ += "\nendobj\n"; }
    // A stream object of `data`, deflated unless told; `extra` goes into
    // its dictionary.
    void stream(int object, const char* data, qsizetype size, const QByteArray& extra = {}, bool deflate = true);
    void flushIfLarge()
    {
        if (buf_.size() >= (1 << 18))
            flush();
    }
    // The cross-reference table and the trailer; `idSeed` makes the file's
    // identifier with the table's offset.
    void writeTrailer(int catalog, int info, const QByteArray& idSeed);

private:
    struct CompressorDeleter {
        void operator()(libdeflate_compressor* c) const;
    };
    void flush();
    void put(const char* data, qsizetype size);

    QIODevice& out_;
    std::unique_ptr<libdeflate_compressor, CompressorDeleter> compressor_;
    QByteArray buf_;
    QByteArray packed_;   // deflate output, reused
    qint64 pos_ = 0;
    std::vector<qint64> offsets_{0};
};

} // namespace rpt::detail
