#pragma once

#include "platform/report/Document.h"
#include "reports/ReportSnapshot.h"
#include "reports/cReportBase.h"

#include <functional>
#include <vector>

// Builds a report's document from its snapshot; the stop check is called at
// the build's yield points.
using ReportBuilder = std::function<BKS_Shorts::DocumentPtr(const ReportSnapshot&, const StopCheck&)>;

struct ReportBuilderRow
{
    ReportKind kind;
    ReportBuilder build;
};

// The reports the report window can build, one row per kind.
const std::vector<ReportBuilderRow>& reportBuilders();
// The builder of the kind; nullptr when no report of the kind is available.
const ReportBuilder* findReportBuilder(ReportKind kind);
