#pragma once
// Translator of the widget suite's own texts (buttons of date edits, grid
// hints...), fed by an optional INI file: one section per language, in file
// order, each with "identifier=text" lines.
#include <QHash>
#include <QString>
#include <QStringList>
#include <vector>

namespace i18n {

class Localizer {
public:
    // Reads the file; throws core::Error when it cannot be read or parsed.
    void loadFromFile(const QString& path);
    int languageCount() const { return int(sections_.size()); }
    const QStringList& languageNames() const { return names_; }

    // Selects a language by its 0-based number, clamped to those loaded.
    void setLanguageIndex(int index);
    int languageIndex() const { return index_; }

    void setActive(bool active) { active_ = active && !sections_.empty(); }
    bool isActive() const { return active_; }

    // The translated text of id, or builtin when inactive or unknown.
    QString text(const QString& id, const QString& builtin) const;

    // The localizer the module's widgets take their suite texts from (the
    // data module's); null when there is none.
    static const Localizer* main();
    static void setMain(const Localizer* localizer);

private:
    QStringList names_;
    std::vector<QHash<QString, QString>> sections_;
    int index_ = 0;
    bool active_ = false;
};

} // namespace i18n
