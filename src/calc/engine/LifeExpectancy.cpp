#include "calc/engine/WorksheetCalc.h"

#include "platform/Exceptions.h"

namespace calc {

void WorksheetCalc::EnforceLifeExpectancy()
{
    WorksheetHost& grid = *m_host;
    const auto numberIn = [&](Col col, std::int64_t row) {
        return Variant::leadingNumber(grid.gridCellText(checkedColumn(col), row));
    };

    const auto cutRow = [&]() -> std::int64_t {
        if (grid.gridRows() <= 3)
            return 0;
        const double endAge = m_plan->field(PlanRecord::gPlan, QStringLiteral("EndIllustrationAge")).toDouble();
        const double retAge = m_plan->field(PlanRecord::gClient, QStringLiteral("RetAge")).toDouble();
        if (!(endAge > retAge))
            return 0;
        const std::int64_t lastYearRow = grid.gridRows() - 2;
        // The younger person at the end of the grid decides.
        Col ageColumn = Col::age0;
        if (m_plan->hasSpouse() && numberIn(Col::age1, lastYearRow) < numberIn(Col::age0, lastYearRow))
            ageColumn = Col::age1;
        std::int64_t cut = 0;
        for (std::int64_t i = 2; i <= grid.gridRows() - 2; ++i) {
            if (numberIn(ageColumn, i) == endAge)
                cut = i;
        }
        return cut;
    };

    const std::int64_t cut = cutRow();
    if (cut > 1) {
        while (cut < grid.gridRows() - 2) {
            const std::int64_t before = grid.gridRows();
            grid.gridRemoveRow(before - 2);
            if (grid.gridRows() >= before)
                break; // a grid that keeps its rows must not hang the window
        }
        // The grid's first row is hidden, so grid row `cut` shows the
        // table's row cut - 1: the table keeps the years the grid keeps, and
        // the rows that stay keep their values.
        sVal.resize(cut - 1, standardColumnCount());
    }
    grid.gridInvalidate();
}

} // namespace calc
