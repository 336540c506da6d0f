#pragma once
// Reads data objects and message members back from XML. Member elements
// are matched by local name in any namespace and in any order; elements the
// class does not know are skipped. A value that does not fit its member
// (text where a number is due, an unknown enumeration name, elements inside
// a scalar) raises soap::ResponseError naming the element.
#include "platform/soap/BindingDef.h"
#include "platform/soap/Remotable.h"

#include <pugixml.hpp>

namespace soap {

class RemotableTypeRegistry;

class Reader {
public:
    Reader(const RemotableTypeRegistry& types, Style style) : types_(types), style_(style) {}

    // How one member of the target appears on the wire.
    struct Wire {
        QString name;     // element name
        QString itemName; // arrays: item element name, empty when none
    };

    // Fills `target` from the child elements of `parent`; `wires` holds one
    // entry per member of the target's class, in member order.
    void readMembers(pugi::xml_node parent, Remotable& target, const std::vector<Wire>& wires) const;

    // A new object of class `cls` from `node`; null for a nil element.
    ObjectPtr readObject(pugi::xml_node node, const TypeInfo& cls) const;

private:
    Scalar readScalar(pugi::xml_node node, const TypeInfo& type) const;
    void readItems(pugi::xml_node node, const TypeInfo& itemType, std::vector<Scalar>& items) const;

    const RemotableTypeRegistry& types_;
    Style style_;
};

} // namespace soap
