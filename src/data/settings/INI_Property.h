#pragma once

#include "platform/Variant.h"

#include <QString>
#include <QStringList>

#include <memory>

// One key line of a settings file: its value, the comment on its line and the
// comment lines that follow it. An empty entry of PostComments is a "space",
// written as a blank line.
class INI_Property
{
public:
    QString LineComment;
    QStringList PostComments;
    // The reader always stores text; writers may store any value, whose text form is written.
    Variant Value;

    // Appends count spaces; nothing for a count below 1.
    void AddSpace(qint64 count);
    // Removes the entries that are exactly empty.
    void ClearSpaces();
    // Whether the value reads as yes: text beginning with "y"/"Y", the whole number 1, or true.
    bool Yes() const;
};

using INI_PropertyPtr = std::shared_ptr<INI_Property>;

namespace ini_detail {
void appendSpaces(QStringList& list, qint64 count);
void removeSpaces(QStringList& list);
} // namespace ini_detail
