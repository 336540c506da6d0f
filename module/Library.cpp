#include "module/Library.h"

#include "accounting/U_ProcessarContabilizacaoInconsistencia.h"
#include "dialogs/C_PesquisaGlobal.h"
#include "dialogs/C_PesquisaGlobal5.h"
#include "errors/U_Erro.h"
#include "host_interface/DeploymentSettings.h"
#include "host_interface/SessionHelpers.h"
#include "host_interface/U_Datamodule_Library.h"
#include "platform/core/FormatSettings.h"
#include "platform/app/ModuleApplication.h"
#include "platform/data/Connection.h"
#include "platform/core/Errors.h"
#include "platform/data/Query.h"
#include "platform/i18n/LangDispatcher.h"
#include "report_framework/Preferencias.h"
#include "webservices/Registrations.h"

#include <QCoreApplication>
#include <QRegularExpression>

namespace module {

namespace {
bool g_started = false;

// Releases one module-wide object: the variable is cleared first, so that
// nothing reaches a half-destroyed object through it.
template <class Reference>
void release(Reference& variable)
{
    QObject* object = variable;
    variable = nullptr;
    delete object;
}

// A module-wide dialog, owned by the module's application object.
template <class T>
void create(QPointer<T>& variable, app::ModuleApplication& application)
{
    variable = new T();
    application.adopt(variable);
}

void releaseSearchDialogs()
{
    release(F_PesquisaGlobal);
    release(F_PesquisaGlobal2);
    release(F_PesquisaGlobal5);
}

int languageOf(const QString& value)
{
    static const QRegularExpression whole(QStringLiteral("^\\s*[+-]?\\d+$"));
    if (!whole.match(value).hasMatch())
        return 1;
    bool ok = false;
    const int n = value.trimmed().toInt(&ok);
    return ok ? n : 1;
}

TDataModule_Library& dataModule()
{
    if (!DataModule_Library)
        throw core::Error(QStringLiteral("O módulo não foi iniciado"));
    return *DataModule_Library;
}
} // namespace


void ensureStarted()
{
    // A call after LibExit, with the library still loaded, starts it afresh
    // rather than reaching objects that are gone.
    if (g_started)
        return;
    g_started = true;
    // The units' own initialisations come first: the web-service bindings
    // and the field maps (a second run registers nothing twice).
    webservices::registerAll();
    // 1. The toolkit's own start: its application object.
    app::ModuleApplication& application = app::ModuleApplication::instance();
    // 2. The module-wide dialogs.
    create(F_PesquisaGlobal, application);
    create(F_PesquisaGlobal2, application);
    create(F_PesquisaGlobal5, application);
    errors::createErrorDialog();
    // The error dialog lists accounting inconsistencies through the
    // system's window, which sits above it.
    errors::setListaInconsistencias(&accounting::listarInconsistencias);
    // 3. The data module; its creation handler runs at once.
    DataModule_Library = new TDataModule_Library(application.owner());
    // 4.
    core::setShortDateFormat(QStringLiteral("dd/mm/yyyy"));
}

QString LerParametrosSessao()
{
    // The alias in another case finds the same connection.
    data::Query q(data::Statement::load(QStringLiteral("host_interface/LerParametrosSessao_select")),
                  QStringLiteral("data_base"));
    q.open();
    QString text;
    const data::Field& name = q.fieldByName(QStringLiteral("name"));
    const data::Field& value = q.fieldByName(QStringLiteral("c_value"));
    for (q.first(); !q.eof(); q.next())
        text += name.asString().remove(QStringLiteral("*BDE*"), Qt::CaseSensitive) + QLatin1Char('=')
                + value.asString() + QLatin1Char('\n');
    q.close();
    data::execStatement(data::Statement::load(QStringLiteral("host_interface/LerParametrosSessao_delete")));
    return text;
}

void DBSync(void* handle)
{
    app::ModuleApplication& application = app::ModuleApplication::instance();
    TDataModule_Library& dm = dataModule();
    // The kind of handle is the site's, not the call's: the export keeps
    // its signature.
    const bool odbc = DeploymentSettings::load().engine == DeploymentSettings::Engine::Odbc;
    auto attach = [&] { dm.AttachHostHandle(handle, odbc); };
    // 1.
    application.handle();
    // 2.
    errors::installTranslate();
    // 3.
    dm.Database1->close();
    // 4.
    attach();
    // 5.
    const QString params = LerParametrosSessao();
    // 6.-8. The parameter list only changes while the connection is closed.
    dm.Database1->detachHandle();
    dm.Database1->setParamsText(params);
    attach();
    // 9.-10.
    dm.siLangDispatcher_Main->setActiveLanguage(languageOf(dm.Database1->paramValue(QStringLiteral("LANGUAGE"))));
    // The zoom and export folder the windows remember are this user's.
    try {
        report_framework::definirUsuarioPreferencias(UsuarioBanco());
    } catch (const std::exception&) {
        // Without a name they are kept for the desktop account alone.
        report_framework::definirUsuarioPreferencias(QString());
    }
}

void LibExit()
{
    // The module-wide dialogs, then the data module, in their start-up order.
    releaseSearchDialogs();
    errors::releaseErrorDialog();
    errors::setListaInconsistencias({});
    release(DataModule_Library);
    g_started = false;
    // The toolkit's finalisation: the module's windows released through the
    // queue go now, while their code is still loaded; the host's own pending
    // deletions stay the host's.
    app::ModuleApplication::flushReleased();
}

void unload()
{
    releaseSearchDialogs();
    errors::releaseErrorDialog();
    errors::setListaInconsistencias({});
    release(DataModule_Library);
    webservices::releaseAll();
    app::ModuleApplication::shutdown();
}

} // namespace module
