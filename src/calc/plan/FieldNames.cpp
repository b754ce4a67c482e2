#include "calc/plan/FieldNames.h"

#include <QLatin1StringView>

#include <unordered_map>

namespace calc::plan {

const QString& fieldName(const char* name, bool spouse)
{
    struct Kept
    {
        QString name;
        QString spouse;
    };
    // Entries stay where they are as others join, so a name handed out stays
    // valid while more are looked up.
    thread_local std::unordered_map<const char*, Kept> kept;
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
