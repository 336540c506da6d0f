#include "platform/i18n/LangDispatcher.h"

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

void LangDispatcher::setActiveLanguage(int language)
{
    if (language == active_)
        return;
    active_ = language;
    emit languageChanged(language);
}

} // namespace i18n
