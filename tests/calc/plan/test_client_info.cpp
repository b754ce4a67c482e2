/*
 * Checks how the client window's entries are judged before a save, and how they are converted from
 * and to the client record. The check tests start from one household that passes, change a copy of
 * it for each case and flatten the result into a single string, so title, text and focus are
 * compared together. The conversion test needs a connected file, then a plan, then a client, and
 * reuses that one record throughout, so a column keeps its value until a later step sets it again.
 */
#include "loading_fixture.h"

#include "calc/plan/ClientInfo.h"
#include "calc/plan/RecordFactories.h"
#include "data/qvGlobals.h"
#include "platform/Exceptions.h"

// The client window's conversions and Save checks, without a window.

namespace loading_test {

namespace {

namespace qv = qvGlobalFunctions;
using namespace calc::plan;

// A household that passes every check in 2026.
ClientInfoEntries household()
{
    ClientInfoEntries e;
    e.fullName = QStringLiteral("Ada and Bo Lind");
    e.people[0] = { "Ada", "Lind", "September", "20", "1961", "Acme", "123" };
    // The spouse's last name and final two entries are empty on purpose: the "as entered" case
    // shows that they do not stop a save.
    e.people[1] = { "Bo", "", "February", "10", "1966", "", "" };
    return e;
}

QString refusal(const ClientInfoEntries& e)
{
    // The current year is passed in as 2026, so the year limits in the cases do not move with the
    // real date.
    const auto refused = checkClientInfo(e, 2026);
    if (!refused)
        return QStringLiteral("saved");
    // Every focus other than the two year fields reads as "unchanged", so a new focus value would
    // need its own word here to be told apart.
    const char* focus = refused->focus == ClientInfoFocus::ClientYear ? "client year"
        : refused->focus == ClientInfoFocus::SpouseYear               ? "spouse year"
                                                                      : "unchanged";
    return refused->title + QStringLiteral(" / ") + refused->text + QStringLiteral(" / ") + QLatin1String(focus);
}

// Ends with the separator, so a case completes it by adding only the focus, as in kInvalid +
// "client year".
const QString kInvalid = QStringLiteral("Invalid Birthdate / You entered an invalid birthdate. Please re-enter. / ");

} // namespace

TEST(ClientInfoChecks, EveryCheckInItsOrderWithItsWording)
{
    // A client year must lie from 1900 up to the year before the current one: 1900 and 2025 save,
    // 1899 and 2026 are refused. An empty year is refused for the client but saves for the spouse.
    const struct
    {
        const char* name;
        std::function<void(ClientInfoEntries&)> change;
        QString outcome;
    } cases[] = {
        { "as entered", [](ClientInfoEntries&) {}, QStringLiteral("saved") },
        { "client 1899", [](ClientInfoEntries& e) { e.people[0].year = "1899"; }, kInvalid + "client year" },
        { "client 1900", [](ClientInfoEntries& e) { e.people[0].year = "1900"; }, QStringLiteral("saved") },
        { "client last year", [](ClientInfoEntries& e) { e.people[0].year = "2025"; }, QStringLiteral("saved") },
        { "client this year", [](ClientInfoEntries& e) { e.people[0].year = "2026"; }, kInvalid + "client year" },
        { "client empty", [](ClientInfoEntries& e) { e.people[0].year.clear(); }, kInvalid + "client year" },
        { "client 19x", [](ClientInfoEntries& e) { e.people[0].year = "19x"; }, kInvalid + "client year" },
        { "spouse 1900", [](ClientInfoEntries& e) { e.people[1].year = "1900"; }, QStringLiteral("saved") },
        { "spouse this year", [](ClientInfoEntries& e) { e.people[1].year = "2026"; }, kInvalid + "spouse year" },
        { "spouse empty", [](ClientInfoEntries& e) { e.people[1].year.clear(); }, QStringLiteral("saved") },
        { "one-letter printed name",
            [](ClientInfoEntries& e) {
                // Both names are one letter long here, so the outcome also shows that the printed
                // name is checked before the first name.
                e.fullName = "A";
                e.people[0].firstName = "A";
            },
            QStringLiteral("Enter Names to Print / You must enter a Name in the first box for the printed reports. / "
                           "unchanged") },
        { "one-letter first name",
            [](ClientInfoEntries& e) { e.people[0].firstName = "A"; },
            QStringLiteral("Enter Client Name / You must enter a name for the Primary Client.  / unchanged") },
        { "no day",
            [](ClientInfoEntries& e) { e.people[0].day.clear(); },
            QStringLiteral("Enter Birthdate / You must enter at least a Birthdate for the Primary Client.  / "
                           "unchanged") },
        { "client 31 February",
            [](ClientInfoEntries& e) {
                // The household's client is born in September, so the month has to change as well
                // as the day. The spouse is already born in February, and the next case changes
                // the day alone.
                e.people[0].month = "February";
                e.people[0].day = "31";
            },
            kInvalid + "client year" },
        { "spouse 31 February",
            [](ClientInfoEntries& e) { e.people[1].day = "31"; },
            QStringLiteral("Invalid Birthdate / You entered an invalid spouse birthdate. Please re-enter. / spouse "
                           "year") },
        // A year check comes before the name checks.
        { "bad year and no name",
            [](ClientInfoEntries& e) {
                e.people[0].year = "1800";
                e.fullName.clear();
            },
            kInvalid + "client year" },
    };
    for (const auto& c : cases) {
        // A fresh household for each case keeps one case's change from reaching the next.
        ClientInfoEntries e = household();
        c.change(e);
        EXPECT_EQ(refusal(e), c.outcome) << c.name;
    }
    ClientInfoEntries single = household();
    EXPECT_TRUE(entriesMakeCouple(single));
    // A spouse year of 1900 passes the Save checks, yet the entries then no longer count as a
    // couple; with 1966 they do.
    single.people[1].year = "1900";
    EXPECT_FALSE(entriesMakeCouple(single));
}

TEST(ClientInfoChecks, TabCaptionsArePadded)
{
    // The name is trimmed before 25 spaces go on each side, so " Ada " gives 25 + 3 + 25 = 53
    // characters. A one-letter spouse name is replaced by "Spouse", while two letters are enough
    // to be shown.
    const QString pad(25, QLatin1Char(' '));
    EXPECT_EQ(personTabCaption(" Ada ", false), pad + "Ada" + pad);
    EXPECT_EQ(personTabCaption("B", true), pad + "Spouse" + pad);
    EXPECT_EQ(personTabCaption("Bo", true), pad + "Bo" + pad);
}

TEST_F(LoadingTest, ClientInfoOpeningConversions)
{
    ASSERT_TRUE(connectFile(path(QStringLiteral("client.kx8"))));
    ASSERT_TRUE(AppDb::NewPlan());
    ASSERT_TRUE(AppDb::NewClient());
    Client& record = *qv::gClient;
    // Month and day may be stored as numbers or as texts. Month 0 and an empty month both show
    // January, and a day stored as "05" keeps its leading zero.
    const struct
    {
        Variant month;
        Variant day;
        const char* shownMonth;
        const char* shownDay;
    } cases[] = {
        { Variant(std::int64_t { 0 }), Variant(std::int64_t { 15 }), "January", "15" },
        { Variant(QStringLiteral("3")), Variant(QStringLiteral("15")), "March", "15" },
        { Variant(std::int64_t { 12 }), Variant(QStringLiteral("05")), "December", "05" },
        { Variant(QString()), Variant(QString()), "January", "" },
    };
    for (const auto& c : cases) {
        record.SetColumn("Birthmonth", c.month);
        record.SetColumn("Birthday", c.day);
        const PersonEntries shown = shownPerson(record);
        EXPECT_EQ(shown.month, QLatin1String(c.shownMonth));
        EXPECT_EQ(shown.day, QLatin1String(c.shownDay));
    }
    // Unlike 0 or an empty text, a month past December has no fallback and throws.
    record.SetColumn("Birthmonth", Variant(std::int64_t { 13 }));
    EXPECT_THROW(shownPerson(record), OutOfBoundsException);

    // Texts trimmed; the year as stored, whatever the name.
    record.SetColumn("Birthmonth", Variant(std::int64_t { 2 }));
    record.SetColumn("FirstName", Variant(QStringLiteral(" B")));
    record.SetColumn("BirthYear", Variant(QStringLiteral("1966")));
    record.SetColumn("ClientFullName", Variant(QStringLiteral("  Lind  ")));
    // One record serves as both client and spouse, so both people are read from the same columns.
    const ClientInfoEntries shown = shownClientInfo(&record, &record);
    EXPECT_EQ(shown.fullName, "Lind");
    EXPECT_EQ(shown.people[1].firstName, "B");
    EXPECT_EQ(shown.people[1].year, "1966");

    ClientInfoEntries entries = household();
    storeClient(record, entries);
    // The month name goes back to its number, September to 9. The record held month 2 until now,
    // so the 9 can only come from the entries.
    EXPECT_EQ(record.GetColumn("Birthmonth"), Variant(QStringLiteral("9")));
    EXPECT_EQ(record.GetColumn("Birthday"), Variant(QStringLiteral("20")));
    EXPECT_EQ(record.GetColumn("BirthYear"), Variant(QStringLiteral("1961")));
    EXPECT_EQ(record.GetColumn("ClientFullName"), Variant(QStringLiteral("Ada and Bo Lind")));
}

} // namespace loading_test
