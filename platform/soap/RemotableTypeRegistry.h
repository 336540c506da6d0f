#pragma once
// The process-wide registry of remotable types: class bindings, bindings of
// arrays, enumerations and text aliases, and array item names, kept as
// records in registration order. The serialiser asks it for the XML name and
// namespace of a type and for the item element name of an array member.
#include "platform/soap/QueuedRegistrations.h"
#include "platform/soap/TypeInfo.h"

#include <QHash>
#include <optional>
#include <variant>
#include <vector>

namespace soap {

enum class MultiRefOption { Default };

struct XSClassRegistration {
    const TypeInfo* cls;
    QString ns;
    QString internalName;
    QString externalName; // empty: the wire name is the internal name
    bool scalar = false;
    MultiRefOption multiRef = MultiRefOption::Default;
};
struct XSInfoRegistration {
    const TypeInfo* type;
    QString ns;
    QString internalName;
    QString externalName;
};
struct ExternalPropNameRegistration {
    const TypeInfo* cls;
    QString member;
    QString attribute; // [ArrayItemName="..."]
};

using RemotableRecord = std::variant<XSClassRegistration, XSInfoRegistration, ExternalPropNameRegistration>;

struct XmlName {
    QString ns;
    QString name;
    bool operator==(const XmlName&) const = default;
};

class RemotableTypeRegistry {
public:
    RemotableTypeRegistry() = default;

    // Raise soap::Error for a class binding of a non-class, a type binding of
    // a class, or an item name for a member the class does not have.
    void registerXSClass(const TypeInfo& cls, const QString& ns, const QString& internalName,
                         const QString& externalName = {}, bool scalar = false,
                         MultiRefOption multiRef = MultiRefOption::Default);
    void registerXSInfo(const TypeInfo& type, const QString& ns, const QString& internalName,
                        const QString& externalName = {});
    void registerExternalPropName(const TypeInfo& cls, const QString& member, const QString& attribute);

    // Every registration, in the order made (the process-wide instance: in
    // the order queued, see QueuedRegistrations.h).
    const std::vector<RemotableRecord>& records() const;

    // Namespace and wire name of a type: its first binding's external name,
    // else its internal name. Nothing for a type never bound.
    std::optional<XmlName> xmlName(const TypeInfo& type) const;

    // Every type bound to the pair, in registration order. Several bindings
    // may bind the same pair; a reader that needs one type takes the first.
    std::vector<const TypeInfo*> lookup(const XmlName& name) const;

    // Item element name of an array member (searched through the base
    // classes); empty when none was registered.
    QString arrayItemName(const TypeInfo& cls, QStringView member) const;

private:
    friend RemotableTypeRegistry& remTypeRegistry();
    struct ProcessWide {};
    explicit RemotableTypeRegistry(ProcessWide) : processWide_(true), records_(true) {}

    // The process-wide instance makes what is queued for the type's unit, or
    // for every unit, before it answers.
    void settle(const TypeInfo& type) const;
    void settleAll() const;

    const bool processWide_ = false;
    RecordsInLoadOrder<RemotableRecord> records_{false};
    QHash<const TypeInfo*, XmlName> names_;
    // One table for every class: a small hash per class would cost far more
    // than its few entries with hundreds of classes bound at start-up.
    QHash<QPair<const TypeInfo*, QString>, QString> itemNames_;
};

// The process-wide instance. What is queued of no unit is registered first;
// what is queued for a unit, when a look needs it.
RemotableTypeRegistry& remTypeRegistry();

} // namespace soap
