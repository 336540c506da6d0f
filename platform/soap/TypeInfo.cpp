/*
 * Answers questions about type descriptions: where a member stands, whether one class descends
 * from another, and which description belongs to a built-in scalar. Types are compared by address,
 * so the built-in ones come from a single shared table.
 */
#include "platform/soap/TypeInfo.h"

#include <array>

namespace soap {

int TypeInfo::memberIndex(QStringView member) const
{
    for (size_t i = 0; i < members.size(); ++i) {
        if (members[i].name == member)
            return int(i);
    }
    return -1;
}

// A type counts as deriving from itself; a null argument gives false, since the loop ends before
// comparing it.
bool TypeInfo::derivesFrom(const TypeInfo* other) const
{
    for (const TypeInfo* t = this; t; t = t->base) {
        if (t == other)
            return true;
    }
    return false;
}

namespace {

struct Builtin {
    Kind kind;
    const char* name;
};

constexpr std::array kBuiltins{
    Builtin{Kind::Text, "string"},       Builtin{Kind::Int8, "byte"},
    Builtin{Kind::UInt8, "unsignedByte"}, Builtin{Kind::Int16, "short"},
    Builtin{Kind::Int32, "int"},          Builtin{Kind::Int64, "long"},
    Builtin{Kind::Boolean, "boolean"},    Builtin{Kind::Double, "double"},
    Builtin{Kind::Decimal, "decimal"},    Builtin{Kind::DateTime, "dateTime"},
    Builtin{Kind::XmlDocument, "xml"},    Builtin{Kind::Any, "anyType"},
};

const std::vector<TypeInfo>& builtins()
{
    // Filled completely before any address is handed out and constant afterwards, so the pointers
    // from builtinType() stay valid.
    static const std::vector<TypeInfo> types = [] {
        std::vector<TypeInfo> v;
        for (const Builtin& b : kBuiltins) {
            TypeInfo t;
            t.kind = b.kind;
            t.name = QString::fromLatin1(b.name);
            v.push_back(t);
        }
        return v;
    }();
    return types;
}

} // namespace

const TypeInfo* builtinType(QStringView name)
{
    for (const TypeInfo& t : builtins()) {
        if (t.name == name)
            return &t;
    }
    return nullptr;
}

const TypeInfo* builtinType(Kind kind)
{
    for (const TypeInfo& t : builtins()) {
        if (t.kind == kind)
            return &t;
    }
    return nullptr;
}

QString schemaTypeName(Kind kind)
{
    const TypeInfo* t = builtinType(kind);
    // Objects, enumerations and arrays are not in the table and give an empty name.
    return t ? t->name : QString();
}

} // namespace soap
