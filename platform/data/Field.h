#pragma once
#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>

namespace data {

class Query;

enum class FieldType { Unknown, Integer, Float, String, Date, DateTime, Blob };

// A column of an open query, read at the query's current row. Owned by the
// query; valid while it stays open.
class Field {
public:
    Field(const Query* query, int index, QString name, FieldType type, bool wholeNumber = false)
        : query_(query), index_(index), name_(std::move(name)), type_(type), wholeNumber_(wholeNumber) {}

    const QString& fieldName() const { return name_; }
    int index() const { return index_; }
    FieldType dataType() const { return type_; }
    // A number column the engine declares without decimals (an integer, a
    // NUMBER of scale 0): codes and counts rather than amounts. Its values
    // still read as floats, as every number of the enterprise database.
    bool isWholeNumber() const { return wholeNumber_; }

    bool isNull() const;
    QVariant value() const;
    // Amounts: a null reads as 0, as everywhere in the enterprise system.
    double asFloat() const;
    qint64 asInteger() const;
    QString asString() const;
    QDate asDate() const;
    QDateTime asDateTime() const;
    QByteArray asBlob() const;
    // The text a data-aware control shows: numbers in the user's locale,
    // dates in the module's short date format.
    QString displayText() const;

private:
    const Query* query_;
    int index_;
    QString name_;
    FieldType type_;
    bool wholeNumber_;
};

} // namespace data
