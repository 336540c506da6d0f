/*
 * Keeps registrations in two forms: a record list that can be read back, and indexes that answer
 * lookups. A register call checks its arguments, appends a record and updates an index; a lookup
 * first runs the queued registrations it depends on, then reads the index. An interface has to be
 * registered before its action, options, methods and parameters, because those calls need its
 * entry. The indexes are keyed by the address of the InterfaceInfo, so that object must stay in
 * place while the registry is used.
 */
#include "platform/soap/InvokableRegistry.h"

#include "platform/soap/Attributes.h"
#include "platform/soap/Errors.h"
#include "platform/soap/QueuedRegistrations.h"

namespace soap {

// A registration run from here may call this function again: the static is already built by then,
// and the nested run returns at once because one is in progress.
InvokableRegistry& invRegistry()
{
    static InvokableRegistry registry{InvokableRegistry::ProcessWide{}};
    runUnitlessRegistrations();
    return registry;
}

// An instance that is not process-wide skips the queue and answers from what was registered with
// it directly. A lookup made by a running registration sees what was registered up to then, since
// runs do not nest.
void InvokableRegistry::settle(const InterfaceInfo& intf) const
{
    if (processWide_)
        runQueuedRegistrations(intf.unit);
}

void InvokableRegistry::settleAll() const
{
    if (processWide_)
        runQueuedRegistrations();
}

const std::vector<InvokableRecord>& InvokableRegistry::records() const
{
    settleAll();
    return records_.all();
}

void InvokableRegistry::registerInterface(const InterfaceInfo& intf, const QString& ns,
                                          const QString& wsdlEncoding, const QString& documentation,
                                          const QString& externalName)
{
    // Only the same object counts as a duplicate; two InterfaceInfo objects that share a name are
    // both accepted.
    if (byInfo_.contains(&intf))
        throw Error(QStringLiteral("Interface \"%1\" registrada duas vezes").arg(intf.name));
    auto e = std::make_unique<Entry>();
    e->info = &intf;
    e->ns = ns;
    e->wsdlEncoding = wsdlEncoding;
    // The hash borrows the pointer that entries_ will own; moving the unique_ptr below leaves the
    // Entry at the same address.
    byInfo_.insert(&intf, e.get());
    const Place place = records_.add(InterfaceRegistration{&intf, ns, wsdlEncoding, documentation, externalName});
    entries_.emplace(place.first, std::move(e));
}

// Looks in the index without running the queue, so the interface must already be registered.
// `call` serves as the prefix of the error text.
InvokableRegistry::Entry& InvokableRegistry::entry(const InterfaceInfo& intf, const char* call)
{
    Entry* e = byInfo_.value(&intf);
    if (!e)
        throw Error(QStringLiteral("%1: interface \"%2\" não registrada").arg(QLatin1String(call), intf.name));
    return *e;
}

void InvokableRegistry::registerDefaultSOAPAction(const InterfaceInfo& intf, const QString& action)
{
    entry(intf, "RegisterDefaultSOAPAction").defaultAction = action;
    records_.add(DefaultActionRegistration{&intf, action});
}

void InvokableRegistry::registerInvokeOptions(const InterfaceInfo& intf, InvokeOption option)
{
    entry(intf, "RegisterInvokeOptions").options |= option;
    records_.add(InvokeOptionsRegistration{&intf, option});
}

void InvokableRegistry::registerMethodInfo(const InterfaceInfo& intf, const QString& operation,
                                           const QString& externalName, const QString& attribute,
                                           int flags)
{
    entry(intf, "RegisterMethodInfo");
    if (!intf.operation(operation))
        throw Error(QStringLiteral("A interface \"%1\" não tem a operação \"%2\"").arg(intf.name, operation));
    const Place place = records_.add(MethodInfoRegistration{&intf, operation, externalName, attribute, flags});
    if (!methods_.contains({&intf, operation}))
        methods_.insert({&intf, operation}, place);
}

void InvokableRegistry::registerParamInfo(const InterfaceInfo& intf, const QString& operation,
                                          const QString& param, const QString& externalName,
                                          const QString& attribute, int flags)
{
    entry(intf, "RegisterParamInfo");
    const OperationInfo* op = intf.operation(operation);
    if (!op)
        throw Error(QStringLiteral("A interface \"%1\" não tem a operação \"%2\"").arg(intf.name, operation));
    // The result is registered like a parameter, under its response element.
    const MethodInfoRegistration* method = registeredMethod(intf, operation);
    // A result has no ParamInfo, so its name is accepted through the ReturnName attribute of the
    // operation's method registration, which must come first. With [ReturnName="return"]
    // registered, the param "return" passes here.
    const bool isResult = op->result && method && parseAttributes(method->attribute).returnName == param;
    if (!op->param(param) && !isResult)
        throw Error(QStringLiteral("A operação \"%1\" não tem o parâmetro \"%2\"").arg(operation, param));
    const Place place = records_.add(ParamInfoRegistration{&intf, operation, param, externalName, attribute, flags});
    // The line break keeps the names apart: without it, "ab" with "c" and "a" with "bc" would
    // share a key. paramInfo has to build the same key.
    const QString paramKey = operation + QLatin1Char('\n') + param;
    if (!params_.contains({&intf, paramKey}))
        params_.insert({&intf, paramKey}, place);
}

const InvokableRegistry::Entry* InvokableRegistry::find(const InterfaceInfo& intf) const
{
    settle(intf);
    return byInfo_.value(&intf);
}

const InvokableRegistry::Entry* InvokableRegistry::findByName(QStringView interfaceName) const
{
    // A name does not tell the unit, so the whole queue has to run.
    settleAll();
    for (const auto& [slot, e] : entries_) {
        if (e->info->name == interfaceName)
            return e.get();
    }
    return nullptr;
}

const InvokableRegistry::Entry* InvokableRegistry::findByGuid(QStringView guid) const
{
    settleAll();
    for (const auto& [slot, e] : entries_) {
        if (e->info->guid.compare(guid, Qt::CaseInsensitive) == 0)
            return e.get();
    }
    return nullptr;
}

// A default action of "urn:cep#%operationName%" gives "urn:cep#ConsultaCep" for ConsultaCep; text
// without the placeholder comes back unchanged.
QString InvokableRegistry::soapAction(const InterfaceInfo& intf, QStringView operation) const
{
    const Entry* e = find(intf);
    if (!e || e->defaultAction.isEmpty())
        return {};
    QString action = e->defaultAction;
    return action.replace(QStringLiteral("%operationName%"), operation.toString(), Qt::CaseSensitive);
}

const MethodInfoRegistration* InvokableRegistry::registeredMethod(const InterfaceInfo& intf,
                                                                  QStringView operation) const
{
    const auto it = methods_.constFind({&intf, operation.toString()});
    return it == methods_.cend() ? nullptr : &std::get<MethodInfoRegistration>(records_.at(*it));
}

const MethodInfoRegistration* InvokableRegistry::methodInfo(const InterfaceInfo& intf,
                                                            QStringView operation) const
{
    settle(intf);
    return registeredMethod(intf, operation);
}

const ParamInfoRegistration* InvokableRegistry::paramInfo(const InterfaceInfo& intf,
                                                          QStringView operation,
                                                          QStringView param) const
{
    settle(intf);
    const auto it = params_.constFind({&intf, operation.toString() + QLatin1Char('\n') + param.toString()});
    return it == params_.cend() ? nullptr : &std::get<ParamInfoRegistration>(records_.at(*it));
}

} // namespace soap
