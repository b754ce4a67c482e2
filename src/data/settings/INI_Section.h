#pragma once

#include "data/settings/INI_Property.h"
#include "platform/CIDictionary.h"

#include <QStringList>

#include <memory>
#include <vector>

// One section of a settings file: the comment on its header line, the comment
// lines before its first key, and its keys in file order (letter case ignored).
class INI_Section
{
public:
    INI_Section() = default;

    QString LineComment;
    QStringList PostComments;
    CIDictionary<INI_PropertyPtr> Properties;

    // Appends count spaces to the PostComments of the last key; raises
    // OutOfBoundsException when the section has no key and count is 1 or more.
    void AddEndSpace(qint64 count);
    void AddSpace(qint64 count);
    std::vector<INI_PropertyPtr> AllAttributes() const;
    // The key's property, added empty at the end when the key is absent.
    INI_PropertyPtr Attribute(const QString& key);
    QStringList AttributeList() const;
    void ClearAttributeSpaces();
    void ClearSpaces();
    bool HasAttribute(const QString& key) const;
    bool HasAttributes(const QStringList& keys) const;
    // The last key's property; raises OutOfBoundsException on a section without keys.
    INI_PropertyPtr LastAttribute();
    // Removes the key; an absent key is passed over.
    void RemoveAttribute(const QString& key);
};

using INI_SectionPtr = std::shared_ptr<INI_Section>;
