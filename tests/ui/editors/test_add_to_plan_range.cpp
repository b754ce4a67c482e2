#include "main_window_fixture.h"

#include <QTest>

// Add to Plan checks what the plan would take by the projection's own rule:
// numbers each in range whose sum, or whose growth over the plan's years, the
// projection cannot hold are named by row and column, the window stays open,
// and the plan, its projection and what Save writes keep what they held.
// Corrected, the same rows are taken.

namespace {

namespace qv = qvGlobalFunctions;

struct Typed
{
    int row;
    const char* key;
    const char* text;
};

struct Case
{
    const char* name;
    void (frmWorksheet2011::*button)(::CustomButton*);
    std::vector<Typed> typed;
    const char* title;
    // The cell named: its row and column key, its heading and a correction.
    Typed named;
    const char* heading;
};

const Case kCases[] = {
    // Each alone makes a balance the projection holds: no return grows it.
    { "investments: two contributions whose sum is out of range",
        &frmWorksheet2011::cmdInvest_Action,
        { { 3, "contrib", "500,000,000,000,000" },
            { 3, "return0", "0" },
            { 3, "return1", "0" },
            { 4, "contrib", "500,000,000,000,000" },
            { 4, "return0", "0" },
            { 4, "return1", "0" } },
        "Investments Not Saved",
        { 4, "contrib", "2,000" },
        "Annual Contribution" },
    { "investments: a contribution whose growth over the plan's years is out of range",
        &frmWorksheet2011::cmdInvest_Action,
        { { 3, "contrib", "900,000,000,000,000" } },
        "Investments Not Saved",
        { 3, "contrib", "2,000" },
        "Annual Contribution" },
    { "expenses: an inflation rate whose first year is out of range",
        &frmWorksheet2011::cmdExpenses_Action,
        { { 1, "value", "10,000" },
            { 1, "return1", "900,000,000,000,000%" },
            { 1, "startage", "70" },
            { 1, "duration", "3" } },
        "Expenses Not Saved",
        { 1, "return1", "3%" },
        "Estimated Inflation Rate BEFORE Start Age" },
    { "expenses: a rate that leaves the range only over the plan's years",
        &frmWorksheet2011::cmdExpenses_Action,
        { { 1, "value", "50,000" }, { 1, "startage", "65" }, { 1, "duration", "36" }, { 1, "return2", "100%" } },
        "Expenses Not Saved",
        { 1, "return2", "4%" },
        "Estimated Inflation Rate AFTER Start Age" },
    { "infusions: a growth rate out of range",
        &frmWorksheet2011::cmdCash_Action,
        { { 2, "value", "20,000" },
            { 2, "startage", "70" },
            { 2, "duration", "2" },
            { 2, "return2", "900,000,000,000,000%" } },
        "Cash Infusions Not Saved",
        { 2, "return2", "2%" },
        "Estimated Growth Rate AFTER Start Age" },
};

class AddToPlanTest : public EditorsFromMainWindowTest
{
protected:
    // The couple's fourth holding, the joint one, is taxable like the third:
    // both contribute to the client's taxable total. The client retires next
    // year: a contribution is made once.
    std::vector<std::pair<const char*, testing_support::ClientFilePlan>> clientFiles() const override
    {
        auto plan = plan_window::couple();
        plan.settings.push_back({ "DontAskAddContribsToInvestments", Variant(true) });
        set(plan.investments.at(3), "TaxType", Variant(std::int64_t { 1 }));
        set(plan.client, "RetAge", Variant(std::int64_t { 65 }));
        return { { "Couple.kx8", plan } };
    }
    static void set(testing_support::Columns& columns, const char* name, const Variant& value)
    {
        for (auto& [column, v] : columns)
            if (QLatin1String(column) == QLatin1String(name))
                v = value;
    }
    // What Save would write: the working copy's lists and persons.
    static std::vector<std::vector<QStringList>> stored()
    {
        std::vector<std::vector<QStringList>> tables;
        for (const char* sql : { "SELECT * FROM Investment ORDER BY ID",
                 "SELECT * FROM Expense ORDER BY ID",
                 "SELECT * FROM Infusion ORDER BY ID",
                 "SELECT * FROM Client ORDER BY ID" })
            tables.push_back(rows(sql));
        return tables;
    }
    std::vector<double> projection() const { return projectionCells(*window); }
    // The messages shown since the last call, one a line.
    std::string shown()
    {
        QStringList out;
        for (const auto& s : seams.presenter->shown)
            out << s.title + QStringLiteral(": ") + s.text;
        seams.presenter->shown.clear();
        return out.join(QLatin1Char('\n')).toStdString();
    }
    static void addToPlan(editors::EditorGridWindow& w)
    {
        QTest::keyClick(w.sGrid1(), Qt::Key_Return, Qt::ControlModifier);
    }
};

class AddToPlanRange : public AddToPlanTest, public ::testing::WithParamInterface<Case>
{
};

using AddToPlanBesideAPlanValueOutOfRange = AddToPlanTest;

} // namespace

TEST_P(AddToPlanRange, NamesTheCellKeepsTheWindowOpenAndTakesNothing)
{
    const Case& c = GetParam();
    const auto before = stored();
    const auto projected = projection();
    const QString aggregate = qv::QVRec->Taxable[0]->GetColumn(QStringLiteral("Contrib")).toString();
    use<editors::EditorGridWindow>(c.button, [&](editors::EditorGridWindow& w) {
        editors_test::showActive(w);
        for (const Typed& t : c.typed)
            typeInto(w, t.row, t.key, QString::fromLatin1(t.text));
        ASSERT_EQ(shown(), "") << "each number is in range";

        addToPlan(w);
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(shown(),
            QStringLiteral("%1: The value of \"%2\" in row %3 is out of range: the projection cannot be worked out "
                           "with it. Correct it, then add the rows to the plan.")
                .arg(QLatin1String(c.title), QLatin1String(c.heading))
                .arg(c.named.row)
                .toStdString());
        EXPECT_TRUE(stored() == before) << "the plan's rows changed";
        EXPECT_TRUE(projection() == projected) << "the projection changed";
        EXPECT_EQ(qv::QVRec->Taxable[0]->GetColumn(QStringLiteral("Contrib")).toString(), aggregate);
        EXPECT_FALSE(window->ContentsChanged());

        // The way back out leaves it all as it was.
        QTest::keyClick(w.sGrid1(), Qt::Key_Escape);
        EXPECT_FALSE(w.isVisible());
    });
    EXPECT_TRUE(stored() == before) << "the plan's rows changed";
    EXPECT_FALSE(window->ContentsChanged());
    EXPECT_EQ(shown(), "");
    // Worked out again, the plan projects as it did: nothing of the rows reached it.
    window->CalcFuture();
    EXPECT_EQ(shown(), "");
    EXPECT_TRUE(projection() == projected) << "the projection changed";

    // With the cell named corrected, the same rows are taken and projected.
    use<editors::EditorGridWindow>(c.button, [&](editors::EditorGridWindow& w) {
        editors_test::showActive(w);
        for (const Typed& t : c.typed)
            typeInto(w, t.row, t.key, QString::fromLatin1(t.text));
        typeInto(w, c.named.row, c.named.key, QString::fromLatin1(c.named.text));
        addToPlan(w);
        EXPECT_FALSE(w.isVisible());
    });
    EXPECT_EQ(shown(), "");
    EXPECT_FALSE(stored() == before) << "the corrected rows were not taken";
    EXPECT_TRUE(window->ContentsChanged());
}

INSTANTIATE_TEST_SUITE_P(Editors, AddToPlanRange, ::testing::ValuesIn(kCases));

// A plan that cannot be worked out for a value of its own still takes rows
// that are in range: the main window names its own value, not a row.
TEST_F(AddToPlanBesideAPlanValueOutOfRange, TheRowsAreTakenAndThePlanValueIsNamed)
{
    qv::gPlan->SetColumn(QStringLiteral("Inflation"), Variant(900e12));
    window->CalcFuture();
    const std::string inflation = "Value Out of Range: The value of \"Annual Inflation Rate\" (General Retirement "
                                  "Information) is out of range: the projection cannot be worked out with it. "
                                  "Correct the value and the projection is worked out again.";
    ASSERT_EQ(shown(), inflation);
    use<editors::EditorGridWindow>(&frmWorksheet2011::cmdExpenses_Action, [&](editors::EditorGridWindow& w) {
        editors_test::showActive(w);
        typeInto(w, 1, "value", QStringLiteral("10,000"));
        typeInto(w, 1, "startage", QStringLiteral("70"));
        addToPlan(w);
        EXPECT_FALSE(w.isVisible());
    });
    EXPECT_EQ(shown(), inflation);
    EXPECT_EQ(
        rows("SELECT Value, StartAge FROM Expense WHERE Value <> 0"), (std::vector<QStringList> { { "10000", "70" } }));
    EXPECT_TRUE(window->ContentsChanged());
}
