/*
 * Opens the client window from the worksheet's own menu action, edits its fields through a
 * callback and then checks what reached the records in the globals, the database and the
 * projection. The window is modal, so the fixture replaces the modal runner: the callback runs in
 * place of the dialog's event loop, and the test goes on once it returns. Messages gather in the
 * fake presenter until a test clears them, so the tests that loop or ask twice clear them between
 * steps. Expected ages count from a today of 15 June 2026.
 */
#include "ui/worksheet/plan_window_fixture.h"

#include "diagnostics/dialog_menu_fixture.h"
#include "ui/common/utility/ModalRunner.h"
#include "ui/common/utility/WindowFactories.h"
#include "ui/editors/frmClientInfo.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include <functional>
#include <sqlite3.h>

// The client window on a couple's client file, as the user works it from
// "Edit Current Open Client...".

namespace {

namespace qv = qvGlobalFunctions;
using plan_window::text;
using plan_window::whole;

// Every test starts with Couple.kx8 open in the worksheet window and reaches the client window
// through useClientWindow, which opens it by the same action as the menu does.
class ClientWindowTest : public PlanWindowTest
{
protected:
    // Makes two files that differ only in the spouse's first name.
    std::vector<std::pair<const char*, testing_support::ClientFilePlan>> clientFiles() const override
    {
        auto couple = plan_window::couple();
        // The blanks around the name are deliberate. The window shows it trimmed, while the record
        // must keep them as long as nothing is saved, so a later comparison with the blanks shows
        // that the window's text was not written back.
        couple.client.push_back({ "ClientFullName", text(" Ada and Bo ") });
        couple.client.push_back({ "LastName", text("Lind") });
        auto unnamed = couple;
        // Replaces the first entry of the spouse's columns whole, name and value, so it depends on
        // the order in which the couple's columns are listed. The copy is made first, which leaves
        // the Couple file's spouse as it was.
        unnamed.spouse[0] = { "FirstName", text("B") };
        return { { "Couple.kx8", couple }, { "Unnamed.kx8", unnamed } };
    }
    void SetUp() override
    {
        installDialogMenuBar();
        PlanWindowTest::SetUp();
        // The window is created by its name, so the factory has to be registered before a test
        // uses the menu action.
        utility::WindowFactories::add(
            QStringLiteral("frmClientInfo"), [] { return std::make_unique<frmClientInfo>(); });
        open("Couple.kx8");
    }
    void TearDown() override
    {
        utility::setModalRunner(nullptr);
        utility::WindowFactories::clear();
        // Windows waiting for a deferred delete are destroyed here, while the worksheet and the
        // database of the base fixture still exist; its TearDown comes after.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        PlanWindowTest::TearDown();
    }
    // Installs a runner that hands the opened window to the callback, triggers the menu action and
    // returns when the window's run is over. The shown flag catches an action that reports success
    // without opening a window. A failed ASSERT inside the callback leaves only the callback, so
    // the checks after this call still run.
    void useClientWindow(const std::function<void(frmClientInfo&)>& user)
    {
        bool shown = false;
        utility::setModalRunner([&](QDialog& d) {
            shown = true;
            auto* w = dynamic_cast<frmClientInfo*>(&d);
            ASSERT_NE(w, nullptr);
            // The runner stands in for the dialog's own modal run, so the window must be shown by
            // hand; the visibility checks in the callbacks depend on it.
            d.show();
            user(*w);
        });
        EXPECT_TRUE(window->_mnuCurrentClient_Action());
        // The runner holds references to this call's locals and must not outlive it.
        utility::setModalRunner(nullptr);
        EXPECT_TRUE(shown);
    }
    // Returns column 0 of each row as text, so a count comes back as "1" and not as a number. A
    // query that needs several columns has to join them into one.
    static QStringList rows(const char* sql)
    {
        QStringList out;
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(Storm::DBConnection::Default->Database(), sql, -1, &s, nullptr);
        while (sqlite3_step(s) == SQLITE_ROW)
            out << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
        sqlite3_finalize(s);
        return out;
    }
    double projection() const { return projectionSum(*window); }
    // Gives the oldest message since the list was last cleared, as "title: text", or an empty
    // string when there is none. A message left over from an earlier step would be returned in
    // place of the expected one.
    QString firstMessage() const
    {
        return seams.presenter->shown.empty()
            ? QString()
            : seams.presenter->shown.front().title + ": " + seams.presenter->shown.front().text;
    }
    // The plan after Continue and the projection that follows it, and after
    // one more projection: `check` holds each time, and neither projection
    // told of the ages or reported an error.
    void expectKeptOverTwoProjections(const std::function<void()>& check)
    {
        // Pass 0 examines what Continue left behind, and pass 1 what the CalcFuture at the end of
        // pass 0 made of it. An age or end that is repaired only on the next projection therefore
        // shows up in pass 1.
        for (int run = 0; run < 2; ++run) {
            SCOPED_TRACE(run);
            check();
            for (const auto& shown : seams.presenter->shown)
                EXPECT_NE(shown.title, QStringLiteral("Ages Changed")) << shown.text.toStdString();
            EXPECT_TRUE(seams.reporter->reports.empty());
            // Cleared before the next projection, so that pass 1 judges only the messages of that
            // projection.
            seams.presenter->shown.clear();
            window->CalcFuture();
        }
    }
};

} // namespace

TEST_F(ClientWindowTest, OpensFilledAndUnmarkedWithTheButtonsSwapped)
{
    useClientWindow([](frmClientInfo& w) {
        EXPECT_EQ(w.txtClientName()->text(), "Ada and Bo");
        EXPECT_EQ(w.txtFirstName(0)->text(), "Ada");
        EXPECT_EQ(w.txtLastName(0)->text(), "Lind");
        EXPECT_EQ(w.txtBirthYear(0)->text(), "1961");
        EXPECT_EQ(w.monthCombo(0)->currentText(), "September");
        EXPECT_EQ(w.dayCombo(0)->currentText(), "20");
        EXPECT_EQ(w.txtFirstName(1)->text(), "Bo");
        EXPECT_EQ(w.monthCombo(1)->count(), 12);
        EXPECT_EQ(w.dayCombo(1)->count(), 31);
        EXPECT_EQ(w.cmdOK()->text(), "Continue");
        EXPECT_TRUE(w.cmdOK()->isDefault());
        // Cancel stands to the left of the default button: 520 against 664.
        EXPECT_EQ(w.cmdCancel()->x(), 520);
        EXPECT_EQ(w.cmdOK()->x(), 664);
        EXPECT_EQ(w.cmdOK()->height(), 22);
        EXPECT_EQ(w.focusWidget(), w.txtClientName());
        // Filling the fields from the records must not count as an edit; the first text set
        // afterwards must.
        EXPECT_FALSE(w.ContentsChanged());
        w.txtClientZip()->setText("12345");
        EXPECT_TRUE(w.ContentsChanged());
        w.cmdCancel_Action();
    });
    // Cancel drops the edit: the worksheet stays unmarked and the typed zip code never reaches the
    // record.
    EXPECT_FALSE(window->ContentsChanged());
    EXPECT_EQ(qv::gClient->GetColumn("Zip").toString(), "");
}

TEST_F(ClientWindowTest, AfterANewFileTheDefaultButtonSaysSave)
{
    // Must be set before the window opens, since the caption is already "Save" when the callback
    // first sees it.
    qv::aNewFile = true;
    useClientWindow([](frmClientInfo& w) {
        EXPECT_EQ(w.cmdOK()->text(), "Save");
        EXPECT_EQ(w.cmdCancel()->x(), 520);
        // Closing the window directly, without its Cancel button, must also leave the plan
        // unmarked.
        w.close();
    });
    EXPECT_FALSE(window->ContentsChanged());
}

TEST_F(ClientWindowTest, AnUnnamedSpouseShowsItsYearAndContinueKeepsTheSpouse)
{
    // Opens the second file over the one SetUp opened.
    open("Unnamed.kx8");
    useClientWindow([](frmClientInfo& w) {
        EXPECT_EQ(w.txtBirthYear(1)->text(), "1966");
        // Return in a text field stands for the default button, so this is Continue with nothing
        // edited.
        pressKey(w.txtClientName(), Qt::Key_Return);
    });
    ASSERT_NE(qv::gSpouse, nullptr);
    // ClientID 1 marks the spouse's row. A spouse named only "B" must survive the save without a
    // question, although a one-letter first name is refused for the primary client.
    EXPECT_EQ(rows("SELECT count(*) FROM Client WHERE ClientID = 1"), QStringList { "1" });
    EXPECT_EQ(seams.presenter->shown.size(), 0u);
}

TEST_F(ClientWindowTest, SaveStoresRecordsAgesTabsTitleAndProjection)
{
    // Taken before the edit, so that the last check can tell that the new birth year reached the
    // projection without a call to CalcFuture from the test.
    const double before = projection();
    useClientWindow([](frmClientInfo& w) {
        w.txtClientName()->setText("The Linds");
        w.txtBirthYear(0)->setText("1958");
        w.txtFirstName(1)->setText("Bob");
        w.txtClientState()->setText("VT");
        w.cmdOK()->click();
        EXPECT_FALSE(w.isVisible());
    });
    EXPECT_EQ(qv::gClient->GetColumn("ClientFullName").toString(), "The Linds");
    EXPECT_EQ(qv::gClient->GetColumn("BirthYear").toString(), "1958");
    // The month was not touched: the window shows it as September and the record holds the number
    // 9.
    EXPECT_EQ(qv::gClient->GetColumn("Birthmonth").toString(), "9");
    EXPECT_EQ(qv::gClient->GetColumn("State").toString(), "VT");
    EXPECT_EQ(qv::gSpouse->GetColumn("FirstName").toString(), "Bob");
    EXPECT_EQ(qv::gAge[0], 67); // born 20 September 1958, today 15 June 2026
    EXPECT_EQ(qv::RBDYear[0], 2031);
    // The worksheet's own age field must follow the global, not just the record.
    EXPECT_EQ(field("txtAge")->text().toInt(), 67);
    // Tab 1 carries the spouse's name, so renaming the spouse has to change its caption.
    EXPECT_TRUE(window->tTabStrip()->caption(1).contains("Bob"));
    EXPECT_EQ(window->windowTitle(), "Ambervale 2026 - [Client: The Linds] - Couple.kx8");
    EXPECT_TRUE(window->ContentsChanged());
    EXPECT_NE(projection(), before);
}

TEST_F(ClientWindowTest, ARefusedSaveChangesNothingButTheChangedMark)
{
    // Each case makes its edits in a newly opened window, and the expected text is the first
    // message shown. Focus is the person whose birth year box must receive it, 0 for the client
    // and 1 for the spouse, while -1 skips that check.
    const struct
    {
        const char* name;
        std::function<void(frmClientInfo&)> entry;
        const char* message;
        int focus; // -1 unchanged
    } cases[] = {
        { "client 1899",
            [](frmClientInfo& w) { w.txtBirthYear(0)->setText("1899"); },
            "Invalid Birthdate: You entered an invalid birthdate. Please re-enter.",
            0 },
        { "client empty",
            [](frmClientInfo& w) { w.txtBirthYear(0)->clear(); },
            "Invalid Birthdate: You entered an invalid birthdate. Please re-enter.",
            0 },
        { "client 19x",
            [](frmClientInfo& w) { w.txtBirthYear(0)->setText("19x"); },
            "Invalid Birthdate: You entered an invalid birthdate. Please re-enter.",
            0 },
        { "one-letter first name while renaming the spouse",
            [](frmClientInfo& w) {
                // The spouse's new name is valid by itself. It must still not be stored, which
                // shows that the client's name is checked before either record is written.
                w.txtFirstName(0)->setText("A");
                w.txtFirstName(1)->setText("Bob");
            },
            "Enter Client Name: You must enter a name for the Primary Client. ",
            -1 },
        { "spouse this year",
            [](frmClientInfo& w) { w.txtBirthYear(1)->setText("2026"); },
            "Invalid Birthdate: You entered an invalid birthdate. Please re-enter.",
            1 },
        { "one-letter printed name while removing the spouse",
            [](frmClientInfo& w) {
                // Clearing the spouse's year would lead to the question about removing the spouse.
                // The name message is expected first, so the question must not come before the
                // names have passed.
                w.txtClientName()->setText("L");
                w.txtBirthYear(1)->clear();
            },
            "Enter Names to Print: You must enter a Name in the first box for the printed reports.",
            -1 },
        { "31 February",
            [](frmClientInfo& w) {
                // Month and day are chosen separately and the day list runs to 31 whatever the
                // month, so an impossible date can be picked. The complaint then goes to the year
                // box.
                w.monthCombo(0)->setCurrentText("February");
                w.dayCombo(0)->setCurrentText("31");
            },
            "Invalid Birthdate: You entered an invalid birthdate. Please re-enter.",
            0 },
        // Ages the plan cannot project: the client past its end (100) and
        // past 100, whom the end of 100 leaves no year the worksheet shows;
        // or a year of birth further back than the 110 years an age is
        // counted to, 1900 among them.
        { "client 105 and spouse 103",
            [](frmClientInfo& w) {
                // Born on 1 January, both have had their birthday by 15 June: 2026 - 1921 = 105
                // and 2026 - 1923 = 103. Both are past 100, but the message and the focus must go
                // to the client.
                w.txtBirthYear(0)->setText("1921");
                w.monthCombo(0)->setCurrentText("January");
                w.dayCombo(0)->setCurrentText("1");
                w.txtBirthYear(1)->setText("1923");
                w.monthCombo(1)->setCurrentText("January");
                w.dayCombo(1)->setCurrentText("1");
            },
            "Age: The client's birth date gives an age of 105. An End Illustration at Age below the Client's Current "
            "Age runs to 100, which leaves the Client's Current Age of 105 no year to project.",
            0 },
        { "spouse 1901",
            [](frmClientInfo& w) { w.txtBirthYear(1)->setText("1901"); },
            "Age: The spouse's birth date falls in 1901, more than 110 years before 2026. The year of birth must be "
            "1916 or later.",
            1 },
        { "client 1900",
            [](frmClientInfo& w) { w.txtBirthYear(0)->setText("1900"); },
            "Age: The client's birth date falls in 1900, more than 110 years before 2026. The year of birth must be "
            "1916 or later.",
            0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Joins names and birth years with the row counts of the two tables that also hold spouse
        // rows, so a changed person and a removed spouse both alter the result.
        const char* const stored = "SELECT FirstName || BirthYear || ClientFullName FROM Client UNION ALL "
                                   "SELECT count(*) FROM SocSec UNION ALL SELECT count(*) FROM Pension";
        const QStringList clients = rows(stored);
        useClientWindow([&](frmClientInfo& w) {
            c.entry(w);
            w.cmdOK_Action();
            EXPECT_TRUE(w.isVisible());
            EXPECT_EQ(firstMessage(), QLatin1String(c.message));
            if (c.focus >= 0) {
                EXPECT_EQ(w.focusWidget(), w.txtBirthYear(c.focus));
            }
            w.cmdCancel_Action();
        });
        // The presenter's list outlives the window. Without this, firstMessage in the next case
        // would still return this case's message.
        seams.presenter->shown.clear();
        EXPECT_EQ(rows(stored), clients);
        EXPECT_EQ(qv::gClient->GetColumn("ClientFullName").toString(), " Ada and Bo ");
        EXPECT_EQ(qv::gClient->GetColumn("FirstName").toString(), "Ada");
        ASSERT_NE(qv::gSpouse, nullptr);
        EXPECT_EQ(qv::gSpouse->GetColumn("FirstName").toString(), "Bo");
        // A refused Continue leaves the worksheet marked even though nothing was stored and the
        // window was then cancelled. Cancel without a Continue before it leaves no mark.
        EXPECT_TRUE(window->ContentsChanged());
    }
}

// One rule for an age: every birth date the plan's bounds would move is
// refused, every one they keep is taken with the age the plan counts, and the
// projection after it moves nothing. The plan ends at 117, so that only the
// 110 years an age is counted to limit the dates; today is 15 June 2026.
TEST_F(ClientWindowTest, ABirthDateIsTakenWithTheAgeThePlanKeepsOrRefusedWhereTheBoundsWouldMoveIt)
{
    // The limit is on the year of birth, not on the age reached. 14 June 1916 and 16 June 1915
    // both give an age of 110 today, but 2026 - 1916 = 110 is taken while 2026 - 1915 = 111 is
    // refused.
    const struct
    {
        const char* name;
        int person;
        const char* year;
        const char* month;
        const char* day;
        std::int64_t age; // -1: refused
    } cases[] = {
        // The 110th birthday tomorrow, today and yesterday.
        { "client the day before the 110th birthday", 0, "1916", "June", "16", 109 },
        { "client on the 110th birthday", 0, "1916", "June", "15", 110 },
        { "client the day after the 110th birthday", 0, "1916", "June", "14", 110 },
        { "spouse the day before the 110th birthday", 1, "1916", "June", "16", 109 },
        { "spouse the day after the 110th birthday", 1, "1916", "June", "14", 110 },
        // The first year taken, and the last.
        { "client the first day of the first year", 0, "1916", "January", "1", 110 },
        { "spouse the last day of the first year", 1, "1916", "December", "31", 109 },
        { "client the first day of the last year", 0, "2025", "January", "1", 1 },
        { "spouse the last day of the last year", 1, "2025", "December", "31", 0 },
        // A year further back, which the plan would count capped and move:
        // aged 110 the day before the 111th birthday, 110 on 1 July 1915.
        { "client the day before the 111th birthday", 0, "1915", "June", "16", -1 },
        { "spouse 1 July 1915", 1, "1915", "July", "1", -1 },
        { "client the last day of the year before the first", 0, "1915", "December", "31", -1 },
        { "client 1900", 0, "1900", "July", "1", -1 },
        { "spouse 1901", 1, "1901", "July", "1", -1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Reopened for every case, because an accepted date changes the plan and would carry over
        // into the next one.
        open("Couple.kx8");
        // The end age goes into both the plan's record and the worksheet's field, so that the two
        // agree when CalcFuture runs.
        qv::gPlan->SetColumn(QStringLiteral("EndIllustrationAge"), Variant(std::int64_t { 117 }));
        field(QStringLiteral("txtEndIllustrationAge"))->SetValue(QStringLiteral("117"));
        window->CalcFuture();
        // Drops whatever the preparing projection said; only messages from the client window on
        // are judged.
        seams.presenter->shown.clear();
        // With persons 0 and 1, 1 - person is the other one. That age must be the same after the
        // save, so it is noted before the window opens.
        const std::int64_t otherAge = qv::gAge[1 - c.person];
        useClientWindow([&](frmClientInfo& w) {
            w.txtBirthYear(c.person)->setText(QLatin1String(c.year));
            w.monthCombo(c.person)->setCurrentText(QLatin1String(c.month));
            w.dayCombo(c.person)->setCurrentText(QLatin1String(c.day));
            w.cmdOK_Action();
            if (c.age < 0) {
                EXPECT_TRUE(w.isVisible());
                // Compares only the start of the message, up to the year and the limit; the
                // sentence on the earliest year is checked in full by the refusal test above.
                EXPECT_TRUE(firstMessage().startsWith(
                    QStringLiteral("Age: The %1 birth date falls in %2, more than 110 years before 2026.")
                        .arg(c.person == 0 ? "client's" : "spouse's", QLatin1String(c.year))))
                    << firstMessage().toStdString();
                EXPECT_EQ(w.focusWidget(), w.txtBirthYear(c.person));
                w.cmdCancel_Action();
            } else {
                EXPECT_FALSE(w.isVisible());
            }
        });
        const QString birthYear = QString::fromLatin1(c.year);
        // Looked up after the window has closed, so that it is the record the globals hold now.
        const auto record = c.person == 0 ? qv::gClient : qv::gSpouse;
        ASSERT_NE(record, nullptr);
        if (c.age < 0) {
            // The years in the file, 1961 and 1966, occur in none of the refused cases, so
            // inequality is enough to show that the typed year was not stored.
            EXPECT_NE(record->GetColumn("BirthYear").toString(), birthYear);
            seams.presenter->shown.clear();
            continue;
        }
        // The age the plan keeps; the projection moved nothing and said
        // nothing of the ages, and another moves nothing.
        expectKeptOverTwoProjections([&] {
            EXPECT_EQ(qv::gAge[c.person], c.age);
            EXPECT_EQ(qv::gAge[1 - c.person], otherAge);
            EXPECT_EQ(record->GetColumn("BirthYear").toString(), birthYear);
            // The end must stay at 117: a date that is taken may not pull it down to another
            // bound.
            EXPECT_EQ(qv::gPlan->GetColumn("EndIllustrationAge").toInt64(), 117);
        });
    }
}

// A birth date that passes the end of the illustration is taken where the
// projection repairs the end as it repairs a file's (an end below the
// client's age runs to 100, one equal to it stays, a spouse past it keeps
// it, however old), and refused where the bounds alone would raise the end
// for it (the client past 100, whom the end of 100 leaves no year the
// worksheet shows, whoever is the younger);
// the projection after it says nothing of the ages. The plan ends at 85; the
// other person is the fixture's (client 64, spouse 60); today is 15 June 2026.
TEST_F(ClientWindowTest, ABirthDatePastTheEndIsTakenAsTheProjectionRepairsItOrRefusedWhereTheBoundsWouldRaiseIt)
{
    // Everyone here is born on 1 January, so the age is 2026 minus the year. A client of 1940 is
    // 86, past the end of 85, and the plan then runs to 100; one of 1941 is exactly 85 and the end
    // stays. A spouse of 1936 is 90 and leaves the end at 85. A client of 1921 is 105, beyond even
    // 100, and is refused.
    const struct
    {
        const char* name;
        int person;
        const char* year;
        std::int64_t runsTo; // -1: refused
        const char* refused;
        // Defaults to null, which leaves the spouse's date in the file alone. Where it is given,
        // both dates are entered in the same visit.
        const char* spouseYear = nullptr; // the spouse's too, where the client's is given
    } cases[] = {
        { "client past the end", 0, "1940", 100, nullptr },
        { "client at the end", 0, "1941", 85, nullptr },
        { "spouse past the end", 1, "1936", 85, nullptr },
        { "spouse of 100", 1, "1926", 85, nullptr },
        { "client of 105", 0, "1921", -1,
            "Age: The client's birth date gives an age of 105. An End Illustration at Age below the Client's Current "
            "Age runs to 100, which leaves the Client's Current Age of 105 no year to project." },
        { "spouse of 105", 1, "1921", 85, nullptr },
        { "spouse of 110", 1, "1916", 85, nullptr },
        { "client of 105 and spouse of 100",
            0,
            "1921",
            -1,
            "Age: The client's birth date gives an age of 105. An End Illustration at Age below the Client's Current "
            "Age runs to 100, which leaves the Client's Current Age of 105 no year to project.",
            "1926" },
        { "client of 105 and spouse of 101",
            0,
            "1921",
            -1,
            "Age: The client's birth date gives an age of 105. An End Illustration at Age below the Client's Current "
            "Age runs to 100, which leaves the Client's Current Age of 105 no year to project.",
            "1925" },
        { "client of 101 and spouse of 105",
            0,
            "1925",
            -1,
            "Age: The client's birth date gives an age of 101. An End Illustration at Age below the Client's Current "
            "Age runs to 100, which leaves the Client's Current Age of 101 no year to project.",
            "1921" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        open("Couple.kx8");
        qv::gPlan->SetColumn(QStringLiteral("EndIllustrationAge"), Variant(std::int64_t { 85 }));
        field(QStringLiteral("txtEndIllustrationAge"))->SetValue(QStringLiteral("85"));
        window->CalcFuture();
        seams.presenter->shown.clear();
        useClientWindow([&](frmClientInfo& w) {
            // Sets a whole date from the year alone. 1 January is past by 15 June, so no case
            // depends on whether the birthday has been reached.
            const auto born = [&w](int person, const char* year) {
                w.txtBirthYear(person)->setText(QLatin1String(year));
                w.monthCombo(person)->setCurrentText(QStringLiteral("January"));
                w.dayCombo(person)->setCurrentText(QStringLiteral("1"));
            };
            born(c.person, c.year);
            if (c.spouseYear)
                born(1, c.spouseYear);
            w.cmdOK_Action();
            if (c.refused) {
                EXPECT_TRUE(w.isVisible());
                // The text names the client in the paired cases too. With a client of 101 and a
                // spouse of 105 it must speak of 101, for a spouse's age alone is never the reason
                // for a refusal here.
                EXPECT_EQ(firstMessage(), QLatin1String(c.refused));
                EXPECT_EQ(w.focusWidget(), w.txtBirthYear(c.person));
                w.cmdCancel_Action();
            } else {
                EXPECT_FALSE(w.isVisible());
            }
        });
        const auto record = c.person == 0 ? qv::gClient : qv::gSpouse;
        ASSERT_NE(record, nullptr);
        if (c.refused) {
            EXPECT_NE(record->GetColumn("BirthYear").toString(), QLatin1String(c.year));
            seams.presenter->shown.clear();
            continue;
        }
        expectKeptOverTwoProjections([&] {
            EXPECT_EQ(record->GetColumn("BirthYear").toString(), QLatin1String(c.year));
            // The repaired end must appear in the record and in the worksheet's field alike; the
            // two were set to the same 85 before the window opened.
            EXPECT_EQ(qv::gPlan->GetColumn("EndIllustrationAge").toInt64(), c.runsTo);
            EXPECT_EQ(field(QStringLiteral("txtEndIllustrationAge"))->text().toLongLong(), c.runsTo);
        });
    }
}

TEST_F(ClientWindowTest, ClearingTheSpousesYearAsksAndYesRemovesTheSpouseAtOnce)
{
    useClientWindow([this](frmClientInfo& w) {
        w.txtBirthYear(1)->clear();
        // The answer has to be queued before Continue, because the question is asked and answered
        // within that call.
        seams.presenter->setNextAnswer(platform::Answer::No);
        w.cmdOK_Action();
        EXPECT_TRUE(w.isVisible());
        // After No the user is back at the emptied year box, with the window still open to restore
        // the year or cancel.
        EXPECT_EQ(w.focusWidget(), w.txtBirthYear(1));
        w.cmdCancel_Action();
    });
    QString question = frmClientInfo::kRemoveSpouseTitle + ": " + frmClientInfo::kRemoveSpouseText;
    // The question also lists what would be lost with the spouse. That list stands just before the
    // closing sentence, so the expected text is built by inserting it there.
    question.insert(question.lastIndexOf(QLatin1String("Remove the spouse?")), plan_window::coupleRemovalTold());
    EXPECT_EQ(firstMessage().toStdString(), question.toStdString());
    seams.presenter->shown.clear();
    ASSERT_NE(qv::gSpouse, nullptr);
    // No must leave the spouse's rows in the database as well as the record in memory.
    EXPECT_EQ(rows("SELECT count(*) FROM SocSec WHERE ClientID = 1"), QStringList { "1" });

    useClientWindow([this](frmClientInfo& w) {
        w.txtBirthYear(1)->clear();
        seams.presenter->setNextAnswer(platform::Answer::Yes);
        w.cmdOK_Action();
        EXPECT_FALSE(w.isVisible());
    });
    seams.presenter->shown.clear();
    // The globals are emptied together with the rows counted below. No SavePlanData has run yet,
    // so the removal belongs to Continue itself and not to a later save.
    EXPECT_EQ(qv::gSpouse, nullptr);
    EXPECT_EQ(qv::gSocSec1, nullptr);
    for (const char* table : { "Client", "SocSec", "Pension" })
        EXPECT_EQ(rows(QStringLiteral("SELECT count(*) FROM %1 WHERE ClientID = 1").arg(table).toUtf8().constData()),
            QStringList { "0" })
            << table;
    EXPECT_FALSE(qv::ShowSpouse);

    // The projection now is the one the saved and reopened file gives.
    const double single = projection();
    // Saving and reopening rebuilds the plan from the file alone. An equal sum shows that nothing
    // of the spouse lingered in memory to affect the projection made right after the removal.
    window->SavePlanData();
    open("Couple.kx8");
    EXPECT_EQ(qv::gSpouse, nullptr);
    EXPECT_DOUBLE_EQ(projection(), single);
}

TEST_F(ClientWindowTest, ASpouseWhoseRowsCannotAllBeRemovedStaysWholeAndTheUserIsToldWhy)
{
    // The last of the three deletions fails, after the first two have run.
    char* error = nullptr;
    // A temporary trigger belongs to the connection and is not written to the client file. ABORT
    // undoes only the statement that failed and leaves earlier ones in the transaction standing,
    // so the rows already deleted from the other tables come back only if the removal as a whole
    // is rolled back.
    ASSERT_EQ(sqlite3_exec(Storm::DBConnection::Default->Database(),
                  "CREATE TEMP TRIGGER refusePension BEFORE DELETE ON Pension BEGIN SELECT RAISE(ABORT, "
                  "'disk I/O error'); END",
                  nullptr,
                  nullptr,
                  &error),
        SQLITE_OK)
        << error;
    useClientWindow([this](frmClientInfo& w) {
        w.txtBirthYear(1)->clear();
        seams.presenter->setNextAnswer(platform::Answer::Yes);
        w.cmdOK_Action();
        // The window stays open after the failure, as it does after a refused entry, and has to be
        // cancelled.
        EXPECT_TRUE(w.isVisible());
        w.cmdCancel_Action();
    });
    // The first message is the question answered with Yes and the second the report of the
    // failure, which must pass on the database's own error text.
    ASSERT_EQ(seams.presenter->shown.size(), 2u);
    EXPECT_EQ(seams.presenter->shown.back().title, "Spouse Not Removed");
    EXPECT_TRUE(seams.presenter->shown.back().text.contains("disk I/O error"));
    seams.presenter->shown.clear();
    // The records in memory must match the restored rows: dropping them before the deletions had
    // succeeded would leave a plan without a spouse over a database that still has one.
    ASSERT_NE(qv::gSpouse, nullptr);
    ASSERT_NE(qv::gSocSec1, nullptr);
    // One row in each table means that the deletions which did run were undone too, not just that
    // the blocked one was prevented.
    for (const char* table : { "Client", "SocSec", "Pension" })
        EXPECT_EQ(rows(QStringLiteral("SELECT count(*) FROM %1 WHERE ClientID = 1").arg(table).toUtf8().constData()),
            QStringList { "1" })
            << table;
    EXPECT_TRUE(qv::ShowSpouse);
}
