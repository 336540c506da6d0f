#pragma once
#include "platform/core/Errors.h"

namespace data {

// An error of the database engine or of the data layer. The message is the
// raw text; the error dialog asks the database for the text users see.
class DatabaseError : public core::Error {
public:
    explicit DatabaseError(const QString& message, int code = 0)
        : core::Error(message), code_(code) {}
    int code() const noexcept { return code_; }

private:
    int code_;
};

} // namespace data
