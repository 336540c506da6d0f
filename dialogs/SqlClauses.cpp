#include "dialogs/SqlClauses.h"

namespace dialogs {

QString identificadorSql(const QString& fieldName)
{
    QString quoted = fieldName;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QStringList ordenarPor(const QStringList& lines, const QString& fieldName)
{
    if (fieldName.contains(QLatin1Char('\n')) || fieldName.contains(QLatin1Char('\r'))
        || fieldName.contains(ClausulaOrderBy, Qt::CaseSensitive))
        return lines;
    qsizetype marker = 0;
    for (qsizetype i = lines.size() - 1; i > 0; --i)
        if (lines[i].contains(ClausulaOrderBy, Qt::CaseSensitive)) {
            marker = i;
            break;
        }
    QStringList out;
    if (marker != 0) {
        out = lines.mid(0, marker);
    } else {
        // Index 0 stands for "no sort part": a marker on the first line is
        // kept where it is.
        out = lines;
        out << ClausulaWhere;
    }
    out << ClausulaOrderBy << QStringLiteral("ORDER BY ") + identificadorSql(fieldName);
    return out;
}

} // namespace dialogs
