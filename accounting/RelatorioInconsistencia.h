#pragma once
// The printed list of accounting inconsistencies: a header with the company
// and the period, one line per inconsistency with its full description
// wrapping and growing the line, a footer with the date and the page.
// The definition fills its own header labels from the values it is handed;
// it never reaches back into the window.
#include "report_framework/QueryPipeline.h"

#include <QObject>
#include <QString>

namespace data { class Query; }
namespace rpt {
class Label;
class Report;
}

class RelatorioInconsistencia : public QObject {
    Q_OBJECT
public:
    // query: the rows to list (Q_Inconsistencia), not owned.
    explicit RelatorioInconsistencia(data::Query* query, QObject* parent = nullptr);
    ~RelatorioInconsistencia() override;

    struct Cabecalho {
        QString empresa;
        QString periodo;
    };
    // Puts the header texts in place; the window calls it before every
    // generation (its RelatorioBeforePrint).
    void preencher(const Cabecalho& cabecalho);

    report_framework::QueryPipeline Q_Relatorio;
    rpt::Report* Relatorio = nullptr;

private:
    rpt::Label* pplbEmpresa_ = nullptr;
    rpt::Label* pplbPeriodo_ = nullptr;
};
