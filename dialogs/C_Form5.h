#pragma once
// TF_Single_Form5: a simple window on TF_Global_Form5 with the "&Sair"
// button, Esc to close (through the context menu's Sair1) and the
// system-wide Enter rule, the window seeing every key first.
//
// Handlers are bound by name: each is a virtual operation, so a derived
// window's handler of the same name replaces the base one, and a derived
// handler that wants the base behaviour calls it first. Windows are made
// with Create<T>(), which runs FormCreate (controls::FormBase) once the whole
// design (the derived one included) is in place; an error of FormCreate
// leaves Create. FormDestroy runs while the whole window still exists, when
// it is released through the queue or by Destroy().
#include "dialogs/C_Global_Form5.h"

#include <memory>
#include <utility>

class QAction;
class QMenu;
class QToolButton;
namespace Ui { class F_Form5_ToolBar; }
namespace controls { class EnterRule; }

namespace dialogs {

class TF_Single_Form5 : public TF_Global_Form5 {
    Q_OBJECT
public:
    // Runs FormDestroy, then frees the window.
    static void Destroy(TF_Single_Form5* window);
    struct Deleter {
        void operator()(TF_Single_Form5* window) const { Destroy(window); }
    };

    // An error of FormCreate leaves Create, and the half-made window goes
    // (FormDestroy included): its caller's command ends there.
    template <class T = TF_Single_Form5, class... Args>
    static T* Create(Args&&... args)
    {
        return FormBase::Create<T>(std::forward<Args>(args)...);
    }

    explicit TF_Single_Form5(QWidget* owner = nullptr);
    ~TF_Single_Form5() override;

    // Components of the design.
    QToolButton* B_Sair = nullptr;
    QMenu* PopupMenu3 = nullptr;
    QAction* Sair1 = nullptr;

    // Published handlers (FormCreate and FormShow: controls::FormBase).
    virtual void B_SairClick(QObject* sender);
    // key: the character typed (13 for Enter); set it to 0 to consume it.
    virtual void FormKeyPress(QObject* sender, QChar& key);
    virtual void Sair1Click(QObject* sender);
    virtual void FormDestroy(QObject* sender);

protected:
    bool event(QEvent* event) override;
    void discardHalfMade() override;

private:
    void runFormDestroy();

    std::unique_ptr<Ui::F_Form5_ToolBar> ui;
    controls::EnterRule* enterRule_ = nullptr;
    bool destroyed_ = false;
};

} // namespace dialogs
