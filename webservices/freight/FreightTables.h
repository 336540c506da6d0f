#pragma once
// The freight platform's bindings as static tables, generated at build time
// from contracts.def and interfaces.def (see generator/). Every text is a
// slice of one string literal, kText: the tables hold no pointers, so the
// library loads them without relocating anything, and turning a table into a
// binding copies no characters. Names of types are the internal names of the
// binding (see FreightBinding.h).
#include <QStringView>
#include <QtGlobal>

namespace webservices::freight {

// A slice of kText, in UTF-16 code units; empty when size is 0.
struct Text {
    quint32 offset;
    quint16 size;
};

extern const char16_t kText[];

inline QStringView view(Text t)
{
    return QStringView(kText + t.offset, t.size);
}

enum class Form : quint8 {
    Class,       // element/type pair, every member optional
    Record,      // element/type pair, every member required
    Array,
    Enumeration,
};

struct ContractRow {
    Form form;
    quint8 ns;             // index into kNamespaces
    Text xmlName;          // the name on the wire
    Text name;             // internal name: the element class, array or enumeration
    Text typeClass;        // pairs: internal name of the type class
    quint16 first;         // members (kMembers) or values (kValues)
    quint16 count;
    Text item;             // arrays: internal name of the item type
};

struct MemberRow {
    Text name;
    Text type;     // a schema scalar or a type class, array or enumeration
    Text itemName; // arrays: the item element, named after the item type
};

struct ParamRow {
    Text name;
    Text type;
    bool registered; // integers and plain values get no registration
    quint8 flags;
    Text attribute;  // namespace and item-name attribute, may be empty
};

struct OperationRow {
    Text name;
    quint16 firstParam;
    quint16 paramCount;
    Text result;          // type class of the result wrapper
    Text returnAttribute; // [ReturnName="<operation>Result"]
    Text resultName;      // <operation>Result
    Text resultAttribute; // namespace of the wrapper
};

struct InterfaceRow {
    Text unit;
    Text name;
    Text guid;
    Text defaultAction;
    quint16 firstOperation;
    quint16 operationCount;
    quint16 firstContract; // into kUnitContracts: the binding's contracts in registration order
    quint16 contractCount;
};

// Namespace, WSDL encoding and operation flags shared by the four interfaces.
extern const Text kServiceNamespace;
extern const Text kWsdlEncoding;
extern const quint8 kOperationFlags;

extern const Text kNamespaces[];
extern const ContractRow kContracts[];
extern const MemberRow kMembers[];
extern const Text kValues[];
extern const quint16 kUnitContracts[];
extern const ParamRow kParams[];
extern const OperationRow kOperations[];
extern const InterfaceRow kInterfaces[];
extern const int kInterfaceCount;

} // namespace webservices::freight
