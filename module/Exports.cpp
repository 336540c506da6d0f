// The three entry points the host calls. Nothing thrown inside the module
// may cross into the host: an error that ends an entry point goes to the
// module's handler of unhandled errors, as an error in a window would.
#include "module/Library.h"
#include "platform/app/Dispatcher.h"
#include "reports/abt050/U_RSaldoDisponivelVencimento.h"

#include <cstdint>

#define ABT050_EXPORT extern "C" __attribute__((visibility("default")))

namespace {
// Runs when the host frees the library. Made after the start-up, so that it
// is destroyed before every static object the start-up made (the field maps)
// and may still use them. The SOAP registries, made at their first look,
// may go first: the unload does not touch them.
struct UnloadHook {
    ~UnloadHook() { module::unload(); }
};

template <class F>
void entry(F&& body) noexcept
{
    app::dispatch(nullptr, [&] {
        module::ensureStarted();
        static UnloadHook hook;
        body();
    });
}
} // namespace

// handle: the host's open database, a sqlite3* or an ODBC SQLHDBC as the
// site's deployment settings say; the module never closes it.
ABT050_EXPORT void DBSync(std::int32_t /*ignored*/, void* handle, std::int32_t /*ignored*/)
{
    entry([&] { module::DBSync(handle); });
}

ABT050_EXPORT void Ex_F_RSaldoDisponivelVencimento(std::int32_t /*ignored*/, std::uint8_t modal)
{
    entry([&] { Ex_F_RSaldoDisponivelVencimento_Execute(modal != 0); });
}

ABT050_EXPORT void LibExit()
{
    app::dispatch(nullptr, [] { module::LibExit(); });
}
