/*
 * Lays cells end to end in one flat vector and makes Qt values from them on reading. A text or
 * blob cell holds just an offset and a length into the shared byte buffer, so it means something
 * only together with its own store. The column count alone tells where a row ends, so reset comes
 * before the first append.
 */
#include "platform/data/RowStore.h"

#include <QRegularExpression>
#include <QStringEncoder>

namespace data {

namespace {
bool looksLikeDate(const QString& v)
{
    // Checks the shape alone: "2024-01-05 10:30" fits, and so does "2024-13-45".
    static const QRegularExpression re(QStringLiteral(R"(^\d{4}-\d{2}-\d{2}( \d{2}:\d{2}(:\d{2})?)?$)"));
    return re.match(v).hasMatch();
}
} // namespace

void RowStore::reset(int columns)
{
    columns_ = columns;
    cells_.clear();
    bytes_.clear();
}

void RowStore::appendInteger(qint64 v)
{
    Cell& c = cells_.emplace_back();
    c.type = Cell::Integer;
    c.i = v;
}

void RowStore::appendFloat(double v)
{
    Cell& c = cells_.emplace_back();
    c.type = Cell::Float;
    c.d = v;
}

void RowStore::appendBytes(Cell::Type type, const char* p, qsizetype size)
{
    Cell& c = cells_.emplace_back();
    c.type = type;
    // An offset rather than a pointer, as the buffer may move while it grows.
    c.off = quint64(bytes_.size());
    c.len = quint32(size);
    bytes_.append(p, size);
}

void RowStore::appendText(QStringView utf16)
{
    Cell& c = cells_.emplace_back();
    c.type = Cell::Text;
    const qsizetype start = bytes_.size();
    c.off = quint64(start);
    QStringEncoder toUtf8(QStringEncoder::Utf8);
    // requiredSpace is an upper bound; the surplus is cut off below. "ação" has 4 UTF-16 units and
    // ends as 6 bytes.
    bytes_.resize(start + toUtf8.requiredSpace(utf16.size()));
    char* const end = toUtf8.appendToBuffer(bytes_.data() + start, utf16);
    bytes_.truncate(end - bytes_.constData());
    c.len = quint32(bytes_.size() - start);
}

QVariant RowStore::value(int row, int column) const
{
    const Cell& c = at(row, column);
    switch (c.type) {
    case Cell::Integer: return QVariant(c.i);
    case Cell::Float: return QVariant(c.d);
    case Cell::Text: return QVariant(QString::fromUtf8(bytes(c)));
    case Cell::Blob: return QVariant(bytes(c).toByteArray());
    default: return QVariant();
    }
}

double RowStore::asFloat(int row, int column) const
{
    const Cell& c = at(row, column);
    switch (c.type) {
    case Cell::Integer: return double(c.i);
    case Cell::Float: return c.d;
    case Cell::Null: return 0.0;
    default: return value(row, column).toDouble();
    }
}

FieldType RowStore::judgeType(int column) const
{
    // The first value that is not null decides alone: null, null, 3 gives Float whatever follows.
    // A column without such a value falls through to String.
    for (int r = 0, rows = rowCount(); r < rows; ++r) {
        const Cell& v = at(r, column);
        switch (v.type) {
        case Cell::Null: continue;
        case Cell::Integer:
        case Cell::Float: return FieldType::Float;
        case Cell::Blob: return FieldType::Blob;
        case Cell::Text: return looksLikeDate(QString::fromUtf8(bytes(v))) ? FieldType::DateTime : FieldType::String;
        }
    }
    return FieldType::String;
}

void readAll(RowCursor& cursor, RowStore& rows, int columns)
{
    rows.reset(columns);
    try {
        while (cursor.fetch(rows)) {
        }
    } catch (...) {
        // Rows read before the error go too, so a partial result can't pass for a whole one.
        rows.clear();
        throw;
    }
}

} // namespace data
