#pragma once
// The two ABT050 report definitions, the queries that feed them and their
// before-print texts, and the one run of a filter and a form (executar).
// The window, abt050-report and the benchmark share this object, so all
// print the same figures in the same layout. The caller hands the filter
// in, with what only it knows: the company as its list shows it, the
// session's user and the company's logo; before printing, the definitions
// fill their own labels from it. Nothing calls back.
#include "platform/core/Errors.h"
#include "report_framework/QueryPipeline.h"

#include <QByteArray>
#include <QDate>
#include <QObject>
#include <QString>
#include <functional>

namespace data { class Query; }
namespace rpt { class Report; class Label; class Image; }

class RelatoriosSaldoDisponivel : public QObject {
    Q_OBJECT
public:
    struct Filtro {
        double codigoEmpresa = 0;
        QDate dataInicial;
        QDate dataFinal;
        // The company as the company list shows it.
        QString textoEmpresa;
        // The session's user and the company's logo (an image file's bytes;
        // empty: none), printed in the header and footer.
        QString usuario;
        QByteArray logotipo;
    };

    // Synthetic: one line a day; analytic: each day with what falls due.
    enum class Forma { Sintetico, Analitico };
    enum Formas { SoSintetico = 1, SoAnalitico = 2, Ambas = 3 };

    // The window's messages of a run, shared by every caller.
    static const QString DataInicialMaior;
    static const QString SemDados;

    // A period whose first day comes after its last (DataInicialMaior).
    class PeriodoInvertido : public core::Error {
    public:
        PeriodoInvertido() : core::Error(DataInicialMaior) {}
    };
    // A report with no rows, where the run's purpose refuses one (SemDados).
    class RelatorioVazio : public core::Error {
    public:
        RelatorioVazio() : core::Error(SemDados) {}
    };

    // What a run is for. executar decides from it, and only there, how the
    // form's rows are read and what the run refuses; callers say no more.
    enum class Finalidade {
        // The preview: the rows read forward only as its pages ask for them
        // (the analytic form month by month, so page 1 waits for one month
        // only), none kept behind the one read: the preview keeps its laid-out
        // pages for paging back and printing from it. No rows: refused.
        Visualizar,
        // The printer: read forward only, none kept, as the report is laid
        // out once and its pages go to the job's file as they are laid out.
        // No rows: refused.
        Imprimir,
        // The export dialog: read whole before it opens and kept, as it may
        // write the rows and the report one file after the other. No rows:
        // exported as they are.
        Exportar,
        // One file written as the rows come (abt050-report with a PDF or a
        // workbook): read forward only, one row held. No rows: refused.
        GravarArquivo,
        // A PDF and a workbook from the same rows (abt050-report with both):
        // read whole and kept. No rows: refused.
        GravarArquivos,
    };

    // The company as the window's list of companies shows it to the
    // session's user: the list's own statement (Q_empresa, which keeps to
    // the companies kaldo.permissao_empresa lets the user see, and "Todas"
    // as 0) and lookup. A null text for a company not in that list. The
    // statement runs on the connection of `alias`.
    static QString textoDaEmpresa(double empresa, const QString& alias);

    // Builds the definitions of the forms asked for (the window offers both;
    // a run of one form needs only its own); the other form's query and
    // report stay null.
    explicit RelatoriosSaldoDisponivel(QObject* parent = nullptr, Formas formas = Ambas);
    ~RelatoriosSaldoDisponivel() override;

    // What a run generates: the form's query (open) and report.
    struct Execucao {
        data::Query* consulta = nullptr;
        rpt::Report* relatorio = nullptr;
    };
    // One run of a filter and a form for `finalidade`: the period checked
    // (PeriodoInvertido) before anything is read, the form's reading chosen,
    // the totals and the form's query opened, each handed to `acompanhar`
    // first (progress, cancel), the empty report refused where the purpose
    // says so (RelatorioVazio), and the form's report returned.
    Execucao executar(Finalidade finalidade, Forma forma, const Filtro& filtro,
                      const std::function<void(data::Query&)>& acompanhar = {});

    data::Query* Q_TotalGeral = nullptr;
    data::Query* Q_Sintetico = nullptr;
    data::Query* Q_Analitico = nullptr;
    report_framework::QueryPipeline ppDBPipeline1;
    report_framework::QueryPipeline ppDBPipeline2;
    report_framework::QueryPipeline ppDBPipelineTotalGeral;
    rpt::Report* Relatorio = nullptr;           // synthetic: one line a day
    rpt::Report* RelatorioAnalitico = nullptr;  // analytic: each day with what falls due

    // Closes, binds and opens a query with the company and period
    // parameters; the header texts of the next generation follow `filtro`.
    void abrir(data::Query* query, const Filtro& filtro);

    // Fill the header and footer texts; they run before every generation.
    void RelatorioBeforePrint();
    void RelatorioAnaliticoBeforePrint();

    // The texts the definitions fill before printing, per report.
    struct Textos {
        rpt::Label* usuario = nullptr;
        rpt::Image* logotipo = nullptr;
        rpt::Label* empresa = nullptr;
        rpt::Label* periodo = nullptr;
    };

private:
    void criarSintetico();
    void criarAnalitico();
    void preencher(const Textos& textos);

    Filtro filtro_;
    Textos textosSintetico_;
    Textos textosAnalitico_;
};
