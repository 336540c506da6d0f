#pragma once
// Every event handler of every window runs through dispatch(): nothing thrown
// by a handler may cross Qt's event loop. The silent abort is swallowed;
// any other error goes to the module's handler of unhandled errors.
#include "platform/core/Errors.h"

#include <QObject>
#include <exception>
#include <utility>

namespace app {

// Routes an error that ended a handler (see ModuleApplication).
void handleException(QObject* sender, const std::exception& e) noexcept;
void handleUnknownException(QObject* sender) noexcept;

template <class F>
void dispatch(QObject* sender, F&& handler) noexcept
{
    try {
        std::forward<F>(handler)();
    } catch (const core::SilentAbort&) {
    } catch (const std::exception& e) {
        handleException(sender, e);
    } catch (...) {
        handleUnknownException(sender);
    }
}

// QObject::connect with the handler run through dispatch().
template <class Sender, class Signal, class Handler>
QMetaObject::Connection on(Sender* sender, Signal signal, QObject* context, Handler handler)
{
    return QObject::connect(sender, signal, context, [sender, handler](auto&&... args) {
        dispatch(sender, [&] { handler(args...); });
    });
}

} // namespace app
