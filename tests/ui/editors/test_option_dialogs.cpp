/*
 * Drives the settings dialogs against client files built in memory and checks what they leave
 * behind. SetUp registers the dialog factories and opens the couple's plan; a test then runs a
 * menu command through use(), which replaces the modal run with a function acting on the shown
 * dialog, so command and user actions happen in one synchronous call. Results are read back from
 * the global records (qv::gPension0, qv::gSocSec0 and their spouse counterparts), the Plan.ini
 * options section, the main window's fields and the summed projection table. The records are live
 * state shared with the window, so a changed value shows that OK stored it, while the saving tests
 * also reopen or query the file.
 */
#include "ui/worksheet/plan_window_fixture.h"

#include "calc/plan/OptionChoices.h"
#include "data/settings/App.h"
#include "data/storm/DBConnection.h"
#include "diagnostics/dialog_menu_fixture.h"
#include "support/ModalUser.h"
#include "support/ProgramDialogKeys.h"
#include "support/WaitFor.h"
#include "ui/common/fields/EntryField.h"
#include "ui/common/utility/CommandWindow.h"
#include "ui/common/utility/ModalRunner.h"
#include "ui/common/utility/WindowFactories.h"
#include "ui/editors/frmAppPassword.h"
#include "ui/editors/frmClientNotes.h"
#include "ui/editors/frmPension.h"
#include "ui/editors/frmSSN.h"
#include "ui/editors/frmTaxes.h"

#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QWindow>
#include <QtTest/QTest>

#include <sqlite3.h>

// The pension, Social Security and tax dialogs opened from the Settings
// menu on a couple's client file, as the user works them: through the main
// window's handlers and through the application's (the implicit instance).

namespace {

namespace qv = qvGlobalFunctions;
using plan_window::num;
using plan_window::text;
using plan_window::whole;

// Stands in for the platform's opener, so that a press on a link leaves its address in a list
// instead of starting a browser. The calls report success, so the dialog takes the same path as
// when the site has opened.
class RecordingOpener : public platform::Opener
{
public:
    bool openUrl(const QString& url) override
    {
        urls << url;
        return true;
    }
    bool openFile(const QString&) override { return true; }
    bool revealFile(const QString&) override { return true; }
    QStringList urls;
};

// The stored values are chosen so that a dialog's effect can be told from the starting state:
// client and spouse differ in COLA, and the tax choice differs between Social Security and
// pensions. Change one of them and the expected numbers in the tests below have to follow.
class OptionDialogsTest : public PlanWindowTest
{
protected:
    std::vector<std::pair<const char*, testing_support::ClientFilePlan>> clientFiles() const override
    {
        // The pushes add columns on top of the fixture's standard couple. The client's COLA is
        // 2.55 and the spouse's 3.1, so a test can see the spouse's record take the client's
        // figure.
        auto couple = plan_window::couple();
        couple.socSec0.push_back({ "COLA", num(2.55) });
        couple.socSec1.push_back({ "COLA", num(3.1) });
        couple.socSec0.push_back({ "EnableTaxes", whole(0) });
        couple.pension0.push_back({ "EnableTaxes", whole(1) });
        couple.pension1.push_back({ "EnableTaxes", whole(1) });
        // Stored as text with a percent sign, though OK writes a number. Tests use the difference:
        // finding "1.5%" still in the record means that nothing was stored.
        couple.pension0.push_back({ "COLA_Before", text("1.5%") });
        couple.pension0.push_back({ "OptionBefore", whole(2) });
        // The built-in estimate on: the client's amount field is disabled at opening.
        auto estimate = plan_window::couple();
        // Assigned rather than pushed, so these five columns are the whole client record and none
        // of the fixture's own remain beside them.
        estimate.socSec0 = { { "AnnualStart", whole(26000) },
            { "SSNPercent", whole(100) },
            { "COLA", num(2.55) },
            { "StartAge", whole(67) },
            { "StopAge", whole(110) } };
        auto single = plan_window::single();
        // The pension dialog has options 0 to 2, so 5 matches no button. The single-plan test
        // depends on this.
        single.pension0.push_back({ "OptionAfter", whole(5) });
        // The names are the ones the tests pass to open(), and the saved-number test looks up the
        // same name in files to find the database on disk.
        return { { "Couple.kx8", couple }, { "Estimate.kx8", estimate }, { "Single.kx8", single } };
    }
    void SetUp() override
    {
        installDialogMenuBar();
        PlanWindowTest::SetUp();
        // A new settings object for the test to write its options to. key() reads from this same
        // object, so a default stored by a dialog is visible without writing the file out.
        app().PlanIni = std::make_shared<INI_File>(QStringLiteral("Plan.ini"));
        using utility::WindowFactories;
        WindowFactories::add(QStringLiteral("frmPension"), [] { return std::make_unique<frmPension>(); });
        WindowFactories::add(QStringLiteral("frmSSN"), [] { return std::make_unique<frmSSN>(); });
        WindowFactories::add(QStringLiteral("frmTaxes"), [] { return std::make_unique<frmTaxes>(); });
        WindowFactories::add(QStringLiteral("frmClientNotes"), [] { return std::make_unique<frmClientNotes>(); });
        WindowFactories::add(QStringLiteral("frmAppPassword"), [] { return std::make_unique<frmAppPassword>(); });
        // The opener is shared with the fixture, which keeps its own pointer so that a test can
        // read the recorded addresses after the press.
        platform::setOpener(opener);
        open("Couple.kx8");
    }
    void TearDown() override
    {
        // The hooks set for the test are process-wide, so they are taken back here. The pending
        // deletions run before the base class is torn down, so that a dialog waiting to be deleted
        // goes while the window and records are still there.
        utility::setModalRunner(nullptr);
        utility::WindowFactories::clear();
        platform::setOpener(nullptr);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        PlanWindowTest::TearDown();
    }

    // Runs a command that shows a dialog; the user acts in the shown dialog.
    template <class Dialog> void use(const std::function<void()>& command, const std::function<void(Dialog&)>& user)
    {
        // Catches a command that returns without running a dialog: the user function would then
        // not be called, and its checks would pass by not running.
        bool shown = false;
        // The runner captures locals of this call by reference, so it must be removed again before
        // use() returns.
        utility::setModalRunner([&](QDialog& d) {
            shown = true;
            auto* dialog = dynamic_cast<Dialog*>(&d);
            // A failed ASSERT leaves just this lambda. The user function is skipped for a dialog
            // of the wrong type, the command still finishes, and the runner is still reset below.
            ASSERT_NE(dialog, nullptr);
            // Shown without an event loop of its own: control returns at once, the user function
            // acts, and the command goes on after it as if the modal run had ended.
            d.show();
            user(*dialog);
        });
        command();
        utility::setModalRunner(nullptr);
        EXPECT_TRUE(shown);
        // A deletion asked for with deleteLater waits for the event loop, which the test does not
        // enter. Sending those events by hand lets a second use() in the same test start without
        // the old dialog.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // A fingerprint of the last projection: every cell of the table summed.
    double projection() const { return projectionSum(*window); }
    static Variant column(const std::shared_ptr<Storm::DBObject>& record, const char* name)
    {
        return record->GetColumn(QLatin1String(name));
    }
    static QString key(const char* name)
    {
        // The section is fetched anew at each call, so the answer reflects what the dialog has
        // just stored.
        const INI_SectionPtr section = app().PlanIni->Section(calc::plan::kOptionsSection);
        // The attribute is looked up only if it exists, so a key that was not written reads
        // "(none)" and can be told from one with an empty value.
        return section->HasAttribute(QLatin1String(name)) ? section->Attribute(QLatin1String(name))->Value.toString()
                                                          : QStringLiteral("(none)");
    }
    std::vector<QString> messages() const
    {
        // Gives "title: text" for each message in the order shown. The list grows until a test
        // clears presenter->shown, so tests that expect several messages clear it between steps.
        std::vector<QString> out;
        for (const auto& shown : seams.presenter->shown)
            out.push_back(shown.title + QStringLiteral(": ") + shown.text);
        return out;
    }

    std::shared_ptr<RecordingOpener> opener = std::make_shared<RecordingOpener>();
};

} // namespace

// Takes the two phases apart: the phase before retirement of the option gets option 1, the other a
// typed 4. Both pension records must end up with the same four values, although the file gave the
// option and percentage to the client alone.
TEST_F(OptionDialogsTest, PensionFromTheMainWindowStoresBothPhasesForBoth)
{
    const double before = projection();
    use<frmPension>(
        [this] {
            // Chosen from the main window's menu, which runs it as the main window's command.
            const utility::CommandWindowScope menu(window.get());
            EXPECT_TRUE(window->_menPension_Action());
        },
        [this](frmPension& d) {
            EXPECT_TRUE(d.optPensBefore(2)->isChecked());
            EXPECT_EQ(d.txtPensBeforeCustom()->text(), QStringLiteral("1.5"));
            EXPECT_TRUE(d.optPensAfter(0)->isChecked());
            EXPECT_EQ(d.txtPensAfterCustom()->text(), QStringLiteral("0.0"));
            // It stands on the main window it came from, above it and not above other programs.
            EXPECT_FALSE(d.windowFlags() & Qt::WindowStaysOnTopHint);
            // The native window exists only once the dialog has been shown, and the next line
            // would dereference a null pointer without it.
            ASSERT_NE(d.windowHandle(), nullptr);
            EXPECT_EQ(d.windowHandle()->transientParent(), window->windowHandle());
            // Chosen before the press in the other phase's field, so that the check after the
            // press shows that the two groups of buttons do not disturb each other.
            d.optPensBefore(1)->click();
            // A press in a custom field chooses its custom option; Return in it presses OK.
            pressMouse(d.txtPensAfterCustom());
            EXPECT_TRUE(d.optPensAfter(2)->isChecked());
            EXPECT_TRUE(d.optPensBefore(1)->isChecked());
            // The field opened with "0.0" in it. Emptying it makes the typed 4 the whole text.
            d.txtPensAfterCustom()->clear();
            typeText(d.txtPensAfterCustom(), QStringLiteral("4"));
            pressKey(d.txtPensAfterCustom(), Qt::Key_Return);
            EXPECT_FALSE(d.isVisible());
        });
    for (const auto& record : { qv::gPension0, qv::gPension1 }) {
        EXPECT_EQ(column(record, "OptionBefore"), Variant(std::int64_t { 1 }));
        EXPECT_EQ(column(record, "COLA_Before").toDouble(), 2.5); // the plan's inflation
        EXPECT_EQ(column(record, "OptionAfter"), Variant(std::int64_t { 2 }));
        EXPECT_EQ(column(record, "COLA_After"), Variant(4.0));
    }
    EXPECT_TRUE(window->ContentsChanged());
    // A different sum means that OK also ran the projection again, and did not just change the
    // records.
    EXPECT_NE(projection(), before);
    expectNothingShown();

    // The next opening reads the stored choice again.
    use<frmPension>([] { frmPension::showModalFromMenu(); },
        [](frmPension& d) {
            EXPECT_TRUE(d.optPensAfter(2)->isChecked());
            EXPECT_EQ(d.txtPensAfterCustom()->text(), QStringLiteral("4.0"));
            d.close();
        });
}

// The accepted range includes both ends: 10 becomes "10.0%", while 11 and -1 are refused and stay
// in the field as typed. Text that is no number, and an empty field, count as 0 rather than as an
// error.
TEST_F(OptionDialogsTest, PensionCustomPercentageIsCheckedAsTheFieldIsLeftAndAtOK)
{
    use<frmPension>([] { frmPension::showModalFromMenu(); },
        [this](frmPension& d) {
            const struct
            {
                const char* typed;
                const char* shown;
                bool refused;
            } cases[] = { { "", "0.0%", false },
                { "5", "5.0%", false },
                { "10", "10.0%", false },
                { "abc", "0.0%", false },
                { "2.5%", "2.5%", false },
                { "11", "11", true },
                { "-1", "-1", true } };
            for (const auto& c : cases) {
                d.txtPensBeforeCustom()->setText(QLatin1String(c.typed));
                // Called directly because setText does not move the focus, so no leaving of the
                // field would take place by itself.
                d.txtPensBeforeCustom_LostFocus();
                EXPECT_EQ(d.txtPensBeforeCustom()->text(), QLatin1String(c.shown)) << c.typed;
                EXPECT_EQ(seams.presenter->shown.size(), c.refused ? 1u : 0u) << c.typed;
                if (c.refused) {
                    EXPECT_EQ(messages().front(),
                        QStringLiteral(
                            "Acceptable Percentages: This program will only accept percentages between 0% and 10%."));
                }
                // The count above is compared with 1 or 0 for the case at hand, so a message left
                // from one case would fail the next.
                seams.presenter->shown.clear();
            }
            // Typed and then Return: the same check runs, and a refused text stores nothing.
            for (const char* typed : { "15", "-2" }) {
                d.txtPensBeforeCustom()->clear();
                typeText(d.txtPensBeforeCustom(), QLatin1String(typed));
                pressKey(d.txtPensBeforeCustom(), Qt::Key_Return);
                EXPECT_TRUE(d.isVisible()) << typed;
                EXPECT_EQ(seams.presenter->shown.size(), 1u);
                seams.presenter->shown.clear();
            }
            // Still the text from the file, and the plan is still unchanged, so neither the two
            // refused Returns nor the passes through the field's check stored a value.
            EXPECT_EQ(column(qv::gPension0, "COLA_Before"), Variant(QStringLiteral("1.5%")));
            EXPECT_FALSE(window->ContentsChanged());
            // The custom option was already chosen at opening, from the stored OptionBefore of 2,
            // so OK takes the field's value: "abc" reads as 0 and is stored as 0.0 in both
            // records.
            d.txtPensBeforeCustom()->clear();
            typeText(d.txtPensBeforeCustom(), QStringLiteral("abc"));
            d.cmdOK()->click();
            EXPECT_FALSE(d.isVisible());
        });
    EXPECT_EQ(column(qv::gPension0, "COLA_Before"), Variant(0.0));
    EXPECT_EQ(column(qv::gPension1, "COLA_Before"), Variant(0.0));
    EXPECT_TRUE(window->ContentsChanged());
}

// The field shows "2.0%" after it is left, but the file must receive the number. Reading the
// database itself shows how the value was stored, which the record in memory would not.
TEST_F(OptionDialogsTest, PensionCustomPercentageIsSavedAsANumberEveryTime)
{
    const auto saved = [this] {
        // A separate read-only connection sees what has been written to disk, independent of the
        // program's own connection.
        sqlite3* db = nullptr;
        EXPECT_EQ(sqlite3_open_v2(
                      QFile::encodeName(files.value("Couple.kx8")).constData(), &db, SQLITE_OPEN_READONLY, nullptr),
            SQLITE_OK);
        // typeof gives SQLite's storage class for each row. Two pension rows holding numbers give
        // "integer 2, integer 2"; a formatted text that slipped through would appear as "text
        // 2.0%".
        const QString stored = Storm::queryScalar(
            db, QStringLiteral("SELECT group_concat(typeof(COLA_After) || ' ' || COLA_After, ', ') FROM Pension"))
                                   .toString();
        sqlite3_close(db);
        return stored;
    };
    // The second round opens the dialog on the value the first one stored, so a value that changed
    // type on being read and stored again would show up.
    for (int save = 1; save <= 2; ++save) {
        use<frmPension>([this] { EXPECT_TRUE(window->_menPension_Action()); },
            [](frmPension& d) {
                // The press chooses the custom option, without which the typed percentage would
                // not be the one stored. The focus handler then formats it before OK.
                d.txtPensAfterCustom_MouseDown(0, 0);
                d.txtPensAfterCustom()->setText(QStringLiteral("2"));
                d.txtPensAfterCustom_LostFocus();
                EXPECT_EQ(d.txtPensAfterCustom()->text(), QStringLiteral("2.0%"));
                d.cmdOK()->click();
            });
        ASSERT_TRUE(window->_FileSave_Action());
        EXPECT_EQ(saved(), QStringLiteral("integer 2, integer 2")) << "save " << save;
    }
    expectNothingShown();
}

// Both option groups and a custom percentage are changed first, so there is something to lose. The
// records, the changed flag and the projection must then all be as before.
TEST_F(OptionDialogsTest, PensionCloseBoxLeavesEverythingAlone)
{
    const double before = projection();
    use<frmPension>([] { frmPension::showModalFromMenu(); },
        [](frmPension& d) {
            EXPECT_EQ(frmPension::openInstance(), &d);
            d.optPensBefore(0)->click();
            d.optPensAfter(1)->click();
            d.txtPensAfterCustom()->setText(QStringLiteral("7"));
            // Escape closes as the close box does: nothing is stored.
            pressKey(&d, Qt::Key_Escape);
            EXPECT_FALSE(d.isVisible());
        });
    // The instance pointer must be cleared once the dialog is gone; the deferred deletion at the
    // end of use() has run by now.
    EXPECT_EQ(frmPension::openInstance(), nullptr);
    EXPECT_EQ(column(qv::gPension0, "OptionBefore"), Variant(std::int64_t { 2 }));
    EXPECT_EQ(column(qv::gPension0, "COLA_Before"), Variant(QStringLiteral("1.5%")));
    EXPECT_EQ(column(qv::gPension1, "OptionAfter").toInt64(), 0);
    EXPECT_FALSE(window->ContentsChanged());
    EXPECT_EQ(projection(), before);
}

// Opening must cope with a stored option that has no button, and OK with a plan that has no
// spouse.
TEST_F(OptionDialogsTest, PensionOnASinglePlanWithAnOptionWithoutChoice)
{
    open("Single.kx8");
    use<frmPension>([this] { window->_menPension_Action(); },
        [](frmPension& d) {
            // The stored "OptionAfter" of 5 has no choice: the opening stops there.
            EXPECT_TRUE(d.optPensBefore(0)->isChecked());
            EXPECT_TRUE(d.optPensAfter(0)->isChecked());
            EXPECT_TRUE(d.txtPensBeforeCustom()->text().isEmpty());
            // Asking for an index past the last control gives null: the buttons end at 2 and the
            // labels at 3.
            EXPECT_EQ(d.optPensAfter(3), nullptr);
            EXPECT_NE(d.Label5(3), nullptr);
            EXPECT_EQ(d.Label5(4), nullptr);
            d.cmdOK()->click();
        });
    EXPECT_EQ(qv::gPension1, nullptr);
    // The 5 from the file is replaced by the button that was checked when OK was pressed, which is
    // option 0 with a COLA of 0.
    EXPECT_EQ(column(qv::gPension0, "OptionAfter"), Variant(std::int64_t { 0 }));
    EXPECT_EQ(column(qv::gPension0, "COLA_After"), Variant(std::int64_t { 0 }));
    EXPECT_TRUE(window->ContentsChanged());
    expectNothingShown();
}

// Follows one choice the whole way: box and percentage in the dialog, SSNPercent in both records,
// the projection's estimate, the amount fields on the main window and the defaults in the
// settings.
TEST_F(OptionDialogsTest, SocialSecurityEstimateAtHalfForBoth)
{
    const double before = projection();
    use<frmSSN>([this] { EXPECT_TRUE(window->_menSSN_Action()); },
        [](frmSSN& d) {
            EXPECT_TRUE(d.opt100()->isChecked());
            EXPECT_FALSE(d.SSNEnableEstimateCheckBox()->isChecked());
            EXPECT_EQ(d.txtSocSecCOLA()->text(), QStringLiteral("2.55"));
            // Records that the client's amount field was enabled when the dialog opened. In the
            // plan with the estimate already on it is false.
            EXPECT_TRUE(d.txtSocSec_StateOnOpen);
            pressMouse(d.SSNEnableEstimateCheckBox());
            EXPECT_TRUE(d.SSNEnableEstimateCheckBox()->isChecked());
            d.opt50()->click();
            pressKey(d.txtSocSecCOLA(), Qt::Key_Return);
            EXPECT_FALSE(d.isVisible());
        });
    EXPECT_EQ(column(qv::gSocSec0, "SSNPercent"), Variant(std::int64_t { 50 }));
    EXPECT_EQ(column(qv::gSocSec1, "SSNPercent"), Variant(std::int64_t { 50 }));
    // The projection puts each person's share of the estimate in the amount
    // and its field, so that a save writes what the worksheet shows.
    for (const char* person : { "", "1" }) {
        // The empty suffix names the client's field, "txtSocSec", and "1" the spouse's,
        // "txtSocSec1"; the record is chosen to match.
        const auto record = *person ? qv::gSocSec1 : qv::gSocSec0;
        EntryField* amount = field(QStringLiteral("txtSocSec") + QLatin1String(person));
        EXPECT_FALSE(amount->isEnabled());
        EXPECT_GT(column(record, "AnnualStart").toInt64(), 0);
        EXPECT_EQ(amount->numericValue(), column(record, "AnnualStart").toDouble());
    }
    // The COLA the user left alone keeps its two decimals, and the spouse takes it.
    EXPECT_EQ(column(qv::gSocSec0, "COLA"), Variant(2.55));
    // The spouse's record held 3.1 before, so this value can only have come from the dialog's
    // single COLA field.
    EXPECT_EQ(column(qv::gSocSec1, "COLA"), Variant(2.55));
    EXPECT_EQ(key("SSN"), QStringLiteral("YES"));
    EXPECT_EQ(key("SSNPercent"), QStringLiteral("50"));
    EXPECT_TRUE(window->ContentsChanged());
    EXPECT_NE(projection(), before);
    expectNothingShown();
}

// The 25 percent button is chosen while the estimate box stays clear. The box decides: 0 is stored
// for both people and as the default, and the client's own amount of 26000 stays in an enabled
// field. The edited COLA is stored regardless.
TEST_F(OptionDialogsTest, SocialSecurityEstimateOffAndAnEditedCola)
{
    use<frmSSN>([] { frmSSN::showModalFromMenu(); },
        [](frmSSN& d) {
            d.opt25()->click();
            d.txtSocSecCOLA()->setText(QStringLiteral("3.25"));
            d.cmdOK()->click();
        });
    EXPECT_EQ(column(qv::gSocSec0, "SSNPercent"), Variant(std::int64_t { 0 }));
    EXPECT_EQ(column(qv::gSocSec1, "SSNPercent"), Variant(std::int64_t { 0 }));
    EXPECT_EQ(column(qv::gSocSec0, "COLA"), Variant(3.25));
    EXPECT_EQ(column(qv::gSocSec1, "COLA"), Variant(3.25));
    EXPECT_EQ(column(qv::gSocSec0, "AnnualStart").toInt64(), 26000);
    EXPECT_EQ(key("SSNPercent"), QStringLiteral("0"));
    EXPECT_TRUE(field(QStringLiteral("txtSocSec"))->isEnabled());
    EXPECT_EQ(field(QStringLiteral("txtSocSec"))->text(), QStringLiteral("$26,000"));
}

// Here, unlike in the pension dialog, an empty field is refused just as "abc" is. OK keeps the
// dialog open after the message, so the same dialog can be corrected and accepted.
TEST_F(OptionDialogsTest, SocialSecurityColaThatIsNoNumberIsRefused)
{
    for (const char* typed : { "abc", "" }) {
        use<frmSSN>([] { frmSSN::showModalFromMenu(); },
            [&](frmSSN& d) {
                d.SSNEnableEstimateCheckBox()->setChecked(true);
                d.txtSocSecCOLA()->setText(QLatin1String(typed));
                d.cmdOK()->click();
                EXPECT_TRUE(d.isVisible());
                EXPECT_EQ(
                    messages(), std::vector<QString> { calc::plan::kColaTitle + ": " + calc::plan::kColaMessage });
                seams.presenter->shown.clear();
                d.txtSocSecCOLA()->setText(QStringLiteral("2.55"));
                // The box is cleared again before the accepted OK, so that the estimate does not
                // replace the 26000 checked below.
                d.SSNEnableEstimateCheckBox()->setChecked(false);
                d.cmdOK()->click();
            });
        EXPECT_EQ(column(qv::gSocSec0, "COLA"), Variant(2.55)) << typed;
        EXPECT_EQ(column(qv::gSocSec0, "AnnualStart").toInt64(), 26000);
    }
}

// Runs on the plan whose estimate is already on. Clearing must reach both records at once, outlast
// OK and also survive a save and a fresh opening of the file.
TEST_F(OptionDialogsTest, SocialSecurityAmountClearedByTheBoxStaysClearedAfterSaving)
{
    open("Estimate.kx8");
    ASSERT_FALSE(field(QStringLiteral("txtSocSec"))->isEnabled());
    // Read after opening rather than written as a constant, because the projection puts its own
    // estimate into the amount.
    const std::int64_t estimated = column(qv::gSocSec0, "AnnualStart").toInt64();
    use<frmSSN>([] { frmSSN::showModalFromMenu(); },
        [estimated](frmSSN& d) {
            EXPECT_TRUE(d.SSNEnableEstimateCheckBox()->isChecked());
            EXPECT_FALSE(d.txtSocSec_StateOnOpen);
            // The notes on these presses give the state in which the press finds the box. Three
            // presses take it from checked to clear, to checked and to clear again, so the amounts
            // go at the second press and the box ends clear.
            pressMouse(d.SSNEnableEstimateCheckBox()); // checked: nothing but the box
            EXPECT_EQ(column(qv::gSocSec0, "AnnualStart").toInt64(), estimated);
            pressMouse(d.SSNEnableEstimateCheckBox()); // clear: both amounts cleared at once
            EXPECT_EQ(column(qv::gSocSec0, "AnnualStart").toInt64(), 0);
            EXPECT_EQ(column(qv::gSocSec1, "AnnualStart").toInt64(), 0);
            pressMouse(d.SSNEnableEstimateCheckBox());
            EXPECT_FALSE(d.SSNEnableEstimateCheckBox()->isChecked());
            d.cmdOK()->click();
        });
    EXPECT_EQ(field(QStringLiteral("txtSocSec"))->text(), QStringLiteral("$0"));
    EXPECT_TRUE(field(QStringLiteral("txtSocSec"))->isEnabled());
    // Opening the file again replaces the records in memory, so the zeros checked afterwards come
    // from disk.
    window->SavePlanData();
    open("Estimate.kx8");
    EXPECT_EQ(column(qv::gSocSec0, "AnnualStart").toInt64(), 0);
    EXPECT_EQ(column(qv::gSocSec1, "AnnualStart").toInt64(), 0);
}

// Typing right after Social Security Settings opens goes into the COLA field,
// the field drawn ready for it, in the window's real modal run from either
// opener (the implicit instance's run ends by deleting the window).
TEST_F(OptionDialogsTest, SocialSecurityTakesTypingRightAfterItOpens)
{
    testing_support::ProgramDialogKeys keys;
    const struct
    {
        const char* opener;
        std::function<void()> open;
        const char* typed;
    } cases[] = {
        { "main window", [this] { EXPECT_TRUE(window->_menSSN_Action()); }, "3.1" },
        { "application", [] { frmSSN::showModalFromMenu(); }, "1.9" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.opener);
        std::string focused;
        // A QPointer turns null when its object is destroyed, so the check after the run shows
        // that the dialog was really deleted in both cases.
        QPointer<frmSSN> ran;
        // use() would bypass the modal run, and with it the focus handling under test. This helper
        // leaves the run real and acts from within it.
        testing_support::ModalUser<frmSSN> user([&](frmSSN& d) {
            ran = &d;
            // The person types once the window is in front, as a person does.
            EXPECT_TRUE(testing_support::waitFor([&] { return d.isActiveWindow(); }, 60000));
            // No widget may have the focus. The name then becomes "(none)", typing is skipped, and
            // OK still ends the modal run, so the test fails on its checks instead of hanging.
            QWidget* at = QApplication::focusWidget();
            focused = at ? at->objectName().toStdString() : "(none)";
            if (at)
                QTest::keyClicks(at, QLatin1String(c.typed));
            d.cmdOK()->click();
        });
        c.open();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(user.seen, QStringList { QStringLiteral("frmSSN") });
        EXPECT_FALSE(ran);
        EXPECT_EQ(focused, "txtSocSecCOLA");
        // The stored value equals the typed text alone: "3.1" typed over the 2.55 shown gives 3.1.
        // Typing must therefore replace the old contents and not add to them.
        const Variant typed(QString::fromLatin1(c.typed).toDouble());
        EXPECT_EQ(column(qv::gSocSec0, "COLA"), typed);
        EXPECT_EQ(column(qv::gSocSec1, "COLA"), typed);
    }
}

// The left button opens the site and the right button copies its address; both leave the dialog
// open.
TEST_F(OptionDialogsTest, SocialSecurityLinkOpensOrCopiesTheSite)
{
    use<frmSSN>([] { frmSSN::showModalFromMenu(); },
        [this](frmSSN& d) {
            // Emptied first, so that the address found later must come from the right press.
            QGuiApplication::clipboard()->clear();
            pressMouse(d.hyperSSA());
            EXPECT_EQ(opener->urls, QStringList { frmSSN::kAgencySite });
            const QPointF at(5, 5);
            // Built by hand with both the local and the global position. sendEvent delivers it
            // before returning, so an event on the stack is enough.
            QMouseEvent right(
                QEvent::MouseButtonPress, at, d.hyperSSA()->mapToGlobal(at), Qt::RightButton, Qt::RightButton, {});
            QApplication::sendEvent(d.hyperSSA(), &right);
            EXPECT_EQ(QGuiApplication::clipboard()->text(), frmSSN::kAgencySite);
            // Still the one address from the left press: copying does not open the site as well.
            EXPECT_EQ(opener->urls.size(), 1);
            EXPECT_TRUE(frmSSN::kAgencySite.startsWith(QLatin1String("https://")));
            EXPECT_TRUE(d.isVisible());
            d.cmdOK()->click();
        });
}

TEST_F(OptionDialogsTest, TaxesShowThePlansChoiceNotTheSettingsKeys)
{
    // Both keys are set against the plan, where Social Security has 0 and the pensions 1. Boxes
    // filled from the keys would come out the wrong way round, and OK would then store that.
    app().PlanIni->Section(calc::plan::kOptionsSection)->Attribute("SSNEnableTaxes")->Value = Variant("YES");
    app().PlanIni->Section(calc::plan::kOptionsSection)->Attribute("PensionEnableTaxes")->Value = Variant("NO");
    use<frmTaxes>([this] { EXPECT_TRUE(window->_menTaxes_Action()); },
        [](frmTaxes& d) {
            EXPECT_FALSE(d.SSNEnableTaxesCheckBox()->isChecked());
            EXPECT_TRUE(d.PensionEnableTaxesCheckBox()->isChecked());
            EXPECT_EQ(d.cmdOK()->height(), 22);
            pressKey(d.cmdOK(), Qt::Key_Return);
            EXPECT_FALSE(d.isVisible());
        });
    // OK untouched keeps the plan's choice and makes it the default of new records.
    EXPECT_EQ(column(qv::gSocSec0, "EnableTaxes"), Variant(std::int64_t { 0 }));
    EXPECT_EQ(column(qv::gSocSec1, "EnableTaxes"), Variant(std::int64_t { 0 }));
    EXPECT_EQ(column(qv::gPension0, "EnableTaxes"), Variant(std::int64_t { 1 }));
    EXPECT_EQ(column(qv::gPension1, "EnableTaxes"), Variant(std::int64_t { 1 }));
    EXPECT_EQ(key("SSNEnableTaxes"), QStringLiteral("NO"));
    EXPECT_EQ(key("PensionEnableTaxes"), QStringLiteral("YES"));
    EXPECT_TRUE(window->ContentsChanged());
}

// Both boxes are flipped: Social Security goes from 0 to 1 and the pension from 1 to 0. The new
// values must reach the records, the default keys and the projected table.
TEST_F(OptionDialogsTest, TaxesNetSocialSecurityReachesTheProjection)
{
    const double before = projection();
    use<frmTaxes>([] { frmTaxes::showModalFromMenu(); },
        [](frmTaxes& d) {
            d.SSNEnableTaxesCheckBox()->click();
            d.PensionEnableTaxesCheckBox()->click();
            d.cmdOK()->click();
        });
    EXPECT_EQ(column(qv::gSocSec0, "EnableTaxes"), Variant(std::int64_t { 1 }));
    EXPECT_EQ(column(qv::gSocSec1, "EnableTaxes"), Variant(std::int64_t { 1 }));
    EXPECT_EQ(column(qv::gPension0, "EnableTaxes"), Variant(std::int64_t { 0 }));
    EXPECT_EQ(key("SSNEnableTaxes"), QStringLiteral("YES"));
    EXPECT_EQ(key("PensionEnableTaxes"), QStringLiteral("NO"));
    EXPECT_NE(projection(), before);
}

TEST_F(OptionDialogsTest, TaxesWithoutTheClientsPensionSayWhyAndClose)
{
    // Drops the global record while the window is open, so OK finds no client pension to write to.
    qv::gPension0.reset();
    use<frmTaxes>([] { frmTaxes::showModalFromMenu(); },
        [](frmTaxes& d) {
            d.SSNEnableTaxesCheckBox()->setChecked(true);
            d.cmdOK()->click();
            EXPECT_FALSE(d.isVisible());
        });
    // Social Security is stored before the pension is reached. Its record and key therefore keep
    // the new choice, while the pension key is not written, and the dialog closes after the
    // message.
    EXPECT_EQ(
        messages(), std::vector<QString> { calc::plan::kOptionsNilTitle + ": " + calc::plan::kOptionsNilMessage });
    seams.presenter->shown.clear();
    EXPECT_EQ(column(qv::gSocSec0, "EnableTaxes"), Variant(std::int64_t { 1 }));
    EXPECT_EQ(key("SSNEnableTaxes"), QStringLiteral("YES"));
    EXPECT_EQ(key("PensionEnableTaxes"), QStringLiteral("(none)"));
}

TEST_F(OptionDialogsTest, NotesAndPasswordFromTheMainWindow)
{
    use<frmClientNotes>([this] { EXPECT_TRUE(window->_mnuClientNotes_Action()); },
        [](frmClientNotes& d) {
            d.txtNotes()->setPlainText(QStringLiteral("Bo retires first."));
            // The button's handler is called directly. It must store the notes in the plan record
            // and mark the plan as changed.
            d.cmdEnter_Action();
        });
    EXPECT_EQ(column(qv::gPlan, "ClientNotes").toString(), QStringLiteral("Bo retires first."));
    EXPECT_TRUE(window->ContentsChanged());
    // The checks here are that the command runs and, inside use(), that a dialog of this type
    // appears; cancelling leaves it without setting a password.
    use<frmAppPassword>(
        [this] { EXPECT_TRUE(window->_menSetPassword_Action()); }, [](frmAppPassword& d) { d.cmdCancel_Action(); });
}
