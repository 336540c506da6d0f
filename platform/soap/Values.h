#pragma once
// Value classes of the members that are not plain C++ scalars: the decimal
// and date-time values of the schema, enumeration ordinals and XML
// fragments. They are values, not objects owned through pointers, so
// replacing one never leaves anything behind to free.
#include <QDateTime>
#include <QString>

namespace soap {

// xsd:decimal kept as its exact text, never through a double.
class XSDecimal {
public:
    XSDecimal() = default; // null: a required member written as nil
    // Throws soap::Error when the text is not a decimal number.
    static XSDecimal fromString(QStringView text);
    bool isNull() const { return text_.isNull(); }
    const QString& toString() const { return text_; }
    bool operator==(const XSDecimal&) const = default;

private:
    QString text_;
};

// xsd:dateTime; written in ISO 8601 with milliseconds and the offset the
// value carries.
class XSDateTime {
public:
    XSDateTime() = default; // null
    explicit XSDateTime(const QDateTime& value) : value_(value) {}
    // Throws soap::Error when the text is not an ISO 8601 date-time.
    static XSDateTime fromString(QStringView text);
    bool isNull() const { return !value_.isValid(); }
    const QDateTime& value() const { return value_; }
    QString toString() const;
    bool operator==(const XSDateTime&) const = default;

private:
    QDateTime value_;
};

struct EnumValue {
    int ordinal = 0;
    bool operator==(const EnumValue&) const = default;
};

// An XML document held by a member (the dataset schema of a response): the
// member element's content, as raw XML text.
struct XmlFragment {
    QString xml; // null: no document held
    bool isNull() const { return xml.isNull(); }
    bool operator==(const XmlFragment&) const = default;
};

} // namespace soap
