#pragma once
// The progress window of a report command: rows read, rows laid out and
// pages printed, with "Cancelar" (and Esc). It shows itself only when the
// work has run longer than a moment, and keeps the program painting while
// the work goes on. A cancel makes the watched query stop its statement
// and the watched report stop its generation with core::Cancelled.
#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>
#include <functional>
#include <vector>

class QLabel;
class QProgressBar;
class QPushButton;
namespace data { class Query; }
namespace rpt { class Report; }

namespace report_framework {

struct OpcoesXlsx;

class ProgressoRelatorio : public QDialog {
    Q_OBJECT
public:
    // Watches one stretch of work of a command of `owner`, from now until
    // it is destroyed; then the watched queries and reports are let go.
    // espera: how long the work runs before the window shows; -1 is
    // atraso(), the report commands' delay.
    explicit ProgressoRelatorio(QWidget* owner, int espera = -1);
    ~ProgressoRelatorio() override;

    // Rows read by the query's statement (not owned).
    void acompanhar(data::Query* query);
    // Rows laid out and pages printed by the report (not owned).
    void acompanhar(rpt::Report* report);

    // Rows written of an export: a handler for the writer that shows them
    // and throws core::Cancelled once the user has cancelled.
    std::function<void(int feito, int total)> acompanharExportacao();
    // A workbook's export, its rows and then its file: the writer's two
    // handlers. While the file is written the window goes on painting and
    // taking a cancel, after one too ("Cancelando...") until the writer
    // has stopped.
    void acompanharExportacao(OpcoesXlsx& opcoes);

    bool cancelado() const { return cancelado_; }

    // Milliseconds of work before the window shows, for every command.
    static void setAtraso(int ms);
    static int atraso();
    // The same for the exports, which show their window later.
    static void setAtrasoExportacao(int ms);
    static int atrasoExportacao();

public slots:
    // Esc, the close button and "Cancelar" cancel the work; the window goes
    // when the command has stopped.
    void reject() override;

private:
    enum class Etapa { Nenhuma, Consulta, Leitura, Linhas, Paginas, Exportacao, Gravacao };
    void mostrar(Etapa etapa, const QString& texto, int feito, int total);
    void pulsar();

    QLabel* texto_ = nullptr;
    QProgressBar* barra_ = nullptr;
    QPushButton* cancelar_ = nullptr;
    QElapsedTimer relogio_;
    QElapsedTimer pulso_;
    Etapa etapa_ = Etapa::Nenhuma;
    int atrasoMs_ = 0;
    bool cancelado_ = false;
    bool setaPropria_ = false;
    std::vector<QPointer<data::Query>> consultas_;
    std::vector<QPointer<rpt::Report>> relatorios_;
};

} // namespace report_framework
