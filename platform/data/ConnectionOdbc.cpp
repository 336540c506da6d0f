// The ODBC ways into a connection: the host's handle and a login of the
// connection's own.
#include "platform/data/Connection.h"
#include "platform/data/OdbcLogin.h"

namespace data {

void Connection::attachOdbcHandle(odbc::Handle hdbc)
{
    if (!hdbc)
        throw DatabaseError(QStringLiteral("Identificador de banco de dados inválido"));
    if (isConnected())
        throw DatabaseError(QStringLiteral("Operação não permitida com o banco de dados aberto"));
    // Asked before anything is attached: a refused system leaves the
    // connection closed.
    const Dialect dialect = odbc::dialectOf(hdbc);
    hdbc_ = hdbc;
    dialect_ = dialect;
}

Connection::Login odbcLogin(const Connection& connection)
{
    const QString source = connection.paramValue(QStringLiteral("SERVER NAME"));
    if (source.trimmed().isEmpty())
        throw DatabaseError(QStringLiteral("Não foi possível conectar: o parâmetro SERVER NAME não foi informado"));
    Connection::Login login;
    login.odbc = odbc::connect(source, connection.paramValue(QStringLiteral("USER NAME")),
                               connection.paramValue(QStringLiteral("PASSWORD")));
    login.dialect = odbc::dialectOf(login.odbc.connection());
    return login;
}

} // namespace data
