/*
 * Builders for the type entries of a binding table. The first four each fill one TypeDef and leave
 * the fields that do not apply to its form empty; the pair helpers use them to append two entries
 * for one XML name, which Binding::Binding later resolves by internal name.
 */
#include "platform/soap/BindingDef.h"

namespace soap::def {

TypeDef cls(const QString& name, const QString& ns, std::vector<MemberDef> members,
            const QString& externalName, const QString& base)
{
    TypeDef t;
    t.form = TypeDef::Form::Class;
    t.name = name;
    t.ns = ns;
    t.externalName = externalName;
    t.base = base;
    t.members = std::move(members);
    return t;
}

TypeDef arr(const QString& name, const QString& ns, const QString& item, const QString& externalName)
{
    TypeDef t;
    t.form = TypeDef::Form::Array;
    t.name = name;
    t.ns = ns;
    t.externalName = externalName;
    t.item = item;
    return t;
}

TypeDef enm(const QString& name, const QString& ns, const QStringList& values, const QString& externalName)
{
    TypeDef t;
    t.form = TypeDef::Form::Enumeration;
    t.name = name;
    t.ns = ns;
    t.externalName = externalName;
    t.values = values;
    return t;
}

TypeDef alias(const QString& name, const QString& ns)
{
    TypeDef t;
    t.form = TypeDef::Form::Alias;
    t.name = name;
    t.ns = ns;
    return t;
}

QString typeClassOf(const QString& name)
{
    return name + QLatin1Char('2');
}

// For the name "T" this appends T2 with external name T, then T with no external name and T2 as
// its base. The order matters, as Binding::Binding refuses a base that does not come earlier. The
// element class gets no members here because the base's are copied into it then.
void addPair(std::vector<TypeDef>& types, const QString& name, const QString& ns, std::vector<MemberDef> members,
             const QString& typeClass, const QString& elementClass)
{
    const QString typeName = typeClass.isEmpty() ? typeClassOf(name) : typeClass;
    const QString elementName = elementClass.isEmpty() ? name : elementClass;
    types.push_back(cls(typeName, ns, std::move(members), typeName == name ? QString() : name));
    types.push_back(cls(elementName, ns, {}, elementName == name ? QString() : name, typeName));
}

// Bases are only resolved for classes, so the element form repeats the item type instead of
// deriving from the type form.
void addArrayPair(std::vector<TypeDef>& types, const QString& name, const QString& ns, const QString& item,
                  const QString& typeForm, const QString& elementForm)
{
    const QString typeName = typeForm.isEmpty() ? typeClassOf(name) : typeForm;
    const QString elementName = elementForm.isEmpty() ? name : elementForm;
    types.push_back(arr(typeName, ns, item, typeName == name ? QString() : name));
    types.push_back(arr(elementName, ns, item, elementName == name ? QString() : name));
}

} // namespace soap::def
