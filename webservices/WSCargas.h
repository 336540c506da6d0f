#pragma once
// Freight-platform interface ICargas: loads, orders, loading, bookings, toll vouchers and freight
// documents.
#include "platform/soap/BindingDef.h"

namespace webservices::WSCargas {

// The unit's table; the registration list turns it into registrations.
soap::BindingDef definition();

} // namespace webservices::WSCargas
