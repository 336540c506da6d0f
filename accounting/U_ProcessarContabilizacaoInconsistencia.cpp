#include "accounting/U_ProcessarContabilizacaoInconsistencia.h"

#include "accounting/RelatorioInconsistencia.h"
#include "controls/DBGrid.h"
#include "controls/Glyphs.h"
#include "host_interface/SessionHelpers.h"
#include "platform/app/Dispatcher.h"
#include "platform/app/ModuleApplication.h"
#include "platform/core/FormatSettings.h"
#include "platform/data/Query.h"
#include "platform/i18n/LangComponent.h"
#include "platform/report_engine/Report.h"
#include "report_framework/PrintCommand.h"
#include "ui_U_ProcessarContabilizacaoInconsistencia.h"

#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QScopeGuard>
#include <QSet>
#include <QHelpEvent>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>

TF_ProcessarContabilizacaoInconsistencia::TF_ProcessarContabilizacaoInconsistencia(QWidget* owner)
    : TF_Single_Form5(owner), ui(std::make_unique<Ui::F_ProcessarContabilizacaoInconsistencia>())
{
    setObjectName(QStringLiteral("F_ProcessarContabilizacaoInconsistencia"));
    auto* design = new QWidget(this);
    ui->setupUi(design);
    addToolBarItems(ui->ToolBarItems);
    auto* layout = new QVBoxLayout(ClientArea());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(ui->Client);
    delete design;
    setCaption(QStringLiteral("Inconsistências Contábeis"));
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    resize(885, 560);

    B_Imprime = ui->B_Imprime;
    controls::styleToolBarButton(B_Imprime, controls::Glyph::Imprimir);
    app::on(B_Imprime, &QToolButton::clicked, this, [this](bool) { B_ImprimeClick(B_Imprime); });

    Q_Inconsistencia = new data::Query(this, data::DefaultAlias);
    Q_Inconsistencia->setObjectName(QStringLiteral("Q_Inconsistencia"));
    Q_Inconsistencia->setStatement(data::Statement::load(QStringLiteral("accounting/Q_Inconsistencia")));

    cxGrid1 = ui->cxGrid1;
    cxGrid1Footer = ui->cxGrid1Footer;
    cxGrid1->setDataSource(Q_Inconsistencia);
    cxGrid1->setColumns({
        {QStringLiteral("CODIGO_EMPRESA"), QStringLiteral("Empresa"), 76},
        {QStringLiteral("DATA"), QStringLiteral("Data"), 74},
        {QStringLiteral("CHAVE"), QStringLiteral("Chave"), 69},
        {QStringLiteral("ESPECIE"), QStringLiteral("Espécie"), 126},
        {QStringLiteral("DOCUMENTO"), QStringLiteral("Documento"), 146},
        {QStringLiteral("DESCRICAO"), QStringLiteral("Descrição"), 0},
    });
    // The screen in the user's language; the printed list stays in
    // Portuguese, as the company files it.
    siLang()->add(B_Imprime, "text");
    siLang()->add(B_Imprime, "toolTip");
    const auto& colunas = cxGrid1->tableModel().columns();
    for (int i = 0; i < int(colunas.size()); ++i)
        siLang()->add(
            cxGrid1, [grade = cxGrid1, i](const QString& titulo) { grade->setColumnCaption(i, titulo); },
            colunas[size_t(i)].caption);
    connect(&cxGrid1->tableModel(), &QAbstractItemModel::modelReset, this,
            &TF_ProcessarContabilizacaoInconsistencia::atualizarRodape);

    // The grid shows the description cut; its hint gives the whole text.
    cxGrid1->viewport()->installEventFilter(this);

    relatorio_ = new RelatorioInconsistencia(Q_Inconsistencia, this);
    Relatorio = relatorio_->Relatorio;
    Relatorio->setBeforePrint([this] { RelatorioBeforePrint(); });

    // The design's query is active: loading the window opens it.
    Q_Inconsistencia->open();
}

TF_ProcessarContabilizacaoInconsistencia::~TF_ProcessarContabilizacaoInconsistencia() = default;

bool TF_ProcessarContabilizacaoInconsistencia::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::ToolTip && watched == cxGrid1->viewport()) {
        auto* ajuda = static_cast<QHelpEvent*>(e);
        const QModelIndex celula = cxGrid1->indexAt(ajuda->pos());
        const data::Field* completa = Q_Inconsistencia->isActive()
                                          ? Q_Inconsistencia->findField(QStringLiteral("DESCRICAO_ERRO"))
                                          : nullptr;
        if (completa && celula.isValid()
            && cxGrid1->fieldName(celula.column()).compare(QStringLiteral("DESCRICAO"), Qt::CaseInsensitive) == 0
            && !Q_Inconsistencia->cellIsNull(celula.row(), completa->index())) {
            QToolTip::showText(ajuda->globalPos(), Q_Inconsistencia->cell(celula.row(), completa->index()).toString(),
                               cxGrid1->viewport(), cxGrid1->visualRect(celula));
        } else {
            QToolTip::hideText();
            e->ignore();
        }
        return true;
    }
    return TF_Single_Form5::eventFilter(watched, e);
}

QString TF_ProcessarContabilizacaoInconsistencia::textoTotal(int registros)
{
    return QStringLiteral("Total:") + core::numberLocale().toString(registros);
}

void TF_ProcessarContabilizacaoInconsistencia::atualizarRodape()
{
    // Every row of the query, not only those the grid has shown so far.
    cxGrid1Footer->setText(textoTotal(cxGrid1->tableModel().recordCount()));
}

void TF_ProcessarContabilizacaoInconsistencia::FormCreate(QObject* sender)
{
    TF_Single_Form5::FormCreate(sender);
    sEmpresaContabil = NomeEmpresa(EmpresaAtual());
    // Both ends of the period are the day the window is created.
    const QString inicio = DataHoraServidor().toString(core::shortDateFormat());
    const QString fim = DataHoraServidor().toString(core::shortDateFormat());
    sPeriodoContabil = inicio + QStringLiteral(" a ") + fim;
}

void TF_ProcessarContabilizacaoInconsistencia::FormShow(QObject* sender) { TF_Single_Form5::FormShow(sender); }

void TF_ProcessarContabilizacaoInconsistencia::B_ImprimeClick(QObject*)
{
    // The device stays the printer for the rest of the window's life.
    Relatorio->setDeviceType(rpt::Report::Printer);
    // The print job, and a file printed to, are named after the list and
    // its day (dashes: a file name holds no slash).
    Relatorio->setDocumentName(QStringLiteral("Inconsistencias de Contabilizacao %1")
                                   .arg(QString(sPeriodoContabil).replace(QLatin1Char('/'), QLatin1Char('-'))));
    report_framework::imprimir(*Relatorio, this);
}

void TF_ProcessarContabilizacaoInconsistencia::RelatorioBeforePrint()
{
    relatorio_->preencher({empresaDasLinhas(), sPeriodoContabil});
}

QString TF_ProcessarContabilizacaoInconsistencia::empresaDasLinhas() const
{
    // The integration records the inconsistencies of whatever company the
    // failed document belongs to, not only the session's: the header names
    // the company of the rows listed below it, "<Todas>" when they are of
    // several, and the session's company only when there is no row.
    const data::Field* campo = Q_Inconsistencia->isActive()
                                   ? Q_Inconsistencia->findField(QStringLiteral("CODIGO_EMPRESA"))
                                   : nullptr;
    if (!campo || Q_Inconsistencia->isEmpty())
        return sEmpresaContabil;
    QSet<qint64> empresas;
    for (int linha = 0; linha < Q_Inconsistencia->recordCount(); ++linha)
        empresas.insert(Q_Inconsistencia->cellIsNull(linha, campo->index())
                            ? 0
                            : qint64(Q_Inconsistencia->cellAsFloat(linha, campo->index())));
    return NomeEmpresa(empresas.size() == 1 ? double(*empresas.cbegin()) : 0.0);
}

namespace accounting {

void listarInconsistencias()
{
    // The window goes through the queue on every way out, a failure too.
    const auto liberar = qScopeGuard([] {
        if (F_ProcessarContabilizacaoInconsistencia) {
            app::ModuleApplication::releaseLater(F_ProcessarContabilizacaoInconsistencia);
            F_ProcessarContabilizacaoInconsistencia = nullptr;
        }
    });
    F_ProcessarContabilizacaoInconsistencia = dialogs::TF_Single_Form5::Create<TF_ProcessarContabilizacaoInconsistencia>();
    app::ModuleApplication::instance().adopt(F_ProcessarContabilizacaoInconsistencia);
    data::Query* q = F_ProcessarContabilizacaoInconsistencia->Q_Inconsistencia;
    q->close();
    q->open();
    if (!q->isEmpty())
        F_ProcessarContabilizacaoInconsistencia->exec();
}

} // namespace accounting
