#include "app/PrintCommands.h"
#include "calc/engine/WorksheetFigures.h"
#include "platform/NumberFormat.h"
#include "platform/report/Render.h"
#include "platform/report/TextDump.h"
#include "platform/widgets/report/BKS_ShortsViewer.h"
#include "print_reports_fixture.h"
#include "reports/ReportSnapshot.h"
#include "reports/detail/rptDetailReport.h"
#include "support/PdfTools.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace print_testing;
using namespace BKS_Shorts;

namespace {

inline Variant number(double v)
{
    return Variant(v);
}

// The couple of the print fixture with qualified savings for the distribution
// table, a taxed pension and untaxed Social Security for the client.
class PrintYearTablesTest : public PrintReportsTest
{
protected:
    testing_support::ClientFilePlan plan() const override
    {
        testing_support::ClientFilePlan p = couplePlan();
        p.plan = { { "EndIllustrationAge", whole(100) }, { "RetGoal", whole(52000) } };
        p.settings = { { "EnableRMDs", whole(1) } };
        p.client.push_back({ "TaxDeferredQ_BalanceStart", whole(400000) });
        p.client.push_back({ "TaxDeferredQ_Return", number(6) });
        p.client.push_back({ "TaxDeferredQ_RetReturn", number(5) });
        p.spouse.push_back({ "TaxDeferredQ_BalanceStart", whole(150000) });
        p.spouse.push_back({ "TaxDeferredQ_Return", number(6) });
        p.spouse.push_back({ "TaxDeferredQ_RetReturn", number(5) });
        p.socSec0 = { { "AnnualStart", whole(24000) }, { "StartAge", whole(67) }, { "EnableTaxes", whole(0) } };
        p.pension0 = { { "AnnualStart", whole(12000) },
            { "StartAge", whole(67) },
            { "StopAge", whole(110) },
            { "EnableTaxes", whole(1) } };
        return p;
    }

    void SetUp() override
    {
        PrintReportsTest::SetUp();
        App& a = app();
        a.prtIncludeSpreadsheet = 1;
        a.prtIncludeRMDs = 1;
        a.prtPrintClassic = 0;
        w = mainWindow();
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(w->sCol);
    }

    std::int64_t col(const char* key) const { return w->sCol->value(QString::fromLatin1(key)); }
    double cell(std::int64_t row, const char* key) const { return w->sVal.value(row, col(key)); }
    // The text the standard grid shows for the projection row (its row 0 is hidden).
    QString gridText(std::int64_t row, const char* key) const
    {
        return w->sGrid1()->Cell(static_cast<int>(row), static_cast<int>(col(key) - 1));
    }
    QString gridTotal(const char* key) const
    {
        auto* grid = w->sGrid1();
        return grid->Cell(grid->ListCount() - 1, static_cast<int>(col(key) - 1));
    }
    // The projection rows the worksheet shows: all its rows but the hidden
    // first, the blank and the totals row.
    std::int64_t years() const { return w->sGrid1()->ListCount() - 3; }

    // The report of the year tables for the age range, written to a PDF;
    // its pages' text lines, each simplified.
    QStringList buildLines(qint64 from, qint64 to, QString* pdf = nullptr)
    {
        const ReportSnapshot snapshot = takeReportSnapshot(ReportKind::DetailedReport, from, to);
        rptDetailReport report(snapshot);
        const DocumentPtr document = report.CreateReport();
        const QString path = folder.filePath(QStringLiteral("years-%1-%2.pdf").arg(from).arg(to));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        EXPECT_TRUE(writePdf(*document, file));
        file.close();
        QString check;
        EXPECT_TRUE(testing_support::qpdfAccepts(path, &check)) << check.toStdString();
        if (pdf)
            *pdf = path;
        QStringList lines;
        for (const QString& line : testing_support::pdfText(path).split(QLatin1Char('\n')))
            if (!line.simplified().isEmpty())
                lines << line.simplified();
        return lines;
    }

    // The year line of a projection row, as the worksheet shows its cells.
    QString spreadsheetLine(std::int64_t row) const
    {
        return QStringList { gridText(row, "age0"),
            gridText(row, "totalBalSOY"),
            gridText(row, "rigoal"),
            gridText(row, "incGrowth"),
            gridText(row, "incPrinc"),
            gridText(row, "pension3"),
            gridText(row, "socsec2"),
            gridText(row, "infusions4"),
            gridText(row, "expenses2"),
            gridText(row, "deficit") }
            .join(QLatin1Char(' '));
    }
    QString distributionLine(std::int64_t row) const
    {
        const auto divisor = [&](const char* key) {
            const double v = cell(row, key);
            return v == 0 ? QStringLiteral("-") : NumberFormat::format(v, QStringLiteral("#.0"));
        };
        QStringList boxes { gridText(row, "year"),
            gridText(row, "ageMax0"),
            gridText(row, "tdBalA_Q"),
            divisor("uLE0"),
            gridText(row, "rmd0") };
        // A couple's line goes on with the spouse's boxes.
        if (w->sCol->hasKey(QStringLiteral("ageMax1")))
            boxes << gridText(row, "ageMax1") << gridText(row, "tdBalB_Q") << divisor("uLE1") << gridText(row, "rmd1");
        return boxes.join(QLatin1Char(' '));
    }

    // The worksheet's totals row as the report's totals line prints it: the
    // columns the worksheet leaves without a total (the untaxed Social
    // Security) print nothing.
    QString worksheetTotals() const
    {
        QStringList totals { QStringLiteral("Total:") };
        for (const char* key :
            { "rigoal", "incGrowth", "incPrinc", "pension3", "socsec2", "infusions4", "expenses2", "deficit" })
            if (const QString total = gridTotal(key); !total.isEmpty())
                totals << rptDetailReport::AbbreviateDollars(total);
        return totals.join(QLatin1Char(' '));
    }

    frmWorksheet2011* w = nullptr;
    QTemporaryDir folder;
};

TEST_F(PrintYearTablesTest, TheFullRangePrintsEveryYearAsTheWorksheetShowsItWithItsTotals)
{
    ASSERT_GT(years(), 34); // a continuation page of distributions
    const qint64 from = static_cast<qint64>(cell(1, "age0"));
    const qint64 to = 100;
    const QStringList lines = buildLines(from, to);

    // Every year line in order, the divider right above the first retirement year.
    qsizetype at = 0;
    std::int64_t firstRetired = 0;
    for (std::int64_t r = 1; r <= years(); ++r) {
        if (!firstRetired && (cell(r, "age0") == 67 || cell(r, "age1") == 66))
            firstRetired = r;
        const qsizetype found = lines.indexOf(spreadsheetLine(r), at);
        ASSERT_GE(found, at) << "row " << r << ": " << spreadsheetLine(r).toStdString();
        if (r == firstRetired) {
            EXPECT_TRUE(lines[found - 1].contains("RETIREMENT BEGINS HERE")) << lines[found - 1].toStdString();
        }
        at = found + 1;
    }
    ASSERT_GT(firstRetired, 1);

    // The totals line is the worksheet's totals row; the untaxed Social
    // Security column, which the worksheet does not total, prints nothing.
    EXPECT_TRUE(gridTotal("socsec2").isEmpty());
    EXPECT_NE(gridTotal("pension3"), "$0");
    EXPECT_TRUE(lines.contains(worksheetTotals())) << worksheetTotals().toStdString();

    // The distribution table: every year of the worksheet once, in order.
    EXPECT_GT(cell(20, "rmd0"), 0);
    const qsizetype distributions = lines.indexOf("Required Minimum Distributions");
    ASSERT_GT(distributions, at);
    at = distributions;
    for (std::int64_t r = 1; r <= years(); ++r) {
        const qsizetype found = lines.indexOf(distributionLine(r), at);
        ASSERT_GE(found, at) << "row " << r << ": " << distributionLine(r).toStdString();
        at = found + 1;
    }
    EXPECT_TRUE(lines.contains("Required Minimum Distributions (Cont'd)"));
}

TEST_F(PrintYearTablesTest, AnAgeRangePrintsItsYearsUnderTheWorksheetsOwnTotals)
{
    const QStringList lines = buildLines(65, 80);
    for (std::int64_t r = 1; r <= years(); ++r) {
        const double age = cell(r, "age0");
        EXPECT_EQ(lines.contains(spreadsheetLine(r)), age >= 65 && age <= 80) << "row " << r;
    }
    // The totals line copies the worksheet's totals row: the range sums nothing again.
    EXPECT_TRUE(lines.contains(worksheetTotals())) << worksheetTotals().toStdString();
}

// The distribution pages at the edge of the first page, 32, 33 and 34 years
// shown, for couples whose client is the younger and the older (the older's
// projection runs on for the spouse) and for a single plan.
struct EdgeCase
{
    const char* name;
    std::int64_t clientBorn;
    std::int64_t spouseBorn; // 0: a single plan
    std::int64_t years;
};

const EdgeCase edgeCases[] = {
    { "the client the younger", 1967, 1962, 32 },
    { "the client the younger", 1968, 1963, 33 },
    { "the client the younger", 1969, 1964, 34 },
    { "the client the older", 1967, 1972, 32 },
    { "the client the older", 1968, 1973, 33 },
    { "the client the older", 1969, 1974, 34 },
    { "a single plan", 1968, 0, 33 },
    { "a single plan", 1969, 0, 34 },
};

class DistributionEdgeTest : public PrintYearTablesTest
{
protected:
    // The cases' client files, made before the program starts: making one
    // drops the data layer the open window works on.
    void SetUp() override
    {
        ASSERT_TRUE(edges.isValid());
        for (const EdgeCase& c : edgeCases)
            testing_support::writeClientFile(fileOf(c), edgePlan(c));
        PrintYearTablesTest::SetUp();
    }
    QString fileOf(const EdgeCase& c) const
    {
        return edges.filePath(QStringLiteral("Edge%1-%2.kx8").arg(c.clientBorn).arg(c.spouseBorn));
    }
    // The fixture's household to 90, each person born on 1 January.
    testing_support::ClientFilePlan edgePlan(const EdgeCase& c) const
    {
        testing_support::ClientFilePlan p = plan();
        p.plan = { { "EndIllustrationAge", whole(90) }, { "RetGoal", whole(52000) } };
        const auto born = [](testing_support::Columns& person, std::int64_t year) {
            person.push_back({ "BirthYear", whole(year) });
            person.push_back({ "Birthmonth", whole(1) });
            person.push_back({ "Birthday", whole(1) });
        };
        born(p.client, c.clientBorn);
        if (c.spouseBorn == 0)
            p.spouse.clear();
        else
            born(p.spouse, c.spouseBorn);
        return p;
    }

    QTemporaryDir edges;
};

// A continuation follows only a full first page, and no page of the report
// prints a year the worksheet does not show, whatever its age range.
TEST_F(DistributionEdgeTest, TheDistributionsContinueOnlyPastAFullFirstPage)
{
    // A year line of each table: the year and an age, or an age and an amount.
    const QRegularExpression distributionYear(QStringLiteral("^20\\d\\d \\d+ "));
    const QRegularExpression spreadsheetYear(QStringLiteral("^\\d+ [-$]"));
    for (const EdgeCase& c : edgeCases) {
        SCOPED_TRACE(QStringLiteral("%1, %2 years").arg(QLatin1String(c.name)).arg(c.years).toStdString());
        ASSERT_TRUE(harness->application->OpenDocument(fileOf(c), false));
        w = mainWindow();
        ASSERT_EQ(years(), c.years);
        // The client the older: the table holds the spouse's later years.
        EXPECT_EQ(cell(years() + 1, "year") != 0, c.spouseBorn > c.clientBorn);

        QString pdf;
        buildLines(static_cast<qint64>(cell(1, "age0")), 100, &pdf);
        QStringList first, continued, spreadsheet;
        bool firstNote = false;
        bool continuedNote = false;
        int continuationPages = 0;
        for (const QString& page : testing_support::pdfPageTexts(pdf)) {
            QStringList lines;
            for (const QString& line : page.split(QLatin1Char('\n')))
                if (!line.simplified().isEmpty())
                    lines << line.simplified();
            const QString text = lines.join(QLatin1Char(' '));
            if (text.contains("Required Minimum Distributions (Cont'd)")) {
                ++continuationPages;
                continued << lines.filter(distributionYear);
                continuedNote = continuedNote || text.contains("new proposed Uniform Life Expectancy Table.");
            } else if (text.contains("Required Minimum Distributions")) {
                first << lines.filter(distributionYear);
                firstNote = firstNote || text.contains("new proposed ULE Table.");
            } else if (text.contains("Year-by-Year Spreadsheet Values")) {
                spreadsheet << lines.filter(spreadsheetYear);
            }
        }
        // Every year shown once, in order, the first 34 on the first page.
        QStringList shown;
        QStringList spreadsheetShown;
        for (std::int64_t r = 1; r <= years(); ++r) {
            shown << distributionLine(r);
            spreadsheetShown << spreadsheetLine(r);
        }
        const auto joined = [](const QStringList& list) { return list.join(QLatin1Char('\n')).toStdString(); };
        EXPECT_EQ(joined(first), joined(shown.mid(0, 34)));
        EXPECT_EQ(joined(continued), joined(shown.mid(34)));
        EXPECT_EQ(joined(spreadsheet), joined(spreadsheetShown));
        // The first page's closing note stands under 33 lines or fewer; a full
        // first page leaves it to the continuation page, the only one.
        EXPECT_EQ(firstNote, years() <= 33);
        EXPECT_EQ(continuedNote, years() >= 34);
        EXPECT_EQ(continuationPages, years() >= 34 ? 1 : 0);
    }
}

TEST_F(PrintYearTablesTest, TheBuildReadsOnlyTheSnapshot)
{
    const ReportSnapshot snapshot = takeReportSnapshot(ReportKind::DetailedReport, 60, 100);
    const auto dump = [&snapshot] {
        rptDetailReport report(snapshot);
        return dumpDocument(*report.CreateReport());
    };
    const QString before = dump();
    EXPECT_TRUE(before.contains("Year-by-Year Spreadsheet Values"));
    qv::resetGlobals();
    w->sVal.clear();
    w->sCol.reset();
    EXPECT_EQ(dump(), before);
}

TEST_F(PrintYearTablesTest, TheWholeReportIsASoundPdfWithEveryTextAboveTheFooterBand)
{
    App& a = app();
    a.prtIncludeCover = 1;
    a.prtIncludeClientNotes = 1;
    a.prtIncludeAssumptions = 1;
    a.prtIncludeInvestments = 1;
    a.prtIncludeInfusions = 1;
    a.prtIncludeExpenses = 1;
    a.prtIncludeLiabilities = 1;
    a.prtIncludeNetWorth = 1;
    a.prtIncludeIncomeGraph = 1;
    a.prtIncludeSavingsGraph = 1;
    a.prtIncludeDisclaimers = 1;
    a.prtIncludePageNumbers = 1;
    a.prtPrintClientName = 1;
    a.iniDisclaimer[7] = QStringLiteral("Projections are hypothetical.");
    winReport* window = nullptr;
    ASSERT_TRUE(PrintCommands::printDetailedReport([&window] {
        window = new winReport();
        window->from_age = 0;
        window->to_age = 200;
        window->ShowMe();
    }));
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(waitForDocument(*window));
    const DocumentPtr document = window->ctlViewer()->Document();
    ASSERT_TRUE(document) << window->stPage()->text().toStdString();

    // Texts in groups (the table lines) are checked where their group puts them.
    std::function<void(const std::vector<ItemPtr>&, double, double, int)> check
        = [&](const std::vector<ItemPtr>& items, double dx, double dy, int page) {
              for (const ItemPtr& item : items) {
                  if (auto group = std::dynamic_pointer_cast<GroupItem>(item)) {
                      check(group->Items(), dx + group->Left, dy + group->Top, page);
                  } else if (auto text = std::dynamic_pointer_cast<TextItem>(item)) {
                      const bool footer = text->Text.startsWith("Provided by: ") || text->Text.startsWith("Page ");
                      if (page > 0 && !footer && !text->Text.isEmpty()) {
                          EXPECT_LE(text->TextExtent().Bottom() + dy, 744) << page << " " << text->Text.toStdString();
                      }
                  }
              }
          };
    for (int p = 0; p < document->PageCount(); ++p)
        check(document->Page(p)->Items(), 0, 0, p);

    const QString text = testing_support::pdfText(savePdf(*window, QStringLiteral("whole.pdf")));
    for (const char* title : { "Year-by-Year Spreadsheet Values", "Required Minimum Distributions" })
        EXPECT_TRUE(text.contains(QLatin1String(title))) << title;
    window->close();
    EXPECT_TRUE(harness->seams.reporter->reports.empty());
}

} // namespace
