#pragma once
// The declared types and interfaces of one binding unit, built from its
// table, and the registration sequence every binding follows:
//  1. per interface: RegisterInterface, RegisterDefaultSOAPAction and, for
//     the document style, RegisterInvokeOptions(ioDocument);
//  2. per registered operation: RegisterMethodInfo, then RegisterParamInfo
//     for each registered parameter and the result;
//  3. the types in table order: RegisterXSClass for classes, each followed
//     by RegisterExternalPropName for its array members with an item name;
//     RegisterXSInfo for arrays, enumerations and aliases.
#include "platform/soap/BindingDef.h"
#include "platform/soap/InterfaceInfo.h"

#include <QHash>
#include <memory>
#include <vector>

namespace soap {

class InvokableRegistry;
class RemotableTypeRegistry;

class Binding {
public:
    // Raises soap::Error for an unknown or duplicate type name, a base class
    // declared later than its derived class, or an empty enumeration.
    explicit Binding(BindingDef definition);
    ~Binding();
    Binding(const Binding&) = delete;
    Binding& operator=(const Binding&) = delete;

    const QString& unit() const { return def_.unit; }
    // The table the binding was built from. Its classes keep only the members
    // with an item name: the type information holds them all, and a binding
    // of hundreds of classes need not hold every member twice.
    const BindingDef& definition() const { return def_; }

    // Declared types and interfaces; nullptr for unknown names.
    const TypeInfo* type(QStringView name) const;
    const InterfaceInfo* interfaceInfo(QStringView name) const;
    const std::vector<std::unique_ptr<TypeInfo>>& types() const { return types_; }
    const std::vector<std::unique_ptr<InterfaceInfo>>& interfaces() const { return interfaces_; }

    void registerWith(InvokableRegistry& invokables, RemotableTypeRegistry& remotables) const;

private:
    const TypeInfo* resolve(const QString& name, const QString& owner, const QString& member) const;

    BindingDef def_;
    std::vector<std::unique_ptr<TypeInfo>> types_;
    QHash<QString, qsizetype> typeIndex_; // name -> position in types_
    std::vector<std::unique_ptr<InterfaceInfo>> interfaces_;
};

} // namespace soap
