#pragma once
// Errors of the SOAP run time. Everything a caller of a web service can meet
// (a bad registration, a value of the wrong kind, a hostile or broken
// response, a transport failure, a fault sent by the service) arrives as one
// of these, so the module's error handling shows it like any other error.
#include "platform/core/Errors.h"

namespace soap {

class Error : public core::Error {
public:
    using core::Error::Error;
};

// The response could not be accepted: not XML, too large, too deep, a
// document type declaration, a value that does not fit its member.
class ResponseError : public Error {
public:
    using Error::Error;
};

// Refuses a response, in the words every refusal shares.
[[noreturn]] inline void rejectResponse(const QString& why)
{
    throw ResponseError(QStringLiteral("Resposta do serviço inválida: %1").arg(why));
}

// The request never got an answer (connection refused, timeout, HTTP error
// without a SOAP body).
class TransportError : public Error {
public:
    using Error::Error;
};

// The service answered with a SOAP fault.
class FaultError : public Error {
public:
    FaultError(const QString& code, const QString& text, const QString& detail)
        : Error(text), code_(code), detail_(detail) {}
    const QString& faultCode() const noexcept { return code_; }
    const QString& faultDetail() const noexcept { return detail_; }

private:
    QString code_;
    QString detail_;
};

} // namespace soap
