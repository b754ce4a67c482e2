#pragma once

#include "platform/report/Document.h"
#include "reports/ReportSnapshot.h"
#include "reports/cReportBase.h"
#include "reports/detail/DetailSections.h"

#include <QDate>
#include <QImage>
#include <QSize>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// Makes the report's built-in pictures (":/reports/...") available; cheap to repeat.
void initReportResources();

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

    // --- Covers
    // The cover of design 0 ("Classic - No Images"): two frames, the logo at
    // the upper left, the title over a double rule, the client's name, the
    // date, the cover disclaimer and the preparer block near the foot.
    BKS_Shorts::PagePtr PrintCover2();
    // The cover of the green designs: the design's background picture, the
    // logo at the upper right, the centred title, the client's names, the
    // date, the cover disclaimer and the preparer block under them.
    BKS_Shorts::PagePtr PrintCover();
    // The report's title: the life-insurance title in a report ordered from that tool.
    QString ReportTitle() const;
    // The size in points a cover logo of the pixel size is drawn at.
    static QSizeF CoverLogoSize(const QSize& pixels);
    // The date as the covers print it ("March 5, 2026").
    static QString CoverDate(const QDate& date);

    // --- Plan pages
    // "Personal Information & Assumptions": the plan's inputs, in the couple
    // layout when the plan has a spouse, else the single layout.
    BKS_Shorts::PagePtr Assumptions();

    // "Life Insurance Needs": the life-insurance needs tool's assumptions and
    // the need it estimated, in a report ordered from that tool.
    BKS_Shorts::PagePtr LifeNeeds();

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
    // Whether the continuation pages follow the first: only when the
    // worksheet shows more years than the first page has room for beside its
    // closing note (34 or more).
    static bool RMDsContinue(const ReportSnapshot& snapshot);
    // The line of one projection row.
    std::shared_ptr<BKS_Shorts::GroupItem> RMD_row(qint64 row, bool shaded, const std::vector<double>& widths);

    // --- Investments, cash infusions, special expenses, liabilities, net worth
    // Each appends its section's pages to the document.
    void PrintInvestments(BKS_Shorts::Document& document);
    void printCashInfusions(BKS_Shorts::Document& document);
    void PrintSpecialExpenses(BKS_Shorts::Document& document);
    void printLiabilities(BKS_Shorts::Document& document);
    void printNetWorth(BKS_Shorts::Document& document);
    // The investments section on one page: the summary and up to 21
    // portfolio rows; a full page sets idxInvest past the last row placed.
    BKS_Shorts::PagePtr Investments();
    // Rows of the tables, unplaced, for the record at the index of the
    // snapshot's list.
    std::shared_ptr<BKS_Shorts::GroupItem> Investment_row(
        qint64 index, bool shaded, const std::vector<double>& widths) const;
    std::shared_ptr<BKS_Shorts::GroupItem> CashInfusion_row(
        qint64 index, bool shaded, const std::vector<double>& widths, qint64 contentWidth) const;
    std::shared_ptr<BKS_Shorts::GroupItem> SpecialExpense_row(
        qint64 index, bool shaded, const std::vector<double>& widths, qint64 contentWidth) const;
    std::shared_ptr<BKS_Shorts::GroupItem> Liability_Row(
        qint64 index, bool shaded, const std::vector<double>& widths, qint64 contentWidth) const;
    // The liabilities' totals row over the listed debts.
    std::shared_ptr<BKS_Shorts::GroupItem> Liability_Totals(const std::vector<double>& widths, qint64 contentWidth);
    std::shared_ptr<BKS_Shorts::GroupItem> NetWorth_Row(
        const QStringList& texts, bool shaded, const std::vector<double>& widths, qint64 contentWidth) const;
    // A total row, placed at left and top.
    std::shared_ptr<BKS_Shorts::GroupItem> NetWorth_Total(
        const QStringList& texts, const std::vector<double>& widths, qint64 left, qint64 top) const;
    // Where a one-page portfolio that filled its page stopped in the investments.
    qint64 idxInvest = 0;
    static const QString BlankPageText;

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
    double shadedLineWidth(const std::vector<double>& widths) const;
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

    // A text 20 high kept on one line between the margins: a title, a name,
    // a line of a cover.
    void appendOneLine(BKS_Shorts::Page& page,
        const QString& text,
        double left,
        double top,
        double width,
        const BKS_Shorts::StyleSetPtr& style) const;
    // A disclaimer page of paragraphs already cut apart.
    BKS_Shorts::PagePtr disclaimerPage(const QStringList& paragraphs, bool last);
    // The disclaimer text cut into the paragraphs of each disclaimer page.
    std::vector<QStringList> disclaimerBlocks() const;
    // The height a disclaimer paragraph takes on its page.
    double disclaimerHeight(const QString& paragraph) const;
    void loadFooterPicture();
    // The aggregate investment summary on a new page; `top` comes back at the
    // top of the TOTALS row, or of the already-retired note under it.
    BKS_Shorts::PagePtr investmentSummaryPage(qint64& top);
    bool alreadyRetired() const;
    // The portfolio's title, rule, introduction and captions from `top`; the
    // captions move the running top by `captionStep` (none: their own height).
    void portfolioOpening(BKS_Shorts::Page& page, qint64& top, std::optional<qint64> captionStep);
    // The adviser's logo from the application-data folder: the JPEG file before the PNG one.
    QImage adviserLogo(const QString& jpeg, const QString& png) const;
    // The cover logo sized, at the cover's logo top and left 0; null without a logo.
    std::shared_ptr<BKS_Shorts::ImageItem> coverLogo() const;
    // Appends the cover disclaimer, wrapped and as tall as its text, narrowing
    // the content width; gives the top below which the preparer block clears
    // it. The text is cut to leave the block room at `lowestBlockTop`.
    double addCoverDisclaimer(
        BKS_Shorts::Page& page, qint64 left, qint64 top, double& contentWidth, double lowestBlockTop) const;
    // The "for", name and date lines of a cover from `y`, left at the date line's top.
    void addCoverClientLines(BKS_Shorts::Page& page, qint64& y, double width, const QString& names);
    // The lines of the "Provided by:" block, each with its step from the line above.
    std::vector<std::pair<qint64, QString>> preparerLines() const;
    // From the block's first line's top to its last line's foot.
    qint64 preparerBlockHeight() const;
    // The "Provided by:" block of both covers.
    void addPreparerBlock(BKS_Shorts::Page& page, double left, qint64 top, double width) const;

    const ReportSnapshot& m_snapshot;
};
