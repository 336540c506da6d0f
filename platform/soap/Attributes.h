#pragma once
// The attribute texts of registrations: [ReturnName="return"],
// [Namespace="urn:x"], [ArrayItemName="fields"] and the combined
// [Namespace="urn:x", ArrayItemName="fields"].
#include <QString>

namespace soap {

struct Attributes {
    QString returnName;
    QString ns;
    QString arrayItemName;
};

QString returnNameAttribute(const QString& name);
// Empty when both are empty; namespace first when both are given.
QString paramAttribute(const QString& ns, const QString& arrayItemName);

// Reads the attributes it knows from a text; unknown words are ignored,
// an empty or malformed text gives empty attributes.
Attributes parseAttributes(QStringView text);

} // namespace soap
