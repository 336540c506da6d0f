#pragma once
// The process-wide registry of invokable interfaces: every registration a
// binding makes is kept as a record, in the order made, and can be read back
// (tests, the catalog tool); the invoker looks the interface's namespace,
// action, style and operation attributes up here.
#include "platform/soap/InterfaceInfo.h"
#include "platform/soap/QueuedRegistrations.h"

#include <QHash>
#include <map>
#include <memory>
#include <variant>
#include <vector>

namespace soap {

// Options of an interface; only the document/literal style is ever added.
enum InvokeOption { ioDocument = 0x01 };

// Flags of operation and parameter registrations.
namespace flags {
constexpr int Optional = 1;
constexpr int Nillable = 4;
constexpr int Unqualified = 8;
} // namespace flags

struct InterfaceRegistration {
    const InterfaceInfo* intf;
    QString ns;
    QString wsdlEncoding;
    QString documentation;
    QString externalName;
};
struct DefaultActionRegistration {
    const InterfaceInfo* intf;
    QString action;
};
struct InvokeOptionsRegistration {
    const InterfaceInfo* intf;
    InvokeOption option;
};
struct MethodInfoRegistration {
    const InterfaceInfo* intf;
    QString operation;
    QString externalName;
    QString attribute; // e.g. [ReturnName="return"]
    int flags;
};
struct ParamInfoRegistration {
    const InterfaceInfo* intf;
    QString operation;
    QString param;
    QString externalName;
    QString attribute;
    int flags;
};

using InvokableRecord = std::variant<InterfaceRegistration, DefaultActionRegistration,
                                     InvokeOptionsRegistration, MethodInfoRegistration,
                                     ParamInfoRegistration>;

class InvokableRegistry {
public:
    InvokableRegistry() = default;

    // Every call raises soap::Error when it names an interface, operation or
    // parameter that was not declared or registered before.
    void registerInterface(const InterfaceInfo& intf, const QString& ns, const QString& wsdlEncoding,
                           const QString& documentation = {}, const QString& externalName = {});
    void registerDefaultSOAPAction(const InterfaceInfo& intf, const QString& action);
    void registerInvokeOptions(const InterfaceInfo& intf, InvokeOption option);
    void registerMethodInfo(const InterfaceInfo& intf, const QString& operation,
                            const QString& externalName, const QString& attribute, int flags);
    void registerParamInfo(const InterfaceInfo& intf, const QString& operation, const QString& param,
                           const QString& externalName, const QString& attribute, int flags);

    // Every registration, in the order made (the process-wide instance: in
    // the order queued, see QueuedRegistrations.h).
    const std::vector<InvokableRecord>& records() const;

    // What is known of one registered interface.
    struct Entry {
        const InterfaceInfo* info = nullptr;
        QString ns;
        QString wsdlEncoding;
        QString defaultAction;
        int options = 0;
        bool isDocument() const { return options & ioDocument; }
    };
    const Entry* find(const InterfaceInfo& intf) const;
    const Entry* findByName(QStringView interfaceName) const; // first registered of that name
    const Entry* findByGuid(QStringView guid) const;

    // The action sent with `operation`: the default action with every
    // "%operationName%" replaced by the operation's name; empty when the
    // interface registered the empty text (or none).
    QString soapAction(const InterfaceInfo& intf, QStringView operation) const;

    const MethodInfoRegistration* methodInfo(const InterfaceInfo& intf, QStringView operation) const;
    const ParamInfoRegistration* paramInfo(const InterfaceInfo& intf, QStringView operation,
                                           QStringView param) const;

private:
    friend InvokableRegistry& invRegistry();
    struct ProcessWide {};
    explicit InvokableRegistry(ProcessWide) : processWide_(true), records_(true) {}

    using Place = RecordsInLoadOrder<InvokableRecord>::Place;
    Entry& entry(const InterfaceInfo& intf, const char* call);
    const MethodInfoRegistration* registeredMethod(const InterfaceInfo& intf, QStringView operation) const;
    // The process-wide instance makes what is queued for the interface's
    // unit, or for every unit, before it answers.
    void settle(const InterfaceInfo& intf) const;
    void settleAll() const;

    const bool processWide_ = false;
    RecordsInLoadOrder<InvokableRecord> records_{false};
    // By slot, in the order registered.
    std::multimap<quint64, std::unique_ptr<Entry>> entries_;
    QHash<const InterfaceInfo*, Entry*> byInfo_;
    // (interface, operation[, parameter]) -> the first registration's place
    QHash<QPair<const InterfaceInfo*, QString>, Place> methods_;
    QHash<QPair<const InterfaceInfo*, QString>, Place> params_;
};

// The process-wide instance the bindings register with. What is queued of
// no unit (QueuedRegistrations.h) is registered first; what is queued for a
// unit, when a look needs it.
InvokableRegistry& invRegistry();

} // namespace soap
