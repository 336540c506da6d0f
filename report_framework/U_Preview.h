#pragma once
// TF_Preview: shows a generated report page by page, with paging, zoom and
// printing. The window only binds the report to its viewer, starts the
// generation when its page field first takes the focus, and drives the
// viewer. The first page is laid out at once; the rest is laid out a page
// at a time from the event loop while the user reads it. Used for one
// Execute only; the caller releases it afterwards.
#include <QDialog>
#include <QPointer>
#include <memory>
#include <optional>

#include "platform/report_engine/TextSearch.h"

class QMenu;
class QTimer;
namespace Ui { class F_Preview; }
namespace rpt { class Report; }

namespace report_framework {

class TF_Preview : public QDialog {
    Q_OBJECT
public:
    explicit TF_Preview(QWidget* owner = nullptr);
    ~TF_Preview() override;

    // Binds `report` (not owned; it must outlive the showing) to the viewer
    // and shows the window modally, maximised; returns when it closes. The
    // report's device type is left alone, and nothing is generated here.
    // After it returns (or an error interrupted it) the caller releases
    // the window with deleteLater().
    void Execute(rpt::Report* report);

    // Handlers, bound by name to the window's components; every one runs
    // through the module's error handling.
    void FormShow();
    void NumEdit1Enter();
    void NumEdit1Exit();
    void NumEdit1KeyDown(int& key, Qt::KeyboardModifiers shift);
    void ppViewer1PageChange();
    void ppViewer1StatusChange();
    void SpeedButton1Click();
    void SpeedButton2Click();
    void SpeedButton3Click();
    void SpeedButton4Click();
    void SpeedButton5Click();
    void SpeedButton6Click();
    void AdrockComboBox1Change();
    void B_ImprimeClick();
    void B_SairClick();
    void Imprime1Click();
    void Irparapgina1Click();
    void Zoom1Click();
    void Sair1Click();

    // Closing the window (Esc, "Sair") stops a layout under way.
    void done(int result) override;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;

private:
    // The next (or previous) place of the find field's text on the pages.
    void localizar(bool frente);
    // The zoom list shows the viewer's zoom, which is kept for the user.
    void zoomMudou();
    void mostrarZoom();
    void guardarZoom();
    void aplicarZoomGuardado();

    // Starts the report's generation, once per showing: its first page
    // now, under the progress window, the rest from the event loop. The page
    // field's first focus calls it.
    void gerar();
    // One more page laid out, from the event loop.
    void proximoPasso();
    // The report laid out up to `pagina` (or whole) now, under the progress
    // window; a cancel there leaves the pages laid out so far.
    void prepararPaginas(int pagina);
    void pararGeracao();
    void falhou(const rpt::Report& report);

    void traduzir();
    std::unique_ptr<Ui::F_Preview> ui;
    QMenu* PopupMenu1 = nullptr;
    // The match shown, and the text it was found for.
    std::optional<rpt::TextMatch> achado_;
    QString procurado_;
    // The report was generated into the viewer during this showing.
    bool Executed = false;
    QTimer* passo_ = nullptr;
    // gerar() is running (its progress window lets the focus come back).
    bool gerando_ = false;
    bool preparando_ = false;
};

// The preview window in use, if any (report windows remember the one they
// created here; it clears itself when the window is destroyed).
inline QPointer<TF_Preview> F_Preview;

} // namespace report_framework
