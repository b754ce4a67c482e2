/*
 * Checks the income and savings graph reports from the shared page setup up to the finished page.
 * A snapshot filled with a plain picture and a disclaimer goes into a report, CreateReport lays
 * out one page, and the tests read the page's items by position or compare a text dump with a
 * stored file. Exact coordinates need fixed text measurements, set by MeasurerGuard before the
 * report is built. The last tests use the shared app() state, which they reset before and after
 * use.
 */
#include "data/settings/App.h"
#include "platform/report/TextDump.h"
#include "reports/ReportBuilders.h"
#include "reports/ReportSnapshot.h"
#include "reports/cGraphReport.h"
#include "support/DumpFiles.h"
#include "support/ReportFakes.h"

#include <gtest/gtest.h>

using namespace BKS_Shorts;
using testing_support::MeasurerGuard;

namespace {

const QString Disclaimer = QStringLiteral(
    "Hypothetical illustration only. The values shown are not guaranteed and do not represent the performance of "
    "any particular investment. Actual results will vary. Consult your tax adviser about your own situation.");

// The layout tests depend on the width and height alone, so one flat colour is enough.
QImage picture(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(0, 128, 0));
    return image;
}

// The same picture fills both graph fields, so one snapshot can build either report.
ReportSnapshot snapshotWith(const QImage& graph, const QString& disclaimer = Disclaimer)
{
    ReportSnapshot snapshot;
    snapshot.copyIncomeGraph = graph;
    snapshot.copySavingsGraph = graph;
    snapshot.iniRigDisclaimer = disclaimer;
    return snapshot;
}

// Returns the items by value, so a caller may pass a temporary document and still use them
// afterwards. A wrong page count is reported without stopping the test.
std::vector<ItemPtr> itemsOf(const DocumentPtr& document)
{
    EXPECT_EQ(document->PageCount(), 1);
    return document->Page(0)->Items();
}

Rect boundsOf(const ItemPtr& item)
{
    return item->Bounds();
}

// ------------------------------------------------------------ the report base

class Base : public cReportBase
{
};

TEST(ReportBase, PixelsToPointsTakesTheCeilingOfADivisionByALittleUnderFourThirds)
{
    // Multiples of four show that the divisor is below 4/3: 612 * 3 / 4 is exactly 459, yet 460 is
    // expected, because the quotient lands just above 459 and is rounded up. Zero stays zero.
    const std::pair<qint64, qint64> cases[] = {
        { 612, 460 }, { 792, 595 }, { 595, 447 }, { 842, 632 }, { 36, 28 }, { 4, 4 }, { 3, 3 }, { 1, 1 }, { 0, 0 }
    };
    for (const auto& [pixels, points] : cases)
        EXPECT_EQ(cReportBase::PixelsToPoints(pixels), points) << pixels;
}

TEST(ReportBase, EveryReportIsLaidOutOnAUSLetterPage)
{
    Base base;
    // The page measures are filled in by PageSetup, so a layout that reads them earlier would work
    // with a width of 0.
    EXPECT_EQ(base.kPageWidthPt, 0); // until PageSetup
    base.PageSetup();
    EXPECT_EQ(base.kPageWidthPt, 612);
    EXPECT_EQ(base.kPageHeightPt, 792);
    for (qint64 margin : { base.kLeftMarginPt, base.kRightMarginPt, base.kTopMarginPt, base.kBottomMarginPt })
        EXPECT_EQ(margin, 36);
    EXPECT_EQ(base.kRowStartPt, 96);
    // 612 - 36 - 36 leaves 540 points, the width used for the text and pictures in the layout
    // tests below.
    EXPECT_EQ(base.kPageWidthPt - base.kLeftMarginPt - base.kRightMarginPt, 540);
}

// ------------------------------------------------------------ styles

TEST(GraphReportStyles, EveryReportMakesItsOwnTwentySevenStyleSets)
{
    const ReportSnapshot snapshot;
    rptIncomeGraph report(snapshot);
    report.SetupStyles();
    // A style added to SetupStyles has to be added here too, or nothing checks that it is created
    // and kept apart from the others.
    const std::vector<StyleSetPtr> sets = { report.oDefaultStyle,
        report.oTitleStyle,
        report.oSubtitleStyle,
        report.oSubtitleUStyle,
        report.oSubtitleRightStyle,
        report.oHeaderStyle,
        report.oHeaderCenterStyle,
        report.oCoverDisclaimStyle,
        report.oCoverClientStyle,
        report.oCoverContactStyle,
        report.oParagraphStyle,
        report.oRowHeaderStyle,
        report.oRowHeaderStyle7,
        report.oRowHeaderLeftStyle,
        report.oRowStyle,
        report.oRowCenterStyle,
        report.oRowLeftStyle,
        report.oRightColumnStyle,
        report.oLeftColumnStyle,
        report.oCenterTextStyle,
        report.oFooterStyle,
        report.oFooterNameStyle,
        report.oFooterPageStyle,
        report.oRealThinBorder,
        report.oRealThinBorderRed,
        report.oThinBorder,
        report.oThickBorder };
    for (size_t i = 0; i < sets.size(); ++i) {
        ASSERT_NE(sets[i], nullptr) << i;
        // Compares pointers, not attributes: two styles may look alike, but sharing one set would
        // let a change to one alter the other.
        for (size_t j = 0; j < i; ++j)
            EXPECT_NE(sets[i], sets[j]) << i << " shares with " << j;
    }

    const ResolvedStyle header = resolveStyle({ report.oHeaderCenterStyle.get() });
    EXPECT_EQ(header.size, 14);
    EXPECT_TRUE(header.bold);
    // The attribute is present in the set and still resolves to no underline, which is different
    // from an attribute left unset.
    EXPECT_TRUE(report.oHeaderCenterStyle->TextUnderline.isSet());
    EXPECT_FALSE(header.underline);
    EXPECT_EQ(header.align, TextAlignment::Center);
    EXPECT_EQ(header.font, "Arial");
    const ResolvedStyle thin = resolveStyle({ report.oThinBorder.get() });
    EXPECT_EQ(thin.lineWidth, 1);
    EXPECT_EQ(thin.lineColor, QColor(0, 0, 0));
    const ResolvedStyle red = resolveStyle({ report.oRealThinBorderRed.get() });
    EXPECT_EQ(red.lineWidth, 0.5);
    EXPECT_EQ(red.lineColor, QColor(255, 0, 0));
    const ResolvedStyle paragraph = resolveStyle({ report.oParagraphStyle.get() });
    EXPECT_EQ(paragraph.size, 9);
    EXPECT_EQ(paragraph.font, "Arial");
    EXPECT_FALSE(paragraph.bold);
    // The title set names no font of its own, and resolving it still gives Arial.
    EXPECT_FALSE(report.oTitleStyle->TextFont.isSet());
    EXPECT_EQ(resolveStyle({ report.oTitleStyle.get() }).font, "Arial");
    for (const StyleSetPtr& set : sets) {
        EXPECT_FALSE(set->FillColor.isSet());
        EXPECT_FALSE(set->TextColor.isSet());
        EXPECT_FALSE(set->TextItalic.isSet());
    }

    // Another report, or a second setup, makes new sets with the same attributes.
    rptSavingsGraph other(snapshot);
    other.SetupStyles();
    EXPECT_NE(other.oParagraphStyle, report.oParagraphStyle);
    // Changing the size in one report must leave the other at 9, which shows that the attributes
    // are separate as well as the pointers.
    other.oParagraphStyle->TextSize = 20;
    EXPECT_EQ(*report.oParagraphStyle->TextSize.get(), 9);
    // Running SetupStyles again replaces the sets, so a style pointer taken before it no longer
    // refers to the one the report uses.
    const StyleSetPtr before = report.oThickBorder;
    report.SetupStyles();
    EXPECT_NE(report.oThickBorder, before);
    EXPECT_EQ(*report.oThickBorder->LineWidth.get(), 2);
}

// ------------------------------------------------------------ the two pages

TEST(IncomeGraphReport, ThePartsLayoutOnLetter)
{
    // Fixed character and line sizes make the wrapping, and every position that follows from it,
    // independent of the installed fonts.
    MeasurerGuard fixed(6.5, 9.5); // the paragraph wraps to five lines: 47.5 points
    struct Case
    {
        QSize picture;
        double height;
        double disclaimerTop;
    };
    // The picture is scaled to the 540 point width: 540 * 1600 / 2400 = 360 and 540 * 776 / 1552 =
    // 270. The second disclaimer then starts at 270 + 207 + 10 + 30 = 517.
    const Case cases[] = {
        { { 2400, 1600 }, 360, 607 }, // 360 + 207 + 10 = 577, plus 30
        { { 1552, 776 }, 270, 517 },
    };
    for (const Case& c : cases) {
        const ReportSnapshot snapshot = snapshotWith(picture(c.picture.width(), c.picture.height()));
        rptIncomeGraph report(snapshot);
        const DocumentPtr document = report.CreateReport();
        EXPECT_EQ(report.oDoc, document);
        const auto items = itemsOf(document);
        // The indexes below follow the order of the items on the page, and the casts to TextItem
        // rely on it. An item inserted in the layout shifts them all.
        ASSERT_EQ(items.size(), 5u);
        EXPECT_EQ(boundsOf(items[0]), (Rect { 36, 36, 540, 20 }));
        EXPECT_EQ(static_cast<const TextItem&>(*items[0]).Text, "Retirement Income Graph");
        EXPECT_EQ(boundsOf(items[1]), (Rect { 36, 54, 540, 0 }));
        EXPECT_EQ(boundsOf(items[2]), (Rect { 36, 114, 540, 47.5 }));
        // The fraction of 171.5 is dropped before 36 is added; rounding it would put the picture
        // at 208.
        EXPECT_EQ(boundsOf(items[3]), (Rect { 36, 207, 540, c.height })); // 47.5 + 114 + 10 = 171.5: 171 + 36
        EXPECT_EQ(boundsOf(items[4]).Top, c.disclaimerTop);
        EXPECT_EQ(static_cast<const TextItem&>(*items[4]).Text, Disclaimer);
    }
}

// The savings page has one item more than the income page: a note between the paragraph and the
// picture, which moves the picture and the disclaimer to indexes 4 and 5.
TEST(SavingsGraphReport, ThePartsLayoutOnLetter)
{
    MeasurerGuard fixed(6.5, 8.4); // the paragraph wraps to four lines: 33.6 points
    const ReportSnapshot snapshot = snapshotWith(picture(1552, 776));
    rptSavingsGraph report(snapshot);
    const auto items = itemsOf(report.CreateReport());
    ASSERT_EQ(items.size(), 6u);
    EXPECT_EQ(static_cast<const TextItem&>(*items[0]).Text, "Savings Graph");
    EXPECT_EQ(boundsOf(items[2]), (Rect { 36, 114, 540, 33.6 }));
    // The fraction .6 tells dropping from rounding, which would give 158. The picture follows 36
    // points below the note, at 193.
    EXPECT_EQ(boundsOf(items[3]).Top, 157); // 33.6 + 114 + 10 = 157.6
    EXPECT_EQ(static_cast<const TextItem&>(*items[3]).Text, GraphPages::SavingsNote);
    EXPECT_EQ(boundsOf(items[4]), (Rect { 36, 193, 540, 270 }));
    EXPECT_EQ(boundsOf(items[5]).Top, 503); // 270 + 193 + 10 = 473, plus 30
}

// Two ways of measuring, two reports and four dumps for each pair make sixteen reference files,
// with names such as reports/income_1552x776_fixed.txt. A deliberate change of layout means
// renewing the files it touches.
TEST(GraphReports, PagesMatchTheirReferenceDumps)
{
    struct Measure
    {
        const char* name;
        double charWidth; // 0: the real fonts
        double incomeLine;
        double savingsLine;
    };
    const Measure measures[] = { { "fixed", 6.5, 9.5, 8.4 }, { "measured", 0, 0, 0 } };
    // At full width the square picture would be 540 points high. With the fixed measures the
    // income disclaimer would then start at 207 + 540 + 10 + 30 = 787, below the 756 limit, so
    // this size covers shrinking while the other two fit.
    const QSize pictures[] = { { 1552, 776 }, { 2400, 1600 }, { 1000, 1000 } };
    for (const Measure& m : measures) {
        for (const bool income : { true, false }) {
            // Stays empty for the measured runs, so that they use the real fonts. Declared inside
            // the loop, it ends with each pass, before the next report sets its own line height.
            std::unique_ptr<MeasurerGuard> guard;
            if (m.charWidth > 0)
                guard = std::make_unique<MeasurerGuard>(m.charWidth, income ? m.incomeLine : m.savingsLine);
            auto dumpOf = [income](const ReportSnapshot& snapshot) {
                if (income) {
                    rptIncomeGraph report(snapshot);
                    return dumpDocument(*report.CreateReport());
                }
                rptSavingsGraph report(snapshot);
                return dumpDocument(*report.CreateReport());
            };
            const QString kind = income ? QStringLiteral("income") : QStringLiteral("savings");
            for (const QSize& size : pictures)
                testing_support::expectMatchesFile(dumpOf(snapshotWith(picture(size.width(), size.height()))),
                    QStringLiteral("reports/%1_%2x%3_%4.txt")
                        .arg(kind)
                        .arg(size.width())
                        .arg(size.height())
                        .arg(m.name));
            testing_support::expectMatchesFile(dumpOf(snapshotWith(picture(1552, 776), QString())),
                QStringLiteral("reports/%1_empty_disclaimer_%2.txt").arg(kind, m.name));
        }
    }
}

TEST(GraphReports, ATallPictureShrinksSoTheDisclaimerEndsAboveTheBottomMargin)
{
    MeasurerGuard fixed(6.5, 9.5);
    // Four copies make the disclaimer tall enough to take a good part of the page from the
    // picture.
    const QString longDisclaimer = QString(Disclaimer + QLatin1Char(' ')).repeated(4);
    for (const bool income : { true, false }) {
        // At the full 540 points this picture would be 1080 high, more than the whole 792 point
        // page, so both reports have to shrink it.
        const ReportSnapshot snapshot = snapshotWith(picture(600, 1200), longDisclaimer);
        DocumentPtr document;
        if (income)
            document = rptIncomeGraph(snapshot).CreateReport();
        else
            document = rptSavingsGraph(snapshot).CreateReport();
        const auto items = itemsOf(document);
        // Counted from the end, because the pages have five and six items but both finish with the
        // picture and the disclaimer.
        const Rect pictureBox = boundsOf(items[items.size() - 2]);
        const Rect disclaimer = boundsOf(items.back());
        // The limit is the page height less the bottom margin, 792 - 36 = 756.
        EXPECT_LE(disclaimer.Bottom(), 756) << income;
        EXPECT_GT(disclaimer.Bottom(), 756 - 1) << income; // no more room given away than needed
        // A picture narrowed by shrinking stays at the left margin and is not centred.
        EXPECT_EQ(pictureBox.Left, 36);
        EXPECT_LT(pictureBox.Height, 1080);
        EXPECT_NEAR(pictureBox.Width / pictureBox.Height, 0.5, 1e-9); // proportions kept
        EXPECT_EQ(disclaimer.Top, std::trunc(pictureBox.Height + pictureBox.Top + 10) + 30);
    }
}

TEST(GraphReports, ThePictureRuleKeepsAPageThatFitsAndShrinksOneThatDoesNot)
{
    const QImage wide = picture(2400, 1600);
    // The arguments are the picture, its top, the full width, the height of the disclaimer and the
    // lowest point it may reach. Here the disclaimer ends at 607 + 40 = 647, so nothing shrinks.
    const GraphPlacement fits = placeGraphPicture(wide, 207, 540, 40, 756);
    EXPECT_EQ(fits.width, 540);
    EXPECT_EQ(fits.height, 360);
    EXPECT_EQ(fits.disclaimerTop, 607);
    // 607 + 149 = 756 touches the limit, which still counts as fitting.
    const GraphPlacement exact = placeGraphPicture(wide, 207, 540, 149, 756); // ends at 756 exactly
    EXPECT_EQ(exact.height, 360);
    // One point more would end at 757, so the disclaimer has to start at 606. That leaves the
    // picture 606 - 30 - 10 - 207 = 359 points, and its width shrinks in the same proportion.
    const GraphPlacement shrunk = placeGraphPicture(wide, 207, 540, 150, 756);
    EXPECT_EQ(shrunk.disclaimerTop, 606);
    EXPECT_EQ(shrunk.height, 359);
    EXPECT_DOUBLE_EQ(shrunk.width, 540 * 359 / 360.0);
}

TEST(GraphReports, NoPictureEndsTheBuildWithAReasonForTheUser)
{
    // A default QImage is null, as when no graph has been copied into the snapshot.
    const ReportSnapshot snapshot = snapshotWith(QImage());
    EXPECT_THROW(rptIncomeGraph(snapshot).CreateReport(), ReportFailure);
    try {
        rptSavingsGraph(snapshot).CreateReport();
        // Reached if the build returns normally, so a missing exception cannot pass unnoticed.
        FAIL();
    } catch (const ReportFailure& failure) {
        EXPECT_EQ(failure.message(), GraphPages::MissingSavingsPicture);
    }
}

// ------------------------------------------------------------ requests and snapshots

TEST(ReportRequests, TheIncomeGraphWinsAndOnlyTheRequestServedIsCleared)
{
    struct Case
    {
        bool income;
        bool savings;
        ReportKind kind;
        bool incomeAfter;
        bool savingsAfter;
    };
    // With both requests set, the income graph is served and the savings request stays set, so the
    // next call would return it, as the second row shows. With neither set, the detailed report is
    // the answer.
    const Case cases[] = {
        { true, false, ReportKind::IncomeGraph, false, false },
        { false, true, ReportKind::SavingsGraph, false, false },
        { true, true, ReportKind::IncomeGraph, false, true },
        { false, false, ReportKind::DetailedReport, false, false },
    };
    for (const Case& c : cases) {
        // The flags live in the shared application state, so each row starts from a clean one.
        resetApp();
        app().prtIncomeGraph = c.income;
        app().prtSavingsGraph = c.savings;
        EXPECT_EQ(takeReportRequest(app()), c.kind);
        EXPECT_EQ(app().prtIncomeGraph, c.incomeAfter);
        EXPECT_EQ(app().prtSavingsGraph, c.savingsAfter);
    }
    // Leaves no request behind for a later test in the same process.
    resetApp();
}

TEST(ReportSnapshots, TheBuildShowsWhatStoodWhenTheReportWasOrdered)
{
    MeasurerGuard fixed(6.5, 9.5);
    resetApp();
    app().copySavingsGraph = picture(1552, 776);
    app().iniRigDisclaimer = QStringLiteral("As ordered.");
    // The snapshot has to be taken before the changes below; what the builder shows is then fixed,
    // whatever happens to app().
    const ReportSnapshot snapshot = takeReportSnapshot(ReportKind::SavingsGraph, 0, 100);
    // The user prints again and edits the disclaimer while the build runs.
    app().copySavingsGraph = picture(1000, 1000);
    app().iniRigDisclaimer = QStringLiteral("Changed later.");
    // The builder is looked up by kind and handed the snapshot, so this covers the lookup as well
    // as the report itself.
    const ReportBuilder* build = findReportBuilder(ReportKind::SavingsGraph);
    ASSERT_NE(build, nullptr);
    const QString dump = dumpDocument(*(*build)(snapshot, {}));
    // The dump gives the picture's size, which tells the ordered picture from the 1000 x 1000 one
    // that replaced it in app().
    EXPECT_TRUE(dump.contains("(1552 x 776)"));
    EXPECT_TRUE(dump.contains("As ordered."));
    EXPECT_FALSE(dump.contains("Changed later."));
    resetApp();
}

} // namespace
