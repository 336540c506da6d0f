#pragma once
// A window's translation component: the window's translatable properties
// with their Portuguese source texts. Spanish and English come from the
// compiled Qt Linguist catalogues (context: the window's class name).
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <vector>

namespace i18n {

class LangDispatcher;

class LangComponent : public QObject {
    Q_OBJECT
public:
    // The component belongs to its window (parent) and follows dispatcher.
    // Without one it follows the module's dispatcher from when there is one
    // (the module-wide dialogs are made before the data module that holds
    // it); until then the texts stay in Portuguese.
    LangComponent(QObject* window, const QString& context, LangDispatcher* dispatcher);

    // Registers a property (e.g. "text", "toolTip", "windowTitle") whose
    // Portuguese text is source, and shows it in the current language. The
    // same object and property again replace the earlier entry.
    void add(QObject* object, const char* property, const QString& source);
    // The same, the property's present text (the design's, in Portuguese)
    // being the source; a property registered before keeps its source.
    void add(QObject* object, const char* property);
    // A text that is no property of its own (a list's item, a grid's
    // column title): setter shows it, while object lives.
    using Setter = std::function<void(const QString&)>;
    void add(QObject* object, Setter setter, const QString& source);

    int language() const { return language_; }
    void setLanguage(int language);
    QString translate(const QString& source) const { return translate(context_, source, language_); }

    // The text of source in a language (1 Portuguese: source itself); a
    // text with no translation stays as it is.
    static QString translate(const QString& context, const QString& source, int language);

private:
    friend class LangDispatcher;
    // Called by LangDispatcher::setMain: the components made without a
    // dispatcher follow the module's new one.
    static void followMain(LangDispatcher* dispatcher);

    struct Entry {
        QPointer<QObject> object;
        QByteArray property;
        QString source;
        Setter setter;
    };
    void apply(const Entry& e) const;

    QString context_;
    int language_ = 1;
    std::vector<Entry> entries_;
};

} // namespace i18n
