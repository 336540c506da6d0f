#pragma once
// The rows of an open query, kept compact whatever engine read them: one
// cell per value with numbers in place and texts (UTF-8) and blobs as
// slices of one byte buffer. An engine appends the cells of each row, left
// to right, in one forward pass; a QVariant is made only when a value is
// read.
#include "platform/data/Field.h"

#include <QByteArray>
#include <QStringList>
#include <QVariant>
#include <vector>

namespace data {

class RowStore {
public:
    struct Cell {
        enum Type : quint8 { Null, Integer, Float, Text, Blob };
        Type type = Null;
        quint32 len = 0;
        union {
            qint64 i;
            double d;
            quint64 off;
        };
        Cell() : i(0) {}
    };

    // Starts an empty result of `columns` columns.
    void reset(int columns);
    void clear() { reset(0); }
    // Gives back the room grown while reading.
    void squeeze()
    {
        cells_.shrink_to_fit();
        bytes_.squeeze();
    }

    void appendNull() { cells_.emplace_back(); }
    void appendInteger(qint64 v);
    void appendFloat(double v);
    void appendText(const char* utf8, qsizetype size) { appendBytes(Cell::Text, utf8, size); }
    // A text given as UTF-16, written as UTF-8 straight into the store.
    void appendText(QStringView utf16);
    void appendBlob(const char* bytes, qsizetype size) { appendBytes(Cell::Blob, bytes, size); }

    int columnCount() const { return columns_; }
    int rowCount() const { return columns_ ? int(cells_.size() / size_t(columns_)) : 0; }
    const Cell& at(int row, int column) const { return cells_[size_t(row) * size_t(columns_) + size_t(column)]; }
    QByteArrayView bytes(const Cell& c) const { return QByteArrayView(bytes_.constData() + c.off, qsizetype(c.len)); }

    QVariant value(int row, int column) const;
    // A number as a double; null reads as 0.
    double asFloat(int row, int column) const;

    // The type of a column whose engine gave none, judged by its first value
    // that is not null: numbers are Float, blobs Blob, texts that read as an
    // ISO date DateTime, anything else String.
    FieldType judgeType(int column) const;

private:
    void appendBytes(Cell::Type type, const char* p, qsizetype size);

    int columns_ = 0;
    std::vector<Cell> cells_;
    QByteArray bytes_;
};

// What a statement that returns rows says of its columns: names, and types
// (Unknown where the engine gives none); and which are declared whole
// numbers (an integer, or a NUMBER of scale 0), as the engine describes the
// column, never judged by the values (a sum of whole amounts is no code).
// Empty or shorter than names: not declared.
struct Columns {
    QStringList names;
    std::vector<FieldType> types;
    std::vector<bool> whole;
};

// An open statement read one row at a time, for a reader that keeps no rows
// (a workbook written as the rows come). Owns the engine's statement until
// it is destroyed.
class RowCursor {
public:
    virtual ~RowCursor() = default;
    // Appends the next row's cells to `rows`; false once there is none.
    // Throws core::Cancelled when the progress hook it was opened with says
    // stop, and the engine's error otherwise.
    virtual bool fetch(RowStore& rows) = 0;
};

// Reads every row of cursor into rows, made anew for `columns` columns: a
// query's whole result, as each engine's select gives it. On an error (or a
// cancel) rows are left empty and the error goes on.
void readAll(RowCursor& cursor, RowStore& rows, int columns);

} // namespace data
