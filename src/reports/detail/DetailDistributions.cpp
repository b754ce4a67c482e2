// The required-minimum-distribution section: the year, and for each person
// the age by the end of the year, the qualified tax-deferred balance, the
// uniform-lifetime divisor and the estimated distribution; a first page of at
// most 34 lines and continuation pages for the rest.

#include "calc/engine/WorksheetFigures.h"
#include "platform/NumberFormat.h"
#include "reports/detail/DetailYearTables.h"
#include "reports/detail/rptDetailReport.h"

#include <array>
#include <cmath>

using namespace BKS_Shorts;
using calc::Col;
using detail_tables::hasRoom;

namespace {

const QString Title = QStringLiteral("Required Minimum Distributions");
const QString ContinuedTitle = QStringLiteral("Required Minimum Distributions (Cont'd)");
const QString EstimateNote = QStringLiteral(
    "This is just an ESTIMATE based on the info provlded.  This should not be relied on to take your actual "
    "Required Minimum Distributions.  Your account administrator should provide you with your specific RMD "
    "information.");
const QString FirstClosingNote = QStringLiteral(
    "This estimate is based on the Secure Act effective Jan. 1 2020.  For those reaching 70 1/2 prior to 2020, the "
    "software uses the old Uniform Life Expectancy table.  For those reaching 72 after 2019, the software uses the "
    "new proposed ULE Table.");
const QString ContinuedClosingNote = QStringLiteral(
    "This estimate is based on the Secure Act effective Jan. 1 2020.  For those reaching 70 1/2 prior to 2020, the "
    "software uses the old Uniform Life Expectancy table.  For those reaching 72 after 2019, the software uses the "
    "new proposed Uniform Life Expectancy Table.");
const QString Divider
    = QString(54, QLatin1Char('-')) + QStringLiteral(" RETIREMENT BEGINS HERE ") + QString(48, QLatin1Char('-'));

// The first page holds 34 year lines, 10 points apart; the continuation
// pages take the rest from row 35 on.
constexpr qint64 FirstPageLines = 34;
constexpr qint64 FirstContinuedRow = 35;
constexpr qint64 LineAdvance = 10;

enum class BoxText
{
    Plain,
    Money,
    Divisor,
};

struct RmdBox
{
    Col col;
    BoxText text;
    std::size_t width; // index in the widths array
    // The next box's left edge: the previous edge plus widths[step] plus the
    // constant (couple, single plan), its fraction dropped.
    std::size_t step;
    int coupleShift;
    int singleShift;
};

// The client's boxes 1 to 5, then the spouse's 6 to 9. Each box's step
// fields give its own left edge from the box before it.
const std::array<RmdBox, 9> Boxes = { {
    { Col::year, BoxText::Plain, 0, 0, 0, 0 },
    { Col::ageMax0, BoxText::Plain, 1, 0, 0, 0 },
    { Col::tdBalA_Q, BoxText::Money, 2, 1, 0, -14 },
    { Col::uLE0, BoxText::Divisor, 3, 2, 0, 14 },
    { Col::rmd0, BoxText::Money, 4, 3, -10, -18 },
    { Col::ageMax1, BoxText::Plain, 1, 0, 27, 0 },
    { Col::tdBalB_Q, BoxText::Money, 2, 1, 0, 0 },
    { Col::uLE1, BoxText::Divisor, 3, 2, 6, 0 },
    { Col::rmd1, BoxText::Money, 4, 3, -6, 0 },
} };

QString boxText(BoxText kind, double v)
{
    switch (kind) {
    case BoxText::Plain:
        return calc::plainNumberText(v);
    case BoxText::Money:
        return calc::dollarText(v);
    case BoxText::Divisor:
        return v == 0 ? QStringLiteral("-") : NumberFormat::format(v, QStringLiteral("#.0"));
    }
    return {};
}

} // namespace

// --- Layout shared by every page of the section

struct rptDetailReport::RmdLayout
{
    qint64 W = 0;
    double c = 0; // a person column's width
    double L = 0; // a person caption's rule
    std::vector<double> widths;
    QStringList captions;
};

rptDetailReport::RmdLayout rptDetailReport::rmdLayout() const
{
    RmdLayout layout;
    layout.W = kPageWidthPt - kLeftMarginPt - kRightMarginPt;
    const auto W = static_cast<double>(layout.W);
    const bool couple = m_snapshot.projectionPlan.hasSpouse;
    layout.c = couple ? (W - 0.07 * W) / 8 : W / 5;
    layout.L = 4 * layout.c - 18;
    const QStringList personCaptions = { QStringLiteral("Age,by,End of Year"),
        QStringLiteral("Total,Qualified,Investments"),
        QStringLiteral("Uniform,Life,Expectancy"),
        QStringLiteral("Estimated,RMD,Amount") };
    layout.captions << QStringLiteral(",,Year");
    layout.widths.push_back(couple ? 0.07 * W : W / 5);
    for (int person = 0; person < (couple ? 2 : 1); ++person) {
        layout.captions << personCaptions;
        layout.widths.insert(layout.widths.end(), 4, layout.c);
    }
    return layout;
}

PagePtr rptDetailReport::startRmdPage(const QString& title, const RmdLayout& layout, qint64& y)
{
    PagePtr page = newPage();
    AddPageHeader(*page, title);
    const auto left = static_cast<double>(kLeftMarginPt);
    const auto W = static_cast<double>(layout.W);
    y = kRowStartPt + 25;
    auto note = std::make_shared<TextItem>(EstimateNote, left, static_cast<double>(y), W, 20, oRowLeftStyle);
    note->AutoAdjustHeight = true;
    note->WrapLines = true;
    page->Append(note);
    y += 20;

    if (m_snapshot.projectionPlan.hasSpouse) {
        const ReportSnapshot::ProjectionPlan& plan = m_snapshot.projectionPlan;
        // A person without a first name is captioned by their part in the plan.
        const QString client = plan.clientFirstName.isEmpty() ? QStringLiteral("Client") : plan.clientFirstName;
        const QString spouse = plan.spouseFirstName.isEmpty() ? QStringLiteral("Spouse") : plan.spouseFirstName;
        y += 10;
        // Each name heads its person's columns on one line, a rule under it.
        auto name = [&](const QString& text, double x) {
            auto item = std::make_shared<TextItem>(text, x, static_cast<double>(y), W / 2, 20, oRowHeaderStyle);
            keepOnOneLine(*item);
            return item;
        };
        const auto clientName = name(client, static_cast<double>(2 * kLeftMarginPt - 16));
        const auto spouseName = name(spouse, std::trunc(W - 0.39 * W));
        // A name set in a taller fallback font (CJK, emoji) moves the rules
        // and the captions down by what it takes beyond its own font.
        y += 10 + static_cast<qint64>(std::ceil(std::max(clientName->OverHeight(), spouseName->OverHeight())));
        const auto rule = static_cast<double>(y);
        page->Append(clientName);
        page->Append(std::make_shared<LineItem>(left + 30, rule, left + 30 + layout.L, rule, oRealThinBorder));
        page->Append(spouseName);
        const double x = std::trunc(5 * layout.c + 30);
        page->Append(std::make_shared<LineItem>(x, rule, x + layout.L, rule, oRealThinBorder));
        y -= 2;
    }
    y += 8;
    // The captions' columns start 7 points left of the lines'; the first
    // caption's box starts at the margin instead, so its left-aligned text
    // stays inside it, and the later columns keep their places.
    constexpr qint64 CaptionShift = 7;
    std::vector<double> captionWidths = layout.widths;
    captionWidths.front() -= CaptionShift;
    AddTableHeader(*page, kLeftMarginPt, y, 15, layout.captions, captionWidths);
    return page;
}

namespace {

// Where a section page stands while its year lines are placed.
struct RmdPageState
{
    BKS_Shorts::PagePtr page;
    qint64 y = 0;
    bool shaded = true;
    bool dividerShown = false;
    qint64 linesOnPage = 0;
};

} // namespace

void rptDetailReport::placeRmdLine(
    Page& page, qint64& y, qint64 row, qint64 age, bool& shaded, bool& dividerShown, const RmdLayout& layout)
{
    if (!dividerShown && detail_tables::retirementBeginsIn(m_snapshot, row, age)) {
        page.Append(std::make_shared<TextItem>(Divider,
            static_cast<double>(kLeftMarginPt),
            static_cast<double>(y),
            static_cast<double>(layout.W),
            20,
            oRowHeaderStyle));
        dividerShown = true;
        y += LineAdvance;
    }
    auto line = RMD_row(row, shaded, layout.widths);
    line->Left = static_cast<double>(kLeftMarginPt);
    line->Top = static_cast<double>(y);
    page.Append(line);
    y += LineAdvance;
    shaded = !shaded;
}

std::shared_ptr<TextItem> rptDetailReport::rmdClosingNote(const QString& text, qint64 y, const RmdLayout& layout) const
{
    auto note = std::make_shared<TextItem>(text,
        static_cast<double>(kLeftMarginPt),
        static_cast<double>(y),
        static_cast<double>(layout.W),
        20,
        oCenterTextStyle);
    note->AutoAdjustHeight = true;
    note->WrapLines = true;
    return note;
}

PagePtr rptDetailReport::RMDs()
{
    const RmdLayout layout = rmdLayout();
    RmdPageState s;
    s.page = startRmdPage(Title, layout, s.y);
    qint64 printed = 0;
    const qint64 years = detail_tables::shownYears(m_snapshot);
    for (qint64 i = 1; i <= years; ++i) {
        const qint64 age = detail_tables::clientAge(m_snapshot, i);
        if (m_snapshot.projectionPlan.EndIllustrationAge < age || age == 0) {
            YieldPoint();
            continue;
        }
        placeRmdLine(*s.page, s.y, i, age, s.shaded, s.dividerShown, layout);
        if (++printed >= FirstPageLines)
            break;
        YieldPoint();
    }
    if (printed < FirstPageLines) {
        s.y += 10;
        s.page->Append(rmdClosingNote(FirstClosingNote, s.y, layout));
    }
    return s.page;
}

bool rptDetailReport::RMDsContinue(const ReportSnapshot& snapshot)
{
    return detail_tables::shownYears(snapshot) >= FirstPageLines;
}

std::vector<PagePtr> rptDetailReport::RMDs2ndPage()
{
    const RmdLayout layout = rmdLayout();
    std::vector<PagePtr> pages;
    RmdPageState s;
    s.page = startRmdPage(ContinuedTitle, layout, s.y);
    const auto nextPage = [&] {
        pages.push_back(s.page);
        s.page = startRmdPage(ContinuedTitle, layout, s.y);
        s.linesOnPage = 0;
        s.shaded = true;
    };
    const qint64 years = detail_tables::shownYears(m_snapshot);
    for (qint64 i = FirstContinuedRow; i <= years; ++i) {
        const qint64 age = detail_tables::clientAge(m_snapshot, i);
        if (m_snapshot.projectionPlan.EndIllustrationAge < age || age == 0) {
            YieldPoint();
            continue;
        }
        // A page that has no room for the line (and the divider above it)
        // goes on to another continuation page.
        const bool divider = !s.dividerShown && detail_tables::retirementBeginsIn(m_snapshot, i, age);
        if (s.linesOnPage > 0 && !hasRoom(s.y, (divider ? LineAdvance : 0) + 9, kUsableBottomPt()))
            nextPage();
        placeRmdLine(*s.page, s.y, i, age, s.shaded, s.dividerShown, layout);
        ++s.linesOnPage;
        YieldPoint();
    }
    // The closing note goes under the last line, or onto one more page when
    // it would reach into the footer band.
    s.y += 16;
    auto note = rmdClosingNote(ContinuedClosingNote, s.y, layout);
    if (s.linesOnPage > 0 && note->Bounds().Bottom() > static_cast<double>(kUsableBottomPt())) {
        nextPage();
        s.y += 16;
        note = rmdClosingNote(ContinuedClosingNote, s.y, layout);
    }
    s.page->Append(note);
    pages.push_back(s.page);
    return pages;
}

std::shared_ptr<GroupItem> rptDetailReport::RMD_row(qint64 row, bool shaded, const std::vector<double>& widths)
{
    auto group = std::make_shared<GroupItem>();
    if (shaded)
        group->Append(detail_tables::shadingBar(static_cast<double>(kPageWidthPt - kLeftMarginPt - kRightMarginPt), 8));
    const bool couple = m_snapshot.projectionPlan.hasSpouse;
    const std::size_t count = couple ? Boxes.size() : 5;
    qint64 x = 0;
    for (std::size_t b = 0; b < count; ++b) {
        const RmdBox& box = Boxes[b];
        if (b > 0) {
            const int shift = couple ? box.coupleShift : box.singleShift;
            x = static_cast<qint64>(
                std::trunc(detail_tables::widthAt(widths, box.step) + static_cast<double>(x) + shift));
        }
        const double v = detail_tables::projectionCell(m_snapshot, row, box.col);
        group->Append(std::make_shared<TextItem>(boxText(box.text, v),
            static_cast<double>(x),
            0,
            detail_tables::widthAt(widths, box.width),
            9,
            box.text == BoxText::Money ? oRightColumnStyle : oRowCenterStyle));
    }
    return group;
}
