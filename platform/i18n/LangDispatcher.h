#pragma once
// The module's language switch: 1 Portuguese, 2 Spanish, 3 English. Every
// window's LangComponent follows it.
#include <QObject>
#include <QStringList>
#include <memory>

class QTranslator;

namespace i18n {

class LangDispatcher : public QObject {
    Q_OBJECT
public:
    explicit LangDispatcher(QObject* parent = nullptr);
    ~LangDispatcher() override;

    const QStringList& languages() const { return languages_; }
    int activeLanguage() const { return active_; }
    // Setting the active number again does nothing; another number
    // re-translates every window that follows this dispatcher.
    void setActiveLanguage(int language);

    // Qt's own texts (the print, page set-up and file dialogs, key names in
    // menus, the command line parser) and the texts the module's classes
    // name through tr() follow the active language too: a translator of
    // them is added to the application's while the dispatcher lives, in
    // front of whatever translators the host installed (Qt's in the host's
    // language among them), and answers nothing else.
    void setLoadsQtCatalogue(bool loads);

    // The module's dispatcher, which every window's translation component
    // follows; set by the data module while it lives.
    static LangDispatcher* main();
    static void setMain(LangDispatcher* dispatcher);

signals:
    void languageChanged(int language);

private:
    void loadQtCatalogue();

    QStringList languages_;
    int active_ = 1;
    bool loadsQt_ = false;
    std::unique_ptr<QTranslator> qt_;
};

} // namespace i18n
