#pragma once
// Small helpers shared by the serialiser, the reader and the envelope code.
#include <QString>
#include <pugixml.hpp>
#include <string>

namespace soap::xml {

inline constexpr const char* kEnvelopeNs = "http://schemas.xmlsoap.org/soap/envelope/";
inline constexpr const char* kEncodingNs = "http://schemas.xmlsoap.org/soap/encoding/";
inline constexpr const char* kXsdNs = "http://www.w3.org/2001/XMLSchema";
inline constexpr const char* kXsiNs = "http://www.w3.org/2001/XMLSchema-instance";

inline std::string utf8(const QString& s) { return s.toStdString(); }
inline QString qstr(const char* s) { return QString::fromUtf8(s); }

// The name without its prefix.
inline QString localName(const pugi::xml_node& n)
{
    const QString name = qstr(n.name());
    const qsizetype colon = name.indexOf(QLatin1Char(':'));
    return colon < 0 ? name : name.mid(colon + 1);
}

// Value of an attribute matched by local name (any prefix), or null.
inline QString attributeByLocalName(const pugi::xml_node& n, QStringView local)
{
    for (const pugi::xml_attribute& a : n.attributes()) {
        const QString name = qstr(a.name());
        const qsizetype colon = name.indexOf(QLatin1Char(':'));
        if ((colon < 0 ? QStringView(name) : QStringView(name).mid(colon + 1)) == local
            && !name.startsWith(QLatin1String("xmlns")))
            return qstr(a.value());
    }
    return {};
}

inline bool isNil(const pugi::xml_node& n)
{
    const QString v = attributeByLocalName(n, u"nil");
    return v == QLatin1String("true") || v == QLatin1String("1");
}

} // namespace soap::xml
