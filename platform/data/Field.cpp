/*
 * Turns the cell under the query's current row into the type a caller asks for. A field stores no
 * data: it holds its query and column index, and each read goes back to the query, so the result
 * follows the cursor. Most conversions start from value(), which gives a null variant when the
 * query is closed or empty, and each then picks its own answer for null.
 */
#include "platform/data/Field.h"

#include "platform/core/FormatSettings.h"
#include "platform/data/Query.h"

#include <QLocale>

namespace data {

namespace {
QDateTime parseDateTime(const QVariant& v)
{
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime();
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().startOfDay();
    const QString s = v.toString();
    QDateTime dt = QDateTime::fromString(s, Qt::ISODate);
    if (!dt.isValid())
        dt = QDateTime::fromString(s, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!dt.isValid()) {
        // Last resort: the first ten characters alone, so "2024-03-05 xx" still reads as the start
        // of that day. Text without a leading date stays invalid.
        const QDate d = QDate::fromString(s.left(10), Qt::ISODate);
        if (d.isValid())
            dt = d.startOfDay();
    }
    return dt;
}
} // namespace

QVariant Field::value() const
{
    if (!query_->isActive() || query_->isEmpty())
        return {};
    return query_->currentCell(index_);
}

bool Field::isNull() const
{
    if (!query_->isActive() || query_->isEmpty())
        return true;
    return query_->cellIsNull(query_->recNo(), index_);
}

double Field::asFloat() const
{
    if (!query_->isActive() || query_->isEmpty())
        return 0.0;
    // Takes the number straight from the query's row store interface, without building a variant
    // first.
    return query_->cellAsFloat(query_->recNo(), index_);
}

qint64 Field::asInteger() const
{
    const QVariant v = value();
    if (v.isNull())
        return 0;
    // Fractions round to the nearest integer and are not cut off: 2.6 gives 3.
    if (v.typeId() == QMetaType::Double)
        return qRound64(v.toDouble());
    return v.toLongLong();
}

QString Field::asString() const
{
    const QVariant v = value();
    if (v.isNull())
        return {};
    if (v.typeId() == QMetaType::QByteArray)
        return QString::fromUtf8(v.toByteArray());
    // Such numbers take the display path, so their text follows the user's number locale. Dates do
    // not: they come back as the cell holds them.
    if (type_ == FieldType::Float || v.typeId() == QMetaType::Double)
        return displayText();
    return v.toString();
}

QDate Field::asDate() const { return asDateTime().date(); }

QDateTime Field::asDateTime() const
{
    const QVariant v = value();
    return v.isNull() ? QDateTime() : parseDateTime(v);
}

QByteArray Field::asBlob() const
{
    const QVariant v = value();
    if (v.isNull())
        return {};
    if (v.typeId() == QMetaType::QByteArray)
        return v.toByteArray();
    return v.toString().toUtf8();
}

QString Field::displayText() const
{
    const QVariant v = value();
    if (v.isNull())
        return {};
    switch (type_) {
    case FieldType::Float:
    case FieldType::Integer:
        return core::generalNumber(v.toDouble(), core::numberLocale());
    case FieldType::Date:
    case FieldType::DateTime: {
        const QDateTime dt = parseDateTime(v);
        // A date column may hold text that no format reads; it is shown as stored rather than as
        // blank.
        if (!dt.isValid())
            return v.toString();
        // Midnight counts as having no time of day, so a moment at exactly 00:00:00 shows only its
        // date.
        if (dt.time() == QTime(0, 0))
            return dt.toString(core::shortDateFormat());
        return dt.toString(core::shortDateFormat() + QStringLiteral(" HH:mm:ss"));
    }
    case FieldType::Blob:
        return QStringLiteral("(BLOB)");
    default:
        return v.typeId() == QMetaType::QByteArray ? QString::fromUtf8(v.toByteArray()) : v.toString();
    }
}

} // namespace data
