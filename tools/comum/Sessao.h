#pragma once
// The database session of a tool: the data module's own login (role,
// session formats, company) on the connection the statements reach through
// their alias, on the rendition's files of a folder or through ODBC. Every
// tool names the same user for the same site.
#include "platform/data/Connection.h"

#include <QString>

namespace ferramentas {

// The user of a session nobody named, as the demo database knows it.
inline const QString UsuarioDemonstracao = QStringLiteral("KALDO_DEMO");

// The database a tool opens: the folder of the rendition's files, or an
// ODBC data source name or full connection text; exactly one is given.
struct Banco {
    QString pasta;
    QString odbc;
};

// The session's user: the one given (--usuario), else the site's login
// (ABT050_USER_NAME or its settings file), else UsuarioDemonstracao. On
// ODBC it is also the database login.
QString usuarioDaSessao(const QString& informado = {});

class Sessao {
public:
    Sessao(const Banco& banco, const QString& usuario, qint64 empresa);
    Sessao(const Sessao&) = delete;
    Sessao& operator=(const Sessao&) = delete;

    // Logs in; throws data::DatabaseError. A step after the login that
    // fails (the role) leaves the connection open.
    void abrir();
    // What to tell the user when abrir failed with `motivo`: the folder is
    // named, a connection text is not (it may hold a password).
    QString falhaAoAbrir(const QString& motivo) const;

    data::Connection& conexao() { return conexao_; }
    const QString& usuario() const { return usuario_; }

private:
    Banco banco_;
    QString usuario_;
    qint64 empresa_;
    data::Connection conexao_;
};

} // namespace ferramentas
