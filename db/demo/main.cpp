// abt050-demo-db: creates the SQLite files of the database contract and fills
// them with demo data of a meat-packing company (or only the empty schema).
#include "db/KaldoDatabase.h"
#include "db/demo/DemoData.h"

#include <QCommandLineParser>
#include <QDir>
#include <QGuiApplication>
#include <QTextStream>

int main(int argc, char** argv)
{
    // Logos are drawn with fonts, which need a GUI application; no display is.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTextStream err(stderr);

    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral("Creates the demo databases of the ABT050 module."));
    p.addHelpOption();
    p.addOption({QStringLiteral("out"), QStringLiteral("Folder of the database files."), QStringLiteral("DIR")});
    p.addOption({QStringLiteral("empty"), QStringLiteral("Only the empty schema.")});
    p.addOption({QStringLiteral("years"), QStringLiteral("Years of daily rows, ending this year (default 1)."), QStringLiteral("N"), QStringLiteral("1")});
    p.addOption({QStringLiteral("orders"), QStringLiteral("Purchase orders (default 1500 a year)."), QStringLiteral("N")});
    p.process(app);

    const QString out = p.value(QStringLiteral("out"));
    if (out.isEmpty()) {
        err << "abt050-demo-db: --out DIR is required\n";
        return 2;
    }
    bool okYears = false, okOrders = true;
    const int years = p.value(QStringLiteral("years")).toInt(&okYears);
    int orders = 1500 * (okYears ? years : 1);
    if (p.isSet(QStringLiteral("orders")))
        orders = p.value(QStringLiteral("orders")).toInt(&okOrders);
    if (!okYears || years < 1 || years > 50 || !okOrders || orders < 0) {
        err << "abt050-demo-db: --years must be 1 to 50 and --orders a whole number\n";
        return 2;
    }
    if (!QDir().mkpath(out)) {
        err << "abt050-demo-db: cannot create " << out << "\n";
        return 1;
    }
    for (const QString& schema : kaldo::schemaNames())
        QFile::remove(kaldo::schemaFile(out, schema));

    try {
        const data::sqlite::DatabasePtr db = kaldo::openDatabase(out, true);
        if (!p.isSet(QStringLiteral("empty"))) {
            const kaldo::DemoSummary s = kaldo::fillDemoData(db.get(), years, orders, QDate::currentDate().year());
            err << "abt050-demo-db: " << s.companies << " companies, " << s.days << " daily rows, " << s.orders
                << " orders, " << s.installments << " installments, " << s.titles << " titles in "
                << QDir(out).absolutePath() << "\n";
        } else {
            err << "abt050-demo-db: empty schema in " << QDir(out).absolutePath() << "\n";
        }
    } catch (const std::exception& e) {
        err << "abt050-demo-db: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
