// The added-savings solver window on the real main window with a couple's
// client file, opened through the Tools menu command.
#include "ui/worksheet/plan_window_fixture.h"
#include "ui/worksheet/projection_trace.h"

#include "app/AppCommands.h"
#include "app/menus/AppMenus.h"
#include "calc/engine/GlobalPlanAccess.h"
#include "calc/engine/WorksheetFigures.h"
#include "data/storm/DBConnection.h"
#include "tools/ShortfallFixCalc.h"
#include "ui/common/fields/perTextField.h"
#include "ui/common/grid/StyleGrid.h"
#include "ui/common/menu/MenuRouter.h"
#include "ui/common/utility/ModalRunner.h"
#include "ui/tools/frmToolShortfallFix.h"

#include <QComboBox>
#include <QPushButton>

#include <sqlite3.h>

#include <functional>
#include <ostream>
#include <utility>

// Texts in failure messages.
void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace {

namespace qv = qvGlobalFunctions;
using plan_window::num;
using plan_window::whole;
using tools::ShortfallFixCalc;

// The couple with a goal they cannot meet, a life expectancy, and returns
// whose blends (6.25 before, 4.75 during retirement) show rounded.
testing_support::ClientFilePlan shortCouple()
{
    // RetGoal and LifeExpectancy are appended to the columns plan_window::couple() already
    // supplies. The 95 later becomes the solver's stop age.
    testing_support::ClientFilePlan p = plan_window::couple();
    p.plan.push_back({ "RetGoal", whole(150000) });
    p.client.push_back({ "LifeExpectancy", whole(95) });
    // Overwrites return columns that are already present and adds none. TaxDeferredQ_Return gets
    // 6.25, because the excluded prefix has its underscore right after TaxDeferred. A name ending
    // in _RetReturn does not also end in _Return, so the two tests never claim the same column.
    const auto sameReturns = [](testing_support::Columns& columns) {
        for (auto& [name, value] : columns) {
            const QString column = QLatin1String(name);
            if (column == "PreReturn" || (column.endsWith("_Return") && !column.startsWith("TaxDeferred_")))
                value = num(6.25);
            if (column == "RetReturn" || column.endsWith("_RetReturn"))
                value = num(4.75);
        }
    };
    // With the same pair of rates on both people and on the investments, a blend weighted by
    // balances comes out at exactly 6.25 and 4.75, whatever the balances are.
    sameReturns(p.client);
    sameReturns(p.spouse);
    for (auto& investment : p.investments)
        sameReturns(investment);
    return p;
}

// What the solver keeps of a plan, and what the engine reads and writes of it.
struct PlanState
{
    // Values are kept in a fixed reading order without names, so a reported index has to be traced
    // back through state().
    std::vector<Variant> records;
    std::vector<Variant> holdings;
    std::vector<std::int64_t> globals;
    // Compared as exact doubles with no tolerance: a table that was recalculated must reproduce
    // the same bits to count as unchanged.
    std::vector<double> table;

    bool operator==(const PlanState&) const = default;
};

// Names the first value that differs.
void expectSameState(const PlanState& now, const PlanState& before)
{
    // The assertion leaves just this lambda, so a size mismatch in one part does not stop the
    // other parts from being compared. Sizes are checked first because the loop indexes b by the
    // length of a.
    const auto compare = [](const char* part, const auto& a, const auto& b) {
        ASSERT_EQ(a.size(), b.size()) << part;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (!(a[i] == b[i])) {
                // Stops at the first difference of a part, so one shifted table gives one failure
                // line instead of hundreds.
                ADD_FAILURE() << part << " differ at " << i;
                return;
            }
    };
    compare("records", now.records, before.records);
    compare("holdings", now.holdings, before.holdings);
    compare("globals", now.globals, before.globals);
    compare("table", now.table, before.table);
}

// Read once for the client and once for the spouse. The order matters when decoding an index from
// expectSameState.
const char* const kRecordColumns[] = { "TaxDeferredQ_Return",
    "TaxDeferredQ_RetReturn",
    "Taxable_Return",
    "Taxable_RetReturn",
    "TaxFree_Return",
    "TaxFree_RetReturn",
    "RetAge",
    "LifeExpectancy" };
// The five SavingsSolver columns are what OK stores, so having them here makes an edit that writes
// too early show up as a difference.
const char* const kPlanColumns[] = { "RetGoal",
    "EndIllustrationAge",
    "TaxesAfter_Effective",
    "TaxesBefore_Effective",
    "SavingsSolverStopAge",
    "SavingsSolverAmount",
    "SavingsSolverReturn",
    "SavingsSolverTax",
    "SavingsSolverTaxDist" };
const char* const kHoldingColumns[] = { "PreReturn", "RetReturn", "BalanceStart", "BalanceProjected", "Contrib" };

// Fixture that drives the solver through the menu route: the router finds the command by name, the
// command calls showModalFromMenu, and a replaced modal runner plays the user. The helpers below
// recompute the expected figures independently of the window's own rows.
class SolverWindowTest : public PlanWindowTest
{
protected:
    void SetUp() override
    {
        AppMenus::installMenuBars();
        PlanWindowTest::SetUp();
        open("Couple.kx8");
        AppCommands::Windows windows;
        windows.frmToolShortfallFix = &frmToolShortfallFix::showModalFromMenu;
        commands = std::make_unique<AppCommands>(windows);
        // Registers the handlers under their menu names; without this, the dispatch in useSolver
        // would not find mnuToolSavingSolver.
        commands->_ApplicationAddMenuHandlers(router);
    }
    void TearDown() override
    {
        // The runner set by useSolver captures that call's locals by reference, so it must not
        // outlive the test. It is dropped first, then the solver is deleted while the main
        // window's fixture is still up.
        utility::setModalRunner(nullptr);
        closeSolver();
        PlanWindowTest::TearDown();
    }

    std::vector<std::pair<const char*, testing_support::ClientFilePlan>> clientFiles() const override
    {
        // Stored.kx8 holds one rate as a number and the other as percent text, so both forms are
        // read from a file. Refused.kx8 differs from the plain couple just in a distribution rate
        // of exactly 100, the first value that is not below the limit.
        testing_support::ClientFilePlan stored = shortCouple();
        stored.plan.push_back({ "SavingsSolverTax", whole(20) });
        stored.plan.push_back({ "SavingsSolverTaxDist", Variant(QStringLiteral("15.0%")) });
        testing_support::ClientFilePlan refused = shortCouple();
        refused.plan.push_back({ "SavingsSolverTaxDist", whole(100) });
        return { { "Couple.kx8", shortCouple() }, { "Stored.kx8", stored }, { "Refused.kx8", refused } };
    }

    // The Tools menu command; the user works in the solver while it is shown.
    void useSolver(const std::function<void(frmToolShortfallFix&)>& user)
    {
        bool shown = false;
        // Takes the place of the modal loop: the dialog is handed to this lambda, the steps run
        // synchronously, and dispatch returns afterwards. Capturing by reference works because
        // dispatch is called before useSolver returns.
        utility::setModalRunner([&](QDialog& dialog) {
            shown = true;
            auto* solver = dynamic_cast<frmToolShortfallFix*>(&dialog);
            // Fails out of the lambda alone; the dispatch and the checks after it still run.
            ASSERT_NE(solver, nullptr);
            solver->show();
            user(*solver);
            // The steps may already have closed the window through OK or the close box, so it is
            // closed here just when an instance is still open.
            if (frmToolShortfallFix::openInstance())
                solver->close();
        });
        ASSERT_TRUE(router.dispatch("mnuToolSavingSolver", menu::MenuContext()));
        // Catches a command that reports success without ever showing a dialog, in which case none
        // of the expectations in the user's steps would have run.
        EXPECT_TRUE(shown);
        closeSolver();
    }
    // Qt holds deleteLater() requests until an event loop takes over, and a test has no such loop.
    // Sending the DeferredDelete events explicitly destroys the closed window now, so the next
    // instance() starts from a new object.
    static void closeSolver() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    // Takes the column first and the row second, both counted from 1. Row 2 is the better case,
    // row 3 the base and row 4 the worse one; column 1 holds the case's name.
    static QString cell(frmToolShortfallFix& w, int column, int row) { return w.sGrid1()->CellText(column, row); }
    static QString amount(Currency c) { return calc::dollarText(c.toDouble()); }

    // Row texts of a case as the window shows it, columns 2 to 7.
    static QStringList rowTexts(frmToolShortfallFix& w, int row)
    {
        QStringList texts;
        for (int column = 2; column <= 7; ++column)
            texts << cell(w, column, row);
        return texts;
    }
    static QStringList caseTexts(const tools::ShortfallCase& c)
    {
        // Must stay in the order of columns 2 to 7, since the tests compare this list with
        // rowTexts() as a whole. The annual amount is last and so belongs to column 7.
        return { amount(c.goal),
            amount(c.surplus),
            amount(c.shortfall),
            amount(c.weekly),
            amount(c.monthly),
            amount(c.annual) };
    }

    // A case evaluated with the solver's inputs on a projection.
    static tools::ShortfallCase evaluated(
        const frmToolShortfallFix& w, const tools::ShortfallProjection& projection, double before, double after)
    {
        // A separate calculator gets the same ages, timing and taxes as the window, leaving the
        // projection and the two rates as the only things that vary between calls. A differing row
        // can then be put down to one of those.
        ShortfallFixCalc fresh;
        fresh.n = w.n;
        fresh.timing = w.timing;
        fresh.m_clientRetAge = w.m_clientRetAge;
        fresh.m_stopAge = w.m_stopAge;
        fresh.m_taxOnEarnings = w.m_taxOnEarnings;
        fresh.m_taxOnDistributions = w.m_taxOnDistributions;
        return fresh.evaluateCase(before, after, projection);
    }

    // A headless run of the open plan with the aggregate's returns shifted
    // by hand, put back afterwards; its case at the shifted returns.
    tools::ShortfallCase shiftedByHand(const frmToolShortfallFix& w, int shift, double before, double after)
    {
        struct Saved
        {
            std::shared_ptr<Investment> entry;
            Variant pre;
            Variant ret;
        };
        // Holds the entry pointers together with their values, so the restore loop needs no second
        // walk through the groups.
        std::vector<Saved> saved;
        const auto shifted = [&](const Variant& v) {
            // The rate becomes a whole number before the shift: a stored 6.25 counts as 6 and
            // gives 9 for +3 and 3 for -3, not the 9.25 and 3.25 of the row labels. An upward
            // shift stops at 12 (10 + 3 gives 12), a downward one at 0 (2 - 3 gives 0).
            const std::int64_t whole = v.toInt64() + shift;
            return Variant(shift > 0 ? std::min<std::int64_t>(whole, 12) : std::max<std::int64_t>(whole, 0));
        };
        // TaxDeferredNQ is not among the shifted groups, although state() does record it. Both
        // people's entries must exist here, as they are used without a null check.
        for (auto group : { &mainRec::TaxDeferredQ, &mainRec::Taxable, &mainRec::TaxFree })
            for (int person = 0; person < 2; ++person) {
                const auto& entry = ((*qv::QVRec).*group)[static_cast<std::size_t>(person)];
                // Both rates are saved before either is overwritten, and the new values are
                // computed from the saved copies.
                saved.push_back({ entry, entry->GetColumn("PreReturn"), entry->GetColumn("RetReturn") });
                entry->SetColumn("PreReturn", shifted(saved.back().pre));
                entry->SetColumn("RetReturn", shifted(saved.back().ret));
            }
        calc::GlobalPlanAccess plan;
        calc::HeadlessWorksheetHost host;
        // The headless run has no window to ask, so the menu marks and the five field texts are
        // copied from the main window. With other ages or tax rates its projection could not be
        // compared with the solver's rows.
        host.marks = window->menuMarks();
        for (auto f : { calc::WorksheetField::txtAge,
                 calc::WorksheetField::txtRetAge,
                 calc::WorksheetField::txtEndIllustrationAge,
                 calc::WorksheetField::txtEffTaxRate,
                 calc::WorksheetField::txtEffTaxRateRet })
            host.fields[f] = window->fieldText(f);
        calc::WorksheetCalc run(plan, host);
        // A non-fatal check, so that a failed run still reaches the loop below and the plan gets
        // its returns back.
        EXPECT_EQ(run.CalcFuture().outcome, calc::RunOutcome::Completed);
        for (const Saved& s : saved) {
            s.entry->SetColumn("PreReturn", s.pre);
            s.entry->SetColumn("RetReturn", s.ret);
        }
        // The result comes from the run's own table and column map, so it still reflects the
        // shifted returns although the plan has been restored by now.
        return evaluated(w, { run.sVal, *run.sCol, window->shownYears() }, before, after);
    }

    // Snapshot for expectSameState. Records are laid out as 8 client columns, 8 spouse columns and
    // 9 plan columns: a reported "records differ at 20" is 16 + 4, the plan's
    // SavingsSolverStopAge.
    PlanState state() const
    {
        PlanState s;
        for (const auto& record : { qv::gClient, qv::gSpouse })
            for (const char* column : kRecordColumns)
                s.records.push_back(record->GetColumn(column));
        for (const char* column : kPlanColumns)
            s.records.push_back(qv::gPlan->GetColumn(column));
        // An empty slot contributes one "nil" per column. The vector keeps its length that way,
        // and a holding that disappears shows up as changed values instead of a crash.
        for (auto group : { &mainRec::TaxDeferredQ, &mainRec::TaxDeferredNQ, &mainRec::Taxable, &mainRec::TaxFree })
            for (const auto& entry : (*qv::QVRec).*group)
                for (const char* column : kHoldingColumns)
                    s.holdings.push_back(entry ? entry->GetColumn(column) : Variant(QStringLiteral("nil")));
        s.globals = { qv::RBDYear[0],
            qv::RBDYear[1],
            qv::NoPenaltyYear[0],
            qv::NoPenaltyYear[1],
            qv::MinAge,
            qv::first2RetireRow,
            qv::first2RetireYear };
        // Both bounds are inclusive, and the cells are stored row by row.
        for (std::int64_t r = 0; r <= window->sVal.lastRow(); ++r)
            for (std::int64_t c = 0; c <= window->sVal.lastColumn(); ++c)
                s.table.push_back(window->sVal.value(r, c));
        return s;
    }

    // Members are destroyed in reverse order, so commands goes before the router it registered its
    // handlers with.
    menu::MenuRouter router;
    std::unique_ptr<AppCommands> commands;
};

TEST_F(SolverWindowTest, OpensWithItsLabelsRowsAndFocusOrder)
{
    useSolver([&](frmToolShortfallFix& w) {
        EXPECT_EQ(w.windowTitle(), "Added Savings Solver");
        // Client 64 retiring at 67; the life expectancy is the stop age, also in the plan.
        EXPECT_EQ(w.txtNumYears()->text(), "3");
        EXPECT_EQ(w.txtStopAge()->text(), "95");
        EXPECT_EQ(qv::gPlan->GetColumn("SavingsSolverStopAge").toInt64(), 95);
        // The field shows one decimal but keeps the entered 6.25 beside it. Calculations that took
        // the shown text would work with 6.3.
        EXPECT_EQ(w.txtAnnualReturnBEFORE()->text(), "6.3%");
        EXPECT_EQ(w.txtAnnualReturnBEFORE()->mUserEnteredValue, "6.25");
        EXPECT_EQ(
            w.lblReturnsNote()->text(), "* The returns are capped at a maximum return of 12% and a minimum of 0%.");

        auto& grid = *w.sGrid1();
        ASSERT_EQ(grid.Rows(), 4);
        // Cell texts count from 1, so column 7 is the last of these 7, while Column(0) is the
        // first column and Column(2) the third.
        ASSERT_EQ(grid.Cols(), 7);
        EXPECT_TRUE(grid.RowHidden(0));
        // Shifted labels show two decimals (6.25 + 3 = 9.25, 4.75 + 3 = 7.75), while the base
        // label shows the rounded 6.3 and 4.8.
        EXPECT_EQ(cell(w, 1, 2), "3% Better\n(9.25%, 7.75%)\n");
        EXPECT_EQ(cell(w, 1, 3), "BASE ESTIMATE\n(6.3%, 4.8%)\n");
        EXPECT_EQ(cell(w, 1, 4), "3% Worse\n(3.25%, 1.75%)\n");
        // The grid's field name and the key in sCol are spelled differently, and both spellings
        // are pinned: changing one to match the other fails here.
        EXPECT_EQ(grid.Column(2)->FieldName, "inclome");
        EXPECT_EQ(w.sCol->value("income"), 3);
        EXPECT_FALSE(w.sCol->hasKey("inclome"));
        EXPECT_EQ(grid.Column(0)->Heading.count('\n'), 5);
        for (int row : { 2, 3, 4 })
            for (const QString& text : rowTexts(w, row))
                EXPECT_TRUE(text.startsWith('$')) << row << " " << text.toStdString();

        for (std::int64_t index = 0; index < 4; ++index) {
            QLabel* label = w.Label7(index);
            // The word class is needed because the accessor function Label7 hides the nested type
            // of the same name.
            const auto* member = dynamic_cast<class frmToolShortfallFix::Label7*>(label);
            ASSERT_NE(member, nullptr);
            EXPECT_EQ(member->index(), index);
            // The four labels share one object name, so the index is what tells them apart.
            EXPECT_EQ(label->objectName(), "Label7");
            EXPECT_EQ(label->text(), "%");
            EXPECT_FALSE(label->isVisible());
        }
        EXPECT_FALSE(w.txtSavingsAmount()->isVisible());

        QStringList order;
        for (QWidget* control : std::as_const(w).form().focusOrder())
            order << control->objectName();
        EXPECT_EQ(order,
            QStringList({ "txtStopAge", "txtTaxRateEarnings", "txtTaxRateDist", "comboTiming", "sGrid1", "cmdOK" }));
        // A default or auto-default button would be pressed by Enter in a QDialog, which here
        // would store the figures and close the window while a field is being edited.
        EXPECT_FALSE(w.cmdOK()->isDefault());
        EXPECT_FALSE(w.cmdOK()->autoDefault());
    });
}

TEST_F(SolverWindowTest, ShiftedRowsProjectShiftedReturnsAndTheBaseReadsStoredValues)
{
    useSolver([&](frmToolShortfallFix& w) {
        const tools::ShortfallProjection mainProjection { window->sVal, *window->sCol, window->shownYears() };
        // The base case at the stored 6.25 and 4.75, not at the 6.3 and 4.8 the fields show.
        EXPECT_EQ(rowTexts(w, 3), caseTexts(evaluated(w, mainProjection, 6.25, 4.75)));
        // Guards the check above: it proves that rounding the rates changes at least one text, so
        // the match at 6.25 and 4.75 means something.
        EXPECT_NE(rowTexts(w, 3), caseTexts(evaluated(w, mainProjection, 6.3, 4.8)));
        // The shifted rows are projections at the shifted returns, not the
        // plan's own projection valued at other rates.
        const auto better = shiftedByHand(w, 3, w.retPlus3BEFORE, w.retPlus3AFTER);
        // Runs while the solver is open and puts the plan back each time, so the second run starts
        // from the stored returns and not from those raised by the first.
        const auto worse = shiftedByHand(w, -3, w.retMinus3BEFORE, w.retMinus3AFTER);
        EXPECT_EQ(rowTexts(w, 2), caseTexts(better));
        EXPECT_EQ(rowTexts(w, 4), caseTexts(worse));
        EXPECT_NE(rowTexts(w, 2), caseTexts(evaluated(w, mainProjection, w.retPlus3BEFORE, w.retPlus3AFTER)));
        EXPECT_NE(rowTexts(w, 4), caseTexts(evaluated(w, mainProjection, w.retMinus3BEFORE, w.retMinus3AFTER)));
        EXPECT_NE(rowTexts(w, 2), rowTexts(w, 3));
        EXPECT_NE(rowTexts(w, 4), rowTexts(w, 3));
        // The total beside its caption and the hidden annual amount are the base case's.
        const auto& base = w.caseOf(ShortfallFixCalc::BaseRow);
        EXPECT_EQ(w.txtShortfall()->text(), amount(base.atRetirement));
        EXPECT_NE(w.txtShortfall()->text(), amount(w.caseOf(ShortfallFixCalc::WorseRow).atRetirement));
        EXPECT_EQ(w.txtSavingsAmount()->text(), cell(w, 7, 3));
    });
}

TEST_F(SolverWindowTest, EditsRecalculateWithoutChangingThePlan)
{
    ProjectionTrace trace;
    useSolver([&](frmToolShortfallFix& w) {
        // Taken after opening, because opening already writes the stop age into the plan; a
        // snapshot from before the menu command would differ for that reason alone.
        const PlanState before = state();
        const QStringList opened = rowTexts(w, 3);

        // Drops the runs made by opening the window, so the count covers this edit alone.
        trace.lines.clear();
        w.txtStopAge()->setText("80");
        // Setting the text does not move the focus, so the handler that reacts to leaving the
        // field is called directly.
        w.txtStopAge_LostFocus();
        EXPECT_EQ(trace.runs(), 2); // the two shifted cases; the main window is not run
        EXPECT_NE(rowTexts(w, 3), opened);
        expectSameState(state(), before);

        // The next edit is compared with this row instead of the opening one, which already
        // differs because of the stop age and would hide a tax rate without effect.
        const QStringList atEighty = rowTexts(w, 3);
        w.txtTaxRateDist()->SetValue("30");
        w.txtTaxRateDist_LostFocus();
        EXPECT_DOUBLE_EQ(w.taxDist, 30);
        EXPECT_NE(rowTexts(w, 3), atEighty);
        expectSameState(state(), before);

        w.comboTiming()->setCurrentText("End of Period");
        EXPECT_EQ(w.timing, 0);
        expectSameState(state(), before);

        // A shifted run that fails on a missing holding empties its rows and
        // says so; nothing of the plan changes.
        auto& spouseTaxFree = qv::QVRec->TaxFree[1];
        // The copy keeps the holding alive while its slot in the plan is empty, so the same object
        // can be put back below.
        const auto kept = spouseTaxFree;
        spouseTaxFree.reset();
        // A new snapshot is needed, since the emptied slot now reads "nil" and would differ from
        // the earlier one.
        const PlanState failing = state();
        seams.presenter->shown.clear();
        w.txtStopAge_LostFocus();
        expectSameState(state(), failing);
        EXPECT_EQ(cell(w, 7, 2), "");
        EXPECT_EQ(cell(w, 7, 4), "");
        // The base row survives because it is evaluated on the main window's existing projection
        // and needs no run of its own.
        EXPECT_NE(cell(w, 7, 3), "");
        // One message for each of the two shifted runs.
        EXPECT_EQ(seams.presenter->shown.size(), 2u);
        spouseTaxFree = kept;
        seams.presenter->shown.clear();
    });
    EXPECT_FALSE(window->ContentsChanged());
}

TEST_F(SolverWindowTest, OKStoresNumbersMarksThePlanChangedAndProjectsAgain)
{
    ProjectionTrace trace;
    Currency annual;
    useSolver([&](frmToolShortfallFix& w) {
        // The leading blank and the fraction are deliberate: the file must end up with the integer
        // 90.
        w.txtStopAge()->setText(" 90.7");
        w.txtStopAge_LostFocus();
        // Copied out now because the window is gone by the time the saved file is checked.
        annual = w.caseOf(ShortfallFixCalc::BaseRow).annual;
        trace.lines.clear();
        w.cmdOK()->click();
        EXPECT_EQ(trace.runs(), 1);
        EXPECT_FALSE(w.isVisible());
    });
    EXPECT_TRUE(window->ContentsChanged());
    ASSERT_TRUE(window->_FileSave_Action());
    expectNothingShown();

    sqlite3* db = nullptr;
    // Reads the file through a separate read-only connection, so the check sees the storage types
    // on disk and not values converted by the program's own data layer.
    ASSERT_EQ(
        sqlite3_open_v2(files.value("Couple.kx8").toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* query = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db,
                  "SELECT typeof(SavingsSolverStopAge), SavingsSolverStopAge, typeof(SavingsSolverAmount), "
                  "SavingsSolverAmount, typeof(SavingsSolverReturn), SavingsSolverReturn, typeof(SavingsSolverTax), "
                  "SavingsSolverTax, typeof(SavingsSolverTaxDist) FROM Plan",
                  -1,
                  &query,
                  nullptr),
        SQLITE_OK);
    ASSERT_EQ(sqlite3_step(query), SQLITE_ROW);
    // SQLite's text pointer is valid only until the next conversion, step or finalize on the
    // statement; fromUtf8 copies it at once.
    const auto text = [&](int column) {
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(query, column)));
    };
    EXPECT_EQ(text(0), "integer");
    EXPECT_EQ(sqlite3_column_int64(query, 1), 90);
    // A number may be kept as integer or real, so just text such as "$1,234" or "20.0%" is ruled
    // out.
    EXPECT_NE(text(2), "text");
    // The tolerance is half a unit in the fourth decimal.
    EXPECT_NEAR(sqlite3_column_double(query, 3), annual.toDouble(), 0.00005);
    EXPECT_EQ(text(4), "real");
    // The full base return, not the 6.3 on display.
    EXPECT_DOUBLE_EQ(sqlite3_column_double(query, 5), 6.25);
    EXPECT_NE(text(6), "text");
    EXPECT_NE(text(8), "text");
    // Must come before the close: sqlite3_close refuses a connection that still has an unfinalized
    // statement.
    sqlite3_finalize(query);
    sqlite3_close(db);

    // Opened again, OK without an edit stores what is there: nothing changes.
    open("Couple.kx8");
    useSolver([&](frmToolShortfallFix& w) {
        // Enters the age that is already stored, so what OK writes equals the file's contents and
        // the changed mark stays off.
        w.txtStopAge()->setText("90");
        w.txtStopAge_LostFocus();
        w.cmdOK()->click();
    });
    EXPECT_FALSE(window->ContentsChanged());
}

TEST_F(SolverWindowTest, TheCloseBoxStoresNothing)
{
    // Read before the solver opens, so it also covers anything opening might write to this column.
    const Variant tax = qv::gPlan->GetColumn("SavingsSolverTax");
    ProjectionTrace trace;
    useSolver([&](frmToolShortfallFix& w) {
        w.txtTaxRateEarnings()->SetValue("35");
        w.txtTaxRateEarnings_LostFocus();
        // The edit has caused its own runs; clearing them makes the zero below speak for closing
        // alone.
        trace.lines.clear();
        w.close();
    });
    EXPECT_EQ(trace.runs(), 0);
    EXPECT_TRUE(qv::gPlan->GetColumn("SavingsSolverTax") == tax);
    EXPECT_FALSE(window->ContentsChanged());
}

TEST_F(SolverWindowTest, StoredRatesOpenInEitherFormAndARateOf100IsRefused)
{
    open("Stored.kx8");
    useSolver([&](frmToolShortfallFix& w) {
        // The number 20 and the text "15.0%" end up in the same display form and as plain percent
        // values in taxEarnings and taxDist.
        EXPECT_EQ(w.txtTaxRateEarnings()->text(), "20.0%");
        EXPECT_EQ(w.txtTaxRateDist()->text(), "15.0%");
        EXPECT_DOUBLE_EQ(w.taxEarnings, 20);
        EXPECT_DOUBLE_EQ(w.taxDist, 15);
    });
    expectNothingShown();

    open("Refused.kx8");
    useSolver([&](frmToolShortfallFix& w) {
        // The refusal empties the base row too, unlike a failed shifted run, which leaves the base
        // standing.
        for (int row : { 2, 3, 4 })
            EXPECT_EQ(rowTexts(w, row), QStringList({ "", "", "", "", "", "" })) << row;
        EXPECT_EQ(w.txtShortfall()->text(), "");
        // One message for the whole calculation, not one per case. The assertion also protects the
        // index 0 below.
        ASSERT_EQ(seams.presenter->shown.size(), 1u);
        EXPECT_EQ(seams.presenter->shown[0].text, "The tax rate on distributions must be below 100%.");
        seams.presenter->shown.clear();
        // A rate below 100 calculates again.
        w.txtTaxRateDist()->SetValue("25");
        w.txtTaxRateDist_LostFocus();
        EXPECT_TRUE(cell(w, 7, 3).startsWith('$'));
    });
    expectNothingShown();
}

TEST_F(SolverWindowTest, OneWindowWhileOpenAndANewOneAfterClosing)
{
    // instance() creates the window when there is none and returns the same one while it lives;
    // openInstance() merely reports it, which is why the null check below uses that.
    frmToolShortfallFix& first = frmToolShortfallFix::instance();
    EXPECT_EQ(&frmToolShortfallFix::instance(), &first);
    first.openWindow();
    first.close();
    closeSolver();
    EXPECT_EQ(frmToolShortfallFix::openInstance(), nullptr);
    frmToolShortfallFix& second = frmToolShortfallFix::instance();
    // Fresh contents are checked and not a different address, because the allocator may reuse the
    // memory of the deleted window. No openWindow() has run on this one, so the returns are zeros
    // and the column map is null.
    EXPECT_EQ(second.storedReturns, std::vector<double>(13, 0.0));
    EXPECT_EQ(second.sCol, nullptr);
    second.close();
    closeSolver();
}

TEST_F(SolverWindowTest, TheGridZoomsWithTheWindowsWidth)
{
    useSolver([&](frmToolShortfallFix& w) {
        EXPECT_EQ(w.sgrid1BaseWidth, frmToolShortfallFix::DesignWidth);
        const auto resize = [&](int width, int height) {
            w.resize(width, height);
            // Lets the resize and layout events arrive before the zoom is read.
            QApplication::processEvents();
        };
        // Zoom follows the width in proportion: 1.5 at 1062 and 0.5 at 354 both put a zoom of 1 at
        // a width of 708.
        resize(1062, w.height());
        EXPECT_DOUBLE_EQ(w.sGrid1()->Zoom(), 1.5);
        // A change of height alone must leave the zoom as it is.
        resize(1062, w.height() + 100);
        EXPECT_DOUBLE_EQ(w.sGrid1()->Zoom(), 1.5);
        resize(354, w.height());
        EXPECT_DOUBLE_EQ(w.sGrid1()->Zoom(), 0.5);
        // Rescaling must not bring hidden controls into view. The casts give the list one element
        // type, which a braced range needs.
        for (QWidget* hidden : { static_cast<QWidget*>(w.Label7(0)), static_cast<QWidget*>(w.txtSavingsAmount()) })
            EXPECT_FALSE(hidden->isVisible());
    });
    // Before the grid opened the width has no base: the zoom is 1.
    frmToolShortfallFix& unopened = frmToolShortfallFix::instance();
    // Starts from 2 so that the 1 below can only come from the handler and not from an untouched
    // default.
    unopened.sGrid1()->setZoom(2.0);
    unopened.sGrid1_Resized();
    EXPECT_DOUBLE_EQ(unopened.sGrid1()->Zoom(), 1.0);
    unopened.close();
    closeSolver();
}

} // namespace
