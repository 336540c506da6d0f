/*
 * Reads both dialect texts of a named statement from the resources, the Oracle one first; a file
 * that cannot be opened ends the load with a DatabaseError naming its path.
 */
#include "platform/data/Statement.h"

#include "platform/data/DatabaseError.h"

#include <QFile>

namespace data {

namespace {
QString readText(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw DatabaseError(QStringLiteral("Instrução SQL não encontrada: %1").arg(path));
    return QString::fromUtf8(f.readAll());
}
} // namespace

Statement Statement::load(const QString& name)
{
    return {name, readText(QStringLiteral(":/sql/%1.oracle.sql").arg(name)),
            readText(QStringLiteral(":/sql/%1.sqlite.sql").arg(name))};
}

} // namespace data
