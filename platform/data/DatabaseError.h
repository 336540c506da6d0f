#pragma once
#include "platform/core/Errors.h"

namespace data {

// An error of the database engine or of the data layer. The message is the
// raw text; the error dialog asks the database for the text users see.
// The engine's codes travel beside it, never parsed out of it: code() is
// the engine's own (SQLite's extended result code; through ODBC, the
// driver's native code, Oracle's ORA- number), sqlState() the five
// characters of ODBC's SQLSTATE. Either is 0 or empty for an error of the
// data layer itself.
class DatabaseError : public core::Error {
public:
    explicit DatabaseError(const QString& message, int code = 0, const QString& sqlState = {})
        : core::Error(message), code_(code), sqlState_(sqlState) {}
    // The same error told with `message` (a context added, a password
    // masked): the codes stay.
    DatabaseError(const QString& message, const DatabaseError& cause)
        : DatabaseError(message, cause.code_, cause.sqlState_) {}
    int code() const noexcept { return code_; }
    const QString& sqlState() const noexcept { return sqlState_; }

private:
    int code_;
    QString sqlState_;
};

} // namespace data
