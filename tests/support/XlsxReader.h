#pragma once
// Reads a workbook back with an independent reader, openpyxl (Debian's
// python3-openpyxl), never with the writer under test.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QProcess>
#include <QStringList>

namespace xlsxtest {

// What openpyxl finds in a workbook: the worksheets' names, the first
// worksheet's cells as "type:value" (n number, s text, d date, empty for no
// value), its column widths, and whether the other worksheets are empty.
struct Workbook {
    QStringList sheets;
    QList<QStringList> rows;
    QMap<QString, double> widths;
    QList<bool> othersEmpty;
};

inline const char* const Reader = R"(
import datetime, json, sys, openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
ws = wb.worksheets[0]
rows = []
for row in ws.iter_rows():
    r = []
    for c in row:
        v = c.value
        if v is None: r.append('')
        elif isinstance(v, datetime.datetime): r.append('d:' + v.isoformat())
        elif isinstance(v, (int, float)): r.append('n:' + repr(float(v)))
        else: r.append('s:' + str(v))
    rows.append(r)
widths = {k: d.width for k, d in ws.column_dimensions.items() if d.customWidth}
others = [s.max_row <= 1 and s.max_column <= 1 and s['A1'].value is None for s in wb.worksheets[1:]]
print(json.dumps({'sheets': wb.sheetnames, 'rows': rows, 'widths': widths, 'others': others}))
)";

inline Workbook readBack(const QString& file)
{
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromUtf8(Reader), file});
    if (!p.waitForFinished(60000) || p.exitCode() != 0) {
        qWarning("%s", p.readAllStandardError().constData());
        return {};
    }
    const QJsonObject o = QJsonDocument::fromJson(p.readAllStandardOutput()).object();
    Workbook wb;
    for (const QJsonValue& s : o.value(QLatin1String("sheets")).toArray())
        wb.sheets << s.toString();
    for (const QJsonValue& r : o.value(QLatin1String("rows")).toArray()) {
        QStringList row;
        for (const QJsonValue& c : r.toArray())
            row << c.toString();
        // Cells after the last value are nothing to compare.
        while (!row.isEmpty() && row.last().isEmpty())
            row.removeLast();
        wb.rows << row;
    }
    while (!wb.rows.isEmpty() && wb.rows.last().isEmpty())
        wb.rows.removeLast();
    const QJsonObject w = o.value(QLatin1String("widths")).toObject();
    for (auto it = w.begin(); it != w.end(); ++it)
        wb.widths[it.key()] = it.value().toDouble();
    for (const QJsonValue& e : o.value(QLatin1String("others")).toArray())
        wb.othersEmpty << e.toBool();
    return wb;
}

} // namespace xlsxtest
