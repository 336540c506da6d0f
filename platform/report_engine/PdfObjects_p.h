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

// Numbers as PDF writes them: fixed point, no trailing zeros; into `buf`
// (32 chars at least), returning the end.
char* formatNumber(char* buf, double v, int decimals);
char* formatInt(char* buf, qint64 v);

// The appends take a QByteArray or, where the writing is hot (page
// contents), a std::string, whose small appends cost far less.
template <class Out>
void appendNumber(Out& out, double v, int decimals = 2)
{
    char buf[32];
    out.append(buf, formatNumber(buf, v, decimals) - buf);
}
template <class Out>
void appendInt(Out& out, qint64 v)
{
    char buf[24];
    out.append(buf, formatInt(buf, v) - buf);
}
// Four hex digits, as UTF-16 units are written.
template <class Out>
void appendHex4(Out& out, quint32 v)
{
    static constexpr char digits[] = "0123456789ABCDEF";
    const char h[4] = {digits[(v >> 12) & 15], digits[(v >> 8) & 15], digits[(v >> 4) & 15], digits[v & 15]};
    out.append(h, 4);
}

class PdfObjects {
public:
    // `out` stays the caller's and must outlive this; `level` deflates
    // streams but page contents, `contentLevel` those.
    PdfObjects(QIODevice& out, int level, int contentLevel);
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
    enum class Deflate { No, Content, Other };
    // A stream object of `data`; `extra` goes into its dictionary.
    void stream(int object, const char* data, qsizetype size, const QByteArray& extra = {},
                Deflate deflate = Deflate::Other);
    void flushIfLarge()
    {
        if (buf_.size() >= (1 << 18))
            flush();
    }
    // The cross-reference table and the trailer; `idSeed` makes the file's
    // identifier with the table's offset.
    void writeTrailer(int catalog, int info, const QByteArray& idSeed);

private:
    struct FreeCompressor {
        void operator()(libdeflate_compressor* c) const noexcept;
    };
    using CompressorPtr = std::unique_ptr<libdeflate_compressor, FreeCompressor>;
    void flush();
    void put(const char* data, qsizetype size);

    QIODevice& out_;
    CompressorPtr compressor_;
    CompressorPtr contentCompressor_;
    QByteArray buf_;
    QByteArray packed_;   // deflate output, reused
    qint64 pos_ = 0;
    std::vector<qint64> offsets_{0};
};

} // namespace rpt::detail
