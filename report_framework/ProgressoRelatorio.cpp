#include "report_framework/ProgressoRelatorio.h"

#include "platform/core/Errors.h"
#include "platform/core/FormatSettings.h"
#include "platform/app/ModuleApplication.h"
#include "platform/data/Query.h"
#include "platform/report_engine/Report.h"
#include "report_framework/ExportXlsx.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QVBoxLayout>

namespace report_framework {

namespace {

int atrasoMs = 500;
// An export's rows go by in about the time its file then takes to write:
// with a longer delay its window would first show near the last row.
int atrasoExportacaoMs = 500;

// Events are processed from inside the work; a second pump from a nested
// callback would let the same events run twice.
bool bombeando = false;

// Often enough to paint and answer the button, seldom enough to cost
// nothing next to the work.
constexpr int PulsoMs = 40;

// A count in the module's number format ("29.696").
QString numero(int n) { return core::numberLocale().toString(n); }

} // namespace

void ProgressoRelatorio::setAtraso(int ms) { atrasoMs = ms; }
int ProgressoRelatorio::atraso() { return atrasoMs; }
void ProgressoRelatorio::setAtrasoExportacao(int ms) { atrasoExportacaoMs = ms; }
int ProgressoRelatorio::atrasoExportacao() { return atrasoExportacaoMs; }

ProgressoRelatorio::ProgressoRelatorio(QWidget* owner, int espera) : QDialog(owner), atrasoMs_(espera < 0 ? atrasoMs : espera)
{
    setObjectName(QStringLiteral("ProgressoRelatorio"));
    setWindowTitle(tr("Aguarde"));
    setWindowIcon(app::ModuleApplication::icon());
    // Nothing else of the program takes input while a command works.
    setWindowModality(Qt::ApplicationModal);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    texto_ = new QLabel(this);
    texto_->setObjectName(QStringLiteral("L_Progresso"));
    texto_->setMinimumWidth(320);
    barra_ = new QProgressBar(this);
    barra_->setObjectName(QStringLiteral("PB_Progresso"));
    barra_->setTextVisible(false);
    barra_->setRange(0, 0);
    cancelar_ = new QPushButton(tr("Cancelar"), this);
    cancelar_->setObjectName(QStringLiteral("B_Cancelar"));
    cancelar_->setAutoDefault(false);
    connect(cancelar_, &QPushButton::clicked, this, &ProgressoRelatorio::reject);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(cancelar_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(texto_);
    layout->addWidget(barra_);
    layout->addLayout(botoes);
    // Room for the longest of its texts, so that nothing is cut.
    texto_->setText(tr("Preparando as páginas: linha %L1 de %L2").arg(numero(9999999), numero(9999999)));
    setFixedSize(sizeHint());
    texto_->setText(tr("Aguarde..."));
    relogio_.start();
}

ProgressoRelatorio::~ProgressoRelatorio()
{
    for (const QPointer<data::Query>& q : consultas_)
        if (q)
            q->onProgress = {};
    for (const QPointer<rpt::Report>& r : relatorios_)
        if (r)
            r->setProgress({});
    if (setaPropria_)
        QApplication::restoreOverrideCursor();
}

void ProgressoRelatorio::acompanhar(data::Query* query)
{
    consultas_.emplace_back(query);
    query->onProgress = [this](int linhas) {
        // Before its first row the statement is still at work on the
        // server: "0 linhas lidas" would look like a hang.
        if (linhas == 0)
            mostrar(Etapa::Consulta, tr("Executando a consulta..."), 0, 0);
        else
            mostrar(Etapa::Leitura, tr("Lendo os dados: %L1 linhas lidas").arg(numero(linhas)), 0, 0);
        return !cancelado_;
    };
}

void ProgressoRelatorio::acompanhar(rpt::Report* report)
{
    relatorios_.emplace_back(report);
    report->setProgress([this](const rpt::Report::Progress& p) {
        // Rows read forward only are laid out as they are read, and a PDF
        // page is written as soon as it is laid out: their totals come at
        // the end, so the rows read say how far along the work is.
        // Once pages go out as they are laid out, the pages printed say it
        // best.
        if (p.stage == rpt::Report::Progress::Stage::Rows && p.total <= 0) {
            if (etapa_ != Etapa::Paginas)
                mostrar(Etapa::Leitura, tr("Lendo os dados: %L1 linhas lidas").arg(numero(p.done)), 0, 0);
        } else if (p.stage == rpt::Report::Progress::Stage::Rows) {
            if (etapa_ != Etapa::Paginas)
                mostrar(Etapa::Linhas, tr("Preparando as páginas: linha %L1 de %L2").arg(numero(p.done), numero(p.total)),
                        p.done, p.total);
        } else if (p.total > 0) {
            mostrar(Etapa::Paginas, tr("Imprimindo: página %L1 de %L2").arg(numero(p.done), numero(p.total)), p.done, p.total);
        } else {
            mostrar(Etapa::Paginas, tr("Imprimindo: página %L1").arg(numero(p.done)), 0, 0);
        }
        if (cancelado_)
            throw core::Cancelled();
    });
}

std::function<void(int, int)> ProgressoRelatorio::acompanharExportacao()
{
    return [this](int feito, int total) {
        mostrar(Etapa::Exportacao, tr("Exportando: linha %L1 de %L2").arg(numero(feito), numero(total)), feito, total);
        if (cancelado_)
            throw core::Cancelled();
    };
}

void ProgressoRelatorio::acompanharExportacao(OpcoesXlsx& opcoes)
{
    opcoes.progresso = acompanharExportacao();
    opcoes.gravando = [this] {
        if (cancelado_) {
            // The writer finishes its file before it stops: the window
            // keeps saying so meanwhile.
            pulsar();
            throw core::Cancelled();
        }
        mostrar(Etapa::Gravacao, tr("Gravando o arquivo..."), 0, 0);
        if (cancelado_)
            throw core::Cancelled();
    };
}

void ProgressoRelatorio::reject()
{
    if (cancelado_)
        return;
    cancelado_ = true;
    cancelar_->setEnabled(false);
    texto_->setText(tr("Cancelando..."));
}

void ProgressoRelatorio::mostrar(Etapa etapa, const QString& texto, int feito, int total)
{
    if (cancelado_)
        return;
    if (!isVisible()) {
        if (relogio_.elapsed() < atrasoMs_)
            return;
        // The hourglass of the command would hide that the button answers.
        if (QApplication::overrideCursor()) {
            QApplication::setOverrideCursor(Qt::ArrowCursor);
            setaPropria_ = true;
        }
        show();
        pulso_.invalidate();
    }
    // A new stage shows at once; within one, now and then.
    if (etapa == etapa_ && pulso_.isValid() && pulso_.elapsed() < PulsoMs)
        return;
    etapa_ = etapa;
    texto_->setText(texto);
    // Where the total is known the bar says how far along it is.
    barra_->setTextVisible(total > 0);
    if (total > 0) {
        barra_->setRange(0, total);
        barra_->setValue(feito);
    } else {
        barra_->setRange(0, 0);
    }
    pulsar();
}

void ProgressoRelatorio::pulsar()
{
    if (bombeando)
        return;
    const QScopedValueRollback guard(bombeando, true);
    QCoreApplication::processEvents();
    pulso_.restart();
}

} // namespace report_framework
