#include "reports/abt050/U_RSaldoDisponivelVencimento.h"

#include "host_interface/SessionHelpers.h"
#include "platform/app/Messages.h"
#include "platform/app/ModuleApplication.h"

#include <memory>

TF_RSaldoDisponivelVencimento* F_RSaldoDisponivelVencimento = nullptr;

TF_RSaldoDisponivelVencimento::TF_RSaldoDisponivelVencimento(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("F_RSaldoDisponivelVencimento"));
    setWindowTitle(QStringLiteral("ABT050 - Relatório de Saldo Disponível por Vencimento"));
}

bool TF_RSaldoDisponivelVencimento::RelogiosConferem(const QDateTime& servidor, const QDateTime& local)
{
    // The server reads to the second; so does the comparison.
    const QDateTime l = local.addMSecs(-local.time().msec());
    return qAbs(l.secsTo(servidor)) <= 3 * 60 * 60;
}

void TF_RSaldoDisponivelVencimento::Exibir(bool modal)
{
    const QDateTime servidor = DataHoraServidor();
    const QDateTime local = QDateTime::currentDateTime();
    if (!modal) {
        show();
        return;
    }
    if (!RelogiosConferem(servidor, local)) {
        app::Messages::show(QStringLiteral("Data/hora do servidor é muito diferente do computador local."),
                            app::MsgType::Warning);
        return;
    }
    exec();
}

void Ex_F_RSaldoDisponivelVencimento_Execute(bool modal)
{
    auto& application = app::ModuleApplication::instance();
    auto window = std::make_unique<TF_RSaldoDisponivelVencimento>();
    F_RSaldoDisponivelVencimento = window.get();
    if (!modal) {
        // Lives, hidden when closed, until the module is unloaded.
        application.adopt(window.get());
        window.release()->Exibir(false);
        return;
    }
    window->Exibir(true);
    // The modal window goes when the call ends, on every way out.
}
