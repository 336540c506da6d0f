#pragma once
// The two ABT050 report definitions, the queries that feed them and their
// before-print texts. The window and the command-line output share this one
// object, so both print the same figures in the same layout. The caller
// hands the filter in (with the company text only it knows) when it opens
// the queries; before printing, the definitions fill their own labels and
// ask the session for the user and the logo. Nothing calls back.
#include "report_framework/QueryPipeline.h"

#include <QDate>
#include <QObject>
#include <QString>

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
    };

    explicit RelatoriosSaldoDisponivel(QObject* parent = nullptr);
    ~RelatoriosSaldoDisponivel() override;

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
    void preencher(const Textos& textos);

    Filtro filtro_;
    Textos textosSintetico_;
    Textos textosAnalitico_;
};
