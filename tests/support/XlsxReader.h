#pragma once
// Reads a workbook back with an independent reader, openpyxl (Debian's
// python3-openpyxl), never with the writer under test.
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QProcess>
#include <QStringList>
#include <utility>

namespace xlsxtest {

// What openpyxl finds in a workbook: the worksheets' names, the first
// worksheet's cells as "type:value" (n number, s text, d date, empty for no
// value), its column widths, and whether the other worksheets are empty;
// and how it reads: the top-left cell of the frozen pane ("" for none), the
// header cells that are bold, each cell's number format on the second row.
struct Workbook {
    QStringList sheets;
    QList<QStringList> rows;
    QMap<QString, double> widths;
    QList<bool> othersEmpty;
    QString frozenAt;
    QList<bool> headerBold;
    QStringList secondRowFormats;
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
bold = [bool(c.font and c.font.b) for c in ws[1]] if ws.max_row >= 1 else []
formats = [c.number_format for c in ws[2]] if ws.max_row >= 2 else []
print(json.dumps({'sheets': wb.sheetnames, 'rows': rows, 'widths': widths, 'others': others,
                  'frozen': ws.freeze_panes or '', 'bold': bold, 'formats': formats}))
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
    wb.frozenAt = o.value(QLatin1String("frozen")).toString();
    for (const QJsonValue& b : o.value(QLatin1String("bold")).toArray())
        wb.headerBold << b.toBool();
    for (const QJsonValue& f : o.value(QLatin1String("formats")).toArray())
        wb.secondRowFormats << f.toString();
    return wb;
}

// The first worksheet as a spreadsheet program shows it: LibreOffice
// (headless) saves it as CSV with every cell as shown on the screen. One
// list of cells per row; empty when LibreOffice is missing or fails.
inline QList<QStringList> shownByLibreOffice(const QString& file, const QString& scratch)
{
    QProcess p;
    // A profile of its own, so that a desktop session's does not interfere.
    p.start(QStringLiteral("soffice"),
            {QStringLiteral("-env:UserInstallation=file://") + scratch + QStringLiteral("/perfil"),
             QStringLiteral("--headless"), QStringLiteral("--convert-to"),
             // Comma-separated, quoted, UTF-8, from row 1, cells as shown.
             QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,true"),
             QStringLiteral("--outdir"), scratch, file});
    if (!p.waitForFinished(180000) || p.exitCode() != 0) {
        qWarning("%s", p.readAllStandardError().constData());
        return {};
    }
    QFile csv(scratch + QLatin1Char('/') + QFileInfo(file).completeBaseName() + QStringLiteral(".csv"));
    if (!csv.open(QIODevice::ReadOnly))
        return {};
    QList<QStringList> rows;
    for (const QByteArray& line : csv.readAll().split('\n')) {
        if (line.trimmed().isEmpty())
            continue;
        // Quoted cells may hold commas (a grouped amount): split by hand.
        QStringList cells;
        QString cell;
        bool quoted = false;
        for (const QChar ch : QString::fromUtf8(line).trimmed()) {
            if (ch == QLatin1Char('"'))
                quoted = !quoted;
            else if (ch == QLatin1Char(',') && !quoted)
                cells << std::exchange(cell, QString());
            else
                cell += ch;
        }
        cells << cell;
        rows << cells;
    }
    return rows;
}

} // namespace xlsxtest
