#pragma once
// Reads data objects and message members back from XML. Member elements
// are matched by local name in any namespace and in any order; elements the
// class does not know are skipped. A value that does not fit its member
// (text where a number is due, an unknown enumeration name, elements inside
// a scalar) or a required member that is absent raises soap::ResponseError
// naming the element.
//
// Encoded responses may carry a value once and point to it from elsewhere
// (href="#id" to the element with id="id", anywhere in the same document).
// The reader follows such references wherever a value is read; a reference
// to an id that is not there, one that leaves the document or one that
// leads back into the value being read is refused. Nesting counted through
// references, and the size of the response with every reference written
// out in place, stay within the response limits.
#include "platform/soap/BindingDef.h"
#include "platform/soap/Envelope.h"
#include "platform/soap/Remotable.h"

#include <QHash>
#include <QSet>
#include <pugixml.hpp>
#include <vector>

namespace soap {

class RemotableTypeRegistry;

// One reader per response: it keeps the ids of the document it reads.
class Reader {
public:
    Reader(const RemotableTypeRegistry& types, Style style, const ResponseLimits& limits = {})
        : types_(types), style_(style), limits_(limits)
    {
    }

    // How one member of the target appears on the wire.
    struct Wire {
        QString name;     // element name
        QString itemName; // arrays: item element name, empty when none
        bool required = false;
    };

    // Fills `target` from the child elements of `parent`; `wires` holds one
    // entry per member of the target's class, in member order.
    void readMembers(pugi::xml_node parent, Remotable& target, const std::vector<Wire>& wires);

    // Raises ResponseError for the first required member that `target` did
    // not get from `parent`. An array written as one element per item with
    // no wrapper cannot be told absent from empty, so it is never missing.
    void requireMembers(pugi::xml_node parent, const Remotable& target, const std::vector<Wire>& wires) const;

    // A new object of class `cls` from `node` (its required members
    // checked); null for a nil element.
    ObjectPtr readObject(pugi::xml_node node, const TypeInfo& cls);

private:
    class Scope;

    ObjectPtr readObjectAt(pugi::xml_node node, const TypeInfo& cls);
    Scalar readScalar(pugi::xml_node node, const TypeInfo& type);
    Scalar readResolved(pugi::xml_node node, pugi::xml_node named, const TypeInfo& type);
    void readItems(pugi::xml_node node, const TypeInfo& itemType, std::vector<Scalar>& items);
    pugi::xml_node resolve(pugi::xml_node node);
    void unwind(size_t mark);
    void indexIds(const pugi::xml_node& anyNode);
    void spend(qsizetype bytes);

    const RemotableTypeRegistry& types_;
    Style style_;
    ResponseLimits limits_;

    bool indexed_ = false;
    QHash<QString, pugi::xml_node> ids_;
    QSet<QString> duplicateIds_;
    std::vector<QString> following_; // ids whose values are being read, outermost first
    QSet<QString> followingSet_;     // the same, to look up
    int depth_ = 0;
    qsizetype expanded_ = 0;
};

} // namespace soap
