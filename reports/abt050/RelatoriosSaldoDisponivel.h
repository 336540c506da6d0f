#pragma once
// The two ABT050 report definitions, the queries that feed them and their
// before-print texts. The window and the command-line output share this one
// object, so both print the same figures in the same layout.
#include "platform/report_engine/Pipeline.h"

#include <QDate>
#include <QObject>
#include <functional>

namespace data { class Query; }
namespace rpt { class Report; }

class RelatoriosSaldoDisponivel : public QObject {
    Q_OBJECT
public:
    struct Filtro {
        double codigoEmpresa = 0;
        QDate dataInicial;
        QDate dataFinal;
    };

    explicit RelatoriosSaldoDisponivel(QObject* parent = nullptr);
    ~RelatoriosSaldoDisponivel() override;

    data::Query* Q_TotalGeral = nullptr;
    data::Query* Q_Sintetico = nullptr;
    data::Query* Q_Analitico = nullptr;
    rpt::QueryPipeline ppDBPipeline1;
    rpt::QueryPipeline ppDBPipeline2;
    rpt::QueryPipeline ppDBPipelineTotalGeral;
    rpt::Report* Relatorio = nullptr;           // synthetic: one line a day
    rpt::Report* RelatorioAnalitico = nullptr;  // analytic: each day with what falls due

    // Texts of the page header, asked at every generation: the company as
    // the company list shows it, and the period's two dates.
    std::function<QString()> textoEmpresa;
    std::function<QString()> textoDataInicial;
    std::function<QString()> textoDataFinal;

    // Closes, binds and opens a query with the three period parameters.
    void abrir(data::Query* query, const Filtro& filtro);

    // Fill the header and footer texts; they run before every generation.
    void RelatorioBeforePrint();
    void RelatorioAnaliticoBeforePrint();

private:
    void preencher(rpt::Report* report, const char* usuario, const char* imagem, const char* empresa,
                   const char* periodo);
};
