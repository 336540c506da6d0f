// The ODBC engine's connections: the module's own (Link), the driver's
// diagnostics as errors, and what a connection says of its system.
#include "platform/data/Odbc_p.h"

#include <utility>

namespace data::odbc {

using namespace detail;

// Moving leaves the source with null handles and no connected flag, so its destructor has nothing
// to free and each handle keeps a single owner.
Link::Link(Link&& other) noexcept
    : env_(std::exchange(other.env_, nullptr)), dbc_(std::exchange(other.dbc_, nullptr)),
      connected_(std::exchange(other.connected_, false))
{
}

// The handles already held go first, or overwriting them would leak a connection. The self-check
// keeps an assignment to itself from freeing the handles it is about to take.
Link& Link::operator=(Link&& other) noexcept
{
    if (this != &other) {
        release();
        env_ = std::exchange(other.env_, nullptr);
        dbc_ = std::exchange(other.dbc_, nullptr);
        connected_ = std::exchange(other.connected_, false);
    }
    return *this;
}

Link::~Link() { release(); }

// ODBC fixes this order: disconnect, free the connection, then free its environment. A link that
// got its handles but never connected skips the disconnect. The fields are cleared at the end, so
// a second call does nothing.
void Link::release() noexcept
{
    if (dbc_) {
        if (connected_)
            SQLDisconnect(dbc_);
        SQLFreeHandle(SQL_HANDLE_DBC, dbc_);
    }
    if (env_)
        SQLFreeHandle(SQL_HANDLE_ENV, env_);
    env_ = dbc_ = nullptr;
    connected_ = false;
}

// Never returns: it gathers up to three diagnostic records and throws them as one DatabaseError. A
// null handle has no records to ask for, so the loop is skipped and the fixed text stands in, with
// code 0 and an empty state.
void fail(short handleType, Handle handle, const QString& context)
{
    // The first record is the error itself; its SQLSTATE and native code
    // go beside the text, which keeps the driver's words alone.
    QStringList texts;
    QString firstState;
    SQLINTEGER firstCode = 0;
    for (SQLSMALLINT record = 1; handle && record <= 3; ++record) {
        // A SQLSTATE is five characters, plus the terminator.
        SQLWCHAR state[6] = {};
        SQLWCHAR text[1024] = {};
        SQLINTEGER code = 0;
        SQLSMALLINT length = 0;
        const SQLRETURN rc = SQLGetDiagRecW(handleType, handle, record, state, &code, text,
                                            SQLSMALLINT(std::size(text)), &length);
        if (!SQL_SUCCEEDED(rc))
            break;
        if (record == 1) {
            firstState = fromWide(state, 5);
            firstCode = code;
        }
        // For a text cut to fit the buffer, the driver reports the full length, so the count is
        // capped at the 1023 characters the buffer can hold before its terminator.
        texts << fromWide(text, qMin<qsizetype>(length, qsizetype(std::size(text)) - 1));
    }
    QString message = texts.isEmpty() ? QStringLiteral("erro do ODBC sem diagnóstico") : texts.join(QLatin1Char(' '));
    if (!context.isEmpty())
        message = context + QStringLiteral(": ") + message;
    throw DatabaseError(message, int(firstCode), firstState);
}

namespace {

// The values of PWD and PASSWORD in a connection text ("KEY=value" or
// "KEY={value}" with "}}" for a brace inside, ";" between attributes).
QStringList passwordsIn(const QString& text)
{
    QStringList found;
    qsizetype i = 0;
    while (i < text.size()) {
        const qsizetype eq = text.indexOf(QLatin1Char('='), i);
        if (eq < 0)
            break;
        const QString key = text.mid(i, eq - i).trimmed();
        QString value;
        qsizetype j = eq + 1;
        if (j < text.size() && text[j] == QLatin1Char('{')) {
            for (++j; j < text.size(); ++j) {
                if (text[j] == QLatin1Char('}')) {
                    if (j + 1 < text.size() && text[j + 1] == QLatin1Char('}')) {
                        value += QLatin1Char('}');
                        ++j;
                        continue;
                    }
                    ++j;
                    break;
                }
                value += text[j];
            }
            // Whatever stands between the closing brace and the next semicolon is skipped. A brace
            // that is never closed takes the rest of the text as its value, and the outer loop
            // then ends.
            const qsizetype semi = text.indexOf(QLatin1Char(';'), j);
            j = semi < 0 ? text.size() : semi;
        } else {
            const qsizetype semi = text.indexOf(QLatin1Char(';'), j);
            value = text.mid(j, (semi < 0 ? text.size() : semi) - j);
            j = semi < 0 ? text.size() : semi;
        }
        if (!value.isEmpty()
            && (key.compare(QLatin1String("PWD"), Qt::CaseInsensitive) == 0
                || key.compare(QLatin1String("PASSWORD"), Qt::CaseInsensitive) == 0))
            found << value;
        i = j + 1;
    }
    return found;
}

} // namespace

// Each step that throws leaves `link` to its destructor, which frees whatever was allocated so
// far. A source with an equals sign is taken as a connection string, any other as a data source
// name.
Link connect(const QString& source, const QString& user, const QString& password)
{
    Link link;
    // There is no handle to question yet, so a failure here carries the fixed text of `fail`.
    check(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &link.env_), SQL_HANDLE_ENV, nullptr);
    // The version must be declared before a connection handle can be allocated from the
    // environment.
    check(SQLSetEnvAttr(link.env_, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0),
          SQL_HANDLE_ENV, link.env_);
    check(SQLAllocHandle(SQL_HANDLE_DBC, link.env_, &link.dbc_), SQL_HANDLE_ENV, link.env_);

    SQLRETURN rc;
    QString what;
    if (source.contains(QLatin1Char('='))) {
        // Values in braces keep ';' and '=' literal; a '}' inside is doubled.
        auto braced = [](QString v) { return QLatin1Char('{') + v.replace(QLatin1Char('}'), QStringLiteral("}}")) + QLatin1Char('}'); };
        QString text = source;
        // With no user given, the source's own credentials stand and `password` is not added. A
        // user of a}b goes in as {a}}b}.
        if (!user.isEmpty())
            text += QStringLiteral(";UID=") + braced(user) + QStringLiteral(";PWD=") + braced(password);
        SQLWCHAR out[1024];
        SQLSMALLINT outLength = 0;
        // No window handle and no prompt: a driver that lacks an attribute fails instead of
        // opening a dialog. The completed string in `out` is not used.
        rc = SQLDriverConnectW(link.dbc_, nullptr, wide(text), SQLSMALLINT(text.size()), out, SQLSMALLINT(std::size(out)),
                               &outLength, SQL_DRIVER_NOPROMPT);
        what = QStringLiteral("Não foi possível conectar ao banco de dados");
    } else {
        rc = SQLConnectW(link.dbc_, wide(source), SQLSMALLINT(source.size()), wide(user), SQLSMALLINT(user.size()),
                         wide(password), SQLSMALLINT(password.size()));
        what = QStringLiteral("Não foi possível conectar à fonte de dados '%1'").arg(source);
    }
    if (!SQL_SUCCEEDED(rc)) {
        // `fail` is called for the exception it builds, which is caught so that its message can be
        // masked before it is thrown on.
        try {
            fail(SQL_HANDLE_DBC, link.dbc_, what);
        } catch (const DatabaseError& e) {
            // A driver may echo what it was given; the passwords stay out,
            // the site's and any the connection text holds.
            QString message = e.message();
            QStringList secrets = source.contains(QLatin1Char('=')) ? passwordsIn(source) : QStringList();
            // An empty password must not join the list: replacing an empty string would put
            // asterisks between all the characters of the message.
            if (!password.isEmpty())
                secrets << password;
            for (const QString& secret : secrets)
                message.replace(secret, QStringLiteral("****"));
            throw DatabaseError(message, e);
        }
    }
    // Set only after success, because it is what makes `release` disconnect.
    link.connected_ = true;
    return link;
}

QString systemName(Handle dbc)
{
    // SQLGetInfoW counts in bytes both ways, unlike SQLGetDiagRecW: the buffer is passed as
    // sizeof, and a returned length of 12 means the six characters of "Oracle".
    SQLWCHAR name[256] = {};
    SQLSMALLINT length = 0;
    check(SQLGetInfoW(dbc, SQL_DBMS_NAME, name, SQLSMALLINT(sizeof name), &length), SQL_HANDLE_DBC, dbc);
    return fromWide(name, qMin<qsizetype>(length / qsizetype(sizeof(SQLWCHAR)), qsizetype(std::size(name)) - 1));
}

Dialect dialectOfSystem(const QString& name)
{
    // The whole name must match, apart from case and outer spaces; a name that merely contains one
    // of these is refused below.
    if (name.trimmed().compare(QLatin1String("Oracle"), Qt::CaseInsensitive) == 0)
        return Dialect::Oracle;
    if (name.trimmed().compare(QLatin1String("SQLite"), Qt::CaseInsensitive) == 0)
        return Dialect::Sqlite;
    throw DatabaseError(
        QStringLiteral("Sistema de banco de dados não suportado: \"%1\". O módulo trabalha com Oracle ou SQLite.").arg(name));
}

// For the information types that answer with text; a numeric one would be misread. Lengths are in
// bytes here too, and a longer answer is cut at 255 characters.
QString info(Handle dbc, unsigned short type)
{
    SQLWCHAR text[256] = {};
    SQLSMALLINT length = 0;
    check(SQLGetInfoW(dbc, type, text, SQLSMALLINT(sizeof text), &length), SQL_HANDLE_DBC, dbc);
    return fromWide(text, qMin<qsizetype>(length / qsizetype(sizeof(SQLWCHAR)), qsizetype(std::size(text)) - 1));
}

} // namespace data::odbc
