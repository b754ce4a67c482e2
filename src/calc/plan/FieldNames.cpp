#include "calc/plan/FieldNames.h"

#include <QHash>
#include <QLatin1StringView>

namespace calc::plan {

const QString& fieldName(const char* name, bool spouse)
{
    struct Kept
    {
        QString name;
        QString spouse;
    };
    thread_local QHash<const char*, Kept> kept;
    Kept& entry = kept[name];
    // Kept by where the name lies; a text at that place that changed since is
    // made again.
    const QLatin1StringView text(name);
    if (entry.name != text) {
        entry.name = QString(text);
        entry.spouse = entry.name + QLatin1Char('1');
    }
    return spouse ? entry.spouse : entry.name;
}

} // namespace calc::plan
