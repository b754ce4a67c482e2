/*
 * Each test opens one of four small plan files in the real window, changes a person's retirement
 * age and compares a snapshot of that person's stored and shown values with an earlier one. The
 * figures live in three places that must move together: the person's record, the shared plan
 * aggregate, and the fields on the window. Records are reached through globals that opening a plan
 * replaces, so helpers look them up at the time of the call. Calling the enter or leave method
 * sets the income caption, while covering follows each person's ages. The full-screen tests reuse
 * the same plans and compare control geometry instead of values.
 */
#include "plan_window_fixture.h"

#include "calc/inputs/AlreadyRetired.h"
#include "ui/common/scaling/FullScreenButton.h"

#include <QHash>

// The already-retired mode on the real window: which person's working-years
// fields are covered by "N/A", what the mode keeps and puts back, and where
// the boxes sit when the window scales. Single mode and full screen follow.

namespace {

namespace qv = qvGlobalFunctions;
using calc::inputs::personControl;
using calc::inputs::retiredColumns;
using calc::inputs::retiredItems;

// Everything the mode sets to 0 for one person, as numbers and field texts.
struct PersonValues
{
    // In the order of retiredColumns(), so two snapshots can be compared position by position.
    std::vector<double> columns;
    double jobIncome = 0;
    double match = 0;
    std::vector<double> contrib;
    std::vector<double> preReturn;
    QStringList fields;

    // The doubles are compared exactly. That suits values that are put back as they were, not
    // worked out again, so even a rounding difference counts as a change.
    bool operator==(const PersonValues&) const = default;
};

// Pointers to members rather than to groups: they can be applied to whichever aggregate is current
// when a snapshot is taken, and do not dangle when another plan is opened.
const mainRec::Group mainRec::*const kGroups[]
    = { &mainRec::TaxDeferred, &mainRec::TaxDeferredQ, &mainRec::TaxDeferredNQ, &mainRec::Taxable, &mainRec::TaxFree };

// Google Test finds this by argument-dependent lookup and uses it for failure messages. The
// contrib and preReturn lists are not printed, so two snapshots that print alike can still differ
// there.
std::ostream& operator<<(std::ostream& out, const PersonValues& v)
{
    out << "job " << v.jobIncome << " match " << v.match << " columns";
    for (double c : v.columns)
        out << ' ' << c;
    return out << " fields " << v.fields.join(QLatin1Char(',')).toStdString();
}

class RetiredModeTest : public PlanWindowTest
{
protected:
    // The names given here are the ones the tests pass to open().
    std::vector<std::pair<const char*, testing_support::ClientFilePlan>> clientFiles() const override
    {
        auto retired = plan_window::couple();
        // Replaces the value of the RetAge entry the couple already has. With 64 as both age and
        // retirement age, the difference is 0 and the client qualifies as soon as the plan is
        // opened.
        for (auto& [column, value] : retired.client)
            if (QLatin1String(column) == QLatin1String("RetAge"))
                value = plan_window::whole(64); // the client's age today
        // A single plan that still has a benefit row for a second person, though it has no spouse
        // record.
        auto leftover = plan_window::single();
        leftover.socSec1 = { { "AnnualStart", plan_window::whole(14000) },
            { "AnnualProjected", plan_window::whole(15000) },
            { "StartAge", plan_window::whole(60) },
            { "StopAge", plan_window::whole(110) } };
        return { { "Couple.kx8", plan_window::couple() },
            { "Single.kx8", plan_window::single() },
            { "Retired.kx8", retired },
            { "Leftover.kx8", leftover } };
    }

    // Any person other than 0 means the spouse, and the result is null in a single plan. Callers
    // that dereference it have to check first that the plan has that person.
    static std::shared_ptr<Client> record(int person) { return person == 0 ? qv::gClient : qv::gSpouse; }

    // Needs an open plan that has this person, because both the record and the aggregate are read
    // without a null check.
    PersonValues valuesOf(int person) const
    {
        PersonValues v;
        for (const char* column : retiredColumns())
            v.columns.push_back(record(person)->GetColumn(QLatin1String(column)).toDouble());
        v.jobIncome = qv::QVRec->JobIncome[static_cast<std::size_t>(person)].toDouble();
        v.match = qv::QVRec->Match[static_cast<std::size_t>(person)];
        for (const auto group : kGroups) {
            // The unary star binds tighter than the member-pointer operator, so this picks the
            // group out of the aggregate. The outer parentheses are needed because indexing would
            // otherwise apply to the member pointer.
            const auto& entry = (*qv::QVRec.*group)[static_cast<std::size_t>(person)];
            v.contrib.push_back(entry->GetColumn(QStringLiteral("Contrib")).toDouble());
            v.preReturn.push_back(entry->GetColumn(QStringLiteral("PreReturn")).toDouble());
        }
        // Takes the entered value, not the displayed text: the job income field holds "48123"
        // while it shows "$48,123".
        for (const auto& item : retiredItems())
            v.fields << field(personControl(item.field, person))->mUserEnteredValue;
        return v;
    }

    // The fields must be exactly eleven texts of "0". An empty text or a missing item fails, so
    // the check also fixes the number of items the mode handles.
    static bool allZero(const PersonValues& v)
    {
        const auto zero = [](const std::vector<double>& list) {
            return std::all_of(list.begin(), list.end(), [](double d) { return d == 0.0; });
        };
        return zero(v.columns) && v.jobIncome == 0 && v.match == 0 && zero(v.contrib) && zero(v.preReturn)
            && v.fields == QStringList(11, QStringLiteral("0"));
    }

    // Whether every item of the person is covered (field hidden, box shown),
    // or every item uncovered; anything else fails.
    bool covered(int person) const
    {
        // isHidden() tells whether a control was itself hidden, whatever the state of its page or
        // window. The result is therefore valid on pages that are not in front and in tests that
        // never show the window.
        int hidden = 0;
        for (const auto& item : retiredItems()) {
            const bool fieldHidden = field(personControl(item.field, person))->isHidden();
            const bool boxShown = !window->control<QWidget>(personControl(item.overlay, person))->isHidden();
            EXPECT_EQ(fieldHidden, boxShown) << item.field << person;
            hidden += fieldHidden ? 1 : 0;
        }
        // A partly covered person records a failure here and then counts as uncovered.
        EXPECT_TRUE(hidden == 0 || hidden == 11) << person;
        return hidden == 11;
    }

    // Writes to the record and not to the field, so each test calls the enter or leave method
    // afterwards to have the mode follow the new age.
    static void setRetirementAge(int person, std::int64_t age)
    {
        record(person)->SetColumn(QStringLiteral("RetAge"), Variant(age));
    }
};

} // namespace

// Each case takes a snapshot, sets the ages, makes its calls and checks the outcome, then moves
// all ages away and expects the snapshot back.
TEST_F(RetiredModeTest, EachPersonIsCoveredAndZeroedByTheirOwnAgesAndGetsEverythingBack)
{
    // The expected state is the one after the last call. In "both, then leaving" the caption
    // returns to the goal wording, yet both people stay covered because their ages still match. A
    // difference of -2, such as age 64 with retirement at 62, does not qualify: the ages must be
    // equal.
    const struct
    {
        const char* name;
        bool single;
        int clientYears; // retirement age less the current age; 0 qualifies
        int spouseYears;
        const char* calls; // S enter, U leave, in order
        bool clientCovered;
        bool spouseCovered;
        const char* caption;
    } cases[] = {
        { "single plan", true, 0, 0, "S", true, false, "Annual Income Needs" },
        { "only the client", false, 0, 3, "S", true, false, "Annual Income Needs" },
        { "only the spouse", false, 3, 0, "S", false, true, "Annual Income Needs" },
        { "only the spouse, then leaving", false, 3, 0, "SU", false, true, "Retirement Income Goal" },
        { "nobody, entering", false, 3, 3, "S", false, false, "Annual Income Needs" },
        { "nobody, leaving", false, 3, 3, "U", false, false, "Retirement Income Goal" },
        { "both, then leaving", false, 0, 0, "SU", true, true, "Retirement Income Goal" },
        { "retirement age below the age", false, -2, 0, "S", false, true, "Annual Income Needs" },
        { "below the age, then leaving", false, -2, 3, "SU", false, false, "Retirement Income Goal" },
        { "entering twice", false, 0, 3, "SS", true, false, "Annual Income Needs" },
        { "client window: Set then Unset", false, 0, 3, "SU", true, false, "Retirement Income Goal" },
    };
    window->show();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous case left the window at 1000 by 800. The menu bar's height is added so that
        // the area below it has the design height.
        window->resize(frmWorksheet2011::DesignWidth, frmWorksheet2011::DesignHeight + window->menuBar()->height());
        open(c.single ? "Single.kx8" : "Couple.kx8");
        const int people = c.single ? 1 : 2;
        // Taken before any mode call, since entering overwrites these values with 0.
        std::vector<PersonValues> before;
        for (int p = 0; p < people; ++p)
            before.push_back(valuesOf(p));
        // Ages are set relative to the current age, so the cases do not depend on the day they
        // run.
        setRetirementAge(0, qv::gAge[0] + c.clientYears);
        if (!c.single)
            setRetirementAge(1, qv::gAge[1] + c.spouseYears);

        for (const char* call = c.calls; *call; ++call)
            *call == 'S' ? window->SetAlreadyRetiredItems() : window->UnsetAlreadyRetiredItems();

        EXPECT_EQ(window->txtRetIncomeLabel()->text(), QLatin1String(c.caption));
        const bool expected[] = { c.clientCovered, c.spouseCovered };
        // Covering is checked for both people even in a single plan, where the spouse's fields
        // must stay uncovered. Values are compared for existing people only, as there is no spouse
        // record to read.
        for (int p = 0; p < 2; ++p) {
            EXPECT_EQ(covered(p), expected[p]) << "person " << p;
            if (p >= people)
                continue;
            if (expected[p])
                EXPECT_TRUE(allZero(valuesOf(p))) << valuesOf(p);
            else
                EXPECT_EQ(valuesOf(p), before[static_cast<std::size_t>(p)]);
        }
        // A box stays on its field when the window scales.
        window->resize(1000, 800);
        for (int p = 0; p < 2; ++p) {
            for (const auto& item : retiredItems()) {
                if (!expected[p])
                    continue;
                // pos() is relative to the parent, so equal positions put the box on its field at
                // the new scale.
                const QWidget* box = window->control<QWidget>(personControl(item.overlay, p));
                EXPECT_EQ(box->pos(), field(personControl(item.field, p))->pos()) << item.overlay << p;
            }
        }

        // Once nobody qualifies, leaving puts back every value the first entry found.
        setRetirementAge(0, qv::gAge[0] + 3);
        // Both people must stop qualifying, because leaving keeps a person covered while the ages
        // still match.
        if (!c.single)
            setRetirementAge(1, qv::gAge[1] + 3);
        window->UnsetAlreadyRetiredItems();
        for (int p = 0; p < people; ++p) {
            EXPECT_FALSE(covered(p));
            // For "entering twice" this shows that the second entry did not replace the kept
            // values with the zeros written by the first.
            EXPECT_EQ(valuesOf(p), before[static_cast<std::size_t>(p)]) << "person " << p;
        }
        expectNothingShown();
    }
}

TEST_F(RetiredModeTest, APlanOpenedAtTheRetirementAgeGetsItsJobIncomeBackWhenTheAgeMovesAway)
{
    // No enter call is made in this test: opening the plan has to switch the mode on by itself,
    // before the projection whose first salary is checked below.
    open("Retired.kx8");
    EXPECT_EQ(window->AlreadyRetired, 1);
    EXPECT_TRUE(covered(0));
    EXPECT_FALSE(covered(1));
    EXPECT_EQ(window->txtRetIncomeLabel()->text(), "Annual Income Needs");
    EXPECT_TRUE(allZero(valuesOf(0)));
    EXPECT_DOUBLE_EQ(window->cell(1, QStringLiteral("salary0")), 0.0);

    // Two years above the client's age of 64, so the client no longer qualifies.
    setRetirementAge(0, 66);
    window->UnsetAlreadyRetiredItems();
    // Runs the projection on the restored values, so the salary cell read below can go from 0 back
    // to 48123.
    window->CalcFuture();
    EXPECT_FALSE(covered(0));
    EXPECT_EQ(window->txtJobIncome()->mUserEnteredValue, "48123");
    EXPECT_EQ(window->txtJobIncome()->text(), "$48,123");
    EXPECT_EQ(window->txtTaxDeferredContrib()->mUserEnteredValue, "3000");
    EXPECT_EQ(window->txtTaxDefRet()->mUserEnteredValue, "7.2");
    EXPECT_EQ(window->txtMatch()->mUserEnteredValue, "1200");
    EXPECT_DOUBLE_EQ(qv::gClient->GetColumn(QStringLiteral("JobIncome")).toDouble(), 48123);
    // The match is kept as two different figures, 2 in the client's record and 1200 in the
    // aggregate, and both must return.
    EXPECT_DOUBLE_EQ(qv::gClient->GetColumn(QStringLiteral("TaxDeferred_Match")).toDouble(), 2);
    EXPECT_EQ(qv::QVRec->JobIncome[0], Currency::fromWhole(48123));
    EXPECT_DOUBLE_EQ(qv::QVRec->Match[0], 1200);
    EXPECT_DOUBLE_EQ(qv::QVRec->TaxFree[0]->GetColumn(QStringLiteral("Contrib")).toDouble(), 2500);
    EXPECT_DOUBLE_EQ(window->cell(1, QStringLiteral("salary0")), 48123);
    EXPECT_EQ(window->txtRetIncomeLabel()->text(), "Retirement Income Goal");
}

// Close Client from a plan whose client is retired shows the default plan
// with its working-years fields, as it showed before; the retired plan opened
// again is covered again, and closed again uncovered.
TEST_F(RetiredModeTest, CloseClientFromARetiredPlanShowsTheDefaultPlansFieldsAndOpeningItAgainCoversThem)
{
    ASSERT_FALSE(covered(0));
    // Read from the default plan, before this test opens a file, as the reference for both rounds.
    const PersonValues defaults = valuesOf(0);
    // The second round shows that nothing left over from the first covering and closing changes
    // the result.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        open("Retired.kx8");
        EXPECT_EQ(window->AlreadyRetired, 1);
        EXPECT_TRUE(covered(0));
        ASSERT_TRUE(window->_FileClose_Action());
        expectNothingShown();
        EXPECT_EQ(window->AlreadyRetired, 0);
        EXPECT_FALSE(covered(0));
        EXPECT_FALSE(covered(1));
        EXPECT_EQ(window->txtRetIncomeLabel()->text(), "Retirement Income Goal");
        EXPECT_EQ(valuesOf(0), defaults);
    }
}

TEST_F(RetiredModeTest, AnEarlierPlanPutBackAfterAnotherOpenStillGetsItsOwnValues)
{
    // The values are kept per person record: a plan opened in between, whose
    // client enters the mode too, does not take the earlier plan's values.
    open("Retired.kx8");
    // These shared pointers keep the first plan's records alive once the next open replaces the
    // globals.
    const std::shared_ptr<Client> earlier = qv::gClient;
    const std::shared_ptr<mainRec> earlierAggregate = qv::QVRec;
    open("Retired.kx8");
    // Compares pointers: the same file opened again must yield a new record, or the test would
    // prove nothing.
    ASSERT_NE(qv::gClient, earlier);
    // Client and aggregate go back together, because the job income is held in both and leaving
    // the mode writes to both.
    qv::gClient = earlier;
    qv::QVRec = earlierAggregate;
    setRetirementAge(0, 66);
    window->UnsetAlreadyRetiredItems();
    EXPECT_DOUBLE_EQ(earlier->GetColumn(QStringLiteral("JobIncome")).toDouble(), 48123);
    EXPECT_EQ(earlierAggregate->JobIncome[0], Currency::fromWhole(48123));
}

TEST_F(RetiredModeTest, ALeftoverSpouseBenefitRowIsNeitherZeroedNorProjectedInSingleMode)
{
    open("Single.kx8");
    // A copy, because the next open fills the window's table anew.
    const calc::ProjectionTable without = window->sVal;
    open("Leftover.kx8");
    ASSERT_TRUE(qv::gSocSec1);
    ASSERT_FALSE(qv::gSpouse);
    EXPECT_FALSE(qv::ShowSpouse);
    // The sizes must match first, as the loops below take their bounds from the earlier table.
    // Both last indexes are included.
    ASSERT_EQ(window->sVal.lastRow(), without.lastRow());
    ASSERT_EQ(window->sVal.lastColumn(), without.lastColumn());
    for (std::int64_t r = 0; r <= without.lastRow(); ++r)
        for (std::int64_t k = 0; k <= without.lastColumn(); ++k)
            ASSERT_EQ(window->sVal.value(r, k), without.value(r, k)) << "row " << r << " column " << k;
    EXPECT_EQ(qv::gSocSec1->GetColumn(QStringLiteral("AnnualStart")).toInt64(), 14000);
    EXPECT_EQ(qv::gSocSec1->GetColumn(QStringLiteral("AnnualProjected")).toInt64(), 15000);
    // Equal amounts are not enough: the row must not be marked as changed either.
    EXPECT_FALSE(qv::gSocSec1->IsDirty());

    // A spouse added while the plan is open finds the row as stored.
    ASSERT_TRUE(AppDb::NewSpouse());
    // Going to couple, single and couple mode again would expose any step that clears or rewrites
    // the row.
    window->EnableSpouseItems();
    window->HideSpouseItems();
    window->EnableSpouseItems();
    EXPECT_EQ(qv::gSocSec1->GetColumn(QStringLiteral("AnnualStart")).toInt64(), 14000);
    EXPECT_EQ(qv::gSocSec1->GetColumn(QStringLiteral("AnnualProjected")).toInt64(), 15000);
    EXPECT_FALSE(qv::gSocSec1->IsDirty());
}

TEST_F(RetiredModeTest, ASinglePlansSecondAndThirdTabsShowTheOtherAndNotesPages)
{
    // A single plan has no spouse tab, so its later tabs sit one place further left than their
    // pages: tab 1 shows page 2. In a couple's plan the tab and page numbers agree.
    const struct
    {
        const char* file;
        int tab;
        int page;
    } cases[] = {
        { "Single.kx8", 0, 0 },
        { "Single.kx8", 1, 2 },
        { "Single.kx8", 2, 3 },
        { "Couple.kx8", 1, 1 },
        { "Couple.kx8", 2, 2 },
        { "Couple.kx8", 3, 3 },
    };
    for (const auto& c : cases) {
        open(c.file);
        window->tTabStrip()->setValue(c.tab);
        EXPECT_EQ(window->PagePanel2()->value(), c.page) << c.file << " tab " << c.tab;
    }
}

namespace {

class FullScreenTest : public RetiredModeTest
{
protected:
    // The full-screen state is static and outlives the window, so it is reset here to keep one
    // test from starting in the state another left.
    void TearDown() override
    {
        ::FullScreenButton::isFullscreen = false;
        ::FullScreenButton::wasFullscreen = false;
        ::FullScreenButton::presizingBounds.reset();
        RetiredModeTest::TearDown();
    }

    QHash<QString, QRect> places() const
    {
        QHash<QString, QRect> all;
        // The running count makes each key unique even when controls share a name; the third
        // control's key ends in 2. Two results can be compared as long as the controls come in the
        // same order.
        for (QWidget* w : window->controlsInOrder())
            all.insert(w->objectName() + QString::number(all.size()), w->geometry());
        return all;
    }

    bool arrowsShown() const
    {
        // The two arrows must be shown or hidden together, so either one can stand for the pair.
        EXPECT_EQ(window->FSNavButtonLeft()->isHidden(), window->FSNavButtonRight()->isHidden());
        return !window->FSNavButtonLeft()->isHidden();
    }

    // The display area covers the window (its design top of 1 scales to a pixel or two).
    void expectDisplayAreaFillsTheWindow() const
    {
        const QRect panel = window->PagePanel1()->geometry();
        EXPECT_EQ(panel.left(), 0);
        EXPECT_LE(panel.top(), 3);
        // QRect::right() is the last pixel inside the rectangle: a panel 760 wide starting at 0
        // has right() 759, hence the added 1.
        EXPECT_GE(panel.right() + 1, window->width());
        EXPECT_GE(panel.bottom() + 1, window->height() - 1);
    }
};

} // namespace

TEST_F(FullScreenTest, TheDisplayAreaFillsTheScreenWithArrowsAndEverythingGoesBackAfter)
{
    open("Couple.kx8");
    // A window that fits the screen, so leaving restores it whole.
    window->resize(760, 560);
    window->show();
    // A field gets the keyboard focus only in an active window, and the focus checks below depend
    // on that.
    QApplication::setActiveWindow(window.get());
    const QHash<QString, QRect> normal = places();
    // Focus is placed and confirmed first, so that its absence after entering full screen shows
    // that entering removed it.
    window->txtTaxBalance()->setFocus();
    ASSERT_TRUE(window->txtTaxBalance()->isFocusedField());

    pressMouse(window->FullScreenButton1());
    ASSERT_TRUE(::FullScreenButton::isFullscreen);
    EXPECT_TRUE(arrowsShown());
    expectDisplayAreaFillsTheWindow();
    EXPECT_FALSE(window->txtTaxBalance()->isFocusedField());
    EXPECT_EQ(window->focusWidget(), nullptr);
    // Kept to compare with the result of the savings graph's button further down.
    const QRect fullPanel = window->PagePanel1()->geometry();
    const QRect fullArrow = window->FSNavButtonRight()->geometry();
    EXPECT_GT(fullArrow.right(), window->width() - 10);

    // Leaving keeps the focus where it is and every control where it was.
    window->sGrid1()->setFocus();
    // The same button leaves full screen. Unlike entering, this must not clear the focus just
    // given to the grid.
    pressMouse(window->FullScreenButton1());
    ASSERT_FALSE(::FullScreenButton::isFullscreen);
    EXPECT_FALSE(arrowsShown());
    EXPECT_EQ(window->focusWidget(), window->sGrid1());
    EXPECT_EQ(places(), normal);

    // The savings graph's button enters twice for one change, to the same end.
    window->PagePanel1()->setValue(2);
    pressMouse(window->FullScreenButton3());
    EXPECT_TRUE(arrowsShown());
    EXPECT_EQ(window->PagePanel1()->geometry(), fullPanel);
    EXPECT_EQ(window->FSNavButtonRight()->geometry(), fullArrow);
    pressMouse(window->FullScreenButton3());
    EXPECT_FALSE(arrowsShown());
    EXPECT_EQ(places(), normal);
    expectNothingShown();
}

TEST(WorksheetHandlers, TheFullScreenHandlersAreComplete)
{
    // Called on the class, so this test needs neither a window nor a plan. Names with another
    // prefix may be in the list without failing it.
    const QStringList incomplete = frmWorksheet2011::incompleteHandlers();
    for (const QString& name : incomplete)
        EXPECT_FALSE(name.startsWith(QLatin1String("FullScreenButton"))) << name.toStdString();
}
