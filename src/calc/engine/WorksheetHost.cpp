/*
 * Keeps a window's check marks and field texts as plain values for a run without a window. Taking
 * a window's state drops earlier texts first, and a field never set reads as empty text.
 */
#include "calc/engine/WorksheetHost.h"

namespace calc {

QString HeadlessWorksheetHost::fieldText(WorksheetField field) const
{
    const auto it = fields.find(field);
    return it == fields.end() ? QString() : it->second;
}

void HeadlessWorksheetHost::takeStateOf(const WorksheetHost& window)
{
    marks = window.menuMarks();
    fields.clear();
    for (WorksheetField field : { WorksheetField::txtAge,
             WorksheetField::txtRetAge,
             WorksheetField::txtEndIllustrationAge,
             WorksheetField::txtEffTaxRate,
             WorksheetField::txtEffTaxRateRet })
        fields[field] = window.fieldText(field);
}

} // namespace calc
