#include "host_interface/U_Datamodule_Library.h"

#include "db/KaldoRules.h"
#include "host_interface/DeploymentSettings.h"
#include "host_interface/OwnLogin.h"
#include "platform/app/ModuleApplication.h"
#include "platform/data/Connection.h"
#include "platform/data/DatabaseError.h"
#include "platform/data/Query.h"
#include "platform/i18n/LangDispatcher.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocale>

TDataModule_Library* DataModule_Library = nullptr;

namespace {

QStringList storedParams()
{
    const DeploymentSettings site = DeploymentSettings::load();
    return {
        QStringLiteral("SERVER NAME=") + site.serverName,
        QStringLiteral("NET PROTOCOL=TNS"),
        QStringLiteral("OPEN MODE=READ/WRITE"),
        QStringLiteral("SCHEMA CACHE SIZE=8"),
        QStringLiteral("LANGDRIVER=BLLT1PT0"),
        QStringLiteral("SQLQRYMODE=SERVER"),
        QStringLiteral("SQLPASSTHRU MODE=SHARED AUTOCOMMIT"),
        QStringLiteral("SCHEMA CACHE TIME=-1"),
        QStringLiteral("MAX ROWS=-1"),
        QStringLiteral("BATCH COUNT=200"),
        QStringLiteral("ENABLE SCHEMA CACHE=FALSE"),
        QStringLiteral("SCHEMA CACHE DIR="),
        QStringLiteral("ENABLE BCD=FALSE"),
        QStringLiteral("ENABLE INTEGERS=FALSE"),
        QStringLiteral("LIST SYNONYMS=NONE"),
        QStringLiteral("ROWSET SIZE=20"),
        QStringLiteral("BLOBS TO CACHE=6144"),
        QStringLiteral("BLOB SIZE=8192"),
        QStringLiteral("USER NAME=") + site.userName,
        QStringLiteral("PASSWORD=") + site.password,
        QStringLiteral("DEFAULT COMPANY=1"),
    };
}

} // namespace

TDataModule_Library::TDataModule_Library(QObject* owner) : QObject(owner)
{
    setObjectName(QStringLiteral("DataModule_Library"));
    Database1 = new data::Connection(this);
    Database1->setObjectName(QStringLiteral("Database1"));
    Database1->setDatabaseName(data::DefaultAlias);
    Database1->setDriverName(QStringLiteral("ORACLE"));
    Database1->setParams(storedParams());
    // A login of the module's own reaches the database the site names: the
    // rendition's files, or an ODBC data source (Oracle, or the rendition
    // through SQLite's ODBC driver).
    const DeploymentSettings site = DeploymentSettings::load();
    host_interface::useOwnLogin(*Database1, site.engine, site.busyTimeoutMs);
    siLangDispatcher_Main = new i18n::LangDispatcher(this);
    siLangDispatcher_Main->setObjectName(QStringLiteral("siLangDispatcher_Main"));
    i18n::LangDispatcher::setMain(siLangDispatcher_Main);
    siLangDispatcher_Main->setLoadsQtCatalogue(true);
    // The module's grids take the suite's texts from here.
    i18n::Localizer::setMain(&cxLocalizer);
    DataModuleCreate();
}

TDataModule_Library::~TDataModule_Library()
{
    if (i18n::LangDispatcher::main() == siLangDispatcher_Main)
        i18n::LangDispatcher::setMain(nullptr);
    if (i18n::Localizer::main() == &cxLocalizer)
        i18n::Localizer::setMain(nullptr);
    // The host's database is let go of, never closed.
    Database1->close();
}

void TDataModule_Library::DataModuleCreate()
{
    const QString dir = QFileInfo(QCoreApplication::applicationFilePath()).absolutePath();
    const QString file = QDir(dir).filePath(QStringLiteral("traducaodevexpress.ini"));
    if (!QFileInfo::exists(file))
        return;
    try {
        cxLocalizer.loadFromFile(file);
        cxLocalizer.setLanguageIndex(1);
        cxLocalizer.setActive(true);
    } catch (const std::exception& e) {
        // The error dialog is not hooked yet: the toolkit's own box shows it,
        // and the module goes on with the suite's built-in texts.
        app::ModuleApplication::showException(e);
    }
}

void TDataModule_Library::AttachHostHandle(void* handle, bool odbc)
{
    if (odbc)
        Database1->attachOdbcHandle(handle);
    else
        Database1->attachHandle(static_cast<sqlite3*>(handle));
    if (Database1->dialect() != data::Dialect::Sqlite)
        return;
    // Searches and sorts would silently differ from Oracle's without them.
    try {
        if (odbc)
            kaldo::requireOracleRules(Database1->odbcHandle());
        else
            kaldo::requireOracleRules(Database1->handle());
    } catch (...) {
        Database1->detachHandle();
        throw;
    }
}

void TDataModule_Library::Database1AfterConnect(data::Connection& sender)
{
    host_interface::afterConnect(sender);
}

void TDataModule_Library::SetEmpresa(double empresa)
{
    host_interface::setCompany(*Database1, empresa);
}
