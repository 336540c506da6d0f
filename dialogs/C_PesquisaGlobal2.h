#pragma once
// The predicate search dialogs: the caller hands over a whole SELECT, the
// dialog wraps it as a sub-query and lets the user filter on any column
// with an operator and a value, and sort by any column title. The filter
// and the sort are held in the statement by the marker lines (SqlClauses.h);
// each rewrite replaces only its own part. A typed value reaches the
// statement only as a string literal, a column only as a quoted identifier
// of the query's own fields.
//
// TF_PesquisaPredicado holds what the two variants share;
// TF_PesquisaGlobal2 and TF_PesquisaGlobal5 (C_PesquisaGlobal5.h) set
// their layout, operator lists and keys.
#include "dialogs/C_Global_Form5.h"
#include "platform/data/Statement.h"

#include <QPointer>
#include <QVariant>

class QAction;
class QComboBox;
class QFrame;
class QLineEdit;
class QMenu;
class QRadioButton;
class QToolButton;
namespace controls { class TDBGrid; }
namespace data { class Query; }

namespace dialogs {

enum pgStyle { pgSingle, pgWordSearch };

class TF_PesquisaPredicado : public TF_Global_Form5 {
    Q_OBJECT
public:
    ~TF_PesquisaPredicado() override;

    // The comparison part of a filter line (SqlClauses.h).
    static QString Predicado(const QString& operador, const QString& valor);

    // Components of the design, made by Open or the first show
    // (carregarDesenho); Query and Tag exist from the start.
    QToolButton* B_OK = nullptr;
    QToolButton* B_Cancela = nullptr;
    QFrame* Panel1 = nullptr;
    QComboBox* ComboBox1 = nullptr;
    QComboBox* ComboBox2 = nullptr;
    QLineEdit* Word_Search = nullptr;
    QRadioButton* RadioMaiuscula = nullptr;
    QRadioButton* RadioMinuscula = nullptr;
    QRadioButton* RadioIdentico = nullptr;
    controls::TDBGrid* DBGrid1 = nullptr;
    data::Query* Query = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QAction* Pesquisar1 = nullptr;
    QAction* OK1 = nullptr;
    QAction* Cancela1 = nullptr;
    QMenu* PopupMenu2 = nullptr;
    QAction* Localizar1 = nullptr;
    // 1 while the search panel is offered (variant 5).
    int Tag = 0;

    // Published handlers.
    void B_OKClick(QObject* sender);
    void B_CancelaClick(QObject* sender);
    void DBGrid1DblClick(QObject* sender);
    void Pesquisar1Click(QObject* sender);
    void OK1Click(QObject* sender);
    void Cancela1Click(QObject* sender);
    void Localizar1Click(QObject* sender);
    void DBGrid1TitleClick(int column);
    void FormShow(QObject* sender) override = 0;

protected:
    enum class Variante { Dois, Cinco };
    TF_PesquisaPredicado(Variante variante, QWidget* owner);

    // Open's steps; orderField only in variant 5.
    QVariant abrir(const data::Statement& sql, int ResultField, int DefaultField, int DefaultOperator, pgStyle Style,
                   const QString& orderField);
    // The search of either variant (B_PesquisaClick, B_LocalizaClick).
    void pesquisar();
    // The search button of the variant.
    QToolButton* botaoPesquisa() const { return botao_; }
    void montarDesenho() override;
    // The variant's part of the design, once the shared part is built.
    virtual void completarDesenho() = 0;

    void keyPressEvent(QKeyEvent* event) override;

private:
    const Variante variante_;
    QToolButton* botao_ = nullptr;
};

class TF_PesquisaGlobal2 : public TF_PesquisaPredicado {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal2(QWidget* owner = nullptr);

    // SQL: a whole SELECT (the same text in both dialects, or one each);
    // indexes 1-based. The chosen row's field ResultField, or null.
    QVariant Open(const QString& SQL, int ResultField, int DefaultField, int DefaultOperator, pgStyle Style);
    QVariant Open(const data::Statement& SQL, int ResultField, int DefaultField, int DefaultOperator, pgStyle Style);

    QToolButton* B_Pesquisa = nullptr;

    void B_PesquisaClick(QObject* sender);
    void FormShow(QObject* sender) override;

protected:
    void completarDesenho() override;
};

} // namespace dialogs

inline QPointer<dialogs::TF_PesquisaGlobal2> F_PesquisaGlobal2;
