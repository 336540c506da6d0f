#pragma once
// One binding unit: its table is turned into type information on first use
// and registered with the process-wide registries once; a second
// initialisation does nothing. Registrations stay for the life of the
// process (nothing unregisters them).
#include "platform/soap/Binding.h"

#include <QString>
#include <memory>

namespace webservices {

class BindingUnit {
public:
    using Definition = soap::BindingDef (*)();
    BindingUnit(QString name, Definition definition) : name_(std::move(name)), definition_(definition) {}

    const QString& name() const { return name_; }
    const soap::Binding& binding() const;
    void initialization();
    bool registered() const { return registered_; }

private:
    QString name_;
    Definition definition_;
    mutable std::unique_ptr<soap::Binding> binding_;
    bool registered_ = false;
};

} // namespace webservices
