/*
 * Drives the switches between dollars and percent of pay for the tax-deferred, match, taxable and
 * tax-free pairs. A test sets the pay, the slots and the entered field values, switches, and
 * compares the places that must agree: the aggregate's slot, the column of the person's record and
 * the text for the field. The fixture's run writes the returned texts back as entered values, so
 * the next switch starts from rounded fields as it would in the window. Further tests cover a
 * single client, missing pay, investment rows and amounts kept by the already-retired mode.
 */
#include "calc/inputs/EntryModeSwitch.h"
#include "inputs_fixture.h"

#include <QHash>

#include <cmath>

// The arithmetic of the four dollar-or-percent switches, worked on the
// records and the aggregate without a window; the fields' entered values are
// given as numbers by field name.

using namespace inputs_test;
using calc::inputs::EntryPair;

namespace {

// Plays the window's part with a map of entered values. Slots, columns and field names all come
// from entryModeRow, the table the switch itself is described by, so a test names just the pair
// and the person.
class EntryModeSwitchTest : public PlanTest
{
protected:
    void SetUp() override
    {
        PlanTest::SetUp();
        // Reading the columns of person 1 dereferences this record; the test for a single client
        // removes it again and looks at slots only.
        qv::gSpouse = Client::New();
    }

    // Gives the amount the aggregate holds. A row without a group keeps its amounts in the Match
    // array, the others in the Contrib column of the group's record for that person. The amount
    // index picks among the pair's amounts, 0 being the first.
    double slot(EntryPair pair, int person, int amount = 0) const
    {
        const auto& a = calc::inputs::entryModeRow(pair).amounts[static_cast<std::size_t>(amount)];
        if (!a.group)
            return qv::QVRec->Match[static_cast<std::size_t>(person)];
        return ((*qv::QVRec).*a.group)[static_cast<std::size_t>(person)]->GetColumn("Contrib").toDouble();
    }
    // Writes the aggregate alone. The person's record and the entered value stay as they were, so
    // a test that wants field and slot in step has to fill the map too.
    void setSlot(EntryPair pair, int person, double value, int amount = 0)
    {
        const auto& a = calc::inputs::entryModeRow(pair).amounts[static_cast<std::size_t>(amount)];
        if (!a.group)
            qv::QVRec->Match[static_cast<std::size_t>(person)] = value;
        else
            ((*qv::QVRec).*a.group)[static_cast<std::size_t>(person)]->SetColumn("Contrib", Variant(value));
    }
    // The same amount as the person's record holds it; person 1 needs a spouse record.
    static double column(int person, EntryPair pair, int amount = 0)
    {
        const auto& a = calc::inputs::entryModeRow(pair).amounts[static_cast<std::size_t>(amount)];
        return (person == 0 ? qv::gClient : qv::gSpouse)->GetColumn(QLatin1String(a.column)).toDouble();
    }
    void pay(double client, double spouse)
    {
        qv::QVRec->JobIncome = { Currency::fromDouble(client), Currency::fromDouble(spouse) };
    }
    calc::inputs::EnteredNumber fields() const
    {
        // The lambda reads the map at the time of the call, so it sees later changes to it, and it
        // must not outlive the fixture. A field that was never entered reads as 0.
        return [this](const QString& field) { return entered.value(field, 0.0); };
    }
    // Switches and gives the field texts by field name.
    QHash<QString, QString> run(EntryPair pair, bool toDollars)
    {
        QHash<QString, QString> texts;
        // The texts are rounded, and writing them back matters: 3007.6875 returns as 3008, and it
        // is this 3008 that the next switch finds in the field.
        for (const auto& t : calc::inputs::switchEntryMode(pair, toDollars, fields()))
            texts.insert(t.field, t.text);
        // The fields take the texts as their entered values.
        for (auto it = texts.cbegin(); it != texts.cend(); ++it)
            entered.insert(it.key(), it.value().toDouble());
        return texts;
    }

    // Tests assign the whole map rather than single entries, which drops the fields of the case
    // before.
    QHash<QString, double> entered;
};

} // namespace

TEST_F(EntryModeSwitchTest, TheWorkedExamplesThereAndBack)
{
    // Each case switches once and then back. For the first, 6.25 percent of 48,123 is 3007.6875,
    // shown as 3008. Going back from the slot gives 6.25 again, while the shown 3008 would give
    // about 6.2507. The taxable 3,333 of 50,000 is the exception: 6.666 is cut to 6.66, so it
    // comes back as 3,330.
    const struct
    {
        const char* name;
        EntryPair pair;
        double pay;
        const char* field;
        double typed;
        bool toDollars;
        double stored; // the slot and the column, unrounded
        const char* text;
        // What the slot holds after the way back. It differs from the typed number only where the
        // percentage was cut.
        double back; // after switching back from the text
        const char* backText;
    } cases[] = {
        { "match to dollars",
            EntryPair::Match,
            48123,
            "txtMatch",
            6.25,
            true,
            3007.6875,
            "3008",
            6.25, // the field still shows the plan's amount: back from the unrounded 3007.6875
            "6.25" },
        { "match to percent", EntryPair::Match, 30000, "txtMatch", 1000, false, 100.0 / 30, "3.33", 1000, "1000" },
        { "taxable to percent, cut to hundredths",
            EntryPair::Taxable,
            50000,
            "txtTaxContrib",
            3333,
            false,
            6.66,
            "6.66",
            3330,
            "3330" },
        { "taxable 7.5 exactly", EntryPair::Taxable, 50000, "txtTaxContrib", 3750, false, 7.5, "7.5", 3750, "3750" },
        { "taxable to dollars",
            EntryPair::Taxable,
            41111,
            "txtTaxContrib",
            7.25,
            true,
            2980.5475,
            "2981",
            7.25,
            "7.25" },
        { "tax-free to percent, uncut",
            EntryPair::TaxFree,
            60000,
            "txtTaxFreeContrib",
            2500,
            false,
            2500.0 / 600,
            "4.17",
            2500,
            "2500" },
        { "tax-free to dollars",
            EntryPair::TaxFree,
            41111,
            "txtTaxFreeContrib",
            7.25,
            true,
            2980.5475,
            "2981",
            7.25,
            "7.25" },
        { "tax-deferred to dollars",
            EntryPair::TaxDeferred,
            50000,
            "txtTaxDeferredContrib",
            6,
            true,
            3000,
            "3000",
            6,
            "6.0" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        pay(c.pay, 0);
        // The slot still holds the result of the case before. The typed number differs from it, so
        // the conversion has to start from the field.
        entered = { { QLatin1String(c.field), c.typed } };
        const auto texts = run(c.pair, c.toDollars);
        EXPECT_NEAR(slot(c.pair, 0), c.stored, 1e-9);
        // Compared with the slot and not with the table, as record and aggregate must hold the
        // very same number.
        EXPECT_DOUBLE_EQ(column(0, c.pair), slot(c.pair, 0));
        EXPECT_EQ(texts.value(QLatin1String(c.field)), QLatin1String(c.text));
        const auto back = run(c.pair, !c.toDollars);
        // Starts from the unrounded slot, since the field still shows that slot's rounded text.
        EXPECT_NEAR(slot(c.pair, 0), c.back, 1e-6);
        EXPECT_EQ(back.value(QLatin1String(c.field)), QLatin1String(c.backText));
        // Read after both switches, so the setting names the mode the case began in: PER for a
        // case that went to dollars first.
        EXPECT_EQ(qv::gSettings()->GetColumn(QLatin1String(calc::inputs::entryModeRow(c.pair).settingColumn)),
            Variant(c.toDollars ? "PER" : "DOL"));
    }
}

TEST_F(EntryModeSwitchTest, TaxDeferredSpouseGoesBackToDollarsFromItsSlot)
{
    // Both persons at 3,333 on a pay of 50,000: the spouse comes back from the
    // slot's unrounded 6.666 whatever the field holds; the client too, as the
    // field still shows the slot as rounded to 6.67.
    pay(50000, 50000);
    for (int p : { 0, 1 })
        setSlot(EntryPair::TaxDeferred, p, 3333);
    entered = { { "txtTaxDeferredContrib", 3333 }, { "txtTaxDeferredContrib1", 3333 } };
    const auto texts = run(EntryPair::TaxDeferred, false);
    // 3,333 / 50,000 * 100 = 6.666, stored without the cut that taxable percentages get.
    EXPECT_DOUBLE_EQ(slot(EntryPair::TaxDeferred, 0), 6.666);
    EXPECT_DOUBLE_EQ(slot(EntryPair::TaxDeferred, 1), 6.666);
    EXPECT_DOUBLE_EQ(column(1, EntryPair::TaxDeferred), 6.666);
    EXPECT_EQ(texts.value("txtTaxDeferredContrib1"), "6.67");
    const auto back = run(EntryPair::TaxDeferred, true);
    // 6.666 percent of 50,000 is 3,333; the shown 6.67 would have given 3,335.
    EXPECT_NEAR(slot(EntryPair::TaxDeferred, 0), 3333, 1e-9);
    EXPECT_NEAR(slot(EntryPair::TaxDeferred, 1), 3333, 1e-9);
    EXPECT_EQ(back.value("txtTaxDeferredContrib"), "3333");
    EXPECT_EQ(back.value("txtTaxDeferredContrib1"), "3333");
    // The non-qualified amounts went along, from their own fields.
    EXPECT_EQ(back.value("txtTaxDefNQContrib"), "0");
}

// Dollars to percent and back gives every amount back, the field's rounded
// percentage notwithstanding; so does percent to dollars and back. Taxable
// contributions are left out: their percentage is cut to hundredths.
TEST_F(EntryModeSwitchTest, ASwitchThereAndBackGivesTheAmountBack)
{
    // Amounts whose percentage mostly does not fit two decimals: 5,000 of 90,000 is 5.5556
    // percent, shown as 5.56, and 5.56 percent would come back as 5,004.
    const struct
    {
        double pay, amount;
    } dollars[] = { { 90000, 5000 },
        { 30000, 1000 },
        { 48123, 3000 },
        { 60000, 2500 },
        { 77777, 1234 },
        { 123456, 9999 },
        { 41111, 1 } };
    for (const EntryPair pair : { EntryPair::TaxDeferred, EntryPair::Match, EntryPair::TaxFree }) {
        const QString field = QLatin1String(calc::inputs::entryModeRow(pair).amounts[0].field);
        for (const auto& c : dollars) {
            SCOPED_TRACE(QStringLiteral("%1: %2 of %3").arg(field).arg(c.amount).arg(c.pay).toStdString());
            pay(c.pay, c.pay);
            // Slot and field start with the same amount, as they stand in the window after an
            // entry.
            setSlot(pair, 0, c.amount);
            entered = { { field, c.amount } };
            run(pair, false);
            const auto back = run(pair, true);
            EXPECT_NEAR(slot(pair, 0), c.amount, 1e-9);
            EXPECT_EQ(back.value(field), QString::number(c.amount));
        }
        // The other way round it is the dollars that get rounded: 0.01 percent of 48,123 is
        // 4.8123, and going back from a whole 5 would give about 0.0104.
        for (const double percent : { 5.56, 3.33, 6.25, 0.01, 12.5 }) {
            SCOPED_TRACE(QStringLiteral("%1: %2 %").arg(field).arg(percent).toStdString());
            pay(48123, 48123);
            setSlot(pair, 0, percent);
            entered = { { field, percent } };
            run(pair, true);
            run(pair, false);
            EXPECT_NEAR(slot(pair, 0), percent, 1e-9);
        }
    }
    // A number typed over the field since is converted as typed.
    pay(50000, 0);
    entered = { { "txtMatch", 3333 } };
    // Leaves 6.666 in the slot and 6.67 in the field. The 7 put in next no longer matches the
    // slot's rounded text, so it counts as typed: 7 percent of 50,000 is 3,500, where the slot
    // would have given 3,333.
    run(EntryPair::Match, false);
    entered["txtMatch"] = 7;
    run(EntryPair::Match, true);
    EXPECT_NEAR(slot(EntryPair::Match, 0), 3500, 1e-9);
}

TEST_F(EntryModeSwitchTest, ASingleClientsSpouseSlotsFollowEachPairsRule)
{
    qv::gSpouse.reset();
    pay(50000, 0);
    // Without a spouse, tax-deferred clears the spouse's slot in both directions and match only on
    // the way to percent. Taxable and tax-free leave it alone, so the 42 stays even though the
    // spouse's pay is 0.
    const struct
    {
        EntryPair pair;
        bool toDollars;
        bool zeroed;
    } cases[] = {
        { EntryPair::TaxDeferred, true, true },
        { EntryPair::TaxDeferred, false, true },
        { EntryPair::Match, true, false },
        { EntryPair::Match, false, true },
        { EntryPair::Taxable, true, false },
        { EntryPair::Taxable, false, false },
        { EntryPair::TaxFree, true, false },
        { EntryPair::TaxFree, false, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(calc::inputs::entryModeRow(c.pair).settingColumn + std::string(c.toDollars ? " $" : " %"));
        setSlot(c.pair, 1, 42);
        // The field holds 50 and the slot 42, so the result shows which of them was used: a slot
        // that is not cleared keeps its 42, and the 50 is never taken up.
        entered = { { calc::inputs::personField(calc::inputs::entryModeRow(c.pair).amounts[0].field, 1), 50 } };
        const auto texts = run(c.pair, c.toDollars);
        EXPECT_DOUBLE_EQ(slot(c.pair, 1), c.zeroed ? 0 : 42);
        // The spouse's field is set from the slot all the same.
        EXPECT_EQ(texts.value(calc::inputs::personField(calc::inputs::entryModeRow(c.pair).amounts[0].field, 1)),
            c.zeroed ? (c.toDollars ? "0" : "0.0") : (c.toDollars ? "42" : "42.0"));
    }
}

TEST_F(EntryModeSwitchTest, APersonWithoutPayLosesTheAmountsAndIsAskedAboutFirst)
{
    // A loss takes both a pay of 0 or less and an amount to lose. The fifth case has no pay but
    // nothing entered either, so there is nothing to ask about.
    const struct
    {
        const char* name;
        EntryPair pair;
        bool toDollars;
        double clientPay;
        double typed;
        bool loses;
    } cases[] = {
        { "match to dollars, no pay", EntryPair::Match, true, 0, 6, true },
        { "match to percent, negative pay", EntryPair::Match, false, -100, 1000, true },
        { "tax-deferred to dollars, negative pay", EntryPair::TaxDeferred, true, -50000, 6, true },
        { "taxable to percent, no pay", EntryPair::Taxable, false, 0, 3000, true },
        { "tax-free to dollars, nothing entered", EntryPair::TaxFree, true, 0, 0, false },
        { "with pay", EntryPair::TaxFree, false, 50000, 3000, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The spouse has pay in every case and so never causes the question. The 5 given below
        // stays above 0 after each conversion: as dollars of 40,000 it is 0.0125 percent, which
        // even the cut to hundredths leaves at 0.01.
        pay(c.clientPay, 40000);
        const char* field = calc::inputs::entryModeRow(c.pair).amounts[0].field;
        entered = { { QLatin1String(field), c.typed }, { calc::inputs::personField(field, 1), 5 } };
        setSlot(c.pair, 1, 5);
        // Asked before the switch, because the switch sets the client's amount and field to 0 and
        // the question would then find nothing to lose.
        EXPECT_EQ(calc::inputs::switchLosesAmountsForWantOfPay(c.pair, c.toDollars, fields()), c.loses);
        run(c.pair, c.toDollars);
        // No pay, negative pay included, gives 0; the spouse with pay converts.
        if (c.clientPay <= 0) {
            EXPECT_EQ(slot(c.pair, 0), 0.0);
        }
        EXPECT_GT(slot(c.pair, 1), 0.0);
    }
}

TEST_F(EntryModeSwitchTest, InvestmentRowsOfThePairsClassesConvertAndCountForThePayQuestion)
{
    const auto row = [](std::int64_t owner, std::int64_t taxType, double contrib) {
        return make<Investment>(
            { { "Owner", i64(owner) }, { "TaxType", i64(taxType) }, { "Contrib", Variant(contrib) } });
    };
    pay(50000, 0);
    // Tax types 0 and 3 belong to the tax-deferred pair: 1,000 and 500 of 50,000 become 2 and 1
    // percent. The rows of types 1 and 2 keep their dollars.
    qv::gInvestments = { row(0, 0, 1000), row(0, 3, 500), row(0, 1, 700), row(0, 2, 300), row(1, 0, 200) };
    run(EntryPair::TaxDeferred, false);
    const auto contrib = [](int i) { return qv::gInvestments[static_cast<std::size_t>(i)]->GetColumn("Contrib"); };
    EXPECT_DOUBLE_EQ(contrib(0).toDouble(), 2);
    EXPECT_DOUBLE_EQ(contrib(1).toDouble(), 1);
    EXPECT_DOUBLE_EQ(contrib(2).toDouble(), 700);
    EXPECT_DOUBLE_EQ(contrib(3).toDouble(), 300);
    // The spouse's row converts with the spouse's pay, which is none.
    EXPECT_DOUBLE_EQ(contrib(4).toDouble(), 0);

    // A single row of the spouse, who has no pay, with tax type 1: it raises the question for the
    // taxable pair and for neither of the two others.
    qv::gInvestments = { row(1, 1, 700) };
    EXPECT_TRUE(calc::inputs::switchLosesAmountsForWantOfPay(EntryPair::Taxable, false, fields()));
    EXPECT_FALSE(calc::inputs::switchLosesAmountsForWantOfPay(EntryPair::TaxFree, false, fields()));
    EXPECT_FALSE(calc::inputs::switchLosesAmountsForWantOfPay(EntryPair::Match, false, fields()));
}

// A person whose amounts the already-retired mode keeps: the field shows 0
// under "N/A", and the switch starts from the slot (the kept amount, which
// the caller has put back with the pay before the mode); the other person's
// field counts as ever. The pay question looks at the slot too.
TEST_F(EntryModeSwitchTest, AmountsTheRetiredModeKeepsAreReadFromTheirSlots)
{
    // Each person takes a turn as the retired one, so that neither slot 0 nor slot 1 can be mixed
    // up unnoticed.
    for (const int person : { 0, 1 }) {
        SCOPED_TRACE(person);
        pay(50000, 40000);
        const int other = 1 - person;
        setSlot(EntryPair::TaxFree, person, 1000);
        setSlot(EntryPair::TaxFree, other, 800);
        // The retired person's field shows 0 although the slot holds 1,000; the other person's
        // field and slot agree on 800.
        entered = { { calc::inputs::personField("txtTaxFreeContrib", person), 0.0 },
            { calc::inputs::personField("txtTaxFreeContrib", other), 800.0 } };
        calc::inputs::KeptByMode kept {};
        // The braces set both flags to false, so only the person marked next is read from the
        // slot.
        kept[static_cast<std::size_t>(person)] = true;
        const double pays[] = { 50000, 40000 };

        // Only the retired person loses the pay here. With the flag, the slot's 1,000 counts and
        // would be lost; without it, the field's 0 counts and nothing would be.
        qv::QVRec->JobIncome[static_cast<std::size_t>(person)] = Currency();
        EXPECT_TRUE(calc::inputs::switchLosesAmountsForWantOfPay(EntryPair::TaxFree, false, fields(), kept));
        EXPECT_FALSE(calc::inputs::switchLosesAmountsForWantOfPay(EntryPair::TaxFree, false, fields()));
        // The pay has to be back before the switch, as a conversion without pay gives 0.
        pay(50000, 40000);
        EXPECT_FALSE(calc::inputs::switchLosesAmountsForWantOfPay(EntryPair::TaxFree, false, fields(), kept));

        // Called directly and not through run, so the entered values stay as they are: the retired
        // person's field is still 0 at the second switch, which must again go by the slot.
        calc::inputs::switchEntryMode(EntryPair::TaxFree, false, fields(), kept);
        // 1,000 is 2 percent of the client's 50,000 or 2.5 percent of the spouse's 40,000,
        // depending on the round.
        EXPECT_DOUBLE_EQ(slot(EntryPair::TaxFree, person), 1000 / pays[person] * 100);
        EXPECT_DOUBLE_EQ(column(person, EntryPair::TaxFree), 1000 / pays[person] * 100);
        EXPECT_DOUBLE_EQ(slot(EntryPair::TaxFree, other), 800 / pays[other] * 100);
        calc::inputs::switchEntryMode(EntryPair::TaxFree, true, fields(), kept);
        // Only the retired person is compared after the way back; the other field still says 800,
        // which now counts as a percentage.
        EXPECT_DOUBLE_EQ(slot(EntryPair::TaxFree, person), 1000);
    }
}
