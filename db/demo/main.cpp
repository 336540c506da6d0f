// abt050-demo-db: creates the SQLite files of the database contract and fills
// them with demo data of a meat-packing company (or only the empty schema).
#include "db/KaldoDatabase.h"
#include "db/demo/DemoData.h"
#include "platform/core/CommandLine.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTextStream>
#include <cstdio>
#include <limits>
#include <unistd.h>

// Checks the arguments and the target folder first, then builds the database in a work folder,
// flushes it to disk and moves it into place. Returns 0 on success or after the help text, 1 when
// a folder or the database can't be written, and refuseArguments()'s result for bad arguments.
int main(int argc, char** argv)
{
    // Logos are drawn with fonts, which need a GUI application; no display is.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The platform plugin is chosen in this constructor, so the variable has to be set before it.
    QGuiApplication app(argc, argv);
    core::installQtTranslation();
    QTextStream err(stderr);
    const QString program = QStringLiteral("abt050-demo-db");

    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral("Cria os bancos de dados de demonstração do módulo ABT050."));
    p.addHelpOption();
    p.addOption({QStringLiteral("out"), QStringLiteral("Pasta dos arquivos do banco de dados."), QStringLiteral("PASTA")});
    p.addOption({QStringLiteral("empty"), QStringLiteral("Somente o esquema vazio.")});
    p.addOption({QStringLiteral("substituir"), QStringLiteral("Substitui os arquivos de banco de dados que a pasta já contém.")});
    p.addOption({QStringLiteral("years"), QStringLiteral("Anos de linhas diárias, terminando neste ano (padrão 1)."), QStringLiteral("N"), QStringLiteral("1")});
    p.addOption({QStringLiteral("orders"), QStringLiteral("Ordens de compra (padrão 1500 por ano)."), QStringLiteral("N")});

    QString out;
    int years = 1;
    int orders = 0;
    try {
        if (!core::parseArguments(p, app.arguments().mid(1))) {
            QTextStream(stdout) << p.helpText();
            return 0;
        }
        out = p.value(QStringLiteral("out"));
        if (out.isEmpty())
            throw core::BadArguments(QStringLiteral("informe a pasta com --out PASTA"));
        years = int(core::integerOption(p, QStringLiteral("years"), 1, 50));
        // The default grows with the years, up to 75,000 orders for 50. An explicit --orders 0 is
        // accepted and gives companies, owners and daily rows without orders.
        orders = 1500 * years;
        if (p.isSet(QStringLiteral("orders")))
            orders = int(core::integerOption(p, QStringLiteral("orders"), 0, std::numeric_limits<int>::max()));
    } catch (const core::BadArguments& e) {
        return core::refuseArguments(program, e.message());
    }
    if (!QDir().mkpath(out)) {
        err << "abt050-demo-db: não foi possível criar a pasta " << out << "\n";
        return 1;
    }
    // A single existing schema file is enough to refuse. This comes before the work folder is
    // made, so a refusal leaves the folder's files as they were.
    if (!p.isSet(QStringLiteral("substituir"))) {
        for (const QString& schema : kaldo::schemaNames())
            if (QFileInfo::exists(kaldo::schemaFile(out, schema))) {
                return core::refuseArguments(program, QStringLiteral("a pasta %1 já contém um banco de dados; use --substituir para substituí-lo")
                                                          .arg(QDir(out).absolutePath()));
            }
    }

    // The files are made in a folder beside their place and moved there
    // only when whole: a failed or killed run leaves the earlier database.
    QTemporaryDir work(QDir(out).filePath(QStringLiteral(".abt050-demo-XXXXXX")));
    // The folder is removed with its contents when work goes out of scope, which covers the error
    // returns below too.
    if (!work.isValid()) {
        err << "abt050-demo-db: não foi possível gravar em " << out << ": " << work.errorString() << "\n";
        return 1;
    }
    try {
        QString summary;
        {
            // The inner block closes the connection before the files are flushed and moved.
            // Closing the last connection writes the write-ahead log back into the main file, and
            // only the main files are moved.
            const data::sqlite::DatabasePtr db = kaldo::openDatabase(work.path(), true);
            if (!p.isSet(QStringLiteral("empty"))) {
                // The data ends in the current year, so a run in another year gives other dates.
                const kaldo::DemoSummary s = kaldo::fillDemoData(db.get(), years, orders, QDate::currentDate().year());
                summary = QStringLiteral("%1 empresas, %2 linhas diárias, %3 ordens, %4 parcelas, %5 títulos")
                              .arg(s.companies).arg(s.days).arg(s.orders).arg(s.installments).arg(s.titles);
            } else {
                summary = QStringLiteral("esquema vazio");
            }
        }
        for (const QString& schema : kaldo::schemaNames()) {
            QFile made(kaldo::schemaFile(work.path(), schema));
            // All the files are forced to disk before the first one is moved. Otherwise a power
            // cut could leave the final name on a file whose contents were never written.
            if (!made.open(QIODevice::ReadWrite) || ::fsync(made.handle()) != 0)
                throw std::runtime_error(("não foi possível gravar " + made.fileName()).toStdString());
        }
        // The files keep write-ahead logs: a log left beside an earlier file
        // of the same name would be read into the new one.
        for (const QString& schema : kaldo::schemaNames())
            for (const char* side : {"-wal", "-shm"})
                QFile::remove(kaldo::schemaFile(out, schema) + QLatin1String(side));
        // rename() replaces an existing file in one step, whereas QFile::rename() refuses when the
        // target exists. It can't cross file systems, which is why the work folder lies inside the
        // target folder. The files move one by one, so a failure midway leaves those already moved
        // in place.
        for (const QString& schema : kaldo::schemaNames())
            if (std::rename(QFile::encodeName(kaldo::schemaFile(work.path(), schema)).constData(),
                            QFile::encodeName(kaldo::schemaFile(out, schema)).constData())
                != 0)
                throw std::runtime_error(("não foi possível gravar " + kaldo::schemaFile(out, schema)).toStdString());
        err << "abt050-demo-db: " << summary << " em " << QDir(out).absolutePath() << "\n";
    } catch (const std::exception& e) {
        err << "abt050-demo-db: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
