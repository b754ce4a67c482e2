/*
 * Gathers the snapshot's records and ages into the inputs of the shared assumptions table, then
 * has placeAssumptions fill a fresh page under the standard header.
 */
#include "reports/detail/AssumptionRows.h"
#include "reports/detail/rptDetailReport.h"

using namespace BKS_Shorts;

PagePtr rptDetailReport::Assumptions()
{
    PagePtr page = newPage();
    AddPageHeader(*page, QStringLiteral("Personal Information & Assumptions"));

    const ReportSnapshot& s = m_snapshot;
    assumptions::AssumptionInputs inputs;
    inputs.couple = s.spouse.exists();
    // The current ages printed are the plan aggregate's; the "N/A" test takes
    // the ages computed from the birth dates.
    auto shownAge = [&s](int person) -> std::optional<qint64> {
        // Without the ages the value stays unset, and placing the "Current Age:" row raises.
        if (!s.qvAge)
            return std::nullopt;
        return (*s.qvAge)[static_cast<std::size_t>(person)];
    };
    inputs.client = { &s.client, &s.socSec0, &s.pension0, shownAge(0), s.gAge[0] };
    // Filled even without a spouse; these pointers are never null, so inputs.couple alone keeps
    // them from being read.
    inputs.spouse = { &s.spouse, &s.socSec1, &s.pension1, shownAge(1), s.gAge[1] };
    inputs.plan = &s.plan;
    inputs.settings = &s.settings;

    assumptions::placeAssumptions(*page,
        { .left = kLeftMarginPt,
            .top = kRowStartPt + 15,
            .right = kPageWidthPt - kRightMarginPt,
            .body = oDefaultStyle,
            .subtitle = oSubtitleStyle,
            .subtitleUnderlined = oSubtitleUStyle },
        inputs);
    return page;
}
