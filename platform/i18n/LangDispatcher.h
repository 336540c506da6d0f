#pragma once
// The module's language switch: 1 Portuguese, 2 Spanish, 3 English. Every
// window's LangComponent follows it.
#include <QObject>
#include <QStringList>

namespace i18n {

class LangDispatcher : public QObject {
    Q_OBJECT
public:
    explicit LangDispatcher(QObject* parent = nullptr);

    const QStringList& languages() const { return languages_; }
    int activeLanguage() const { return active_; }
    // Setting the active number again does nothing; another number
    // re-translates every window that follows this dispatcher.
    void setActiveLanguage(int language);

    // The module's dispatcher, which every window's translation component
    // follows; set by the data module while it lives.
    static LangDispatcher* main();
    static void setMain(LangDispatcher* dispatcher);

signals:
    void languageChanged(int language);

private:
    QStringList languages_;
    int active_ = 1;
};

} // namespace i18n
