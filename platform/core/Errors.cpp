/*
 * Gives an Error's own QString back unchanged; other exceptions' what() is decoded from the local
 * 8-bit encoding.
 */
#include "platform/core/Errors.h"

namespace core {

QString errorText(const std::exception& e)
{
    if (auto* err = dynamic_cast<const Error*>(&e))
        return err->message();
    return QString::fromLocal8Bit(e.what());
}

} // namespace core
