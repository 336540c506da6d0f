/*
 * Keeps each translatable text as an entry of object, target and Portuguese source. Adding an
 * entry shows it at once; setLanguage shows all of them again, translating from the stored source
 * and not from the text on display, so repeated switches lose nothing. Components made without a
 * dispatcher wait in a shared list until followMain connects them and hands them its language.
 */
#include "platform/i18n/LangComponent.h"

#include "platform/i18n/LangDispatcher.h"

#include <QTranslator>
#include <QVariant>
#include <array>
#include <memory>

namespace i18n {

namespace {
// One catalogue per language, loaded on first use. Not installed in the
// application: the host's own texts are none of the module's business.
QTranslator* catalogue(int language)
{
    static std::array<std::unique_ptr<QTranslator>, 4> loaded;
    // Remembers failed loads too, so a missing catalogue is looked for once and not again for
    // every text.
    static std::array<bool, 4> tried{};
    // Language 1 and unknown numbers have no catalogue; the null makes translate() return the
    // source.
    if (language < 2 || language > 3)
        return nullptr;
    if (!tried[size_t(language)]) {
        tried[size_t(language)] = true;
        auto t = std::make_unique<QTranslator>();
        const QString file = language == 2 ? QStringLiteral(":/i18n/abt050_es.qm")
                                           : QStringLiteral(":/i18n/abt050_en.qm");
        if (t->load(file))
            loaded[size_t(language)] = std::move(t);
    }
    return loaded[size_t(language)].get();
}
// The components made without a dispatcher, which follow the module's.
std::vector<QPointer<LangComponent>>& followersOfMain()
{
    static std::vector<QPointer<LangComponent>> followers;
    return followers;
}
} // namespace

LangComponent::LangComponent(QObject* window, const QString& context, LangDispatcher* dispatcher)
    : QObject(window), context_(context)
{
    setObjectName(QStringLiteral("siLang_") + window->objectName());
    if (dispatcher) {
        language_ = dispatcher->activeLanguage();
        connect(dispatcher, &LangDispatcher::languageChanged, this, &LangComponent::setLanguage);
    } else {
        auto& followers = followersOfMain();
        // A destroyed component leaves a null pointer behind; dropping these here keeps the list
        // from growing with each window opened and closed.
        std::erase_if(followers, [](const QPointer<LangComponent>& c) { return c.isNull(); });
        followers.emplace_back(this);
    }
}

void LangComponent::followMain(LangDispatcher* dispatcher)
{
    if (!dispatcher)
        return;
    auto& followers = followersOfMain();
    std::erase_if(followers, [](const QPointer<LangComponent>& c) { return c.isNull(); });
    for (const QPointer<LangComponent>& c : followers) {
        // Followers stay in the list, so a second call with the same dispatcher meets them again;
        // without UniqueConnection each change would then re-translate them twice.
        connect(dispatcher, &LangDispatcher::languageChanged, c.data(), &LangComponent::setLanguage,
                Qt::UniqueConnection);
        // The dispatcher may have left Portuguese before this connection, and no signal will
        // repeat that change.
        c->setLanguage(dispatcher->activeLanguage());
    }
}

QString LangComponent::translate(const QString& context, const QString& source, int language)
{
    QTranslator* t = catalogue(language);
    if (!t)
        return source;
    const QString text = t->translate(context.toUtf8().constData(), source.toUtf8().constData());
    // QTranslator answers an unknown text with an empty string.
    return text.isEmpty() ? source : text;
}

void LangComponent::apply(const Entry& e) const
{
    // The object may have been destroyed since it was registered; its entry stays and does
    // nothing, and its setter is not called.
    if (!e.object)
        return;
    if (e.setter)
        e.setter(translate(e.source));
    else
        e.object->setProperty(e.property.constData(), QVariant(translate(e.source)));
}

void LangComponent::add(QObject* object, const char* property, const QString& source)
{
    // A derived design that sets the same property again replaces the entry.
    for (Entry& e : entries_)
        if (e.object == object && !e.setter && e.property == property) {
            e.source = source;
            apply(e);
            return;
        }
    entries_.push_back({object, QByteArray(property), source, {}});
    apply(entries_.back());
}

void LangComponent::add(QObject* object, const char* property)
{
    // Once registered, the property shows a translation: its source stays.
    for (const Entry& e : entries_)
        if (e.object == object && !e.setter && e.property == property)
            return;
    add(object, property, object->property(property).toString());
}

void LangComponent::add(QObject* object, Setter setter, const QString& source)
{
    // Setters cannot be compared, so nothing is replaced here: two entries for the same text both
    // run, the later one last.
    entries_.push_back({object, QByteArray(), source, std::move(setter)});
    apply(entries_.back());
}

void LangComponent::setLanguage(int language)
{
    // Must come before the loop, as apply() translates into language_.
    language_ = language;
    for (const Entry& e : entries_)
        apply(e);
}

} // namespace i18n
