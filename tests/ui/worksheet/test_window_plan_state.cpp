#include "worksheet_fixture.h"

#include "data/qvGlobals.h"
#include "data/settings/App.h"
#include "data/settings/INI_File.h"

#include <QScreen>

#include <algorithm>

// The window's opening takes it to a window that shows the defaults plan
// projected, and couple or single mode follows the plan's people.

namespace {

namespace qv = qvGlobalFunctions;

class WindowOpeningTest : public WorksheetWindowTest
{
protected:
    void SetUp() override
    {
        resetApp();
        WorksheetWindowTest::SetUp();
    }
    void TearDown() override
    {
        WorksheetWindowTest::TearDown();
        resetApp();
    }

    void storeWindowSize(const QString& value)
    {
        app().PlanIni = std::make_shared<INI_File>(QDir(seams.folders->root()).absoluteFilePath("Plan.ini"));
        app().PlanIni->Section(QStringLiteral("401zUvuv"))->Attribute(QStringLiteral("WindowSize"))->Value = value;
    }

    void open()
    {
        window->Event_Open();
        for (const auto& shown : seams.presenter->shown)
            ADD_FAILURE() << shown.title.toStdString() << ": " << shown.text.toStdString();
        for (const auto& report : seams.reporter->reports)
            ADD_FAILURE() << report.message.toStdString();
    }

    QStringList rawTabs() const
    {
        QStringList captions;
        for (int k = 0; k < window->tTabStrip()->tabCount(); ++k)
            captions << window->tTabStrip()->caption(k);
        return captions;
    }
};

QString spaced(const QString& text, int spaces)
{
    return QString(spaces, QLatin1Char(' ')) + text + QString(spaces, QLatin1Char(' '));
}

} // namespace

TEST_F(WindowOpeningTest, OpeningShowsTheDefaultsPlanProjectedWithTheBenefitTablesLoaded)
{
    storeWindowSize(QStringLiteral("1000:700"));
    open();

    // The projection ran over the loaded plan: its first row is this year at the client's age.
    ASSERT_FALSE(window->sVal.isEmpty());
    EXPECT_DOUBLE_EQ(window->cell(1, QStringLiteral("year")), 2026.0);
    EXPECT_DOUBLE_EQ(window->cell(1, QStringLiteral("age0")), static_cast<double>(qv::gAge[0]));
    EXPECT_GT(window->sVal.lastRow(), 1);
    // The national tables the benefit estimate needs are filled before the second run.
    EXPECT_GT(qv::MaxEarnings[2020], 0.0);
    EXPECT_GT(qv::NationalAverage[2020], 0.0);
    EXPECT_GT(qv::Bendpts1_Hist[2020], 0.0);

    EXPECT_EQ(window->windowTitle(), QStringLiteral("Ambervale 2026"));
    EXPECT_EQ(qv::helpIndex, 2);
    EXPECT_FALSE(window->onceOnLoad());
    EXPECT_EQ(window->AlreadyRetired, frmWorksheet2011::planIsAlreadyRetired() ? 1 : 0);
    // The defaults plan is a couple without names.
    EXPECT_EQ(rawTabs(),
        QStringList(
            { spaced("Client", 22), spaced("Spouse", 22), spaced("Other Assumptions", 16), spaced("Notes", 22) }));
    EXPECT_EQ(window->tTabStrip()->value(), 0);
    // A stored size may enlarge the window, as far as the screen has room (the
    // test screen is narrower than the window's design).
    const int room
        = window->screen()->availableGeometry().width() - (window->frameGeometry().width() - window->width());
    EXPECT_EQ(window->size(), QSize(std::max(frmWorksheet2011::DesignWidth, std::min(1000, room)), 700));
}

TEST_F(WindowOpeningTest, AStoredSizeNeverShrinksTheWindowAndOddValuesAreIgnored)
{
    for (const char* stored : { "", "900", "900:700:1", "600:400", "wide:tall" }) {
        window.reset();
        qv::resetGlobals();
        window = frmWorksheet2011::create();
        storeWindowSize(QLatin1String(stored));
        open();
        EXPECT_EQ(window->size(), QSize(824, 638)) << stored;
    }
}

TEST_F(WindowOpeningTest, TheSpouseTabIsNamedAfterTheSpouseByItsOwnSpacing)
{
    open();
    ASSERT_TRUE(qv::gSpouse);
    const struct
    {
        const char* stored;
        QString caption;
    } cases[] = {
        { "", spaced("Spouse", 25) }, // too short to name: the fixed caption
        { "J", spaced("Spouse", 25) },
        { "Kim", spaced("Kim", 27) },
        { "  ", QString(58, QLatin1Char(' ')) }, // long enough, but only blanks once trimmed
        { " Eve ", spaced("Eve", 27) },
        { "Abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyzabcde", // 57 characters: no room left
            QStringLiteral("Abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyzabcde") },
    };
    for (const auto& c : cases) {
        qv::gSpouse->SetColumn(QStringLiteral("FirstName"), Variant(QString::fromLatin1(c.stored)));
        window->EnableSpouseItems();
        EXPECT_EQ(window->tTabStrip()->caption(1), c.caption) << '"' << c.stored << '"';
        EXPECT_EQ(window->tTabStrip()->tabCount(), 4);
    }
    EXPECT_TRUE(qv::ShowSpouse);
}

TEST_F(WindowOpeningTest, SingleModeClearsOnlyTheSpousesFiguresAndCanBeUndoneForTheDisplay)
{
    open();
    ASSERT_TRUE(qv::QVRec && qv::gSocSec1);
    const auto column = [](const mainRec::Group& g, int p, const char* name) {
        return g[static_cast<std::size_t>(p)]->GetColumn(QLatin1String(name)).toDouble();
    };
    for (const auto* group : { &qv::QVRec->TaxDeferred, &qv::QVRec->TaxDeferredQ, &qv::QVRec->Taxable })
        for (int p : { 0, 1, 2 })
            for (const char* name : { "BalanceStart", "Contrib", "BalanceProjected" })
                (*group)[static_cast<std::size_t>(p)]->SetColumn(QLatin1String(name), Variant(1000.0 + p));
    qv::QVRec->Match = { 3.0, 4.0 };
    qv::gSocSec1->SetColumn(QStringLiteral("AnnualStart"), Variant(std::int64_t { 12000 }));
    qv::gAge[0] = 61;
    qv::gAge[1] = 58;

    window->HideSpouseItems();

    EXPECT_FALSE(qv::ShowSpouse);
    EXPECT_EQ(qv::gAge[1], 61);
    EXPECT_DOUBLE_EQ(qv::QVRec->Match[1], 0.0);
    EXPECT_DOUBLE_EQ(qv::QVRec->Match[0], 3.0);
    for (const auto* group : { &qv::QVRec->TaxDeferred, &qv::QVRec->TaxDeferredQ, &qv::QVRec->Taxable }) {
        EXPECT_DOUBLE_EQ(column(*group, 1, "BalanceStart"), 0.0);
        EXPECT_DOUBLE_EQ(column(*group, 1, "BalanceProjected"), 0.0);
        EXPECT_DOUBLE_EQ(column(*group, 0, "Contrib"), 1000.0);
        EXPECT_DOUBLE_EQ(column(*group, 2, "BalanceStart"), 1002.0);
    }
    // The spouse's benefit row is stored data, kept as it is.
    EXPECT_EQ(qv::gSocSec1->GetColumn(QStringLiteral("AnnualStart")).toInt64(), 12000);
    EXPECT_TRUE(window->panSpouseAgeInc()->isHidden());
    EXPECT_TRUE(window->lblSpouseAge()->isHidden());
    EXPECT_TRUE(window->panSpouseAgeBalance()->isHidden());
    EXPECT_TRUE(window->lblSpouseAgeBalance()->isHidden());
    // The tabs still come from the records: the spouse record is there.
    EXPECT_EQ(window->tTabStrip()->tabCount(), 4);

    // Couple mode shows the read-outs again but brings none of the cleared figures back.
    window->EnableSpouseItems();
    EXPECT_TRUE(qv::ShowSpouse);
    EXPECT_FALSE(window->panSpouseAgeInc()->isHidden());
    EXPECT_FALSE(window->lblSpouseAgeBalance()->isHidden());
    EXPECT_DOUBLE_EQ(qv::QVRec->Match[1], 0.0);
}

TEST_F(WindowOpeningTest, SingleModeBeforeAnyPlanOnlyClearsTheFlag)
{
    qv::ShowSpouse = true;
    window->HideSpouseItems();
    EXPECT_FALSE(qv::ShowSpouse);
    EXPECT_EQ(window->tTabStrip()->tabCount(), 0);
    EXPECT_FALSE(window->panSpouseAgeInc()->isHidden());
}
