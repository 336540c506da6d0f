/*
 * Builds a unit's binding on first request and keeps it, so registration and direct lookups share
 * one object.
 */
#include "webservices/BindingUnit.h"

#include "platform/soap/InvokableRegistry.h"
#include "platform/soap/RemotableTypeRegistry.h"

namespace webservices {

const soap::Binding& BindingUnit::binding() const
{
    if (!binding_)
        binding_ = std::make_unique<soap::Binding>(definition_());
    return *binding_;
}

void BindingUnit::initialization()
{
    if (registered_)
        return;
    binding().registerWith(soap::invRegistry(), soap::remTypeRegistry());
    // Set last, so a registration that throws can be tried again.
    registered_ = true;
}

} // namespace webservices
