#pragma once
// TF_Erro: where every error that escapes a window of the module ends
// (Translate). The raw text is never shown: the database turns it into the
// text users read, shown in a small borderless dialog with the raw text kept
// as technical information to copy; an error of the online accounting
// integration ("CTB_ONLINE") lists the inconsistencies the database records
// instead. One instance, F_Erro, lives from start-up to LibExit, hidden
// between errors.
#include <QDialog>
#include <QPointer>
#include <exception>
#include <functional>
#include <memory>

class QAction;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QToolButton;
namespace Ui { class F_Erro; }

class TF_Erro : public QDialog {
    Q_OBJECT
public:
    explicit TF_Erro(QWidget* parent = nullptr);
    ~TF_Erro() override;

    // Components of the design (see carregarDesenho).
    QLabel* Image1 = nullptr;
    QToolButton* SpeedButton1 = nullptr;
    QLabel* Image2 = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QAction* Copiarinformaestcnicas1 = nullptr;
    QAction* Fechar1 = nullptr;

    // Published handlers.
    void SpeedButton1Click(QObject* sender);
    // The handler of unhandled errors. Only E's message counts. Its own
    // database work is not guarded: a failure leaves it (see
    // errors::installTranslate for how that is shown).
    void Translate(QObject* sender, const std::exception& E);
    void Copiarinformaestcnicas1Click(QObject* sender);

    // The pictures of the design, drawn here: the background with the
    // product's band and the exclamation mark.
    static QPixmap fundo();
    static QPixmap exclamacao();

    // Builds the design once; the first show (or the first error, which
    // fills it before showing) does it. Until then the components are null.
    void carregarDesenho();

    void setVisible(bool visible) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void contabilizacao();

    std::unique_ptr<Ui::F_Erro> ui;
    // Raw message of the last error of the ordinary path.
    QString sMensagemTecnica;
};

inline QPointer<TF_Erro> F_Erro;

namespace errors {

// Start-up: F_Erro, owned by the module's application object.
void createErrorDialog();
// DBSync: F_Erro's Translate becomes the handler of unhandled errors. An
// error inside Translate itself is shown in the toolkit's box, in
// Portuguese, never through Translate again; with no database attached (or
// F_Erro gone) errors take the toolkit's box.
void installTranslate();
// LibExit: the variable is cleared, then the dialog destroyed.
void releaseErrorDialog();

// What lists the recorded accounting inconsistencies for a "CTB_ONLINE"
// error, between their recording and their clearing: the system's window,
// which sits above this dialog, so the module sets it at start-up. Unset,
// the inconsistencies are recorded and cleared with nothing shown. What it
// raises goes on after the clearing.
using ListaInconsistencias = std::function<void()>;
void setListaInconsistencias(ListaInconsistencias lista);
ListaInconsistencias& listaInconsistencias();

} // namespace errors
