#pragma once

#include "platform/report/StyleSet.h"

#include <QColor>
#include <QString>

#include <optional>
#include <vector>

// The attributes a report gives one of its style sets; what is absent stays
// absent in the set.
struct StyleSpec
{
    std::optional<QString> font {};
    std::optional<double> size {};
    std::optional<bool> bold {};
    std::optional<bool> underline {};
    std::optional<BKS_Shorts::TextAlignment> align {};
    std::optional<double> lineWidth {};
    std::optional<QColor> lineColor {};
};

BKS_Shorts::StyleSetPtr makeStyleSet(const StyleSpec& spec);

// One row of a report's style table: the report's member and what it gets.
template <typename Report> struct StyleRow
{
    BKS_Shorts::StyleSetPtr Report::*member;
    StyleSpec spec;
};

// Makes every style set of the table anew, in the table's order.
template <typename Report> void applyStyleTable(Report& report, const std::vector<StyleRow<Report>>& table)
{
    for (const StyleRow<Report>& row : table)
        report.*(row.member) = makeStyleSet(row.spec);
}
