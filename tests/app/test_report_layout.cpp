// Every page of every report stays in its frame: no text leaves its box or
// the page's margins, crosses the footer band's rules or overlaps another
// text. Checked on the household's plan and on a plan of hostile texts, in
// each of the three designs, with every section of the detailed report.

#include "app/PrintCommands.h"
#include "household_plan_fixture.h"
#include "print_reports_fixture.h"
#include "report_sections_fixture.h"
#include "reports/ReportBuilders.h"
#include "reports/ReportSnapshot.h"
#include "support/ReportLayoutCheck.h"

#include <QFontDatabase>
#include <QImage>
#include <QRawFont>

using namespace print_testing;
using namespace BKS_Shorts;
using testing_support::checkLayout;
using testing_support::describeFaults;

namespace {

// A text of `length` characters made of `piece` repeated, with a line break
// in its middle.
QString hostileText(const QString& piece, qsizetype length)
{
    QString text;
    while (text.size() < length)
        text += piece;
    text.truncate(length);
    text[length / 2] = QLatin1Char('\n');
    return text;
}

// Latin, right-to-left (Hebrew, Arabic) and combining text.
const QString MixedPiece = QString::fromUtf8("Zoe\u0308 Nu\u0303n\u0303ez \u05e9\u05e8\u05d4 \u05db\u05d4\u05df "
                                             "\u0633\u0627\u0631\u0629 Vie\u0302\u0323t ");

// Notes of 30,000 characters: paragraphs of mixed text and a word too long for a line.
QString hostileNotes()
{
    QString notes;
    int paragraph = 0;
    while (notes.size() < 30000) {
        notes += QStringLiteral("Paragraph %1: ").arg(++paragraph);
        for (int i = 0; i < 12; ++i)
            notes += MixedPiece;
        if (paragraph % 7 == 0)
            notes += QString(300, QLatin1Char('W'));
        notes += QLatin1Char('\n');
    }
    notes.truncate(30000);
    return notes;
}

testing_support::ClientFilePlan hostilePlan()
{
    testing_support::ClientFilePlan p = householdPlan();
    const QString name = hostileText(MixedPiece, 200);
    p.plan.push_back({ "ClientNotesTitle", Variant(hostileText(MixedPiece, 200)) });
    p.plan.push_back({ "ClientNotes", Variant(hostileNotes()) });
    for (auto& [column, value] : p.client) {
        if (QLatin1String(column) == QLatin1String("FirstName")
            || QLatin1String(column) == QLatin1String("ClientFullName"))
            value = Variant(name);
    }
    for (auto& [column, value] : p.spouse) {
        if (QLatin1String(column) == QLatin1String("FirstName"))
            value = Variant(hostileText(QStringLiteral("Bartholomew "), 200));
    }
    p.investments[0][0].second = Variant(hostileText(MixedPiece, 200));
    p.liabilities[0][0].second = Variant(hostileText(MixedPiece, 200));
    return p;
}

// First names set in fallback fonts taller than the report's own: Chinese
// and Japanese in a CJK font, and colour emoji.
const QString CjkName = QString::fromUtf8("\u5c71\u7530\u82b1\u5b50\u3055\u304f\u3089");
const QString EmojiName = QString::fromUtf8("\U0001F338Di\U0001F389\U0001F600");

testing_support::ClientFilePlan fallbackFontPlan()
{
    testing_support::ClientFilePlan p = householdPlan();
    for (auto& [column, value] : p.client) {
        if (QLatin1String(column) == QLatin1String("FirstName"))
            value = Variant(CjkName);
    }
    for (auto& [column, value] : p.spouse) {
        if (QLatin1String(column) == QLatin1String("FirstName"))
            value = Variant(EmojiName);
    }
    return p;
}

class ReportLayoutTest : public PrintReportsTest
{
protected:
    // Every section of the detailed report, with page numbers and the client's name in the headers.
    static void everySection()
    {
        setEverySection(1);
        app().prtIncludePageNumbers = 1;
        app().prtPrintClientName = 1;
    }

    // The report of the kind as the report window builds it, from a snapshot
    // taken with the graph pictures of the plan (see checkEveryReport).
    static DocumentPtr build(ReportKind kind)
    {
        const ReportSnapshot snapshot = takeReportSnapshot(kind, 55, 95);
        const ReportBuilder* builder = findReportBuilder(kind);
        EXPECT_NE(builder, nullptr);
        return builder ? (*builder)(snapshot, {}) : nullptr;
    }

    // Checks the detailed report in the three designs, the life-insurance
    // report and both graph reports. The graph pictures are made afresh once:
    // they show the plan, which is the same for every report and design.
    static void checkEveryReport()
    {
        PrintCommands::UpdateIncomeGraphCopy();
        PrintCommands::UpdateSavingsGraphCopy();
        everySection();
        for (const qint64 design : { 0, 1, 2 }) {
            app().prtPrintClassic = design;
            expectInFrame(build(ReportKind::DetailedReport), QStringLiteral("detailed report, design %1").arg(design));
        }
        app().prtLifeNeeds = 1;
        expectInFrame(build(ReportKind::DetailedReport), QStringLiteral("life-insurance report"));
        app().prtLifeNeeds = 0;
        expectInFrame(build(ReportKind::IncomeGraph), QStringLiteral("income graph report"));
        expectInFrame(build(ReportKind::SavingsGraph), QStringLiteral("savings graph report"));
    }

    static void expectInFrame(const DocumentPtr& document, const QString& what)
    {
        ASSERT_TRUE(document) << what.toStdString();
        ASSERT_GT(document->PageCount(), 0) << what.toStdString();
        const PagePtr first = document->Page(0);
        const auto faults = checkLayout(*document, testing_support::pageFrame(first->Width(), first->Height()));
        EXPECT_TRUE(faults.empty()) << what.toStdString() << ":\n" << describeFaults(faults).toStdString();
    }
};

class HouseholdLayoutTest : public ReportLayoutTest
{
protected:
    testing_support::ClientFilePlan plan() const override { return householdPlan(); }
};

class HostileLayoutTest : public ReportLayoutTest
{
protected:
    testing_support::ClientFilePlan plan() const override { return hostilePlan(); }

    void SetUp() override
    {
        ReportLayoutTest::SetUp();
        App& a = app();
        a.regFirstName = { hostileText(QStringLiteral("Maximilian "), 250) };
        a.regLastName = { hostileText(MixedPiece, 250) };
        a.prtTitle = hostileText(MixedPiece, 200);
        a.prtTitleLifeNeeds = hostileText(MixedPiece, 200);
        // Every line of the covers' preparer block, each too long for it.
        for (QString* branding : { &a.iniTitle,
                 &a.iniCompany,
                 &a.iniStreet1,
                 &a.iniStreet2,
                 &a.iniCity,
                 &a.iniState,
                 &a.iniZip,
                 &a.iniPhone,
                 &a.iniFax,
                 &a.iniEmail,
                 &a.iniWebsite })
            *branding = hostileText(MixedPiece, 200);
        a.iniDisclaimer[0] = hostileText(MixedPiece, 3000);
        a.iniDisclaimer[7] = hostileNotes();
        a.iniRigDisclaimer = hostileText(MixedPiece, 700);
        // The adviser's logos, on the covers and in the footers.
        QImage logo(600, 200, QImage::Format_RGB32);
        logo.fill(Qt::darkGreen);
        const QDir folder(qv::GetAppDataFolder());
        ASSERT_TRUE(logo.save(folder.filePath(QStringLiteral("DefaultLogo.png"))));
        ASSERT_TRUE(logo.save(folder.filePath(QStringLiteral("DefaultLogoSmall.png"))));
    }
};

class FallbackFontLayoutTest : public ReportLayoutTest
{
protected:
    testing_support::ClientFilePlan plan() const override { return fallbackFontPlan(); }
};

TEST_F(HouseholdLayoutTest, EveryReportStaysInItsFrame)
{
    checkEveryReport();
}

TEST_F(HostileLayoutTest, EveryReportStaysInItsFrame)
{
    checkEveryReport();
}

} // namespace

namespace {

// A font that has the glyphs, other than the report's own.
bool fallbackFontFor(const QString& text)
{
    const QFont primary = qtFont({});
    for (const QString& family : QFontDatabase::families()) {
        if (family == primary.family())
            continue;
        const QRawFont font = QRawFont::fromFont(QFont(family));
        if (font.isValid() && font.supportsCharacter(text.toUcs4().front()))
            return true;
    }
    return false;
}

} // namespace

// A first name in a CJK or emoji font is taller than the report's lines:
// its row, its underline and the rule under it make room for it.
TEST_F(FallbackFontLayoutTest, EveryReportStaysInItsFrame)
{
    ASSERT_TRUE(fallbackFontFor(CjkName)) << "no CJK font installed (scripts/install-deps: fonts-noto-cjk)";
    ASSERT_TRUE(fallbackFontFor(EmojiName)) << "no emoji font installed (fonts-noto-color-emoji)";
    checkEveryReport();
}
