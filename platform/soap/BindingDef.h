#pragma once
// A binding as a table: its interfaces with their operations and the
// registrations made about them, and its data types in the order they are
// bound. Binding (Binding.h) turns such a table into type information and
// performs the registrations in the fixed order of every binding.
#include "platform/soap/InterfaceInfo.h"

#include <QStringList>
#include <vector>

namespace soap {

enum class Style { Rpc, Document };

// Types are named by their internal name within the binding, or by a
// built-in schema name ("string", "int", "dateTime"...; see TypeInfo.h).
struct MemberDef {
    QString name;
    QString type;
    bool optional = false;
    QString itemName; // item element of an array member; registered after its class
};

struct TypeDef {
    enum class Form { Class, Array, Enumeration, Alias };
    Form form = Form::Class;
    QString name; // internal name, unique within the binding
    QString ns;
    QString externalName; // wire name when it differs from `name`
    QString base;         // class: base class, declared earlier in the table
    std::vector<MemberDef> members;
    QString item;       // array: item type
    QStringList values; // enumeration: value names in ordinal order
};

struct ParamDef {
    QString name;
    QString type;
    Direction direction = Direction::In;
};

struct ParamRegDef {
    QString name; // a parameter, or the response element of the result
    QString attribute;
    int flags = 0;
};

struct OperationDef {
    QString name;
    std::vector<ParamDef> params;
    QString result; // empty: returns nothing

    // Registrations of the operation, made only when `registered`.
    bool registered = false;
    QString returnAttribute;
    int flags = 0;
    std::vector<ParamRegDef> paramRegs;
};

struct InterfaceDef {
    QString name;
    QString guid;
    QString ns;
    QString wsdlEncoding;
    QString defaultAction; // may be empty
    Style style = Style::Rpc;
    std::vector<OperationDef> operations;
};

struct BindingDef {
    QString unit;
    std::vector<InterfaceDef> interfaces;
    std::vector<TypeDef> types; // in binding order
};

// Short-hands for writing binding tables.
namespace def {

inline MemberDef req(const QString& name, const QString& type) { return {name, type, false, {}}; }
inline MemberDef opt(const QString& name, const QString& type, const QString& itemName = {})
{
    return {name, type, true, itemName};
}

inline ParamDef in(const QString& name, const QString& type) { return {name, type, Direction::In}; }
inline ParamDef var(const QString& name, const QString& type) { return {name, type, Direction::Var}; }
inline ParamDef out(const QString& name, const QString& type) { return {name, type, Direction::Out}; }

inline OperationDef op(const QString& name, std::vector<ParamDef> params, const QString& result = {})
{
    OperationDef o;
    o.name = name;
    o.params = std::move(params);
    o.result = result;
    return o;
}

inline InterfaceDef iface(const QString& name, const QString& guid, const QString& ns, const QString& wsdlEncoding,
                          const QString& defaultAction, Style style, std::vector<OperationDef> operations)
{
    InterfaceDef i;
    i.name = name;
    i.guid = guid;
    i.ns = ns;
    i.wsdlEncoding = wsdlEncoding;
    i.defaultAction = defaultAction;
    i.style = style;
    i.operations = std::move(operations);
    return i;
}

TypeDef cls(const QString& name, const QString& ns, std::vector<MemberDef> members,
            const QString& externalName = {}, const QString& base = {});
TypeDef arr(const QString& name, const QString& ns, const QString& item, const QString& externalName = {});
TypeDef enm(const QString& name, const QString& ns, const QStringList& values, const QString& externalName = {});
TypeDef alias(const QString& name, const QString& ns);

// Name of the type class of an element/type pair T: "T2". The type class is
// bound with the external name T; the element class is named T, derives from
// it and adds nothing. Operations take and return the type class.
QString typeClassOf(const QString& name);

// Appends the two classes of the element/type pair with XML name `name`
// (type class first). Where one XML name lives in several namespaces of a
// binding, give the classes names of their own; a clash raises when the
// binding is built.
void addPair(std::vector<TypeDef>& types, const QString& name, const QString& ns, std::vector<MemberDef> members,
             const QString& typeClass = {}, const QString& elementClass = {});
// Appends the type and element forms of an array declared both ways.
void addArrayPair(std::vector<TypeDef>& types, const QString& name, const QString& ns, const QString& item,
                  const QString& typeForm = {}, const QString& elementForm = {});

} // namespace def

} // namespace soap
