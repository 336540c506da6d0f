/*
 * Parses an INI file into one hash per section and answers lookups from the selected one, or with
 * the caller's built-in text. Activation needs at least one loaded section, so loading comes
 * before setActive(true).
 */
#include "platform/i18n/Localizer.h"

#include "platform/core/Errors.h"

#include <QFile>
#include <QStringDecoder>
#include <algorithm>

namespace i18n {

void Localizer::loadFromFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw core::Error(QStringLiteral("Não foi possível ler o arquivo \"%1\": %2").arg(path, f.errorString()));
    const QByteArray bytes = f.readAll();
    // Such files come in UTF-8 or in the Windows code page of the site.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // Any invalid UTF-8 makes the whole file be read again as Latin-1, which accepts every byte.
    QString text = utf8.decode(bytes);
    if (utf8.hasError())
        text = QString::fromLatin1(bytes);

    QStringList names;
    std::vector<QHash<QString, QString>> sections;
    int lineNo = 0;
    for (QString line : text.split(QLatin1Char('\n'))) {
        ++lineNo;
        // Also strips the carriage return of Windows line ends.
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            names << line.mid(1, line.size() - 2).trimmed();
            sections.emplace_back();
            continue;
        }
        const int eq = line.indexOf(QLatin1Char('='));
        // Refuses a line with no "=", one with nothing before it, and an entry above the first
        // section.
        if (eq <= 0 || sections.empty())
            throw core::Error(QStringLiteral("Arquivo \"%1\" inválido na linha %2").arg(path).arg(lineNo));
        // Splits at the first "=": "a = b=c" stores " b=c" under "a". A repeated identifier keeps
        // its last text.
        sections.back().insert(line.left(eq).trimmed(), line.mid(eq + 1));
    }
    // Reached only when the whole file parsed, so a bad file leaves the earlier texts in place.
    names_ = names;
    sections_ = std::move(sections);
    // The new file may have fewer sections: index 2 becomes 1 when there are two.
    setLanguageIndex(index_);
}

void Localizer::setLanguageIndex(int index)
{
    index_ = sections_.empty() ? 0 : std::clamp(index, 0, int(sections_.size()) - 1);
}

QString Localizer::text(const QString& id, const QString& builtin) const
{
    if (!active_)
        return builtin;
    return sections_[size_t(index_)].value(id, builtin);
}

namespace {
const Localizer* g_mainLocalizer = nullptr;
}

const Localizer* Localizer::main() { return g_mainLocalizer; }
void Localizer::setMain(const Localizer* localizer) { g_mainLocalizer = localizer; }

} // namespace i18n
