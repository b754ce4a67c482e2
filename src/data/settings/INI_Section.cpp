/*
 * Keeps a section's keys in order and hands out shared pointers to them, so a caller's change to a
 * property changes the section itself. Lookup through Attribute adds the key it misses, while
 * HasAttribute and HasAttributes leave the section as it is. Blank-line entries go either to the
 * section's own comments or, through LastAttribute, to those of its final key.
 */
#include "data/settings/INI_Section.h"

#include "platform/Exceptions.h"

void INI_Section::AddEndSpace(qint64 count)
{
    // Returns before LastAttribute, which would raise on a section without keys even though
    // nothing is to be added.
    if (count < 1)
        return;
    LastAttribute()->AddSpace(count);
}

void INI_Section::AddSpace(qint64 count)
{
    ini_detail::appendSpaces(PostComments, count);
}

std::vector<INI_PropertyPtr> INI_Section::AllAttributes() const
{
    std::vector<INI_PropertyPtr> out;
    out.reserve(static_cast<std::size_t>(Properties.count()));
    for (const auto& entry : Properties)
        out.push_back(entry.second);
    return out;
}

INI_PropertyPtr INI_Section::Attribute(const QString& key)
{
    if (INI_PropertyPtr* found = Properties.find(key))
        return *found;
    auto property = std::make_shared<INI_Property>();
    Properties.insert(key, property);
    return property;
}

QStringList INI_Section::AttributeList() const
{
    QStringList out;
    for (const auto& entry : Properties)
        out.append(entry.first);
    return out;
}

void INI_Section::ClearAttributeSpaces()
{
    for (const auto& entry : Properties)
        entry.second->ClearSpaces();
}

void INI_Section::ClearSpaces()
{
    ini_detail::removeSpaces(PostComments);
}

bool INI_Section::HasAttribute(const QString& key) const
{
    return Properties.hasKey(key);
}

bool INI_Section::HasAttributes(const QStringList& keys) const
{
    // An empty list of names gives true, since no name is missing.
    for (const QString& key : keys) {
        if (!Properties.hasKey(key))
            return false;
    }
    return true;
}

INI_PropertyPtr INI_Section::LastAttribute()
{
    if (Properties.isEmpty())
        throw OutOfBoundsException(QStringLiteral("The section has no keys."));
    return Properties.at(Properties.count() - 1).second;
}

void INI_Section::RemoveAttribute(const QString& key)
{
    Properties.remove(key);
}
