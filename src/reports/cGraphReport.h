#pragma once

#include "platform/report/Document.h"
#include "reports/GraphPages.h"
#include "reports/ReportSnapshot.h"
#include "reports/cReportBase.h"

// What the two graph reports share: their 27 style sets, their page header
// and their build (one page, no footer).
class cGraphReport : public cReportBase
{
public:
    explicit cGraphReport(const ReportSnapshot& snapshot);

    // PageSetup, a new document in oDoc, SetupStyles, the report's one page.
    BKS_Shorts::DocumentPtr CreateReport();
    // Makes every style set anew.
    void SetupStyles();
    // The title box and the rule under it.
    void AddHeader(BKS_Shorts::Page& page, const QString& title);

    BKS_Shorts::DocumentPtr oDoc;

    BKS_Shorts::StyleSetPtr oDefaultStyle, oTitleStyle, oSubtitleStyle, oSubtitleUStyle, oSubtitleRightStyle;
    BKS_Shorts::StyleSetPtr oHeaderStyle, oHeaderCenterStyle, oCoverDisclaimStyle, oCoverClientStyle;
    BKS_Shorts::StyleSetPtr oCoverContactStyle, oParagraphStyle, oRowHeaderStyle, oRowHeaderStyle7;
    BKS_Shorts::StyleSetPtr oRowHeaderLeftStyle, oRowStyle, oRowCenterStyle, oRowLeftStyle, oRightColumnStyle;
    BKS_Shorts::StyleSetPtr oLeftColumnStyle, oCenterTextStyle, oFooterStyle, oFooterNameStyle, oFooterPageStyle;
    BKS_Shorts::StyleSetPtr oRealThinBorder, oRealThinBorderRed, oThinBorder, oThickBorder;

protected:
    // The report's one page, and its title.
    virtual BKS_Shorts::PagePtr buildPage() = 0;
    virtual QString title() const = 0;
    // A new empty page of the report's size in oDefaultStyle.
    BKS_Shorts::PagePtr newPage() const;
    // Where a graph page's body goes: the text width, down to the bottom margin.
    GraphPages::Frame bodyFrame() const;

    const ReportSnapshot& m_snapshot;
};

// The one-page report of the retirement income graph.
class rptIncomeGraph : public cGraphReport
{
public:
    using cGraphReport::cGraphReport;
    BKS_Shorts::PagePtr IncomeGraph();

protected:
    BKS_Shorts::PagePtr buildPage() override { return IncomeGraph(); }
    QString title() const override { return GraphPages::IncomeTitle; }
};

// The one-page report of the savings graph.
class rptSavingsGraph : public cGraphReport
{
public:
    using cGraphReport::cGraphReport;
    BKS_Shorts::PagePtr SavingsGraph();
    // The "Personal Information & Assumptions" page of the snapshot's plan,
    // under this report's header and in its styles; not added to a document.
    BKS_Shorts::PagePtr Assumptions();

protected:
    BKS_Shorts::PagePtr buildPage() override { return SavingsGraph(); }
    QString title() const override { return GraphPages::SavingsTitle; }
};
