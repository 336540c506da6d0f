#pragma once
// TF_PesquisaGlobal: the system's general pick-a-row dialog. The caller
// fills Query (comparing its searched column, upper-cased, with the
// parameter WordSearch by LIKE when the word search is offered), sets
// ResultField and WordSearch and calls Open, which returns the chosen row's
// field ResultField (null on cancel); GetResults gives the other fields of
// the last row confirmed. A click on a column title sorts by that column,
// ascending and descending in turn.
#include "dialogs/C_Global_Form5.h"

#include <QPointer>
#include <QVariant>
#include <QVariantList>

class QAction;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QRadioButton;
class QToolButton;
namespace controls { class TDBGrid; }
namespace data { class Query; }

namespace dialogs {

class TF_PesquisaGlobal : public TF_Global_Form5 {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal(QWidget* owner = nullptr);
    ~TF_PesquisaGlobal() override;

    // Set by the caller before Open.
    int ResultField = 1;        // 1-based field of the value Open returns
    bool WordSearch = true;     // offer the search panel and drive :WordSearch

    QVariant Open();
    // index: 1-based, within the fields of the last confirmed row.
    QVariant GetResults(int index) const;

    // Components of the design, made at the first show (carregarDesenho);
    // Query (and the settings above) exist from the start.
    QToolButton* B_OK = nullptr;
    QToolButton* B_Cancela = nullptr;
    QFrame* Panel1 = nullptr;
    QLabel* Label1 = nullptr;
    QRadioButton* RadioButton1 = nullptr;
    QRadioButton* RadioButton2 = nullptr;
    QRadioButton* RadioButton3 = nullptr;
    QLineEdit* Word_Search = nullptr;
    QToolButton* B_Pesquisa = nullptr;
    controls::TDBGrid* DBGrid1 = nullptr;
    data::Query* Query = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QAction* Pesquisar1 = nullptr;
    QAction* OK1 = nullptr;
    QAction* Cancela1 = nullptr;
    QMenu* PopupMenu2 = nullptr;
    QAction* Pesquisar2 = nullptr;

    // Published handlers.
    void B_PesquisaClick(QObject* sender);
    void B_OKClick(QObject* sender);
    void B_CancelaClick(QObject* sender);
    void FormShow(QObject* sender) override;
    void DBGrid1DblClick(QObject* sender);
    void Pesquisar1Click(QObject* sender);
    void OK1Click(QObject* sender);
    void Cancela1Click(QObject* sender);
    void Pesquisar2Click(QObject* sender);
    void DBGrid1TitleClick(int column);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void montarDesenho() override;

private:
    void definirPadrao();

    QVariantList Results;
};

} // namespace dialogs

inline QPointer<dialogs::TF_PesquisaGlobal> F_PesquisaGlobal;
