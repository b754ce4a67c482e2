/*
 * Orders a detailed report with long notes, two graphs and long disclaimers, and checks its
 * layout, footers and section order in both report designs. The test fills the global plan and the
 * App settings once, then for each design opens a window, waits for its document, measures the
 * drawn texts and reads the saved PDF back. The settings are shared state that the report takes up
 * when it is ordered, so the design has to be changed before each order.
 */
#include "app/PrintCommands.h"
#include "platform/report/Document.h"
#include "platform/widgets/report/BKS_ShortsViewer.h"
#include "print_reports_fixture.h"
#include "support/PdfTools.h"

#include <QLabel>

using namespace print_testing;
using namespace BKS_Shorts;

namespace {

class PrintDetailedReportTest : public PrintReportsTest
{
protected:
    // Orders the detailed report as the report options do: the graph pictures
    // are refreshed, then a report window opens with the age range.
    winReport* order()
    {
        // EXPECT is used because the ASSERT macros need a function that returns void. If the
        // command never calls back, null is returned and the caller has to check it.
        winReport* window = nullptr;
        EXPECT_TRUE(PrintCommands::printDetailedReport([&window] {
            window = new winReport();
            window->from_age = 58;
            window->to_age = 95;
            window->ShowMe();
        }));
        return window;
    }
};

// Every text of a page, as drawn (not its box), with whether it is a footer's.
struct DrawnText
{
    QString text;
    // Measured from the drawn text, so a line that runs out of its box still shows up in the
    // margin checks. Whether a text belongs to a footer is decided by the caller from its first
    // words.
    Rect extent;
};

// Takes the page's own items and does not look inside groups, so the extents are page coordinates
// already and need no offset.
std::vector<DrawnText> drawnTexts(const Page& page)
{
    std::vector<DrawnText> texts;
    for (const ItemPtr& item : page.Items())
        if (auto text = std::dynamic_pointer_cast<TextItem>(item))
            texts.push_back({ text->Text, text->TextExtent() });
    return texts;
}

TEST_F(PrintDetailedReportTest, NotesGraphsAndDisclaimersPrintInOrderWithNumberedFooters)
{
    QStringList notes;
    // Ninety lines are more than one page holds, which makes the notes run on to a second page.
    // The disclaimers below are longer still, to fill at least three.
    for (int i = 1; i <= 90; ++i)
        notes << QStringLiteral("Note %1: review the plan's savings and income together.").arg(i);
    (*qv::gPlan)["ClientNotesTitle"] = Variant(QStringLiteral("Our Planning Notes"));
    (*qv::gPlan)["ClientNotes"] = Variant(notes.join('\n'));
    QStringList disclaimer;
    for (int i = 1; i <= 90; ++i)
        disclaimer << QStringLiteral("Disclaimer paragraph %1. Projections are hypothetical and rest on the "
                                     "assumptions entered; actual results will differ from those shown, and past "
                                     "performance does not guarantee future results.")
                          .arg(i);
    App& a = app();
    a.iniDisclaimer[7] = disclaimer.join('\n');
    a.regFirstName = { QStringLiteral("Sam") };
    a.regLastName = { QStringLiteral("Reyes") };
    a.prtIncludeCover = 0; // the first page is then the notes, without a footer
    a.prtIncludeClientNotes = 1;
    a.prtIncludeIncomeGraph = 1;
    a.prtIncludeSavingsGraph = 1;
    a.prtIncludeDisclaimers = 1;
    a.prtIncludePageNumbers = 1;
    a.prtPrintClientName = 1;

    // Everything but the design stays the same between the two passes, so both designs have to
    // meet the same checks.
    for (const qint64 design : { 0, 1 }) {
        a.prtPrintClassic = design;
        winReport* window = order();
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(waitForDocument(*window));
        const DocumentPtr document = window->ctlViewer()->Document();
        ASSERT_TRUE(document) << window->stPage()->text().toStdString();
        const int pages = document->PageCount();
        EXPECT_GE(pages, 7) << design; // notes 2, graphs 2, disclaimers 3 or more
        EXPECT_EQ(window->stPage()->text(), QStringLiteral("1/%1").arg(pages));

        // Every text stays 18 points inside the page; on footed pages above the footer band.
        for (int p = 0; p < pages; ++p) {
            for (const DrawnText& t : drawnTexts(*document->Page(p))) {
                if (t.text.isEmpty())
                    continue;
                // The prefixes include the space after the colon and the word, as the footers
                // print them.
                const bool footer = t.text.startsWith("Provided by: ") || t.text.startsWith("Page ");
                EXPECT_GE(t.extent.Left, 18) << t.text.toStdString();
                EXPECT_LE(t.extent.Right(), 612 - 18) << t.text.toStdString();
                EXPECT_GE(t.extent.Top, 18) << t.text.toStdString();
                EXPECT_LE(t.extent.Bottom(), 792 - 18) << t.text.toStdString();
                // Pages count from 0 here, so p > 0 leaves out the first page, which has no
                // footer. The page margin ends at 792 - 18 = 774 and the body at 744: a footer
                // ending at 760 passes, a note ending at 760 does not.
                if (p > 0 && !footer) {
                    EXPECT_LE(t.extent.Bottom(), 744) << design << " page " << p << " " << t.text.toStdString();
                }
            }
        }

        const QString path = savePdf(*window, QStringLiteral("detail%1.pdf").arg(design));
        ASSERT_EQ(testing_support::pdfPageSizes(path).size(), static_cast<std::size_t>(pages));

        // The pages are joined into one string, so that the order of the sections can be followed
        // across page breaks.
        QString all;
        const QStringList texts = testing_support::pdfPageTexts(path);
        for (int p = 1; p <= pages; ++p) {
            const QString text = texts.value(p - 1).simplified();
            all += text + QLatin1Char(' ');
            // Comparing with p > 1 checks both ways: with 7 pages, the first must not say "Page 1
            // of 7" and the second must say "Page 2 of 7".
            EXPECT_EQ(text.contains(QStringLiteral("Page %1 of %2").arg(p).arg(pages)), p > 1) << p;
            EXPECT_EQ(text.contains("Provided by: Sam Reyes"), p > 1) << p;
            EXPECT_TRUE(text.contains("Ada and Bo Marsh")) << p;
        }
        // The sections, the notes and the disclaimer paragraphs in order; the version line last.
        qsizetype at = 0;
        // The colon and the full stop matter: "Note 1:" cannot match "Note 10:", nor "paragraph
        // 1." match "paragraph 10."
        QStringList expected { "Our Planning Notes",
            "Note 1:",
            "Note 90:",
            "Retirement Income Graph",
            "Savings Graph",
            "Important Notes About This Report",
            "Disclaimer paragraph 1.",
            "Disclaimer paragraph 90." };
        for (const QString& piece : expected) {
            // Each search starts where the last piece was found, so a piece that stands too early
            // is missed and gives -1, which fails. The max keeps the last good position, and the
            // remaining pieces are still checked from there.
            const qsizetype found = all.indexOf(piece, at);
            EXPECT_GE(found, at) << design << " " << piece.toStdString();
            at = std::max(at, found);
        }
        // Also fails when the version line is absent, since lastIndexOf then gives -1.
        EXPECT_GT(all.lastIndexOf("Ambervale - Version 2026.1"), all.lastIndexOf("Disclaimer paragraph 90."));
        window->close();
    }
    EXPECT_TRUE(harness->seams.reporter->reports.empty());
}

} // namespace
