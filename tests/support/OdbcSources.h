#pragma once
// A private ODBC set-up for a test process: the drivers registered and the
// data sources defined in a temporary folder (ODBCSYSINI and ODBCINI point
// there), so that tests go through the real driver manager without touching
// the machine's own files. Made once per process, before the first ODBC
// call: the driver manager reads the files then.
#include "db/KaldoRules.h"

#include <QDir>
#include <QFile>
#include <QList>
#include <QStringList>
#include <QTemporaryDir>
#include <QtTest/QTest>
#include <utility>

class OdbcSources {
public:
    // Each source: its name and its "key=value" attributes (Driver=...).
    explicit OdbcSources(const QList<std::pair<QString, QStringList>>& sources)
    {
        QString drivers;
        drivers += QStringLiteral("[SQLite3]\nDriver=%1\n\n").arg(QStringLiteral(ABT050_SQLITE_ODBC_DRIVER));
#ifdef ABT050_STUB_ODBC_DRIVER
        drivers += QStringLiteral("[Stub]\nDriver=%1\n\n").arg(QStringLiteral(ABT050_STUB_ODBC_DRIVER));
#endif
        QString dsns;
        for (const auto& [name, attributes] : sources)
            dsns += QLatin1Char('[') + name + QStringLiteral("]\n") + attributes.join(QLatin1Char('\n')) + QStringLiteral("\n\n");
        write(QStringLiteral("odbcinst.ini"), drivers);
        write(QStringLiteral("odbc.ini"), dsns);
        qputenv("ODBCSYSINI", QFile::encodeName(dir.path()));
        qputenv("ODBCINI", QFile::encodeName(QDir(dir.path()).filePath(QStringLiteral("odbc.ini"))));
    }

    // A connection string to the SQLite rendition in `folder` through
    // SQLite's ODBC driver: its main database is the schema file kaldo, and
    // the driver loads Oracle's comparison rules from the build tree.
    static QString rendition(const QString& folder)
    {
        return QStringLiteral("DRIVER=SQLite3;Database=%1;LoadExt=%2")
            .arg(QDir(folder).filePath(QStringLiteral("kaldo.sqlite")), extension());
    }

    // The extension of the rules, as a data source's LoadExt names it.
    static QString extension()
    {
        const QString path = kaldo::oracleRulesExtension();
        if (path.isEmpty())
            qFatal("the SQLite extension of the rules is not built");
        return path;
    }

    QTemporaryDir dir;

private:
    void write(const QString& name, const QString& text)
    {
        QFile f(QDir(dir.path()).filePath(name));
        if (!f.open(QIODevice::WriteOnly) || f.write(text.toUtf8()) < 0)
            qFatal("cannot write %s", qPrintable(f.fileName()));
    }
};
