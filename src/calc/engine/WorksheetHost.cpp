#include "calc/engine/WorksheetHost.h"

namespace calc {

QString HeadlessWorksheetHost::fieldText(WorksheetField field) const
{
    const auto it = fields.find(field);
    return it == fields.end() ? QString() : it->second;
}

} // namespace calc
