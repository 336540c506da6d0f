#include "host_interface/SessionHelpers.h"

#include "platform/data/Query.h"

namespace {
// A temporary query on the alias, statement loaded by name.
struct TempQuery {
    explicit TempQuery(const QString& statement) : q(nullptr, QStringLiteral("Data_Base"))
    {
        q.setStatement(data::Statement::load(QStringLiteral("host_interface/") + statement));
    }
    data::Query q;
};
} // namespace

QString NomeEmpresa(double empresa)
{
    if (empresa <= 0)
        return QStringLiteral("<Todas>");
    TempQuery t(QStringLiteral("NomeEmpresa"));
    t.q.paramByName(QStringLiteral("empresa")).setAsFloat(empresa);
    t.q.open();
    return t.q.fieldByName(QStringLiteral("NOME")).asString().toUpper();
}

QImage LogotipoEmpresa()
{
    try {
        TempQuery t(QStringLiteral("LogotipoEmpresa"));
        t.q.open();
        const data::Field& f = t.q.fieldByName(QStringLiteral("LOGOTIPO"));
        if (t.q.isEmpty() || f.isNull())
            return {};
        QImage image;
        image.loadFromData(f.asBlob());
        return image;
    } catch (...) {
        // A missing logo never stops a report.
        return {};
    }
}

QString UsuarioBanco()
{
    TempQuery t(QStringLiteral("UsuarioBanco"));
    t.q.open();
    return t.q.fieldByName(QStringLiteral("USER")).asString();
}

qint32 EmpresaAtual()
{
    TempQuery t(QStringLiteral("EmpresaAtual"));
    t.q.open();
    return qint32(t.q.fieldByName(QStringLiteral("EMPRESA")).asInteger());
}

QDateTime DataHoraServidor()
{
    TempQuery t(QStringLiteral("DataHoraServidor"));
    t.q.open();
    return t.q.fieldByName(QStringLiteral("Data")).asDateTime();
}
