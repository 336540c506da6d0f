#pragma once
// Parsing of untrusted SOAP responses. Every check happens before a value
// is read: size, well-formedness, no document type declaration (no entity
// tricks), bounded nesting, an Envelope with a Body; a Fault becomes a
// soap::FaultError. Anything else raises soap::ResponseError.
#include <QByteArray>
#include <memory>
#include <pugixml.hpp>

namespace soap {

struct ResponseLimits {
    qsizetype maxBytes = 8 * 1024 * 1024;
    int maxDepth = 64; // elements, counted from the Envelope
};

class ResponseEnvelope {
public:
    // Raises ResponseError or FaultError; see above.
    ResponseEnvelope(const QByteArray& bytes, const ResponseLimits& limits = {});

    // The first element inside the Body that is not a value carried apart
    // for references (root="0").
    pugi::xml_node payload() const { return payload_; }

private:
    pugi::xml_document doc_;
    pugi::xml_node payload_;
};

} // namespace soap
