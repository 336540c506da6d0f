/*
 * Parses a SOAP response and picks out the element that carries the message. The constructor does
 * the work in a fixed order: size, parsing, document type and depth, Envelope and Body, then a
 * Fault, and last the payload. Each failed step throws, so an envelope object exists only for a
 * response that passed them and held no Fault.
 */
#include "platform/soap/Envelope.h"

#include "platform/soap/Errors.h"
#include "platform/soap/XmlNames.h"

namespace soap {

using xml::localName;
using xml::qstr;

namespace {

// Walks the tree and stops at the first reason to refuse it. Depth starts at 0 for the nodes at
// the top of the document, so with a limit of 64 a node at depth 63 passes and one at 64 ends the
// walk.
struct DepthCheck : pugi::xml_tree_walker {
    int limit;
    bool tooDeep = false;
    bool doctype = false;
    explicit DepthCheck(int l) : limit(l) {}
    bool for_each(pugi::xml_node& node) override
    {
        if (node.type() == pugi::node_doctype)
            doctype = true;
        if (depth() >= limit)
            tooDeep = true;
        return !tooDeep && !doctype;
    }
};

// Compares names without their prefix, so soap:Body and env:Body both match. When nothing matches
// it returns a null node, on which pugixml lookups give null nodes and empty text again; the
// nested fault lookups below rely on that.
pugi::xml_node childByLocalName(const pugi::xml_node& parent, QStringView name)
{
    for (const pugi::xml_node& c : parent.children()) {
        if (c.type() == pugi::node_element && localName(c) == name)
            return c;
    }
    return {};
}

} // namespace

ResponseEnvelope::ResponseEnvelope(const QByteArray& bytes, const ResponseLimits& limits)
{
    // Checked before parsing, so that an oversized response costs no tree.
    if (bytes.size() > limits.maxBytes)
        rejectResponse(QStringLiteral("tamanho de %1 bytes acima do limite de %2").arg(bytes.size()).arg(limits.maxBytes));
    // Document types are parsed (not expanded: pugixml never expands
    // entities it was not told about) only so that they can be refused.
    const pugi::xml_parse_result parsed =
        doc_.load_buffer(bytes.constData(), size_t(bytes.size()), pugi::parse_default | pugi::parse_doctype);
    if (!parsed)
        rejectResponse(QStringLiteral("XML mal formado (%1, posição %2)")
                   .arg(QString::fromUtf8(parsed.description()))
                   .arg(parsed.offset));
    DepthCheck check(limits.maxDepth);
    doc_.traverse(check);
    if (check.doctype)
        rejectResponse(QStringLiteral("declaração DOCTYPE não é aceita"));
    if (check.tooDeep)
        rejectResponse(QStringLiteral("aninhamento acima de %1 níveis").arg(limits.maxDepth));

    const pugi::xml_node envelope = doc_.document_element();
    if (localName(envelope) != QLatin1String("Envelope"))
        rejectResponse(QStringLiteral("o elemento raiz não é um Envelope SOAP"));
    const pugi::xml_node body = childByLocalName(envelope, u"Body");
    if (!body)
        rejectResponse(QStringLiteral("Envelope sem Body"));
    const pugi::xml_node fault = childByLocalName(body, u"Fault");
    if (fault) {
        // SOAP 1.1 faultcode/faultstring, SOAP 1.2 Code/Reason.
        QString code = qstr(childByLocalName(fault, u"faultcode").text().get());
        QString text = qstr(childByLocalName(fault, u"faultstring").text().get());
        // Code and text fall back separately, each only when its SOAP 1.1 element is missing or
        // empty.
        if (code.isEmpty())
            code = qstr(childByLocalName(childByLocalName(fault, u"Code"), u"Value").text().get());
        if (text.isEmpty())
            text = qstr(childByLocalName(childByLocalName(fault, u"Reason"), u"Text").text().get());
        const QString detail = qstr(childByLocalName(fault, u"detail").text().get());
        throw FaultError(code, text.isEmpty() ? QStringLiteral("Falha SOAP sem descrição") : text.left(4000),
                         detail.left(4000));
    }
    // Values that encoded responses carry apart (root="0") are there to be
    // pointed at, never the message itself.
    for (const pugi::xml_node& c : body.children()) {
        if (c.type() == pugi::node_element && xml::attributeByLocalName(c, u"root") != QLatin1String("0")) {
            // The payload is a handle into doc_ and is valid only as long as this object. With no
            // suitable element in the Body it stays a null node, and nothing is thrown.
            payload_ = c;
            break;
        }
    }
}

} // namespace soap
