#include "report_framework/U_Preview.h"
#include "report_framework/PrintCommand.h"
#include "report_framework/Preferencias.h"
#include "report_framework/ProgressoRelatorio.h"

#include "ui_U_Preview.h"

#include "controls/TabOrder.h"
#include "controls/Glyphs.h"
#include "controls/NumEdit.h"
#include "platform/core/FormatSettings.h"
#include "platform/app/Dispatcher.h"
#include "platform/app/ModuleApplication.h"
#include "platform/core/Errors.h"
#include "platform/data/TemporaryFolder.h"
#include "platform/report_engine/Document.h"
#include "platform/i18n/LangComponent.h"
#include "platform/i18n/LangDispatcher.h"
#include "platform/report_engine/Report.h"
#include "platform/report_engine/TextSearch.h"
#include "platform/report_engine/Viewer.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLocale>
#include <QMenu>
#include <QScopedValueRollback>
#include <QShowEvent>
#include <QStyle>
#include <QStyleOption>
#include <QTimer>
#include <limits>

namespace report_framework {

namespace {

// Steps of the arrow and page keys, in scroll-bar increments.
constexpr int kPageKeySteps = 10;

// The user's zoom, kept between previews: a setting's name or a percentage.
const QString ChaveZoom = QStringLiteral("preview/zoom");

bool exactlyCtrl(Qt::KeyboardModifiers shift)
{
    const auto held = shift & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
    return held == Qt::ControlModifier;
}

void scrollToBottom(rpt::Viewer* v)
{
    v->vertScrollBar().setPosition(v->vertScrollBar().range() - v->clientHeight());
}

} // namespace

namespace {
// The design's fonts are replaced by wider metric twins: a list too narrow
// for its widest item takes a smaller size of the same font and keeps the
// design's width.
void fitItems(QComboBox* combo)
{
    const auto widest = [combo] {
        int w = 0;
        for (int i = 0; i < combo->count(); ++i)
            w = qMax(w, combo->fontMetrics().horizontalAdvance(combo->itemText(i)));
        return w;
    };
    const auto room = [combo] {
        QStyleOptionComboBox option;
        option.initFrom(combo);
        return combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo).width();
    };
    QFont f = combo->font();
    while (widest() > room() && f.pointSizeF() > 7) {
        f.setPointSizeF(f.pointSizeF() - 0.5);
        combo->setFont(f);
    }
}
} // namespace

TF_Preview::TF_Preview(QWidget* owner)
    : QDialog(owner)
    , ui(std::make_unique<Ui::F_Preview>())
{
    ui->setupUi(this);
    setWindowIcon(app::ModuleApplication::icon());
    setWindowFlag(Qt::WindowMinMaxButtonsHint);

    traduzir();
    fitItems(ui->AdrockComboBox1);
    ui->ppViewer1->setDeadSpace(30);
    // Page width, with 100% ready for the percentage zooms.
    ui->ppViewer1->setZoomPercentage(100);
    ui->ppViewer1->setZoomSetting(rpt::Viewer::ZoomSetting::PageWidth);
    // One page a turn of the event loop: the window answers the user
    // between two pages, and nothing waits inside the layout.
    passo_ = new QTimer(this);
    passo_->setInterval(0);
    app::on(passo_, &QTimer::timeout, this, [this](auto&&...) { proximoPasso(); });
    ui->ppViewer1->setPagesWanted([this](int pagina) { prepararPaginas(pagina); });

    using controls::Glyph;
    controls::styleToolBarButton(ui->B_Sair, Glyph::Sair);
    controls::styleToolBarButton(ui->B_Imprime, Glyph::Imprimir);
    controls::styleToolBarButton(ui->SpeedButton3, Glyph::Primeira);
    controls::styleToolBarButton(ui->SpeedButton4, Glyph::Anterior);
    controls::styleToolBarButton(ui->SpeedButton5, Glyph::Proxima);
    controls::styleToolBarButton(ui->SpeedButton6, Glyph::Ultima);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    PopupMenu1->addAction(ui->Imprime1);
    PopupMenu1->addSeparator();
    PopupMenu1->addAction(ui->Irparapgina1);
    PopupMenu1->addAction(ui->Zoom1);
    PopupMenu1->addAction(ui->Ampliar1);
    PopupMenu1->addAction(ui->Reduzir1);
    PopupMenu1->addAction(ui->TamanhoNormal1);
    PopupMenu1->addSeparator();
    PopupMenu1->addAction(ui->Localizar1);
    PopupMenu1->addAction(ui->LocalizarProxima1);
    PopupMenu1->addAction(ui->LocalizarAnterior1);
    PopupMenu1->addSeparator();
    PopupMenu1->addAction(ui->Sair1);
    // Ctrl with "+" or "=" (the same key without Shift on most keyboards).
    ui->Ampliar1->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)});
    ui->Reduzir1->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Minus)});
    // The short cuts work anywhere in the window, menu open or not.
    addActions({ui->Imprime1, ui->Irparapgina1, ui->Zoom1, ui->Sair1, ui->Ampliar1, ui->Reduzir1, ui->TamanhoNormal1,
                ui->Localizar1, ui->LocalizarProxima1, ui->LocalizarAnterior1});

    auto* ne = ui->NumEdit1;
    app::on(ne, &controls::TNumEdit::enter, this, [this](auto&&...) { NumEdit1Enter(); });
    app::on(ne, &controls::TNumEdit::exit, this, [this](auto&&...) { NumEdit1Exit(); });
    app::on(ne, &controls::TNumEdit::keyDown, this,
            [this](int& key, Qt::KeyboardModifiers shift) { NumEdit1KeyDown(key, shift); });
    app::on(ui->ppViewer1, &rpt::Viewer::pageChanged, this, [this](auto&&...) { ppViewer1PageChange(); });
    app::on(ui->ppViewer1, &rpt::Viewer::statusChanged, this, [this](auto&&...) { ppViewer1StatusChange(); });
    app::on(ui->SpeedButton3, &QToolButton::clicked, this, [this](auto&&...) { SpeedButton3Click(); });
    app::on(ui->SpeedButton4, &QToolButton::clicked, this, [this](auto&&...) { SpeedButton4Click(); });
    app::on(ui->SpeedButton5, &QToolButton::clicked, this, [this](auto&&...) { SpeedButton5Click(); });
    app::on(ui->SpeedButton6, &QToolButton::clicked, this, [this](auto&&...) { SpeedButton6Click(); });
    // A choice of the user, not a programmatic change of the list.
    app::on(ui->AdrockComboBox1, &QComboBox::activated, this, [this](auto&&...) { AdrockComboBox1Change(); });
    app::on(ui->B_Imprime, &QToolButton::clicked, this, [this](auto&&...) { B_ImprimeClick(); });
    app::on(ui->B_Sair, &QToolButton::clicked, this, [this](auto&&...) { B_SairClick(); });
    app::on(ui->Imprime1, &QAction::triggered, this, [this](auto&&...) { Imprime1Click(); });
    app::on(ui->Irparapgina1, &QAction::triggered, this, [this](auto&&...) { Irparapgina1Click(); });
    app::on(ui->Zoom1, &QAction::triggered, this, [this](auto&&...) { Zoom1Click(); });
    app::on(ui->Sair1, &QAction::triggered, this, [this](auto&&...) { Sair1Click(); });
    app::on(ui->Ampliar1, &QAction::triggered, this, [this](auto&&...) { ui->ppViewer1->zoomIn(); });
    app::on(ui->Reduzir1, &QAction::triggered, this, [this](auto&&...) { ui->ppViewer1->zoomOut(); });
    app::on(ui->TamanhoNormal1, &QAction::triggered, this, [this](auto&&...) {
        ui->ppViewer1->setZoomPercentage(100);
        zoomMudou();
    });
    app::on(ui->ppViewer1, &rpt::Viewer::zoomChanged, this, [this](auto&&...) { zoomMudou(); });
    app::on(ui->Localizar1, &QAction::triggered, this, [this](auto&&...) {
        ui->E_Localizar->setFocus(Qt::ShortcutFocusReason);
        ui->E_Localizar->selectAll();
    });
    app::on(ui->LocalizarProxima1, &QAction::triggered, this, [this](auto&&...) { localizar(true); });
    app::on(ui->LocalizarAnterior1, &QAction::triggered, this, [this](auto&&...) { localizar(false); });
    app::on(ui->E_Localizar, &QLineEdit::returnPressed, this, [this](auto&&...) { localizar(true); });
}

TF_Preview::~TF_Preview()
{
    pararGeracao();
}

void TF_Preview::done(int result)
{
    pararGeracao();
    QDialog::done(result);
}

void TF_Preview::pararGeracao()
{
    passo_->stop();
    if (rpt::Report* report = ui->ppViewer1->report())
        report->cancelGeneration();
}

void TF_Preview::proximoPasso()
{
    rpt::Report* report = ui->ppViewer1->report();
    if (!report || !report->generating()) {
        passo_->stop();
        return;
    }
    try {
        report->generateStep();
    } catch (...) {
        passo_->stop();
        falhou(*report);
        throw;
    }
    if (!report->generating()) {
        passo_->stop();
        ui->NumEdit1->fitFontTo(report->pageCount());
    }
}

void TF_Preview::falhou(const rpt::Report& report)
{
    // A layout that broke off has no last page and no total to show: the
    // preview goes, once the error has been shown.
    if (!report.generating())
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
}

void TF_Preview::prepararPaginas(int pagina)
{
    rpt::Report* report = ui->ppViewer1->report();
    if (!report || !report->generating() || preparando_)
        return;
    const QScopedValueRollback busy(preparando_, true);
    ProgressoRelatorio progresso(this);
    progresso.acompanhar(report);
    try {
        report->generateUntil(pagina);
    } catch (const core::Cancelled&) {
        // The pages laid out stay, and the rest goes on behind them.
        return;
    } catch (...) {
        falhou(*report);
        throw;
    }
    if (!report->generating())
        ui->NumEdit1->fitFontTo(report->pageCount());
}

void TF_Preview::traduzir()
{
    // The design's texts in the user's language; the page count of the
    // status line and the key names of the menu come through the
    // translator of tr() texts the module installs.
    auto* lang = new i18n::LangComponent(this, QStringLiteral("TF_Preview"), i18n::LangDispatcher::main());
    lang->add(this, "windowTitle", QStringLiteral("Visualização"));
    lang->add(ui->B_Sair, "text", QStringLiteral("&Sair"));
    lang->add(ui->B_Sair, "toolTip", QStringLiteral("Fechar a janela"));
    lang->add(ui->B_Imprime, "text", QStringLiteral("&Imprime"));
    lang->add(ui->B_Imprime, "toolTip", QStringLiteral("Imprimir o relatório"));
    lang->add(ui->Label2, "text", QStringLiteral("Paginação"));
    lang->add(ui->SpeedButton3, "toolTip", QStringLiteral("Primeira página"));
    lang->add(ui->SpeedButton4, "toolTip", QStringLiteral("Página anterior"));
    lang->add(ui->NumEdit1, "toolTip", QStringLiteral("Ir para a página ..."));
    lang->add(ui->SpeedButton5, "toolTip", QStringLiteral("Próxima página"));
    lang->add(ui->SpeedButton6, "toolTip", QStringLiteral("Última página"));
    lang->add(ui->Label3, "text", QStringLiteral("Zoom"));
    lang->add(ui->AdrockComboBox1, "toolTip", QStringLiteral("Zoom"));
    lang->add(ui->Imprime1, "text", QStringLiteral("Imprime"));
    lang->add(ui->Irparapgina1, "text", QStringLiteral("Ir para página ..."));
    lang->add(ui->Zoom1, "text", QStringLiteral("Zoom"));
    lang->add(ui->Sair1, "text", QStringLiteral("Sair"));
    lang->add(ui->Label5, "text", QStringLiteral("Localizar"));
    lang->add(ui->E_Localizar, "toolTip",
              QStringLiteral("Localizar um texto nas páginas (F3: próxima, Shift+F3: anterior)"));
    lang->add(ui->Localizar1, "text", QStringLiteral("Localizar ..."));
    lang->add(ui->LocalizarProxima1, "text", QStringLiteral("Localizar próxima"));
    lang->add(ui->LocalizarAnterior1, "text", QStringLiteral("Localizar anterior"));
    lang->add(ui->Ampliar1, "text", QStringLiteral("Ampliar"));
    lang->add(ui->Reduzir1, "text", QStringLiteral("Reduzir"));
    lang->add(ui->TamanhoNormal1, "text", QStringLiteral("Tamanho normal"));
    // The zoom list's items keep their Portuguese names as data: the
    // choice is read from them, whatever the language shown.
    QComboBox* zoom = ui->AdrockComboBox1;
    for (int i = 0; i < zoom->count(); ++i) {
        zoom->setItemData(i, zoom->itemText(i));
        zoom->setItemText(i, lang->translate(zoom->itemText(i)));
    }
    if (auto* d = i18n::LangDispatcher::main())
        connect(d, &i18n::LangDispatcher::languageChanged, this, [this, lang] {
            QComboBox* zoom = ui->AdrockComboBox1;
            for (int i = 0; i < zoom->count(); ++i)
                zoom->setItemText(i, lang->translate(zoom->itemData(i).toString()));
        });
    // Esc in the open zoom list closes the list only; the window's Esc
    // short cut would close the whole preview.
    zoom->view()->installEventFilter(this);
}

bool TF_Preview::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::ShortcutOverride && watched == ui->AdrockComboBox1->view()
        && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape) {
        e->accept();
        return false;
    }
    return QDialog::eventFilter(watched, e);
}

void TF_Preview::Execute(rpt::Report* report)
{
    ui->ppViewer1->setReport(report);
    setWindowState(windowState() | Qt::WindowMaximized);
    exec();
}

void TF_Preview::showEvent(QShowEvent* e)
{
    // The page field has the focus first: entering it generates the pages.
    if (!focusWidget())
        ui->NumEdit1->setFocus();
    controls::reachCommandsWithTab(this);
    QDialog::showEvent(e);
    if (!e->spontaneous())
        app::dispatch(this, [this](auto&&...) { FormShow(); });
}

void TF_Preview::contextMenuEvent(QContextMenuEvent* e)
{
    PopupMenu1->popup(e->globalPos());
}

void TF_Preview::FormShow()
{
    Executed = false;
    const QSignalBlocker quiet(ui->AdrockComboBox1);
    ui->AdrockComboBox1->setCurrentIndex(0);
    aplicarZoomGuardado();
}

void TF_Preview::aplicarZoomGuardado()
{
    const QString guardado = lerPreferencia(ChaveZoom).toString();
    bool ok = false;
    const int percentual = guardado.toInt(&ok);
    if (ok && percentual >= rpt::Viewer::MinZoomPercent && percentual <= rpt::Viewer::MaxZoomPercent)
        ui->ppViewer1->setZoomPercentage(percentual);
    else if (guardado == QLatin1String("pagina"))
        ui->ppViewer1->setZoomSetting(rpt::Viewer::ZoomSetting::WholePage);
    else
        ui->ppViewer1->setZoomSetting(rpt::Viewer::ZoomSetting::PageWidth);
    mostrarZoom();
}

void TF_Preview::mostrarZoom()
{
    // The list names the zoom shown; a percentage of its own has no item.
    using ZS = rpt::Viewer::ZoomSetting;
    const rpt::Viewer* v = ui->ppViewer1;
    int item = -1;
    if (v->zoomSetting() == ZS::PageWidth)
        item = 0;
    else if (v->zoomSetting() == ZS::WholePage)
        item = 1;
    else
        item = ui->AdrockComboBox1->findText(QStringLiteral("%1%").arg(v->zoomPercentage()));
    const QSignalBlocker quiet(ui->AdrockComboBox1);
    if (item >= 0)
        ui->AdrockComboBox1->setCurrentIndex(item);
}

void TF_Preview::zoomMudou()
{
    mostrarZoom();
    guardarZoom();
}

void TF_Preview::guardarZoom()
{
    using ZS = rpt::Viewer::ZoomSetting;
    const rpt::Viewer* v = ui->ppViewer1;
    gravarPreferencia(ChaveZoom, v->zoomSetting() == ZS::PageWidth   ? QStringLiteral("largura")
                                 : v->zoomSetting() == ZS::WholePage ? QStringLiteral("pagina")
                                                                     : QString::number(v->zoomPercentage()));
}

void TF_Preview::localizar(bool frente)
{
    rpt::Report* report = ui->ppViewer1->report();
    // Every page is looked through: the layout ends first.
    prepararPaginas(std::numeric_limits<int>::max());
    if (report && report->generating())
        return;
    const auto documento = report ? report->document() : nullptr;
    const QString texto = ui->E_Localizar->text();
    if (!documento || texto.trimmed().isEmpty()) {
        ui->E_Localizar->setFocus(Qt::ShortcutFocusReason);
        return;
    }
    // A new text is looked for from the page shown on.
    if (texto != procurado_ || !achado_) {
        procurado_ = texto;
        achado_ = rpt::TextMatch{qMax(0, ui->ppViewer1->absolutePageNo() - 1), frente ? -1 : INT_MAX, 0, {}};
    }
    achado_ = rpt::findText(*documento, texto, achado_, frente);
    if (!achado_) {
        ui->ppViewer1->setHighlight(0, {});
        ui->L_Status->setText(tr("Texto não encontrado: \"%1\"").arg(texto));
        QApplication::beep();
        return;
    }
    ui->ppViewer1->setHighlight(achado_->page + 1, achado_->area);
}

void TF_Preview::NumEdit1Enter()
{
    gerar();
}

void TF_Preview::gerar()
{
    // The focus comes back to the page field when the progress window goes:
    // that is no new request while this generation runs.
    if (Executed || gerando_)
        return;
    // An error here leaves Executed false: the next focus tries again.
    if (rpt::Report* report = ui->ppViewer1->report()) {
        const QScopedValueRollback busy(gerando_, true);
        ProgressoRelatorio progresso(this);
        progresso.acompanhar(report);
        try {
            // The pages wait in the temporary folder, not in memory, until
            // they are shown or printed; the rows are never read again.
            report->beginGeneration(data::sqlite::temporaryFolder());
            // The first page now, the rest from the event loop.
            report->generateUntil(1);
        } catch (const core::Cancelled&) {
            // A cancelled generation has nothing to show: the preview goes,
            // once the modal loop that is opening it runs.
            report->cancelGeneration();
            Executed = true;
            QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
            throw;
        } catch (...) {
            report->cancelGeneration();
            throw;
        }
        // Every page number of the report shows whole in the field (fitted
        // again once the total is known).
        ui->NumEdit1->fitFontTo(report->pageCount());
        if (report->generating())
            passo_->start();
    }
    Executed = true;
}

void TF_Preview::NumEdit1Exit()
{
    // The page is read the way it is shown: a number with a fraction (only
    // pasting can put one there) is no page and is reported as such.
    const QString text = core::generalNumber(ui->NumEdit1->value(), core::numberLocale());
    bool ok = false;
    const int page = text.toInt(&ok);
    if (!ok)
        throw core::Error(QStringLiteral("'%1' não é um número inteiro válido").arg(text));
    ui->ppViewer1->gotoPage(page);
}

void TF_Preview::NumEdit1KeyDown(int& key, Qt::KeyboardModifiers shift)
{
    rpt::Viewer* v = ui->ppViewer1;
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        NumEdit1Exit();
        break;
    case Qt::Key_PageUp:
        if (v->vertScrollBar().position() == 0) {
            v->priorPage();
            scrollToBottom(v);
        } else {
            v->vertScrollBar().setPosition(v->vertScrollBar().position()
                                           - kPageKeySteps * v->vertScrollBar().increment());
        }
        break;
    case Qt::Key_PageDown:
        if (v->vertScrollBar().range() - v->clientHeight() == v->vertScrollBar().position()) {
            v->nextPage();
            v->vertScrollBar().setPosition(0);
        } else {
            v->vertScrollBar().setPosition(v->vertScrollBar().position()
                                           + kPageKeySteps * v->vertScrollBar().increment());
        }
        break;
    case Qt::Key_End:
        if (exactlyCtrl(shift))
            v->lastPage();
        else
            scrollToBottom(v);
        break;
    case Qt::Key_Home:
        if (exactlyCtrl(shift))
            v->firstPage();
        else
            v->vertScrollBar().setPosition(0);
        break;
    case Qt::Key_Left:
        v->horzScrollBar().setPosition(v->horzScrollBar().position() - v->horzScrollBar().increment());
        break;
    case Qt::Key_Up:
        v->vertScrollBar().setPosition(v->vertScrollBar().position() - v->vertScrollBar().increment());
        break;
    case Qt::Key_Right:
        v->horzScrollBar().setPosition(v->horzScrollBar().position() + v->horzScrollBar().increment());
        break;
    case Qt::Key_Down:
        v->vertScrollBar().setPosition(v->vertScrollBar().position() + v->vertScrollBar().increment());
        break;
    default:
        break;
    }
}

void TF_Preview::ppViewer1PageChange()
{
    ui->NumEdit1->setValue(ui->ppViewer1->absolutePageNo());
}

void TF_Preview::ppViewer1StatusChange()
{
    ui->L_Status->setText(ui->ppViewer1->status());
}

void TF_Preview::SpeedButton1Click()
{
    rpt::Report* report = ui->ppViewer1->report();
    if (!report)
        return;
    // The pages shown are the ones printed: the layout ends first.
    prepararPaginas(std::numeric_limits<int>::max());
    if (report->generating())
        return;
    imprimir(*report, this, ui->ppViewer1->absolutePageNo(), [this] { return ui->ppViewer1->print(); });
}
void TF_Preview::SpeedButton2Click() { close(); }
void TF_Preview::SpeedButton3Click() { ui->ppViewer1->firstPage(); }
void TF_Preview::SpeedButton4Click() { ui->ppViewer1->priorPage(); }
void TF_Preview::SpeedButton5Click() { ui->ppViewer1->nextPage(); }
void TF_Preview::SpeedButton6Click() { ui->ppViewer1->lastPage(); }

void TF_Preview::AdrockComboBox1Change()
{
    struct Zoom {
        const char16_t* text;
        int percent;   // 0: by setting
        rpt::Viewer::ZoomSetting setting;
    };
    using ZS = rpt::Viewer::ZoomSetting;
    static const Zoom zooms[] = {
        {u"Largura da Página", 0, ZS::PageWidth},
        {u"Página Inteira", 0, ZS::WholePage},
        {u"Tamanho Normal", 100, ZS::Percentage},
        {u"10%", 10, ZS::Percentage},
        {u"25%", 25, ZS::Percentage},
        {u"50%", 50, ZS::Percentage},
        {u"75%", 75, ZS::Percentage},
        {u"100%", 100, ZS::Percentage},
        {u"150%", 150, ZS::Percentage},
        {u"200%", 200, ZS::Percentage},
        {u"300%", 300, ZS::Percentage},
        {u"400%", 400, ZS::Percentage},
    };
    const QString current = ui->AdrockComboBox1->currentData().toString();
    for (const Zoom& z : zooms) {
        if (current != QString::fromUtf16(z.text))
            continue;
        if (z.percent > 0)
            ui->ppViewer1->setZoomPercentage(z.percent);
        else
            ui->ppViewer1->setZoomSetting(z.setting);
        guardarZoom();
        break;
    }
    // The focus stays in the list, for the next choice with the arrows;
    // only a report not generated yet (a failed first try) goes back to
    // the page field, whose focus generates it.
    if (!Executed)
        ui->NumEdit1->setFocus();
}

void TF_Preview::B_ImprimeClick() { SpeedButton1Click(); }
void TF_Preview::B_SairClick() { close(); }
void TF_Preview::Imprime1Click() { ui->B_Imprime->click(); }
void TF_Preview::Irparapgina1Click() { ui->NumEdit1->setFocus(); }
void TF_Preview::Zoom1Click() { ui->AdrockComboBox1->setFocus(); }
void TF_Preview::Sair1Click() { ui->B_Sair->click(); }

} // namespace report_framework
