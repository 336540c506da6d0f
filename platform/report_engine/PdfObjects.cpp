/*
 * Writes the PDF file's objects in sequence, with the number formatting they need. Text gathers in
 * `buf_` and goes to the device in pieces, while `pos_` counts the bytes already there; the two
 * together give the offset recorded for each object. The header comes first, then the objects, by
 * begin() and end() or by stream(), and the trailer last, as it turns the recorded offsets into
 * the cross-reference table.
 */
#include "platform/report_engine/PdfObjects_p.h"

#include "platform/report_engine/PdfWriter.h"

#include <QCryptographicHash>
#include <QIODevice>

#include <libdeflate.h>

#include <charconv>
#include <cmath>
#include <cstring>

namespace rpt::detail {

char* formatNumber(char* buf, double v, int decimals)
{
    // Half the last digit kept, below which a number is written as 0.
    static constexpr double Zero[] = {0.5, 0.05, 0.005, 5e-4, 5e-5, 5e-6, 5e-7};
    static constexpr double Scale[] = {1, 10, 100, 1e3, 1e4, 1e5, 1e6};
    const bool common = decimals >= 0 && decimals < 7;
    const double zero = common ? Zero[decimals] : 0.5 * std::pow(10.0, -decimals);
    if (std::abs(v) < zero)
        v = 0;
    // Page coordinates and sizes: as a whole number of the last digit,
    // written with its point, much cheaper than the general conversion.
    // A tie (after the scaling) is left to that: it rounds the exact value
    // half to even.
    const double scaled = common ? v * Scale[decimals] : 0;
    // Below 1e9 and with six decimals at most, the scaled value stays under 1e15, which a double
    // holds to the unit and a qint64 easily.
    if (common && std::abs(v) < 1e9 && std::abs(scaled - std::trunc(scaled)) != 0.5) {
        qint64 n = std::llround(scaled);
        if (n == 0) {
            buf[0] = '0';
            return buf + 1;
        }
        char* p = buf;
        if (n < 0) {
            *p++ = '-';
            n = -n;
        }
        char digits[24];
        char* d = std::to_chars(digits, digits + sizeof digits, n).ptr;
        int len = int(d - digits);
        int frac = decimals;
        while (frac > 0 && d[-1] == '0') {   // no trailing zeros
            --d;
            --len;
            --frac;
        }
        // Zero or negative when the number is below 1. For 0.05 at two decimals the digits are
        // "5", `len` 1 and `frac` 2, so `whole` is -1: a 0, the point, one filling zero and the 5
        // follow. For 12.5 the digits "1250" lose a zero, leaving `whole` 2 and `frac` 1.
        const int whole = len - frac;   // digits before the point
        if (whole <= 0) {
            *p++ = '0';
        } else {
            std::memcpy(p, digits, size_t(whole));
            p += whole;
        }
        if (frac > 0) {
            *p++ = '.';
            for (int z = whole; z < 0; ++z)
                *p++ = '0';
            const int from = whole > 0 ? whole : 0;
            std::memcpy(p, digits + from, size_t(len - from));
            p += len - from;
        }
        return p;
    }
    auto [end, ec] = std::to_chars(buf, buf + 31, v, std::chars_format::fixed, decimals);
    // A value too long for the buffer, such as 1e40 with its 41 digits, is written as 0.
    if (ec != std::errc()) {
        buf[0] = '0';
        return buf + 1;
    }
    char* p = end;
    // Zeros are cut only behind a point; without one they are part of the value, as in 100.
    if (decimals > 0 && std::memchr(buf, '.', size_t(p - buf))) {
        while (p[-1] == '0')
            --p;
        if (p[-1] == '.')
            --p;
    }
    return p;
}

char* formatInt(char* buf, qint64 v)
{
    return std::to_chars(buf, buf + 23, v).ptr;
}

void PdfObjects::FreeCompressor::operator()(libdeflate_compressor* c) const noexcept
{
    libdeflate_free_compressor(c);
}

PdfObjects::PdfObjects(QIODevice& out, int level, int contentLevel)
    : out_(out),
      compressor_(libdeflate_alloc_compressor(level)),
      contentCompressor_(libdeflate_alloc_compressor(contentLevel))
{
    // If only one allocation succeeded, its smart pointer frees it as the exception leaves.
    if (!compressor_ || !contentCompressor_)
        throw PdfWriter::Error(PdfWriter::Error::Cause::Memory, QStringLiteral("sem memória para o compressor"));
}

PdfObjects::~PdfObjects() = default;

void PdfObjects::writeHeader()
{
    // The second line is a comment of bytes above 127, which tells transfer programs that the file
    // is binary.
    buf_ += "%PDF-1.7\n%\xe2\xe3\xcf\xd3\n";
}

QByteArray& PdfObjects::begin(int object)
{
    flushIfLarge();
    // The bytes written plus those still waiting, so the offset holds whether or not a flush came
    // before. `object` must come from reserve(), which made its slot.
    offsets_[size_t(object)] = pos_ + buf_.size();
    appendInt(buf_, object);
    buf_ += " 0 obj\n";
    return buf_;
}

void PdfObjects::put(const char* data, qsizetype size)
{
    if (out_.write(data, size) != size)
        throw PdfWriter::Error(PdfWriter::Error::Cause::Device, out_.errorString());
    // Advanced only after the device took everything, as all later offsets build on it.
    pos_ += size;
}

void PdfObjects::flush()
{
    if (buf_.isEmpty())
        return;
    put(buf_.constData(), buf_.size());
    buf_.resize(0);   // keeps its room
}

void PdfObjects::stream(int object, const char* data, qsizetype size, const QByteArray& extra, Deflate deflate)
{
    begin(object);
    const char* body = data;
    qsizetype length = size;
    if (deflate != Deflate::No) {
        libdeflate_compressor* c = deflate == Deflate::Content ? contentCompressor_.get() : compressor_.get();
        // With room for the worst case, the compression cannot fail for lack of space.
        const size_t bound = libdeflate_zlib_compress_bound(c, size_t(size));
        if (packed_.size() < qsizetype(bound))
            packed_.resize(qsizetype(bound));
        length = qsizetype(libdeflate_zlib_compress(c, data, size_t(size), packed_.data(), bound));
        body = packed_.constData();
    }
    buf_ += "<< /Length ";
    appendInt(buf_, length);
    if (deflate != Deflate::No)
        buf_ += " /Filter /FlateDecode";
    buf_ += extra;
    buf_ += " >>\nstream\n";
    if (length > (1 << 16)) {   // a large stream goes straight out, not through the buffer
        // The dictionary still in the buffer must reach the device before the body does.
        flush();
        put(body, length);
    } else {
        buf_.append(body, length);
    }
    // This line break is not counted in /Length.
    buf_ += "\nendstream";
    end();
}

void PdfObjects::writeTrailer(int catalog, int info, const QByteArray& idSeed)
{
    // Empties the buffer, so that `pos_` alone is the table's offset, needed again after
    // startxref.
    flush();
    const qint64 xref = pos_;
    buf_ += "xref\n0 ";
    appendInt(buf_, qint64(offsets_.size()));
    buf_ += "\n0000000000 65535 f \n";
    for (size_t i = 1; i < offsets_.size(); ++i) {
        // Entries are exactly 20 bytes, ten digits and ten more characters, because readers find
        // one by multiplying its number. Every reserved object must have been begun by now to have
        // its offset here.
        buf_ += QByteArray::number(offsets_[i]).rightJustified(10, '0');
        buf_ += " 00000 n \n";
        flushIfLarge();
    }
    const QByteArray id
        = QCryptographicHash::hash(QByteArray::number(xref) + idSeed, QCryptographicHash::Md5).toHex();
    buf_ += "trailer\n<< /Size " + QByteArray::number(qsizetype(offsets_.size())) + " /Root "
        + QByteArray::number(catalog) + " 0 R /Info " + QByteArray::number(info) + " 0 R /ID [<" + id + "> <" + id
        + ">] >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
    flush();
}

} // namespace rpt::detail
