#include "platform/i18n/LangDispatcher.h"
#include "platform/i18n/LangComponent.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace i18n {

namespace {
LangDispatcher* g_mainDispatcher = nullptr;

// The texts the application's translators are asked for that are the
// module's business, in the module's language, in front of whatever
// translators the host installed: Qt asks them from the last installed down
// and takes the first answer.
// - Qt's own texts (print and file dialogs, key names). Debian's English
//   catalogue of Qt is empty: without an answer of ours for every text of
//   Qt, a Portuguese host would show Portuguese dialogs to an English user.
//   Which texts are Qt's is known from the fullest catalogue of Qt
//   (Brazilian Portuguese); a text with no translation in the language
//   shows Qt's English source.
// - The module's classes that name their texts through tr() (the viewer's
//   page count, the progress window), from the module's own catalogue.
class ModuleTexts : public QTranslator {
public:
    bool load(int language)
    {
        const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
        if (!known_.load(QStringLiteral("qtbase_pt_BR"), folder))
            return false;
        language_ = language;
        if (language == 2)
            (void)qt_.load(QStringLiteral("qtbase_es"), folder);
        else if (language != 3)
            (void)qt_.load(QStringLiteral("qtbase_pt_BR"), folder);
        return true;
    }

    QString translate(const char* context, const char* sourceText, const char* disambiguation,
                      int n) const override
    {
        if (qstrncmp(context, "rpt::", 5) == 0 || qstrncmp(context, "report_framework::", 18) == 0) {
            const QString source = QString::fromUtf8(sourceText);
            const QString t = LangComponent::translate(QString::fromLatin1(context), source, language_);
            return t == source ? QString() : t;
        }
        if (known_.translate(context, sourceText, disambiguation, n).isEmpty())
            return {};
        // The key that ends a line is Enter on the users' keyboards, in
        // every language, whatever name Qt's catalogue gives it.
        if (qstrcmp(context, "QShortcut") == 0 && qstrcmp(sourceText, "Return") == 0)
            return language_ == 2 ? QStringLiteral("Intro") : QStringLiteral("Enter");
        const QString t = qt_.isEmpty() ? QString() : qt_.translate(context, sourceText, disambiguation, n);
        return t.isEmpty() ? QString::fromUtf8(sourceText) : t;
    }

    bool isEmpty() const override { return false; }

private:
    int language_ = 1;
    QTranslator known_;
    QTranslator qt_;
};
} // namespace

LangDispatcher* LangDispatcher::main() { return g_mainDispatcher; }
void LangDispatcher::setMain(LangDispatcher* dispatcher)
{
    g_mainDispatcher = dispatcher;
    LangComponent::followMain(dispatcher);
}

LangDispatcher::LangDispatcher(QObject* parent)
    : QObject(parent),
      languages_{QStringLiteral("Portuguese"), QStringLiteral("Spanish"), QStringLiteral("English")}
{
}

LangDispatcher::~LangDispatcher()
{
    setLoadsQtCatalogue(false);
}

void LangDispatcher::setActiveLanguage(int language)
{
    if (language == active_)
        return;
    active_ = language;
    loadQtCatalogue();
    emit languageChanged(language);
}

void LangDispatcher::setLoadsQtCatalogue(bool loads)
{
    loadsQt_ = loads;
    loadQtCatalogue();
}

void LangDispatcher::loadQtCatalogue()
{
    if (qt_) {
        if (QCoreApplication::instance())
            QCoreApplication::removeTranslator(qt_.get());
        qt_.reset();
    }
    if (!loadsQt_ || !QCoreApplication::instance())
        return;
    // Numbers outside 1-3 show Portuguese, as the windows do.
    auto t = std::make_unique<ModuleTexts>();
    if (t->load(active_)) {
        QCoreApplication::installTranslator(t.get());
        qt_ = std::move(t);
    }
}

} // namespace i18n
