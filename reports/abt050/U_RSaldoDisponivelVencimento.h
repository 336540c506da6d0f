#pragma once
// ABT050 "Relatório de Saldo Disponível por Vencimento".
#include <QDateTime>
#include <QDialog>

class TF_RSaldoDisponivelVencimento : public QDialog {
    Q_OBJECT
public:
    explicit TF_RSaldoDisponivelVencimento(QWidget* parent = nullptr);

    // Modal: shown only when the server's clock and ours agree; modeless:
    // shown at once, hidden (not destroyed) on close.
    void Exibir(bool modal);

    // The clocks agree when they are at most three hours apart, to the second.
    static bool RelogiosConferem(const QDateTime& servidor, const QDateTime& local);
};

// The window of the last call of the entry point.
extern TF_RSaldoDisponivelVencimento* F_RSaldoDisponivelVencimento;

// Body of the exported Ex_F_RSaldoDisponivelVencimento.
void Ex_F_RSaldoDisponivelVencimento_Execute(bool modal);
