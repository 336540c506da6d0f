/*
 * Holds a parameter's name, the type it was last given and its value. Each setter writes type and
 * value together; a parameter never set is Unknown and null.
 */
#pragma once
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>

namespace data {

enum class ParamType { Unknown, Float, Integer, Date, DateTime, String, Blob };

// One named parameter of a query; one value serves every occurrence of the
// name in the statement.
class Param {
public:
    explicit Param(QString name) : name_(std::move(name)) {}

    const QString& name() const { return name_; }
    ParamType dataType() const { return type_; }
    const QVariant& value() const { return value_; }
    bool isNull() const { return value_.isNull(); }

    void setAsFloat(double v) { type_ = ParamType::Float; value_ = v; }
    void setAsInteger(qint64 v) { type_ = ParamType::Integer; value_ = v; }
    void setAsDate(const QDate& v) { type_ = ParamType::Date; value_ = v; }
    void setAsDateTime(const QDateTime& v) { type_ = ParamType::DateTime; value_ = v; }
    void setAsString(const QString& v) { type_ = ParamType::String; value_ = v; }
    void setAsBlob(const QByteArray& v) { type_ = ParamType::Blob; value_ = v; }
    // Only the value goes, the type stays: after setAsInteger(5) and clear(), isNull() is true
    // while dataType() is still Integer.
    void clear() { value_ = QVariant(); }

private:
    QString name_;
    ParamType type_ = ParamType::Unknown;
    QVariant value_;
};

} // namespace data
