/*
 * Runs the life-insurance tool over the real main window. Opening the tool turns the plan into a
 * scenario in which the chosen person has died, and leaving it by Close, the close box, Escape or
 * Print, or failing while it opens, must give the plan back. The usual pattern is to take
 * planState(), act inside use(), and compare afterwards. The tool's own keys may change, and they
 * are checked apart from that state. Further tests cover the entries themselves, and a forwarding
 * main window that throws at a chosen step covers the failures.
 */
#include "life_needs_fixture.h"

#include "data/settings/App.h"
#include "reports/ReportSnapshot.h"
#include "reports/detail/DetailYearTables.h"
#include "ui/common/fields/CustomGroupBox.h"
#include "ui/common/fields/dolTextField.h"
#include "ui/common/fields/perTextField.h"
#include "ui/common/scaling/PaintedCanvas.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace qv = qvGlobalFunctions;
using tool_window::enter;
using tools::LifeNeedsCalc;

namespace {

// planState() leaves the plan record out, so the tool's keys are read through this, from memory
// and not from the file.
Variant key(const QString& name)
{
    return (*qv::gPlan)[name];
}

} // namespace

TEST_F(LifeNeedsTest, OpensOnTheSurvivorScenarioAndCloseGivesThePlanBack)
{
    // Saving before the tool runs gives a file written by the same code as the later one, so a
    // difference between the two comes from what happened in between.
    ASSERT_TRUE(save());
    const FileRows fileBefore = readFile(qv::ClientFile);
    const QStringList before = planState();
    use([&](frmToolLifeNeeds& w) {
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Life Insurance Needs Tool"));
        EXPECT_TRUE(w.optClientDies(0)->isChecked());
        EXPECT_TRUE(w.optClientDies(1)->isEnabled());
        EXPECT_EQ(w.optClientDies(0)->x() < w.optClientDies(1)->x(), true);
        // A new plan: stop age 80, the client's taxable return, the effective tax after retirement.
        EXPECT_EQ(w.txtStopAge()->text(), QStringLiteral("80"));
        EXPECT_EQ(w.txtAnnualReturn()->mUserEnteredValue, QStringLiteral("5.8"));
        EXPECT_EQ(w.txtTaxRate()->mUserEnteredValue, QString::number((*qv::gPlan)["TaxesAfter_Effective"].toDouble()));
        EXPECT_TRUE(w.txtLifeNeeds()->text().startsWith(QLatin1Char('$')));
        EXPECT_FALSE(w.Label7(0)->isVisible());
        EXPECT_EQ(w.cmdOK()->height(), 22);
        EXPECT_EQ(w.cmdPrint()->height(), 22);
        EXPECT_FALSE(w.frmToolLifeNeeds::backdrop().isNull());
        // The main window shows the survivor scenario.
        EXPECT_EQ((*qv::gClient)["RetAge"].toInt64(), qv::gAge[0]);
        EXPECT_EQ(qv::QVRec->JobIncome[0], Currency());
        EXPECT_EQ(window->txtJobIncome()->text(), QStringLiteral("$0"));
        EXPECT_EQ((*qv::gSocSec1)["AnnualStart"].toDouble(), 0); // the smaller benefit
        // isHidden() asks for the widget's own flag. isVisible() would also depend on the main
        // window being shown, and could not tell the deceased's readouts from the survivor's.
        EXPECT_TRUE(window->panAgeInc()->isHidden());
        EXPECT_FALSE(window->panSpouseAgeInc()->isHidden());
        EXPECT_TRUE(window->panAgeGr()->isHidden());
        EXPECT_FALSE(window->panSpouseAgeBalance()->isHidden());
        // Gives the comparison after Close its worth: had the scenario changed nothing, finding
        // the plan equal there would prove nothing.
        EXPECT_NE(planState(), before);

        const QString need = w.txtLifeNeeds()->text();
        // The stop age is counted on the client's age even though the client is the one who dies.
        // 59 leaves no year to add up, while 95 adds years to the 80 it opened with.
        enter(w.txtStopAge(), QStringLiteral("59"), w.txtAnnualReturn());
        // The key is written as soon as the focus leaves the field; it does not wait for the tool
        // to close.
        EXPECT_EQ(key(LifeNeedsCalc::kStopAge).toInt64(), 59);
        EXPECT_EQ(w.txtLifeNeeds()->text(), QStringLiteral("$0")); // below the client's age
        enter(w.txtStopAge(), QStringLiteral("95"), w.txtAnnualReturn());
        EXPECT_NE(w.txtLifeNeeds()->text(), QStringLiteral("$0"));
        EXPECT_NE(w.txtLifeNeeds()->text(), need);
        w.cmdOK()->click();
    });
    EXPECT_EQ(lines(planState()), lines(before));
    for (QWidget* readout : { static_cast<QWidget*>(window->panAgeInc()),
             static_cast<QWidget*>(window->panSpouseAgeInc()),
             static_cast<QWidget*>(window->panAgeGr()),
             static_cast<QWidget*>(window->panSpouseAgeBalance()) })
        EXPECT_FALSE(readout->isHidden()) << readout->objectName().toStdString();
    // The input tab follows the person stored as the one who dies: 0 for the client, 1 for the
    // spouse.
    EXPECT_EQ(window->tTabStrip()->value(), 0);
    EXPECT_EQ(app().prtLifeNeeds, 0);
    // The keys changed, so the plan offers to be saved.
    EXPECT_TRUE(window->ContentsChanged());
    expectNothingShown();

    ASSERT_TRUE(save());
    const FileRows fileAfter = readFile(qv::ClientFile);
    // This holds although the plan counts as changed, because readFile() keeps the LifeNeeds keys
    // out of the table rows and lists them separately.
    EXPECT_EQ(fileAfter.tables, fileBefore.tables);
    // Numbers, as SQLite keeps them in the columns' numeric types (a whole number as an integer).
    const QString tax = QString::number((*qv::gPlan)["TaxesAfter_Effective"].toDouble());
    const QString amount = QString::number((*qv::gPlan)[LifeNeedsCalc::kAmount].toDouble());
    // The type expected for the tax depends on its value: 12.5 would be stored as real, 12 as
    // integer. Both lists are sorted before the comparison, so the order of the columns does not
    // matter.
    QStringList expected { QStringLiteral("LifeNeedsStopAge=integer:95"),
        QStringLiteral("LifeNeedsWhoDies=integer:0"),
        QStringLiteral("LifeNeedsReturn=real:5.8"),
        QStringLiteral("LifeNeedsTax=%1:%2").arg(tax.contains(QLatin1Char('.')) ? "real" : "integer", tax),
        QStringLiteral("LifeNeedsAmount=integer:") + amount };
    QStringList keys = fileAfter.lifeKeys;
    keys.sort();
    expected.sort();
    EXPECT_EQ(keys, expected);
    for (const QString& k : fileAfter.lifeKeys)
        EXPECT_FALSE(k.contains(QLatin1String("=text:"))) << k.toStdString();
}

TEST_F(LifeNeedsTest, TheCloseBoxAndEscapeGiveThePlanBackAsCloseDoes)
{
    const QStringList before = planState();
    const std::function<void(frmToolLifeNeeds&)> ways[] = {
        [](frmToolLifeNeeds& w) { w.close(); },
        [](frmToolLifeNeeds& w) { pressKey(&w, Qt::Key_Escape); },
    };
    for (const auto& leave : ways) {
        // std::function objects cannot be compared with each other, so the way in use is told by
        // its address in the array.
        SCOPED_TRACE(&leave == &ways[0] ? "close box" : "Escape");
        use([&](frmToolLifeNeeds& w) {
            w.optClientDies(1)->setChecked(true);
            enter(w.txtStopAge(), QStringLiteral("90"), w.txtAnnualReturn());
            leave(w);
            EXPECT_FALSE(w.isVisible());
            QCoreApplication::processEvents();
        });
        // Had the close box skipped the restore, the next save would write the
        // deceased's retirement age as today's and the cleared amounts as 0.
        EXPECT_EQ(lines(planState()), lines(before));
        // The choice is set back to 0 at the end of each pass. Finding 1 after the second pass
        // therefore shows that Escape stored it too, and that it is not left over from the close
        // box.
        EXPECT_EQ(key(LifeNeedsCalc::kWhoDies).toInt64(), 1);
        EXPECT_EQ(key(LifeNeedsCalc::kStopAge).toInt64(), 90);
        EXPECT_EQ(window->tTabStrip()->value(), 1);
        (*qv::gPlan)[LifeNeedsCalc::kWhoDies] = Variant(std::int64_t(0));
    }
}

TEST_F(LifeNeedsTest, AFieldHoldingTheFocusIsLeftBeforeTheScenario)
{
    // The retirement age holds the focus, as after opening a plan. Written
    // with today's age while focused, its own handler would have put the
    // client into the already-retired mode, which Close did not undo.
    window->show();
    tool_window::focus(window->txtRetAge());
    // A precondition: without the focus on this field, the test would pass without ever trying the
    // case it is about.
    ASSERT_TRUE(window->txtRetAge()->isFocusedField());
    const QStringList before = planState();
    use([](frmToolLifeNeeds& w) { w.cmdOK()->click(); });
    EXPECT_EQ(lines(planState()), lines(before));
    EXPECT_EQ(window->AlreadyRetired, 0);
    EXPECT_FALSE(window->txtJobIncome()->isHidden());
    // A field in the already-retired mode would be hidden; the amount shows that the zero pay of
    // the scenario was replaced as well.
    EXPECT_EQ(window->txtJobIncome()->text(), QStringLiteral("$48,123"));
}

TEST_F(LifeNeedsTest, WhoDiesIsKeptByCloseAndNotByPrint)
{
    bool printed = false;
    // Print needs both hooks. The first copies the graph and does nothing here; the second opens
    // the report options and here records that it was reached.
    frmToolLifeNeeds::setPrinting({ [] {}, [&] { printed = true; } });
    const struct
    {
        bool print;
        std::int64_t choose, stored, tab;
    } steps[] = {
        { true, 1, 0, 0 }, // Print stores no choice and leaves the client's page
        { false, 1, 1, 1 }, // Close stores it and leaves the spouse's page
        { false, 0, 0, 0 },
    };
    // Carries the stored choice from one run to the next. After Print the second run opens on 0
    // although 1 was chosen; Close then stores 1, so the third run opens on 1 and stores 0 again.
    std::int64_t opensWith = 0;
    for (const auto& s : steps) {
        use([&](frmToolLifeNeeds& w) {
            // The loop checks the choice at opening, before touching it, so each run also proves
            // what the run before it stored.
            EXPECT_TRUE(w.optClientDies(opensWith)->isChecked());
            // The scenario of the stored choice: that person's retirement age is today's.
            EXPECT_EQ((opensWith == 0 ? *qv::gClient : *qv::gSpouse)["RetAge"].toInt64(), qv::gAge[opensWith]);
            w.optClientDies(s.choose)->setChecked(true);
            (s.print ? w.cmdPrint() : w.cmdOK())->click();
        });
        EXPECT_EQ(key(LifeNeedsCalc::kWhoDies).toInt64(), s.stored);
        EXPECT_EQ(window->tTabStrip()->value(), s.tab);
        opensWith = s.stored;
    }
    EXPECT_TRUE(printed);
}

TEST_F(LifeNeedsTest, PrintReportsTheSurvivorScenarioAndGivesThePlanBack)
{
    const QStringList before = planState();
    int graphCopies = 0;
    ReportSnapshot atPrint;
    QStringList stateAtPrint;
    Variant returnAtPrint;
    // The hooks run while the click on Print is still being handled and the scenario is in place.
    // The copies have to be made there, since the plan has been given back by the time use()
    // returns.
    frmToolLifeNeeds::setPrinting({ [&] { ++graphCopies; },
        [&] {
            // The report options start the report, which copies what it prints at once.
            atPrint = takeReportSnapshot(ReportKind::DetailedReport, 60, 100);
            stateAtPrint = planState();
            returnAtPrint = key(LifeNeedsCalc::kReturn);
        } });
    QStringList survivor;
    use([&](frmToolLifeNeeds& w) {
        // Taken before the return is changed to 4.5. The return enters the need and not the
        // projection, so the state at print must still equal this one.
        survivor = planState();
        enter(w.txtAnnualReturn(), QStringLiteral("4.5"), w.txtStopAge());
        w.cmdPrint()->click();
    });
    EXPECT_EQ(graphCopies, 1);
    EXPECT_EQ(atPrint.prtLifeNeeds, 1);
    // The years the worksheet shows: its rows but the hidden first, the blank and the totals row.
    EXPECT_EQ(detail_tables::shownYears(atPrint), window->sGrid1()->Rows() - 3);
    EXPECT_EQ(lines(stateAtPrint), lines(survivor)); // the survivor projection, not the real plan's
    // The entry is typed as text, but the key must hold a number, or the file would get a text
    // value in a numeric column.
    EXPECT_EQ(returnAtPrint.kind(), Variant::Kind::Double);
    EXPECT_DOUBLE_EQ(returnAtPrint.toDouble(), 4.5);
    EXPECT_EQ(lines(planState()), lines(before));
    // The flag was 1 in the snapshot and is 0 again here: it is raised for the print alone.
    EXPECT_EQ(app().prtLifeNeeds, 0);
}

TEST_F(LifeNeedsTest, WithoutReportOptionsPrintIsDisabled)
{
    use([](frmToolLifeNeeds& w) {
        // This test sets no printing hooks, and TearDown empties those of earlier tests, so the
        // tool finds none.
        EXPECT_FALSE(w.cmdPrint()->isEnabled());
        w.cmdOK()->click();
    });
}

TEST_F(LifeNeedsTest, SpouseItemsHiddenDisableSpouseDies)
{
    // The stored choice still opens selected.
    (*qv::gPlan)[LifeNeedsCalc::kWhoDies] = Variant(std::int64_t(1));
    qv::ShowSpouse = false;
    use([](frmToolLifeNeeds& w) {
        EXPECT_TRUE(w.optClientDies(1)->isChecked());
        EXPECT_FALSE(w.optClientDies(1)->isEnabled());
        EXPECT_TRUE(w.optClientDies(0)->isEnabled());
        w.cmdOK()->click();
    });
    // The setting is global and outlives the test, so it is turned on again for the tests that
    // follow.
    qv::ShowSpouse = true;
}

TEST_F(LifeNeedsTest, OpeningReadsTheKeysAndCalculatesWithTheStoredEntries)
{
    // The two stop ages lie on either side of a limit: a stored 20 opens as 100, while 21 is taken
    // as it stands.
    const struct
    {
        Variant stop;
        const char* shown;
    } stops[] = { { Variant(std::int64_t(20)), "100" }, { Variant(std::int64_t(21)), "21" } };
    for (const auto& s : stops) {
        (*qv::gPlan)[LifeNeedsCalc::kStopAge] = s.stop;
        (*qv::gPlan)[LifeNeedsCalc::kReturn] = Variant(6.25);
        (*qv::gPlan)[LifeNeedsCalc::kTax] = Variant(20.0);
        use([&](frmToolLifeNeeds& w) {
            EXPECT_EQ(w.txtStopAge()->text(), QLatin1String(s.shown));
            // Shown rounded, counted as stored: 6.25, not the display's 6.3.
            EXPECT_EQ(w.txtAnnualReturn()->text(), QStringLiteral("6.3%"));
            // The rate after tax, as a fraction: 6.25 % less 20 % tax is 0.05. Counting with the
            // 6.3 on display would give 0.0504.
            EXPECT_DOUBLE_EQ(w.rateR, 0.0625 * 0.8);
            w.cmdOK()->click();
        });
    }
}

TEST_F(LifeNeedsTest, EntriesLeavingNoReturnAfterTaxAreRefused)
{
    use([&](frmToolLifeNeeds& w) {
        // Without tax, the return after tax is the return itself, so the −100 entered next brings
        // 1 + r to exactly 0, and later years could not be discounted.
        enter(w.txtTaxRate(), QStringLiteral("0"), w.txtStopAge());
        const QString need = w.txtLifeNeeds()->text();
        enter(w.txtAnnualReturn(), QStringLiteral("-100"), w.txtStopAge());
        ASSERT_EQ(seams.presenter->shown.size(), 1u);
        EXPECT_EQ(seams.presenter->shown[0].text, frmToolLifeNeeds::kRatesRefused);
        // Emptied so that the checks below see only messages from later entries.
        seams.presenter->shown.clear();
        // The refused entry gives way to the last accepted one, and the need stays as it was
        // worked out before.
        EXPECT_EQ(w.txtAnnualReturn()->mUserEnteredValue, QStringLiteral("5.8"));
        EXPECT_EQ(w.txtLifeNeeds()->text(), need);
        // A negative return is not refused as such: at −50 % half the money remains after a year,
        // and 1 + r = 0.5 can still be divided by.
        enter(w.txtAnnualReturn(), QStringLiteral("-50"), w.txtStopAge());
        EXPECT_TRUE(seams.presenter->shown.empty());
        enter(w.txtAnnualReturn(), QStringLiteral("200"), w.txtStopAge());
        enter(w.txtTaxRate(), QStringLiteral("50"), w.txtStopAge());
        EXPECT_TRUE(seams.presenter->shown.empty()); // 100 % after tax
        w.cmdOK()->click();
    });
    EXPECT_TRUE(seams.reporter->reports.empty());
}

TEST_F(LifeNeedsTest, ClosingWithTheKeysAsTheyWereLeavesThePlanUnchanged)
{
    // The first Close stores keys that the plan did not hold yet, which counts as a change
    // although nothing was typed. Once the flag is cleared, the second Close stores the same
    // values and must not raise it; the third, with 85 as stop age, must.
    use([](frmToolLifeNeeds& w) { w.cmdOK()->click(); });
    EXPECT_TRUE(window->ContentsChanged());
    window->setContentsChanged(false);
    use([](frmToolLifeNeeds& w) { w.cmdOK()->click(); });
    EXPECT_FALSE(window->ContentsChanged());
    use([](frmToolLifeNeeds& w) {
        enter(w.txtStopAge(), QStringLiteral("85"), w.txtAnnualReturn());
        w.cmdOK()->click();
    });
    EXPECT_TRUE(window->ContentsChanged());
}

namespace {

// The real main window, with a step that fails.
class FailingMainWindow : public qvGlobalFunctions::MainWindowHandle, public tools::ToolsMainWindow
{
public:
    // Keeps a reference, so the real window must outlive this object. Calls are passed on to it
    // except where a failure has been asked for.
    explicit FailingMainWindow(frmWorksheet2011& real)
        : m_real(real)
    {
    }
    const calc::ProjectionTable& projectionTable() const override { return m_real.projectionTable(); }
    const calc::ColumnDictionary& projectionColumns() const override { return m_real.projectionColumns(); }
    std::int64_t shownYears() const override { return m_real.shownYears(); }
    // Counts down, so the failures come first and later runs work. With failRuns at 1, the
    // projection of the scenario fails and the one needed to give the plan back succeeds.
    void CalcFuture() override
    {
        if (failRuns > 0) {
            --failRuns;
            throw RuntimeException(QStringLiteral("The projection failed."));
        }
        m_real.CalcFuture();
    }
    void SetValue(const QString& f, const QString& t) override { m_real.SetValue(f, t); }
    // Counted so that a test can tell whether the tool rewrote anything on the window.
    void setDisplayedText(const QString& f, const QString& t) override
    {
        ++displayed;
        m_real.setDisplayedText(f, t);
    }
    // The tool reads the fields in order to save them before it changes the plan. Failing by name
    // stops it partway, with one person saved and the other not.
    QString fieldUserEnteredValue(const QString& f) const override
    {
        if (f == failField)
            throw KeyNotFoundException(QStringLiteral("No field ") + f);
        return m_real.fieldUserEnteredValue(f);
    }
    void setFieldUserEnteredValue(const QString& f, const QString& v) override
    {
        m_real.setFieldUserEnteredValue(f, v);
    }
    void leaveFields() override { m_real.leaveFields(); }
    std::int64_t inputTab() const override { return m_real.inputTab(); }
    void setInputTab(std::int64_t tab) override { m_real.setInputTab(tab); }
    void focusInputTabs() override { m_real.focusInputTabs(); }
    void setReadoutVisible(const QString& r, bool v) override { m_real.setReadoutVisible(r, v); }
    void markPlanChanged() override { m_real.markPlanChanged(); }

    int failRuns = 0;
    QString failField;
    int displayed = 0;

private:
    frmWorksheet2011& m_real;
};

} // namespace

TEST_F(LifeNeedsTest, AFailedOpeningGivesBackWhatItChanged)
{
    const QStringList before = planState();
    FailingMainWindow failing(*window);
    // The tool reaches the main window through this global. It has to point at the real window
    // again before `failing` goes out of scope at the end of the test.
    qv::theWorksheet2011 = &failing;
    // Before both persons were saved: nothing was changed and nothing is written back.
    failing.failField = QStringLiteral("txtRetAge1");
    // The user does nothing, since the failure comes while the tool opens; use() still checks that
    // no instance is left.
    use([](frmToolLifeNeeds&) {});
    EXPECT_EQ(lines(planState()), lines(before));
    EXPECT_EQ(failing.displayed, 0);
    EXPECT_EQ(window->txtTaxRet()->text(), QStringLiteral("5.8%"));
    // After the clear: the plan comes back at once and the tool closes.
    failing.failField.clear();
    failing.failRuns = 1;
    use([](frmToolLifeNeeds&) {});
    EXPECT_EQ(lines(planState()), lines(before));
    // An equal state alone would also fit a tool that failed before changing anything. A count
    // above 0 shows that fields were rewritten on the way back.
    EXPECT_GT(failing.displayed, 0);
    qv::theWorksheet2011 = window.get();
}

namespace {

// What each entry field shows, and whether it has the look of a field being edited.
QStringList fieldsShown(const frmWorksheet2011& window)
{
    // Covers what planState() cannot see. That compares stored values, so a field showing 48123
    // where $48,123 belongs, or one left in its editing look, would pass there.
    QStringList shown;
    for (QWidget* w : window.controlsInOrder())
        if (auto* f = dynamic_cast<EntryField*>(w))
            shown << QStringLiteral("%1 shows \"%2\"%3")
                         .arg(f->objectName(),
                             f->text(),
                             f->palette().color(QPalette::Base) == QColor(0xFF, 0xFF, 0xA6) ? " being edited" : "");
    return shown;
}

} // namespace

TEST_F(LifeNeedsTest, AfterCloseOrPrintEveryFieldShowsItsValueInItsOwnForm)
{
    // Print is disabled without hooks; empty ones are enough, as nothing printed is looked at
    // here.
    frmToolLifeNeeds::setPrinting({ [] {}, [] {} });
    window->show();
    // Entering a field and leaving it again brings the window to rest before the baseline is
    // taken. A field still holding the focus would be recorded as being edited, and the tool,
    // which leaves the fields when it opens, would then seem to have changed it.
    tool_window::focus(window->txtRetAge());
    window->leaveFields();
    const QStringList before = fieldsShown(*window);
    for (const bool print : { false, true }) {
        for (const std::int64_t dies : { 0, 1 }) {
            SCOPED_TRACE(QStringLiteral("%1, person %2 dies").arg(print ? "Print" : "Close").arg(dies).toStdString());
            use([&](frmToolLifeNeeds& w) {
                w.optClientDies(dies)->setChecked(true);
                (print ? w.cmdPrint() : w.cmdOK())->click();
            });
            // All four passes are held against the same baseline, so a field spoiled in one pass
            // and never repaired also fails in those after it.
            EXPECT_EQ(lines(fieldsShown(*window)), lines(before));
        }
    }
}
