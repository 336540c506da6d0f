#pragma once
// Writes data objects and message members as XML, following the
// registrations: optional members only when specified, required ones
// always (unset objects, decimals and date-times as nil elements); array
// items in elements named by the member's item name; enumerations as their
// value names; element namespaces from the class bindings (document style)
// or unqualified with xsi:type (RPC style). A text holding a character
// that XML 1.0 cannot carry raises soap::Error naming the member.
#include "platform/soap/BindingDef.h"
#include "platform/soap/Remotable.h"

#include <pugixml.hpp>

namespace soap {

class RemotableTypeRegistry;

class Serializer {
public:
    Serializer(const RemotableTypeRegistry& types, Style style) : types_(types), style_(style) {}

    // Where an element goes: its name, its namespace ("" = unqualified) and
    // the default namespace in scope at its parent.
    struct Place {
        QString name;
        QString ns;
        QString scopeNs;
    };

    // One member value (scalar, object or array) of type `type`. For arrays
    // `itemName` names the item elements; empty writes one element per item
    // named after the member (document style) or an encoded array (RPC).
    void writeValue(pugi::xml_node parent, const Place& place, const TypeInfo& type, const Slot& slot,
                    const QString& itemName) const;

    // A whole object as the root of `doc`, under its class's XML name;
    // raises soap::Error when the class is not bound.
    void writeDocument(pugi::xml_document& doc, const Remotable& object) const;

private:
    pugi::xml_node element(pugi::xml_node parent, const Place& place) const;
    void writeScalar(pugi::xml_node parent, const Place& place, const TypeInfo& type, const Scalar& value) const;
    void writeObject(pugi::xml_node node, const Remotable& object, const QString& scopeNs) const;
    void setXsiType(pugi::xml_node node, const TypeInfo& type) const;
    QString wireNs(const TypeInfo& cls) const;

    const RemotableTypeRegistry& types_;
    Style style_;
};

// The document as sent: unindented, every CR written as "&#13;" so that it
// is read back as CR, not as a line end.
QByteArray wireBytes(const pugi::xml_document& doc);

// Text of a scalar as written on the wire.
QString scalarText(const TypeInfo& type, const Scalar& value);

} // namespace soap
