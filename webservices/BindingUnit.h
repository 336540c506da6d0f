#pragma once
// One binding unit: its table is turned into type information on first use
// and registered with the process-wide registries once; a second
// initialisation does nothing. Registrations stay for the life of the
// process (nothing unregisters them).
#include "platform/soap/Binding.h"

#include <memory>

namespace webservices {

class BindingUnit {
public:
    using Definition = soap::BindingDef (*)();
    explicit BindingUnit(Definition definition) : definition_(definition) {}

    const soap::Binding& binding();
    void initialization();
    bool registered() const { return registered_; }

private:
    Definition definition_;
    std::unique_ptr<soap::Binding> binding_;
    bool registered_ = false;
};

} // namespace webservices
