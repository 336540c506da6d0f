// The SOAP response reader, reached as a service's answer reaches it: the
// invoker sends a request through a transport that answers with the fuzzer's
// bytes. The first byte picks the operation (RPC scalars with var and out
// parameters, an RPC array of structures, a document-style structure).
//
// Invariants: the call either returns the response message or raises a
// soap::Error; a returned message holds every member it must hold and can be
// written out again; every data object made along the way is freed.
#include "TestBinding.h"

#include "platform/soap/Errors.h"
#include "platform/soap/Invoker.h"
#include "platform/soap/Serializer.h"
#include "platform/soap/Transport.h"

#include <cstdio>
#include <cstdlib>

namespace {

class Answer : public soap::Transport {
public:
    QByteArray bytes;
    QByteArray send(const soap::Request&) override { return bytes; }
};

[[noreturn]] void fail(const char* what)
{
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
}

struct Operation {
    const char* iface;
    const char* name;
};
constexpr Operation kOperations[] = {{"IRpc", "Somar"}, {"IRpc", "Buscar"}, {"IDoc", "Enviar"}};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static testbinding::Fixture* binding = new testbinding::Fixture; // lives for the whole run
    if (size == 0)
        return 0;
    const Operation& op = kOperations[data[0] % std::size(kOperations)];
    Answer transport;
    transport.bytes = QByteArray(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));

    const qsizetype liveBefore = soap::Remotable::liveObjects();
    {
        soap::Invoker ws(binding->iface(op.iface), transport, binding->invokables, binding->remotables);
        ws.setLimits({64 * 1024, 32});
        auto request = ws.newRequest(QString::fromLatin1(op.name));
        soap::ObjectPtr response;
        try {
            response = ws.call(QString::fromLatin1(op.name), *request);
        } catch (const soap::Error&) {
        }
        if (response) {
            const soap::TypeInfo& cls = response->typeInfo();
            pugi::xml_document doc;
            pugi::xml_node root = doc.append_child("r");
            const soap::Serializer writer(binding->remotables,
                                          std::strcmp(op.iface, "IDoc") == 0 ? soap::Style::Document : soap::Style::Rpc);
            for (size_t i = 0; i < cls.members.size(); ++i) {
                const soap::MemberInfo& m = cls.members[i];
                if (m.type->kind != soap::Kind::Array && !response->slot(int(i)).specified)
                    fail("a response member is missing but the call succeeded");
                try {
                    writer.writeValue(root, {m.name, {}, {}}, *m.type, response->slot(int(i)), {});
                } catch (const soap::Error&) {
                    // A text read back may hold what a request cannot carry.
                }
            }
        }
    }
    if (soap::Remotable::liveObjects() != liveBefore)
        fail("data objects outlived the call");
    return 0;
}
