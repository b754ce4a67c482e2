/*
 * Builds the assumptions page from the snapshot, apart from the report's own document. PageSetup
 * and SetupStyles must have run on this report first, because the margins start at 0 and the style
 * sets start unset.
 */
#include "reports/cGraphReport.h"
#include "reports/detail/AssumptionRows.h"

using namespace BKS_Shorts;

PagePtr rptSavingsGraph::Assumptions()
{
    PagePtr page = newPage();
    AddHeader(*page, QStringLiteral("Personal Information & Assumptions"));

    // Both the ages printed and the "N/A" test take each person's current
    // age from the birth dates.
    const ReportSnapshot& s = m_snapshot;
    assumptions::AssumptionInputs inputs;
    inputs.couple = s.spouse.exists();
    inputs.client = { &s.client, &s.socSec0, &s.pension0, s.gAge[0], s.gAge[0] };
    // These addresses are non-null even for a single plan, since they point at members of the
    // snapshot; couple carries the fact that there is no spouse.
    inputs.spouse = { &s.spouse, &s.socSec1, &s.pension1, s.gAge[1], s.gAge[1] };
    inputs.plan = &s.plan;
    inputs.settings = &s.settings;
    assumptions::placeAssumptions(*page,
        { .left = kLeftMarginPt,
            .top = kRowStartPt,
            .right = kPageWidthPt - kRightMarginPt,
            .body = oDefaultStyle,
            .subtitle = oSubtitleStyle,
            .subtitleUnderlined = oSubtitleUStyle },
        inputs);
    return page;
}
