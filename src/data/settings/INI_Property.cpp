/*
 * Adds and strips the blank-line entries of a comment list, and decides whether a stored value
 * means yes; keys and sections share the two list helpers.
 */
#include "data/settings/INI_Property.h"

namespace ini_detail {

void appendSpaces(QStringList& list, qint64 count)
{
    for (qint64 i = 0; i < count; ++i)
        list.append(QString());
}

void removeSpaces(QStringList& list)
{
    if (list.isEmpty())
        return;
    QStringList kept;
    for (const QString& entry : std::as_const(list)) {
        if (!entry.isEmpty())
            kept.append(entry);
    }
    list = kept;
}

} // namespace ini_detail

void INI_Property::AddSpace(qint64 count)
{
    ini_detail::appendSpaces(PostComments, count);
}

void INI_Property::ClearSpaces()
{
    ini_detail::removeSpaces(PostComments);
}

bool INI_Property::Yes() const
{
    // Text is judged first, so " yes" counts through its first letter after trimming; a nil value
    // is answered before the numeric and boolean conversions.
    const QString text = Value.toString().trimmed();
    if (!text.isEmpty() && text.at(0).toUpper() == QLatin1Char('Y'))
        return true;
    if (Value.isNil())
        return false;
    if (Value.toInt64() == 1)
        return true;
    return Value.toBool();
}
