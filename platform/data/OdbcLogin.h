#pragma once
// A login of a connection's own over ODBC.
#include "platform/data/Connection.h"

namespace data {

// SERVER NAME is the data source name (or a full connection string), USER
// NAME and PASSWORD the database login; the engine is the one the driver
// names. Throws DatabaseError, whose message never holds the password.
Connection::Login odbcLogin(const Connection& connection);

} // namespace data
