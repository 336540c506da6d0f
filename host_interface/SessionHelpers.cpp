/*
 * Answers questions about the session by loading a named statement and running it afresh on each
 * call. LogotipoEmpresa decodes the bytes that ArquivoLogotipoEmpresa fetches, and that pair turns
 * a failed query into an empty result; the other functions let database errors reach the caller.
 */
#include "host_interface/SessionHelpers.h"

#include "platform/data/Query.h"

namespace {
data::Statement statement(const char* name)
{
    return data::Statement::load(QStringLiteral("host_interface/") + QLatin1String(name));
}
} // namespace

QString NomeEmpresa(double empresa)
{
    // Zero and negative codes mean all companies and are answered without a query.
    if (empresa <= 0)
        return QStringLiteral("<Todas>");
    data::Query q(statement("NomeEmpresa"));
    q.paramByName(QStringLiteral("empresa")).setAsFloat(empresa);
    q.open();
    return q.fieldByName(QStringLiteral("NOME")).asString().toUpper();
}

QImage LogotipoEmpresa()
{
    // Empty or undecodable bytes give a null QImage, not an exception.
    return QImage::fromData(ArquivoLogotipoEmpresa());
}

QByteArray ArquivoLogotipoEmpresa()
{
    try {
        data::Query q(statement("LogotipoEmpresa"));
        q.open();
        const data::Field& f = q.fieldByName(QStringLiteral("LOGOTIPO"));
        // No row and a null logo both return an empty array, just as a failure does.
        if (q.isEmpty() || f.isNull())
            return {};
        return f.asBlob();
    } catch (...) {
        // A missing logo never stops a report.
        return {};
    }
}

QString UsuarioBanco()
{
    data::Query q(statement("UsuarioBanco"));
    q.open();
    return q.fieldByName(QStringLiteral("USER")).asString();
}

qint32 EmpresaAtual()
{
    data::Query q(statement("EmpresaAtual"));
    q.open();
    return qint32(q.fieldByName(QStringLiteral("EMPRESA")).asInteger());
}

QDateTime DataHoraServidor()
{
    data::Query q(statement("DataHoraServidor"));
    q.open();
    return q.fieldByName(QStringLiteral("Data")).asDateTime();
}
