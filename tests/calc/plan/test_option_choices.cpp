/*
 * Checks what the pension, Social Security and tax dialogs read from a plan's records and write
 * back to them. The fixture builds a plan with one client and an in-memory "Plan.ini", and a test
 * adds the spouse's records when it needs a couple. Most tests run a table of cases against the
 * same global records, so each case has to set or reset the columns it depends on. Stored choices
 * are then read back from the records, the options section of the ini file and the fake window's
 * fields.
 */
#include "loading_fixture.h"

#include "calc/plan/OptionChoices.h"
#include "calc/plan/RecordFactories.h"
#include "data/qvGlobals.h"
#include "data/settings/App.h"
#include "platform/Exceptions.h"

#include <cmath>

// What the pension, Social Security and tax dialogs show and store, without
// a window: the records of a plan on a working database, "Plan.ini" in memory
// and the main window's amount fields in the fake window.

namespace loading_test {

namespace {

namespace qv = qvGlobalFunctions;
using namespace calc::plan;

QString key(const char* name)
{
    const INI_SectionPtr section = app().PlanIni->Section(kOptionsSection);
    // An absent key reads as "(none)", which keeps it apart from a key that holds an empty text.
    return section->HasAttribute(QLatin1String(name)) ? section->Attribute(QLatin1String(name))->Value.toString()
                                                      : QStringLiteral("(none)");
}

void setKey(const char* name, const char* value)
{
    app().PlanIni->Section(kOptionsSection)->Attribute(QLatin1String(name))->Value = Variant(QLatin1String(value));
}

// Starts each test as a single household: index 0 is the client, and index 1, the spouse, exists
// only after makeCouple().
class OptionChoicesTest : public LoadingTest
{
protected:
    void SetUp() override
    {
        // The base set-up comes first, then the file, the plan and the client, and last the
        // client's own rows. A failed ASSERT here keeps the test body from running, so the tests
        // can dereference these globals without checking them.
        LoadingTest::SetUp();
        ASSERT_TRUE(connectFile(path(QStringLiteral("options.kx8"))));
        app().PlanIni = std::make_shared<INI_File>(QStringLiteral("Plan.ini"));
        ASSERT_TRUE(AppDb::NewPlan());
        // This is the rate that the inflation choice stores, so 2.75 in a pension test's expected
        // values comes from here.
        qv::gPlan->SetColumn(QStringLiteral("Inflation"), Variant(2.75));
        ASSERT_TRUE(AppDb::NewClient());
        qv::gSocSec0 = AppDb::NewSocSec(0);
        qv::gPension0 = AppDb::NewPension(0);
        ASSERT_TRUE(qv::gSocSec0 && qv::gPension0);
    }
    // With false the spouse gets a pension row but gSocSec1 is not touched, so it stays null only
    // if it was null before the call.
    void makeCouple(bool withSocialSecurityRow = true)
    {
        ASSERT_TRUE(AppDb::NewSpouse());
        qv::gPension1 = AppDb::NewPension(1);
        if (withSocialSecurityRow)
            qv::gSocSec1 = AppDb::NewSocSec(1);
    }
};

} // namespace

TEST(OptionChoices, CustomPercentageIsCheckedAsTheFieldIsLeft)
{
    // Percentages from 0 to 10 inclusive are accepted and shown with one decimal and a percent
    // sign, so "5" becomes "5.0%". Empty text and "abc" count as 0. A refused entry comes back
    // exactly as typed: "10.1" stays "10.1".
    const struct
    {
        const char* typed;
        bool accepted;
        const char* shown;
    } cases[] = {
        { "", true, "0.0%" },
        { "5", true, "5.0%" },
        { "10", true, "10.0%" },
        { "0", true, "0.0%" },
        { "2.5%", true, "2.5%" },
        { "abc", true, "0.0%" },
        { "3.0", true, "3.0%" },
        { "11", false, "11" },
        { "-1", false, "-1" },
        { "10.1", false, "10.1" },
    };
    for (const auto& c : cases) {
        const PercentCheck checked = checkCustomPercentage(QLatin1String(c.typed));
        EXPECT_EQ(checked.accepted, c.accepted) << c.typed;
        EXPECT_EQ(checked.text, QLatin1String(c.shown)) << c.typed;
    }
}

TEST(OptionChoices, ColaIsANumberOnlyWhenTheTextBeginsWithOne)
{
    // Leading spaces are skipped and anything after the number is ignored, so "2.5%" reads as 2.5.
    // Text with no number at its start gives no value rather than 0, which lets the caller tell
    // "abc" from a typed "0".
    const struct
    {
        const char* typed;
        std::optional<double> read;
    } cases[] = {
        { "2.55", 2.55 },
        { "3", 3.0 },
        { " 1.25", 1.25 },
        { "2.5%", 2.5 },
        { ".5", 0.5 },
        { "-1", -1.0 },
        { "0", 0.0 },
        { "abc", std::nullopt },
        { "", std::nullopt },
        { "%2", std::nullopt },
        { "-", std::nullopt },
    };
    for (const auto& c : cases) {
        const std::optional<double> read = readSocialSecurityCola(QLatin1String(c.typed));
        // Must be an ASSERT: the comparison below dereferences both values, and only this line
        // ensures that the expected one is there whenever the read one is.
        ASSERT_EQ(read.has_value(), c.read.has_value()) << c.typed;
        if (read) {
            EXPECT_DOUBLE_EQ(*read, *c.read) << c.typed;
        }
    }
}

TEST_F(OptionChoicesTest, PensionOpeningReadsTheClientsRecord)
{
    // The percentage is shown with one decimal and no sign, so 2.75 becomes "2.8" and "2.5%"
    // becomes "2.5". An option stored as "2.9" is cut to 2, not rounded to 3, and an empty option
    // reads as 0.
    const struct
    {
        Variant option;
        Variant cola;
        std::int64_t shownOption;
        const char* shownCola;
    } cases[] = {
        { Variant(std::int64_t { 2 }), Variant(QStringLiteral("2.5%")), 2, "2.5" },
        { Variant(std::int64_t { 1 }), Variant(2.75), 1, "2.8" },
        { Variant(QString()), Variant(std::int64_t { 0 }), 0, "0.0" },
        { Variant(QStringLiteral("2.9")), Variant(QStringLiteral("3.0")), 2, "3.0" },
        // No choice stands for it: the dialog stops its opening there.
        { Variant(std::int64_t { 5 }), Variant(10.0), 5, "10.0" },
    };
    for (const auto& c : cases) {
        qv::gPension0->SetColumn(QStringLiteral("OptionAfter"), c.option);
        qv::gPension0->SetColumn(QStringLiteral("COLA_After"), c.cola);
        EXPECT_EQ(storedPensionOption(*qv::gPension0, kPensionAfter), c.shownOption) << c.shownCola;
        EXPECT_EQ(storedPensionCola(*qv::gPension0, kPensionAfter), QLatin1String(c.shownCola));
    }
}

TEST_F(OptionChoicesTest, PensionChoiceGoesIntoEveryPersonsRecord)
{
    // Option 0 stores 0, option 1 the plan's inflation and option 2 the custom percentage. The
    // first two rows pass "4.0%" as well, to show that the custom text is ignored unless option 2
    // is chosen.
    const struct
    {
        bool couple;
        std::int64_t option;
        const char* custom;
        Variant stored;
    } cases[] = {
        { false, 0, "4.0%", Variant(std::int64_t { 0 }) },
        { false, 1, "4.0%", Variant(2.75) },
        // The custom percentage is stored as its number, not as the field's text.
        { false, 2, "2.5%", Variant(2.5) },
        { false, 2, "2.0%", Variant(2.0) },
        { true, 0, "", Variant(std::int64_t { 0 }) },
        { true, 1, "", Variant(2.75) },
        // An unedited field stores what opening showed.
        { true, 2, "3.0", Variant(3.0) },
    };
    for (const auto& c : cases) {
        // The spouse is made once and stays for the later cases, so the single rows have to come
        // before the couple rows in the table.
        if (c.couple && !qv::gPension1)
            makeCouple();
        const PensionChoice choice { c.option, QLatin1String(c.custom) };
        storePensionPhase(qv::gPension0.get(), qv::gPension1.get(), qv::gPlan.get(), kPensionBefore, choice);
        std::vector<std::shared_ptr<Pension>> people { qv::gPension0 };
        // For a single client only the first record is checked, as there is no second one to read.
        if (c.couple)
            people.push_back(qv::gPension1);
        for (const auto& record : people) {
            EXPECT_EQ(record->GetColumn(QStringLiteral("OptionBefore")), Variant(c.option));
            EXPECT_EQ(record->GetColumn(QStringLiteral("COLA_Before")), c.stored) << c.option;
            // The other phase is left alone.
            EXPECT_EQ(record->GetColumn(QStringLiteral("OptionAfter")).toInt64(), 0);
        }
    }
}

TEST_F(OptionChoicesTest, PensionStoreStopsAtAMissingRecord)
{
    // With no client record the call throws even for option 0, which needs nothing from the plan.
    qv::gPension0.reset();
    EXPECT_THROW(
        storePensionPhase(nullptr, nullptr, qv::gPlan.get(), kPensionBefore, { 0, QString() }), NilObjectException);

    // The plan is read for the inflation choice only, after the option is written.
    qv::gPension0 = AppDb::NewPension(0);
    EXPECT_THROW(
        storePensionPhase(qv::gPension0.get(), nullptr, nullptr, kPensionAfter, { 1, QString() }), NilObjectException);
    // The exception does not undo the write before it: the option is already 1 although no
    // percentage was stored with it.
    EXPECT_EQ(qv::gPension0->GetColumn(QStringLiteral("OptionAfter")), Variant(std::int64_t { 1 }));
    // A custom percentage needs no plan, and a null spouse record is simply passed over, so this
    // call succeeds with both missing.
    storePensionPhase(qv::gPension0.get(), nullptr, nullptr, kPensionAfter, { 2, QStringLiteral("1.5%") });
    EXPECT_EQ(qv::gPension0->GetColumn(QStringLiteral("COLA_After")), Variant(1.5));
}

TEST_F(OptionChoicesTest, SocialSecurityOpeningShowsTheClientsShare)
{
    // Only 25, 50, 75 and 100 are shown as stored; other values, such as 60 or 0, show as 100. The
    // estimate box is separate from that: it is clear for 0 and checked for the rest, so 60 shows
    // 100 with the box checked.
    const struct
    {
        std::int64_t stored;
        std::int64_t share;
        bool estimate;
    } cases[] = {
        { 75, 75, true },
        { 50, 50, true },
        { 25, 25, true },
        { 100, 100, true },
        { 0, 100, false },
        { 60, 100, true },
    };
    for (const auto& c : cases) {
        qv::gSocSec0->SetColumn(QStringLiteral("SSNPercent"), Variant(c.stored));
        EXPECT_EQ(shownSocialSecurityShare(*qv::gSocSec0), c.share) << c.stored;
        EXPECT_EQ(shownSocialSecurityEstimate(*qv::gSocSec0), c.estimate) << c.stored;
    }
    // Up to two decimals are kept and at least one is shown: 2.55 stays "2.55" and 3 becomes
    // "3.0". The pension dialog differs here, as it rounds to one decimal.
    const struct
    {
        double cola;
        const char* shown;
    } colas[] = { { 2.55, "2.55" }, { 3, "3.0" }, { 0, "0.0" }, { 2.8, "2.8" }, { 12.25, "12.25" } };
    for (const auto& c : colas) {
        qv::gSocSec0->SetColumn(QStringLiteral("COLA"), Variant(c.cola));
        EXPECT_EQ(shownSocialSecurityCola(*qv::gSocSec0), QLatin1String(c.shown));
    }
}

TEST_F(OptionChoicesTest, SocialSecurityChoiceIsStoredForBothPeopleAndTheKeys)
{
    // A clear box stores share 0 whatever share was chosen, so 75 becomes 0. With no COLA given,
    // the record keeps its earlier 2.55.
    const struct
    {
        const char* name;
        bool spouse;
        bool spouseRow;
        bool estimate;
        std::int64_t share;
        std::optional<double> cola;
        std::int64_t storedShare;
        double storedCola;
    } cases[] = {
        { "single, box clear", false, false, false, 75, 3.0, 0, 3.0 },
        { "single, box checked at 50", false, false, true, 50, std::nullopt, 50, 2.55 },
        { "couple, box checked at 50", true, true, true, 50, 2.25, 50, 2.25 },
        { "couple, box clear", true, true, false, 25, std::nullopt, 0, 2.55 },
        { "couple without the spouse's row", true, false, true, 100, 4.0, 100, 4.0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The globals outlive each pass, so a spouse from the case before is dropped first.
        // Otherwise "couple without the spouse's row" would still find the row made two cases
        // earlier.
        qv::gSpouse.reset();
        qv::gSocSec1.reset();
        qv::gPension1.reset();
        if (c.spouse)
            makeCouple(c.spouseRow);
        // Puts every existing row back to the same start, since the client's row was changed by
        // the case before. The values 18000 and 2.55 are the ones expected wherever the choice
        // must leave a column alone.
        for (const auto& record : { qv::gSocSec0, qv::gSocSec1 }) {
            if (!record)
                continue;
            record->SetColumn(QStringLiteral("AnnualStart"), Variant(std::int64_t { 18000 }));
            record->SetColumn(QStringLiteral("COLA"), Variant(2.55));
            record->SetColumn(QStringLiteral("SSNPercent"), Variant(std::int64_t { 100 }));
        }
        // A new window for each case, so a field value found below can only have been set by this
        // case's call.
        FakeWindow window;
        SocialSecurityChoice choice;
        choice.share = c.share;
        choice.estimate = c.estimate;
        choice.cola = c.cola;
        storeSocialSecurityChoice(
            choice, qv::gSocSec0.get(), qv::gSocSec1.get(), qv::gSpouse != nullptr, app().PlanIni.get(), window);

        EXPECT_EQ(qv::gSocSec0->GetColumn(QStringLiteral("SSNPercent")), Variant(c.storedShare));
        EXPECT_EQ(qv::gSocSec0->GetColumn(QStringLiteral("COLA")), Variant(c.storedCola));
        // The estimate clears the client's yearly amount; with the box clear the 18000 stays.
        EXPECT_EQ(qv::gSocSec0->GetColumn(QStringLiteral("AnnualStart")).toInt64(), c.estimate ? 0 : 18000);
        // This key is YES in every case, even with the box clear, where the share key holds 0.
        EXPECT_EQ(key("SSN"), QStringLiteral("YES"));
        EXPECT_EQ(key("SSNPercent"), QString::number(c.storedShare));
        // The amount fields follow the box; the client's shows (and keeps) $0 with the estimate on.
        EXPECT_EQ(window.enabled.value(QStringLiteral("txtSocSec")), !c.estimate);
        // The spouse's field is switched along with the client's even when there is no spouse.
        EXPECT_EQ(window.enabled.value(QStringLiteral("txtSocSec1")), !c.estimate);
        // The default text tells a field that was never given a value from one that was set to
        // "0".
        EXPECT_EQ(window.values.value(QStringLiteral("txtSocSec"), QStringLiteral("(untouched)")),
            c.estimate ? QStringLiteral("0") : QStringLiteral("(untouched)"));
        EXPECT_FALSE(window.values.contains(QStringLiteral("txtSocSec1")));
        if (qv::gSocSec1) {
            EXPECT_EQ(qv::gSocSec1->GetColumn(QStringLiteral("SSNPercent")), Variant(c.storedShare));
            EXPECT_EQ(qv::gSocSec1->GetColumn(QStringLiteral("COLA")), Variant(c.storedCola));
            // The spouse's yearly amount stays at 18000 even with the estimate on, unlike the
            // client's, which goes to 0.
            EXPECT_EQ(qv::gSocSec1->GetColumn(QStringLiteral("AnnualStart")).toInt64(), 18000);
        }
    }
}

TEST_F(OptionChoicesTest, ClearingTheAmountsWritesOnlyRecordsThatExist)
{
    qv::gSocSec0->SetColumn(QStringLiteral("AnnualStart"), Variant(std::int64_t { 21000 }));
    qv::gSocSec0->SetColumn(QStringLiteral("SSNPercent"), Variant(std::int64_t { 100 }));
    // Makes a spouse who has no Social Security row, so the call below gets a null second record
    // while its couple flag is true.
    makeCouple(false);
    FakeWindow window;
    clearSocialSecurityAmounts(*qv::gSocSec0, qv::gSocSec1.get(), true, window);
    EXPECT_EQ(qv::gSocSec0->GetColumn(QStringLiteral("AnnualStart")), Variant(std::int64_t { 0 }));
    EXPECT_EQ(qv::gSocSec0->GetColumn(QStringLiteral("SSNPercent")), Variant(std::int64_t { 0 }));
    // Cleared through the fields' values, which a save writes back.
    EXPECT_EQ(window.values.value(QStringLiteral("txtSocSec")), QStringLiteral("0"));
    // The spouse's field is cleared because of the couple flag, not because of the record, which
    // is null here.
    EXPECT_EQ(window.values.value(QStringLiteral("txtSocSec1")), QStringLiteral("0"));
    EXPECT_TRUE(window.enabled.value(QStringLiteral("txtSocSec")));
    EXPECT_TRUE(window.enabled.value(QStringLiteral("txtSocSec1")));

    FakeWindow single;
    // With the flag false the spouse's field is given no value at all, not even "0".
    clearSocialSecurityAmounts(*qv::gSocSec0, nullptr, false, single);
    EXPECT_FALSE(single.values.contains(QStringLiteral("txtSocSec1")));
}

TEST_F(OptionChoicesTest, TaxDialogShowsThePlansOwnChoice)
{
    // Each key says the opposite of its record: a column of 1 goes with "NO", and a column of 0
    // with a form of yes. The shown choice must follow the record, where 1 means net.
    const struct
    {
        std::int64_t socSec;
        std::int64_t pension;
        const char* socSecKey;
        const char* pensionKey;
        bool socSecShown;
        bool pensionShown;
    } cases[] = {
        { 1, 0, "NO", "YES", true, false },
        { 0, 1, "YES", "NO", false, true },
        { 1, 1, "NO", "NO", true, true },
        { 0, 0, "Y", " Yes ", false, false },
    };
    for (const auto& c : cases) {
        qv::gSocSec0->SetColumn(QStringLiteral("EnableTaxes"), Variant(c.socSec));
        qv::gPension0->SetColumn(QStringLiteral("EnableTaxes"), Variant(c.pension));
        setKey("SSNEnableTaxes", c.socSecKey);
        setKey("PensionEnableTaxes", c.pensionKey);
        const TaxChoice shown = shownTaxChoice(qv::gSocSec0.get(), qv::gPension0.get(), app().PlanIni.get());
        EXPECT_EQ(shown.socialSecurityNet, c.socSecShown) << c.socSecKey;
        EXPECT_EQ(shown.pensionNet, c.pensionShown) << c.pensionKey;
    }
    // Without the records the keys stand in; a missing key reads as gross.
    setKey("SSNEnableTaxes", " Yes ");
    // The loop above has written this key, so it must be removed to test the missing case.
    app().PlanIni->Section(kOptionsSection)->RemoveAttribute(QStringLiteral("PensionEnableTaxes"));
    const TaxChoice keys = shownTaxChoice(nullptr, nullptr, app().PlanIni.get());
    // The key " Yes " counts as yes despite its spaces and mixed case.
    EXPECT_TRUE(keys.socialSecurityNet);
    EXPECT_FALSE(keys.pensionNet);
    // With neither records nor an ini file the choice falls back to gross instead of throwing.
    EXPECT_FALSE(shownTaxChoice(nullptr, nullptr, nullptr).socialSecurityNet);
}

TEST_F(OptionChoicesTest, TaxChoiceGoesIntoBothPeopleAndBothKeys)
{
    // The single pass comes first, because makeCouple() adds spouse records that stay for the rest
    // of the test.
    for (const bool couple : { false, true }) {
        if (couple)
            makeCouple();
        // Social Security is net and pension gross, so the expected results differ (1 and YES
        // against 0 and NO) and swapped records or keys would show up.
        storeTaxChoice({ true, false },
            qv::gSocSec0.get(),
            qv::gSocSec1.get(),
            qv::gPension0.get(),
            qv::gPension1.get(),
            app().PlanIni.get());
        for (const auto& record : { std::static_pointer_cast<Storm::DBObject>(qv::gSocSec0),
                 std::static_pointer_cast<Storm::DBObject>(qv::gSocSec1) })
            if (record) {
                EXPECT_EQ(record->GetColumn(QStringLiteral("EnableTaxes")), Variant(std::int64_t { 1 }));
            }
        for (const auto& record : { std::static_pointer_cast<Storm::DBObject>(qv::gPension0),
                 std::static_pointer_cast<Storm::DBObject>(qv::gPension1) })
            if (record) {
                EXPECT_EQ(record->GetColumn(QStringLiteral("EnableTaxes")), Variant(std::int64_t { 0 }));
            }
        EXPECT_EQ(key("SSNEnableTaxes"), QStringLiteral("YES"));
        EXPECT_EQ(key("PensionEnableTaxes"), QStringLiteral("NO"));
    }
    // The loops above skip records that are null, so without this line the test would pass even if
    // the spouse's rows had never been made.
    EXPECT_TRUE(qv::gSocSec1 && qv::gPension1);
}

} // namespace loading_test
