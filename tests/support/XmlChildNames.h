#pragma once
// The element names under the root of an XML text, in document order: what
// a serialised object wrote, member by member.
#include <QString>
#include <QStringList>
#include <pugixml.hpp>

inline QStringList childNames(const QString& xml)
{
    pugi::xml_document doc;
    doc.load_string(xml.toUtf8().constData());
    QStringList names;
    for (const pugi::xml_node& c : doc.document_element().children())
        names << QString::fromUtf8(c.name());
    return names;
}
