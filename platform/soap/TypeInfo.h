#pragma once
// Run-time descriptions of the types a binding declares: data classes with
// their members in declaration order, dynamic arrays, enumerations, text
// aliases and the built-in scalars. They play the part of the language's
// type information: registrations, data objects and the serialiser all work
// from them, so a binding is a table, not hand-written code per class.
#include <QString>
#include <QStringList>
#include <vector>

namespace soap {

enum class Kind {
    Text,
    Int8,
    UInt8,
    Int16,
    Int32,
    Int64,
    Boolean,
    Double,
    Decimal,     // held as an XSDecimal value
    DateTime,    // held as an XSDateTime value
    Enumeration, // ordinal; the value names are the wire texts
    Object,      // a nested data object (a class)
    XmlDocument, // an XML fragment kept as it came
    Any,         // an untyped element, held as a QVariant
    Array,       // dynamic array of `item`
};

struct TypeInfo;

struct MemberInfo {
    QString name;
    const TypeInfo* type = nullptr;
    // Optional members carry a `_Specified` flag and are written only once set.
    bool optional = false;
};

struct TypeInfo {
    Kind kind = Kind::Text;
    QString name; // the type's own (internal) name
    QString unit; // unit that declares it; empty for the built-in scalars

    // Classes: the base data class (nullptr: derives from the remotable
    // base directly) and every member, inherited ones first.
    const TypeInfo* base = nullptr;
    std::vector<MemberInfo> members;

    // Arrays: the item type.
    const TypeInfo* item = nullptr;

    // Enumerations: the value names in ordinal order.
    QStringList values;

    bool isClass() const { return kind == Kind::Object; }
    int memberIndex(QStringView member) const;
    bool derivesFrom(const TypeInfo* other) const;
};

// The built-in scalar types, by their schema names: "string", "byte",
// "unsignedByte", "short", "int", "long", "boolean", "double", "decimal",
// "dateTime", "xml" (XML document) and "anyType". Returns nullptr for any
// other name.
const TypeInfo* builtinType(QStringView name);
const TypeInfo* builtinType(Kind kind);

// Schema name of a scalar kind ("int" for Int32...), as written in xsi:type.
QString schemaTypeName(Kind kind);

} // namespace soap
