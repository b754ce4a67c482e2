#pragma once

#include "platform/report/Document.h"
#include "reports/ReportSnapshot.h"
#include "reports/cReportBase.h"
#include "reports/detail/DetailSections.h"

#include <QImage>
#include <QString>
#include <QStringList>

#include <vector>

// The detailed report: the long printed report of a plan, its sections picked
// in the report options. One object serves one build, made on the report
// window's worker from the snapshot taken when the report was ordered; the
// build reads only the snapshot and writes nothing outside its document.
class rptDetailReport : public cReportBase
{
public:
    explicit rptDetailReport(const ReportSnapshot& snapshot);

    // Page geometry, styles, footer logo, the chosen sections in their order,
    // and the footers when page numbers are asked for.
    BKS_Shorts::DocumentPtr CreateReport();
    // Makes every style set anew.
    void SetupStyles();

    // The lowest point a page's content may reach: the top of the footer band.
    qint64 kUsableBottomPt() const { return kPageHeightPt - 48; }
    // A new empty page of the report's size in oDefaultStyle.
    BKS_Shorts::PagePtr newPage() const;

    // --- Headers and table captions
    // The design with the banner picture.
    void AddHeader(BKS_Shorts::Page& page, const QString& title);
    // The design without pictures: title and double rule.
    void AddHeader2(BKS_Shorts::Page& page, const QString& title);
    // The header of the report's design: AddHeader2 for design 0, else AddHeader.
    void AddPageHeader(BKS_Shorts::Page& page, const QString& title);
    // One block of column captions from `top`, each caption split into lines at
    // its commas; `top` moves past the block. OutOfBoundsException when
    // `widths` has fewer entries than `captions`.
    void AddTableHeader(BKS_Shorts::Page& page,
        qint64 left,
        qint64& top,
        qint64 widthAdjust,
        const QStringList& captions,
        const std::vector<double>& widths);
    // A money text shortened to millions ("$2.50M") or billions ("$1.23B").
    static QString AbbreviateDollars(const QString& text);

    // --- Footer
    // The footer band of the page at the zero-based index.
    void AddFooter(BKS_Shorts::Page& page, int pageIndex);

    // --- Notes and disclaimers
    // The plan's notes under their title, on as many pages as they need.
    void ClientNotes(BKS_Shorts::Document& document);
    // Line ends brought to line feeds, runs of blank lines made one, trimmed.
    static QString CompressEndOfLine(const QString& text);
    // One disclaimer page of the block's paragraphs (split at line feeds);
    // the last one carries the closing lines.
    BKS_Shorts::PagePtr DisclaimerPage(const QString& block, bool last);
    // The disclaimer text on as many disclaimer pages as it needs.
    void Disclaimers(BKS_Shorts::Document& document);

    // --- Plan pages
    // "Personal Information & Assumptions": the plan's inputs, in the couple
    // layout when the plan has a spouse, else the single layout.
    BKS_Shorts::PagePtr Assumptions();

    // --- Graph pages
    BKS_Shorts::PagePtr IncomeGraph();
    BKS_Shorts::PagePtr SavingsGraph();

    // --- Year-by-year spreadsheet
    // The section's pages, appended to the document.
    void PrintSpreadsheet(BKS_Shorts::Document& doc);
    // The line of one projection row, and the totals line of the printed years.
    std::shared_ptr<BKS_Shorts::GroupItem> Spreadsheet_row(qint64 row, bool shaded, const std::vector<double>& widths);
    std::shared_ptr<BKS_Shorts::GroupItem> Spreadsheet_totals(bool shaded, const std::vector<double>& widths);

    // --- Minimum distributions
    // The section's first page, and the pages that continue it from row 35.
    BKS_Shorts::PagePtr RMDs();
    std::vector<BKS_Shorts::PagePtr> RMDs2ndPage();
    // The line of one projection row.
    std::shared_ptr<BKS_Shorts::GroupItem> RMD_row(qint64 row, bool shaded, const std::vector<double>& widths);

    // The sections the build walks (the report's table unless a test sets its own).
    std::vector<DetailSection> sections;

    const ReportSnapshot& snapshot() const { return m_snapshot; }

    BKS_Shorts::DocumentPtr oDoc;
    QImage footerPic;
    qint64 from_age = 0;
    qint64 to_age = 0;
    qint64 pageSpaceLeft = 0;

    BKS_Shorts::StyleSetPtr oDefaultStyle, oTitleStyle, oSubtitleStyle, oSubtitleUStyle, oHeaderCenterStyle;
    BKS_Shorts::StyleSetPtr oSectionHeadingStyle, oCoverDisclaimStyle, oCoverClientStyle, oCoverContactStyle;
    BKS_Shorts::StyleSetPtr oParagraphStyle, oRowHeaderStyle, oRowHeaderLeftStyle, oRowCenterStyle, oRowLeftStyle;
    BKS_Shorts::StyleSetPtr oLeftColumnStyleBold, oRightColumnStyle, oRightColumnStyleBold, oCenterTextStyle;
    BKS_Shorts::StyleSetPtr oFooterNameStyle, oFooterLineGreen, oFooterPageStyle, oRealThinBorder, oThinBorder;
    BKS_Shorts::StyleSetPtr oThickBorder;

private:
    // The first and last projection rows the spreadsheet prints (0, 0: none).
    struct YearRows
    {
        qint64 first = 0;
        qint64 last = 0;
    };
    YearRows spreadsheetRows() const;
    double shadedLineWidth() const;
    struct RmdLayout;
    RmdLayout rmdLayout() const;
    BKS_Shorts::PagePtr startRmdPage(const QString& title, const RmdLayout& layout, qint64& y);
    void placeRmdLine(BKS_Shorts::Page& page,
        qint64& y,
        qint64 row,
        qint64 age,
        bool& shaded,
        bool& dividerShown,
        const RmdLayout& layout);
    std::shared_ptr<BKS_Shorts::TextItem> rmdClosingNote(const QString& text, qint64 y, const RmdLayout& layout) const;

    // A disclaimer page of paragraphs already cut apart.
    BKS_Shorts::PagePtr disclaimerPage(const QStringList& paragraphs, bool last);
    // The disclaimer text cut into the paragraphs of each disclaimer page.
    std::vector<QStringList> disclaimerBlocks() const;
    // The height a disclaimer paragraph takes on its page.
    double disclaimerHeight(const QString& paragraph) const;
    void loadFooterPicture();

    const ReportSnapshot& m_snapshot;
};
