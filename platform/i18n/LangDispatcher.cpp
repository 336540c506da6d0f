#include "platform/i18n/LangDispatcher.h"

namespace i18n {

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
