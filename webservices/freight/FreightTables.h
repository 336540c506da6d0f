#pragma once
// The freight platform's bindings as static tables, generated at build time
// from contracts.def and interfaces.def (see generator/). Every text is a
// string literal, so turning a table into a binding copies no characters;
// names of types are the internal names of the binding (see FreightBinding.h).
#include <QStringView>
#include <QtGlobal>

namespace webservices::freight {

enum class Form : quint8 {
    Class,       // element/type pair, every member optional
    Record,      // element/type pair, every member required
    Array,
    Enumeration,
};

struct ContractRow {
    Form form;
    quint8 ns;             // index into kNamespaces
    QStringView xmlName;   // the name on the wire
    QStringView name;      // internal name: the element class, array or enumeration
    QStringView typeClass; // pairs: internal name of the type class
    quint16 first;         // members (kMembers) or values (kValues)
    quint16 count;
    QStringView item;      // arrays: internal name of the item type
};

struct MemberRow {
    QStringView name;
    QStringView type;     // a schema scalar or a type class, array or enumeration
    QStringView itemName; // arrays: the item element, named after the item type
};

struct ParamRow {
    QStringView name;
    QStringView type;
    bool registered;       // integers and plain values get no registration
    quint8 flags;
    QStringView attribute; // namespace and item-name attribute, may be empty
};

struct OperationRow {
    QStringView name;
    quint16 firstParam;
    quint16 paramCount;
    QStringView result;          // type class of the result wrapper
    QStringView returnAttribute; // [ReturnName="<operation>Result"]
    QStringView resultName;      // <operation>Result
    QStringView resultAttribute; // namespace of the wrapper
};

struct InterfaceRow {
    QStringView unit;
    QStringView name;
    QStringView guid;
    QStringView defaultAction;
    quint16 firstOperation;
    quint16 operationCount;
    quint16 firstContract; // into kUnitContracts: the binding's contracts in registration order
    quint16 contractCount;
};

// Namespace, WSDL encoding and operation flags shared by the four interfaces.
extern const QStringView kServiceNamespace;
extern const QStringView kWsdlEncoding;
extern const quint8 kOperationFlags;

extern const QStringView kNamespaces[];
extern const ContractRow kContracts[];
extern const MemberRow kMembers[];
extern const QStringView kValues[];
extern const quint16 kUnitContracts[];
extern const ParamRow kParams[];
extern const OperationRow kOperations[];
extern const InterfaceRow kInterfaces[];
extern const int kInterfaceCount;

} // namespace webservices::freight
