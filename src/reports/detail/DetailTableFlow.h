#pragma once

#include "platform/Variant.h"
#include "platform/report/Document.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

class rptDetailReport;

// The page flow of the detailed report's table sections (investment
// portfolio, cash infusions, special expenses, liabilities, net worth): a
// first page with header, introduction and column captions; one row per
// listed record over as many continuation pages as needed; blocks after the
// rows; the closing texts.
//
// Nothing is placed below the usable bottom: a row goes on a page only when
// it and the continuation note under it end above the usable bottom, a block
// only when it (and the note, when more follows) does, and a closing text
// only when it fits; otherwise the page breaks first, or the text is left out.
namespace detail_report {

struct TableSection
{
    QString title;
    QString continuationTitle;
    QString introduction;
    qint64 introductionGap = 0;
    QStringList captions;
    std::vector<double> fractions; // of the content width, one per caption
    qint64 captionAllowance = 0;
    std::optional<qint64> closingLimit; // none: the closing texts are not drawn by count
    qint64 firstClosingOffset = 20;
    qint64 secondClosingOffset = 18;
    QString noOtherText;
};

// How one record list is walked.
struct RowLoop
{
    // The list's last index (read again before every pass).
    std::function<qint64()> upperBound;
    // Whether the element at the index gets a row.
    std::function<bool(qint64)> listed;
    // The row of a listed element, unplaced, shaded or not.
    std::function<BKS_Shorts::ItemPtr(qint64, bool)> build;
    // A fixed row advance; none: the row's own height.
    std::optional<qint64> advance;
    // The least room that must remain under a row when later elements follow.
    qint64 minimumSpace = 43;
};

class TableFlow
{
public:
    TableFlow(rptDetailReport& report, BKS_Shorts::Document& document, const TableSection& section);

    // The standard opening: a new page with its header and introduction, then
    // the heading (if any, 7 points above the captions) and the captions.
    void openStandard(const QString& heading = QString());
    // Goes on from a page begun elsewhere, with the running top there.
    void openOn(BKS_Shorts::PagePtr page, qint64 top);
    // The captions at the running top, which moves past them.
    void drawCaptions();

    // Every listed element of the list as a row.
    void rows(const RowLoop& loop);

    // Room for a block `height` points tall at the running top, plus the
    // continuation note's when more follows: breaks the page first when there
    // is not. A new page gets its captions when `captions` is true.
    void makeRoom(double height, bool more, bool captions = true);
    // A section heading at the running top; the top moves down by 7.
    void drawHeading(const QString& heading);
    // The two closing texts when fewer rows than the closing limit stand on
    // the page, each where it fits.
    void closingTexts();
    // A centred text 20 high at the running top, when it fits above the usable bottom.
    void centredText(const QString& text);
    // Appends the page to the document.
    void finish();

    BKS_Shorts::Page& page() { return *m_page; }
    qint64 top = 0;
    bool shading = true;
    qint64 rowsOnPage = 0;
    const std::vector<double>& widths() const { return m_widths; }
    qint64 contentWidth() const { return m_contentWidth; }
    qint64 usableBottom() const { return m_usableBottom; }

private:
    void newPage(const QString& title);
    void pageBreak(bool captions);
    // Places a row at the running top, cutting a description that is too tall
    // for any page; gives a row of the rest of the description, if any.
    BKS_Shorts::ItemPtr placeRow(const BKS_Shorts::ItemPtr& row, const std::optional<qint64>& advance);
    bool fits(double height, bool more) const;

    rptDetailReport& m_report;
    BKS_Shorts::Document& m_document;
    const TableSection& m_section;
    BKS_Shorts::PagePtr m_page;
    std::vector<double> m_widths;
    qint64 m_contentWidth = 0;
    qint64 m_textWidth = 0;
    qint64 m_usableBottom = 0;
    // Nothing but the header and captions stand on the page yet: a row that
    // does not fit here is cut rather than moved on.
    bool m_freshPage = false;
};

// The shading grey behind every other row.
BKS_Shorts::StyleSetPtr shadingStyle();
// A row's group: the shading rectangle (if shaded) under the description
// cell, wrapped and growing, the rectangle 1 point shorter than it.
std::shared_ptr<BKS_Shorts::GroupItem> descriptionRow(const QString& description,
    bool shaded,
    double descriptionWidth,
    double shadingWidth,
    const BKS_Shorts::StyleSetPtr& style);
// Cuts the row's description after its last wrapped line that ends within
// `room` points of the row's top (at least one line stays) and fits the
// shading to it; gives the text cut off.
QString cutDescription(BKS_Shorts::GroupItem& row, double room);
// A cell after a row's description: its text, style and the points its box
// reaches past its column.
struct RowCell
{
    QString text;
    BKS_Shorts::StyleSetPtr style;
    double allowance = 0;
};
// Appends the cells of columns 1, 2, ... of a row, each 9 high at top 0; a
// cell starts where the previous column ends, fractions dropped.
void appendCells(BKS_Shorts::GroupItem& row, const std::vector<double>& widths, const std::vector<RowCell>& cells);

// The text of an investment's tax class (0 or another code: qualified), with
// the section's own text for the non-qualified class (3).
QString taxClassText(qint64 taxType, const QString& nonQualified);

// Number texts of the tables.
QString moneyText(double value); // "-\$###,###,###0"
QString percentText(double percent); // percent units / 100, "-#.0%"
// A column read as text and the number at its start (0 when none).
double columnNumber(const Variant& value);

} // namespace detail_report
