#pragma once
// TF_Global_Form5: the common look of the system's ordinary windows, a white
// tool bar across the top. Its behaviour is the window bases' shared one
// (controls::FormBase: Create, FormShow, guarded commands), with the
// dialog's own Esc; TF_Single_Form5 and TF_Consult_Form5 build on it, each
// level adding its design (its own .ui) to the tool bar.
#include "controls/FormBase.h"
#include "controls/Glyphs.h"

#include <initializer_list>
#include <memory>

class QToolButton;
namespace Ui { class F_Global_Form5; }
namespace i18n { class LangComponent; }

namespace dialogs {

class TF_Global_Form5 : public controls::FormBase {
    Q_OBJECT
public:
    explicit TF_Global_Form5(QWidget* owner = nullptr);
    ~TF_Global_Form5() override;

    // Where a derived design places its controls, below the tool bar.
    QWidget* ClientArea() const;
    // Appends a level's tool-bar items (a widget laid out left to right).
    void addToolBarItems(QWidget* items);
    // Appends one tool-bar button of the common look, caption under glyph.
    QToolButton* addToolBarButton(const QString& name, const QString& text, controls::Glyph glyph, QSize size);

    // The caption, translated like the bases' texts when it has a translation.
    void setCaption(const QString& caption);

    // Builds the design of a window that makes it at its first show
    // (montarDesenho), once; the first show does it, and a caller that fills
    // the window before showing it calls it first.
    void carregarDesenho();
    void setVisible(bool visible) override;

    // The translation component of the window: the Portuguese texts of every
    // level, in Spanish and English through the module's catalogues.
    i18n::LangComponent* siLang() const { return siLang_; }
    // Hands siLang the caption and, when it has one, the tool tip of each
    // object as the design gave them.
    void traduzirDesenho(std::initializer_list<QObject*> objetos);

protected:
    // A design too heavy for the moment the window is made: the module makes
    // its search dialogs at start-up, and their widgets, fonts and glyphs
    // would keep the host waiting there. Until it has run, the components it
    // makes are null.
    virtual void montarDesenho() {}

private:
    std::unique_ptr<Ui::F_Global_Form5> ui;
    bool desenhoCarregado_ = false;
    i18n::LangComponent* siLang_ = nullptr;
};

} // namespace dialogs
