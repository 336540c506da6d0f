// The demo host: stands in for the enterprise system's program that loads
// the report module, hands it its database session and opens ABT050.
#include "db/KaldoRules.h"
#include "host/HostSession.h"
#include "host/PesquisaDemo.h"
#include "host_interface/OwnLogin.h"
#include "platform/core/CommandLine.h"
#include "platform/data/Connection.h"
#include "reports/abt050/RelatoriosSaldoDisponivel.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTextStream>
#include <QTimer>
#include <QWidget>
#include <limits>
#include <optional>
#include <sqlite3.h>

namespace {
// What a window says, for unattended runs: a message box's text, else the
// text of its read-only text boxes, else its labels'; lines joined by " / ".
QString visibleText(const QWidget* window)
{
    QStringList texts;
    if (auto* box = qobject_cast<const QMessageBox*>(window)) {
        texts << box->text();
    } else {
        for (const QPlainTextEdit* memo : window->findChildren<QPlainTextEdit*>())
            if (memo->isReadOnly() && !memo->toPlainText().isEmpty())
                texts << memo->toPlainText();
        if (texts.isEmpty())
            for (const QLabel* label : window->findChildren<QLabel*>())
                if (label->isVisibleTo(window) && !label->text().isEmpty())
                    texts << label->text();
    }
    return texts.join(QStringLiteral(" | ")).split(QLatin1Char('\n')).join(QStringLiteral(" / "));
}
} // namespace

int main(int argc, char** argv)
{
    // Without a display and without a platform chosen, nobody could see or
    // close the windows: that run must be unattended (--fechar-apos).
    const bool noDisplay = qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
                           && !qEnvironmentVariableIsSet("QT_QPA_PLATFORM");
    if (noDisplay)
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    core::installQtTranslation();
    const QString program = QStringLiteral("abt050-host");
    QTextStream out(stdout);
    QTextStream err(stderr);

    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral("Programa de demonstração do módulo de relatórios ABT050."));
    p.addHelpOption();
    p.addOption({QStringLiteral("db"), QStringLiteral("Pasta dos arquivos do banco de dados."), QStringLiteral("PASTA")});
    p.addOption({QStringLiteral("odbc"),
                 QStringLiteral("Fonte de dados ODBC ou texto de conexão, no lugar de --db "
                                "(DRIVER=SQLite3;Database=PASTA/kaldo.sqlite para os arquivos de demonstração)."),
                 QStringLiteral("CONEXAO")});
    p.addOption({QStringLiteral("lib"), QStringLiteral("O módulo (padrão: o instalado, ou libabt050.so na pasta de compilação)."), QStringLiteral("ARQUIVO")});
    p.addOption({QStringLiteral("idioma"), QStringLiteral("Idioma: 1 português, 2 espanhol, 3 inglês."), QStringLiteral("N"), QStringLiteral("1")});
    p.addOption({QStringLiteral("usuario"), QStringLiteral("Usuário do banco de dados da sessão."), QStringLiteral("NOME"), QStringLiteral("KALDO_DEMO")});
    p.addOption({QStringLiteral("empresa"), QStringLiteral("Empresa atual da sessão."), QStringLiteral("CODIGO"), QStringLiteral("1")});
    p.addOption({QStringLiteral("nao-modal"), QStringLiteral("Abre a janela sem modo (não modal).")});
    p.addOption({QStringLiteral("fechar-apos"), QStringLiteral("Fecha as janelas do módulo após tantos milissegundos (0: nunca)."),
                 QStringLiteral("MS"), QStringLiteral("0")});
    p.addOption({QStringLiteral("erro-banco"),
                 QStringLiteral("Faz o módulo encontrar um erro real de banco de dados: a sessão perde o esquema das empresas antes de a janela abrir.")});
    p.addOption({QStringLiteral("erro-contabil"),
                 QStringLiteral("Levanta um erro de integração contábil, com inconsistências pendentes, durante a passagem da conexão.")});
    p.addOption({QStringLiteral("pesquisa"),
                 QStringLiteral("No lugar do ABT050, abre os três diálogos de pesquisa sobre as empresas e os "
                                "pecuaristas e escreve o valor escolhido em cada um.")});

    QString dir, odbc, lib;
    int language = 1, company = 1, closeAfter = 0;
    try {
        if (!core::parseArguments(p, app.arguments().mid(1))) {
            out << p.helpText();
            return 0;
        }
        dir = core::textOption(p, QStringLiteral("db"));
        odbc = core::textOption(p, QStringLiteral("odbc"));
        core::textOption(p, QStringLiteral("usuario"));
        if (dir.isEmpty() == odbc.isEmpty())
            throw core::BadArguments(QStringLiteral("informe uma das opções --db PASTA e --odbc CONEXAO"));
        language = int(core::integerOption(p, QStringLiteral("idioma"), 1, 3));
        // The module takes the company as a 32-bit number.
        company = int(core::integerOption(p, QStringLiteral("empresa"), 0, std::numeric_limits<qint32>::max(),
                                           QStringLiteral("um código de empresa")));
        closeAfter = int(core::integerOption(p, QStringLiteral("fechar-apos"), 0, std::numeric_limits<qint32>::max()));
        if (!odbc.isEmpty() && (p.isSet(QStringLiteral("erro-contabil")) || p.isSet(QStringLiteral("erro-banco"))))
            throw core::BadArguments(QStringLiteral("--erro-banco e --erro-contabil valem só com --db"));
        // The file is looked at before anything is opened; whether it is the
        // module, its loading tells.
        if (p.isSet(QStringLiteral("lib"))) {
            lib = core::textOption(p, QStringLiteral("lib"));
            const QFileInfo file(lib);
            if (!file.exists())
                throw core::BadArguments(QStringLiteral("--lib: o arquivo '%1' não existe").arg(lib));
            if (!file.isFile())
                throw core::BadArguments(QStringLiteral("--lib: '%1' não é um arquivo").arg(lib));
            if (!file.isReadable())
                throw core::BadArguments(QStringLiteral("--lib: sem permissão para ler '%1'").arg(lib));
        }
        if (noDisplay && closeAfter == 0)
            throw core::BadArguments(QStringLiteral(
                "não há tela (DISPLAY ou WAYLAND_DISPLAY) para mostrar as janelas. Sem tela, rode sem ninguém à "
                "frente com --fechar-apos MS (as janelas do módulo são fechadas após MS milissegundos e o que "
                "diziam é escrito na saída), ou escolha a plataforma com QT_QPA_PLATFORM"));
    } catch (const core::BadArguments& e) {
        return core::refuseArguments(program, e.message());
    }
    if (!p.isSet(QStringLiteral("lib"))) {
        // Installed, the module is in its own folder of the library
        // directory; in the build tree, one folder up.
        const QDir here(QCoreApplication::applicationDirPath());
        lib = QDir::cleanPath(here.filePath(QStringLiteral(ABT050_INSTALLED_MODULE_DIR "/libabt050.so")));
        if (!QFileInfo::exists(lib) && QFileInfo::exists(here.filePath(QStringLiteral("../libabt050.so"))))
            lib = here.filePath(QStringLiteral("../libabt050.so"));
    }
    const bool modal = !p.isSet(QStringLiteral("nao-modal"));
    const QString user = p.value(QStringLiteral("usuario"));

    // The host's own session, opened as the module opens one of its own (the
    // same login and steps); the module attaches to it and never closes it.
    data::Connection session;
    session.setDatabaseName(QStringLiteral("Host"));
    try {
        host_interface::OwnSession own;
        own.user = user;
        own.company = company;
        // The host's own wait for other programs' locks; the module keeps it.
        own.busyTimeoutMs = 10000;
        if (!odbc.isEmpty()) {
            // The module is told, as a site's settings tell it, that the
            // handle it gets is an ODBC connection.
            qputenv("ABT050_ENGINE", "odbc");
            own.engine = DeploymentSettings::Engine::Odbc;
            own.serverName = odbc;
        } else {
            own.serverName = dir;
        }
        host_interface::openOwnSession(session, own);
        // The window lists only the companies the user may see; the host
        // hands over no other (the window's own list decides).
        if (RelatoriosSaldoDisponivel::textoDaEmpresa(company, session.databaseName()).isNull())
            return core::refuseArguments(program, QStringLiteral("o usuário %1 não tem acesso à empresa %2 (ou ela não existe)")
                                                      .arg(user)
                                                      .arg(company));
        if (!odbc.isEmpty())
            host::writeHandOverRows(session.odbcHandle(),
                                    host::handOverParams(kaldo::withOracleRules(odbc), user, language, company));
        else
            host::writeHandOverRows(session.handle(),
                                    host::handOverParams(QDir(dir).absolutePath(), user, language, company));
    } catch (const std::exception& e) {
        err << "abt050-host: " << e.what() << "\n";
        return 1;
    }
    const bool viaOdbc = session.odbcHandle() != nullptr;
    sqlite3* const handle = session.handle();
    void* db = viaOdbc ? static_cast<void*>(session.odbcHandle()) : static_cast<void*>(handle);

    std::optional<host::ModuleLibrary> loaded;
    try {
        loaded.emplace(lib);
    } catch (const host::ModuleLoadError& e) {
        const QString message = e.loaded()
            ? QStringLiteral("'%1' não é o módulo ABT050: não exporta DBSync, Ex_F_RSaldoDisponivelVencimento e LibExit")
                  .arg(lib)
            : QStringLiteral("não foi possível carregar o módulo '%1' (%2)").arg(lib, QString::fromLocal8Bit(e.what()));
        // A file named on the command line is a bad argument; the module
        // found by itself missing is a broken installation.
        if (p.isSet(QStringLiteral("lib")))
            return core::refuseArguments(program, QStringLiteral("--lib: ") + message);
        err << program << ": " << message << "\n";
        return 1;
    }
    host::ModuleLibrary& module = *loaded;

    int rc = 0;
    try {
        if (closeAfter > 0) {
            // Unattended runs: close whatever the module shows, then go on,
            // saying what it was. Modal windows go one at a time, the top
            // one first: a dialog opened while its owner is still being
            // shown (an error in the window's start) must end before the
            // owner's own wait begins, or the owner would wait hidden for
            // ever.
            auto* timer = new QTimer(&app);
            QObject::connect(timer, &QTimer::timeout, [&] {
                const auto closeWindow = [&](QWidget* w) {
                    out << "abt050-host: janela \"" << w->windowTitle() << "\" exibida\n";
                    const QString text = visibleText(w);
                    if (!text.isEmpty())
                        out << "abt050-host: texto: " << text << "\n";
                    out.flush();
                    w->close();
                };
                if (QWidget* modal = QApplication::activeModalWidget()) {
                    closeWindow(modal);
                    return;
                }
                for (QWidget* w : QApplication::topLevelWidgets())
                    if (w->isVisible())
                        closeWindow(w);
            });
            timer->start(closeAfter);
        }
        if (p.isSet(QStringLiteral("erro-contabil"))) {
            // The database refuses the hand-over with an error of the online
            // accounting integration; the module lists what is pending.
            host::raiseAccountingErrorOnHandOver(handle);
            module.DBSync(0, db, 0);
            host::stopAccountingError(handle);
        }
        module.DBSync(0, db, 0);
        if (p.isSet(QStringLiteral("erro-banco")))
            host::dropCompanyTable(handle);
        if (p.isSet(QStringLiteral("pesquisa")))
            host::demoPesquisa(db, viaOdbc, out);
        else
            module.Ex_F_RSaldoDisponivelVencimento(0, modal ? 1 : 0);
        if (!modal) {
            app.setQuitOnLastWindowClosed(true);
            bool anyVisible = false;
            for (QWidget* w : QApplication::topLevelWidgets())
                anyVisible = anyVisible || w->isVisible();
            if (anyVisible)
                app.exec();
        }
        module.LibExit();
    } catch (const std::exception& e) {
        err << "abt050-host: " << e.what() << "\n";
        rc = 1;
    }
    return rc;
}
