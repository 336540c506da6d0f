#pragma once
// The data object of the SOAP run time: one instance of a data class that a
// binding declared (see TypeInfo.h). Members are held in declaration order,
// each with its `_Specified` flag; set and read them with the C++ type of
// their kind:
//
//   Text QString · Int8 qint8 · UInt8 quint8 · Int16 qint16 · Int32 qint32
//   Int64 qint64 · Boolean bool · Double double · Decimal XSDecimal
//   DateTime XSDateTime · Enumeration EnumValue (or setEnum by value name)
//   XmlDocument XmlFragment · Any QVariant · Object setObject/object
//   arrays: setArray<T>/array<T>, setObjects/objectAt
//
// A type that does not match the member's kind, or an unknown member,
// raises soap::Error.
//
// Ownership: the object owns every nested object and every object in its
// array members. Replacing one hands the previous value back to the caller,
// who then answers for it; the holder frees only what it holds at its end.
#include "platform/soap/TypeInfo.h"
#include "platform/soap/Values.h"

#include <QVariant>
#include <memory>
#include <variant>
#include <vector>

namespace soap {

class Remotable;
using ObjectPtr = std::unique_ptr<Remotable>;

using Scalar = std::variant<QString, qint64, bool, double, XSDecimal, XSDateTime, EnumValue,
                            XmlFragment, QVariant, ObjectPtr>;

struct Slot {
    Scalar value;
    std::vector<Scalar> items; // array members only
    bool specified = false;    // meaningful for optional members only
};

// The C++ type of each member kind, and how it is stored in a Scalar.
template <class T>
struct ValueTraits;

template <class T, Kind K>
struct IntegerTraits {
    static constexpr Kind kind = K;
    static Scalar store(T v) { return qint64(v); }
    static T load(const Scalar& s) { return T(std::get<qint64>(s)); }
};
template <> struct ValueTraits<qint8> : IntegerTraits<qint8, Kind::Int8> {};
template <> struct ValueTraits<quint8> : IntegerTraits<quint8, Kind::UInt8> {};
template <> struct ValueTraits<qint16> : IntegerTraits<qint16, Kind::Int16> {};
template <> struct ValueTraits<qint32> : IntegerTraits<qint32, Kind::Int32> {};
template <> struct ValueTraits<qint64> : IntegerTraits<qint64, Kind::Int64> {};

template <class T, Kind K>
struct PlainTraits {
    static constexpr Kind kind = K;
    static Scalar store(T v) { return Scalar(std::move(v)); }
    static T load(const Scalar& s) { return std::get<T>(s); }
};
template <> struct ValueTraits<QString> : PlainTraits<QString, Kind::Text> {};
template <> struct ValueTraits<bool> : PlainTraits<bool, Kind::Boolean> {};
template <> struct ValueTraits<double> : PlainTraits<double, Kind::Double> {};
template <> struct ValueTraits<XSDecimal> : PlainTraits<XSDecimal, Kind::Decimal> {};
template <> struct ValueTraits<XSDateTime> : PlainTraits<XSDateTime, Kind::DateTime> {};
template <> struct ValueTraits<EnumValue> : PlainTraits<EnumValue, Kind::Enumeration> {};
template <> struct ValueTraits<XmlFragment> : PlainTraits<XmlFragment, Kind::XmlDocument> {};
template <> struct ValueTraits<QVariant> : PlainTraits<QVariant, Kind::Any> {};

// The value a member of this kind holds in a new object.
Scalar defaultScalar(Kind kind);

class Remotable {
public:
    // `cls` must be a class; it outlives every object of it (types live as
    // long as their binding, which is for the life of the process).
    explicit Remotable(const TypeInfo& cls);
    ~Remotable();
    Remotable(const Remotable&) = delete;
    Remotable& operator=(const Remotable&) = delete;

    static ObjectPtr create(const TypeInfo& cls) { return std::make_unique<Remotable>(cls); }

    const TypeInfo& typeInfo() const { return *type_; }

    // The stored test: an optional member's flag; always true for required ones.
    bool isSpecified(QStringView member) const;

    template <class T>
    void set(QStringView member, T value)
    {
        assign(member, ValueTraits<T>::kind, ValueTraits<T>::store(std::move(value)));
    }
    template <class T>
    T get(QStringView member) const
    {
        return ValueTraits<T>::load(value(member, ValueTraits<T>::kind));
    }
    void setEnum(QStringView member, QStringView valueName);
    QString enumName(QStringView member) const;

    // Stores `object` (may be null) and returns the object held before.
    [[nodiscard]] ObjectPtr setObject(QStringView member, ObjectPtr object);
    Remotable* object(QStringView member) const;

    template <class T>
    void setArray(QStringView member, const std::vector<T>& items)
    {
        std::vector<Scalar> stored;
        stored.reserve(items.size());
        for (const T& item : items)
            stored.push_back(ValueTraits<T>::store(item));
        assignItems(member, ValueTraits<T>::kind, std::move(stored));
    }
    template <class T>
    std::vector<T> array(QStringView member) const
    {
        std::vector<T> out;
        for (const Scalar& s : items(member, ValueTraits<T>::kind))
            out.push_back(ValueTraits<T>::load(s));
        return out;
    }
    // Stores the objects (entries may be null) and returns those held before.
    [[nodiscard]] std::vector<ObjectPtr> setObjects(QStringView member, std::vector<ObjectPtr> objects);
    qsizetype count(QStringView member) const;
    Remotable* objectAt(QStringView member, qsizetype index) const;

    // Raw access by member index, for the serialiser and the reader.
    const Slot& slot(int index) const { return slots_[size_t(index)]; }
    Slot& slot(int index) { return slots_[size_t(index)]; }

    // Data objects alive in the process; lets tests see what was freed.
    static qsizetype liveObjects();

private:
    int indexOf(QStringView member) const;
    const MemberInfo& checked(int index, Kind kind, bool array) const;
    void assign(QStringView member, Kind kind, Scalar value);
    const Scalar& value(QStringView member, Kind kind) const;
    void assignItems(QStringView member, Kind kind, std::vector<Scalar> items);
    const std::vector<Scalar>& items(QStringView member, Kind kind) const;

    const TypeInfo* type_;
    std::vector<Slot> slots_;
};

} // namespace soap
