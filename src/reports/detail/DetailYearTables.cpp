#include "reports/detail/DetailYearTables.h"

#include "calc/engine/WorksheetFigures.h"
#include "platform/Exceptions.h"

#include <cmath>

using namespace BKS_Shorts;

namespace detail_tables {

double projectionCell(const ReportSnapshot& snapshot, qint64 row, const QString& key)
{
    if (!snapshot.sCol)
        throw NilObjectException(QStringLiteral("The report has no projection."));
    return snapshot.sVal.value(row, snapshot.sCol->value(key));
}

double projectionCell(const ReportSnapshot& snapshot, qint64 row, calc::Col col)
{
    return projectionCell(snapshot, row, QString::fromLatin1(calc::columnKey(col)));
}

qint64 shownYears(const ReportSnapshot& snapshot)
{
    if (!snapshot.sCol)
        return 0;
    return calc::shownYears(snapshot.sVal, *snapshot.sCol, snapshot.projectionPlan.EndIllustrationAge);
}

qint64 clientAge(const ReportSnapshot& snapshot, qint64 row)
{
    return static_cast<qint64>(std::trunc(projectionCell(snapshot, row, calc::Col::age0)));
}

bool retirementBeginsIn(const ReportSnapshot& snapshot, qint64 row, qint64 age)
{
    const ReportSnapshot::ProjectionPlan& plan = snapshot.projectionPlan;
    if (age == plan.clientRetAge)
        return true;
    return plan.hasSpouse && projectionCell(snapshot, row, calc::Col::age1) == plan.spouseRetAge;
}

ItemPtr shadingBar(double width, double height)
{
    auto style = newStyleSet();
    style->FillColor = QColor(225, 225, 225);
    style->LineColor = QColor(225, 225, 225);
    return std::make_shared<RectItem>(0, 0, width, height, style);
}

double widthAt(const std::vector<double>& widths, std::size_t index)
{
    if (index >= widths.size())
        throw OutOfBoundsException(QStringLiteral("No width for column %1 of %2.").arg(index).arg(widths.size()));
    return widths[index];
}

} // namespace detail_tables
