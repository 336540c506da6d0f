#include "platform/i18n/LangDispatcher.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace i18n {

namespace {
LangDispatcher* g_main = nullptr;
}

LangDispatcher* LangDispatcher::main() { return g_main; }
void LangDispatcher::setMain(LangDispatcher* dispatcher) { g_main = dispatcher; }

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
    const char* name = active_ == 2 ? "qt_es" : active_ == 3 ? "qt_en" : "qt_pt_BR";
    auto t = std::make_unique<QTranslator>();
    if (t->load(QString::fromLatin1(name), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(t.get());
        qt_ = std::move(t);
    }
}

} // namespace i18n
