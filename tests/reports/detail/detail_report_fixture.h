#pragma once

#include "reports/detail/rptDetailReport.h"

#include <memory>
#include <vector>

namespace detail_testing {

// A report ready for its page builders: page geometry, a document and styles.
struct Prepared
{
    explicit Prepared(ReportSnapshot s = {})
        : snapshot(std::move(s))
        , report(snapshot)
    {
        report.PageSetup();
        report.oDoc = std::make_shared<BKS_Shorts::Document>();
        report.SetupStyles();
    }
    ReportSnapshot snapshot;
    rptDetailReport report;
};

// The items of one kind among a page's (or a group's) items, in order.
template <typename Item> std::vector<std::shared_ptr<Item>> itemsOf(const std::vector<BKS_Shorts::ItemPtr>& items)
{
    std::vector<std::shared_ptr<Item>> found;
    for (const BKS_Shorts::ItemPtr& item : items)
        if (auto wanted = std::dynamic_pointer_cast<Item>(item))
            found.push_back(wanted);
    return found;
}

} // namespace detail_testing
