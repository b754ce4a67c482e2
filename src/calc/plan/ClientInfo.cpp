/*
 * Turns client records into display text, checks the typed text and writes it back, with
 * monthNumber and NumberFormat::val as the shared way from text to number. The two checks return
 * the first refusal they meet, and an empty optional means the entries pass. checkAgesWithinPlan
 * skips a date that cannot be formed, so checkClientInfo has to refuse such dates before it. The
 * store functions check nothing themselves. In memory index 0 is the client and index 1 the
 * spouse, and in the database the spouse's rows carry ClientID 1.
 */
#include "calc/plan/ClientInfo.h"

#include "calc/plan/PlanAges.h"
#include "calc/plan/PlanWindow.h"

#include "calc/helpers/AgeHelpers.h"
#include "calc/inputs/InvestmentTotals.h"
#include "data/qvGlobals.h"
#include "data/settings/TextHelpers.h"
#include "data/storm/DBConnection.h"
#include "data/storm/StormExceptions.h"
#include "platform/NumberFormat.h"
#include "platform/Seams.h"

#include <algorithm>

namespace calc::plan {

namespace {

const QString kInvalidTitle = QStringLiteral("Invalid Birthdate");
const QString kInvalidText = QStringLiteral("You entered an invalid birthdate. Please re-enter.");
const QString kInvalidSpouseText = QStringLiteral("You entered an invalid spouse birthdate. Please re-enter.");

QString trimmedText(const Client& record, const char* column)
{
    return record.GetColumn(QLatin1String(column)).toString().trimmed();
}

// The upper bound is exclusive: with a current year of 2026, 2025 passes and 2026 is refused. The
// lower bound is inclusive, so 1900 itself passes here.
bool yearOutside(const QString& year, std::int64_t currentYear)
{
    const double value = NumberFormat::val(year);
    return value < 1900 || value >= static_cast<double>(currentYear);
}

// Answers 0 for a name that matches no month, and the callers take that as a missing month. The
// names come from GetMonthStr, as in shownMonth, so a month that was shown is also recognized when
// it is read back.
std::int64_t monthNumber(const QString& name)
{
    for (std::int64_t month = 1; month <= 12; ++month)
        if (qvGlobalFunctions::GetMonthStr(month).compare(name, Qt::CaseInsensitive) == 0)
            return month;
    return 0;
}

// The focus goes to the year field whichever part of the date was wrong.
ClientInfoRefusal invalidDate(bool spouse)
{
    return { kInvalidTitle,
        spouse ? kInvalidSpouseText : kInvalidText,
        spouse ? ClientInfoFocus::SpouseYear : ClientInfoFocus::ClientYear };
}

} // namespace

// Leaves the month empty, so entries built from this alone give no birth date until the name from
// shownMonth is filled in.
PersonEntries shownPerson(const Client& record)
{
    PersonEntries shown;
    shown.firstName = trimmedText(record, "FirstName");
    shown.lastName = trimmedText(record, "LastName");
    shown.company = trimmedText(record, "Company");
    shown.id = trimmedText(record, "SSN");
    shown.year = record.GetColumn(QStringLiteral("BirthYear")).toString();
    shown.day = record.GetColumn(QStringLiteral("Birthday")).toString();
    return shown;
}

QString shownMonth(const Client& record)
{
    return qvGlobalFunctions::GetMonthStr(record.GetColumn(QStringLiteral("Birthmonth")).toInt64());
}

// Either record may be null, and its part then stays empty. An empty spouse year is what
// checkClientInfo takes as no spouse.
ClientInfoEntries shownClientInfo(const Client* client, const Client* spouse)
{
    ClientInfoEntries shown;
    if (client) {
        shown.fullName = trimmedText(*client, "ClientFullName");
        shown.email = trimmedText(*client, "Email");
        shown.phone = trimmedText(*client, "Phone");
        shown.address1 = trimmedText(*client, "Address1");
        shown.address2 = trimmedText(*client, "Address2");
        shown.city = trimmedText(*client, "City");
        shown.state = trimmedText(*client, "State");
        shown.zip = trimmedText(*client, "Zip");
        shown.people[0] = shownPerson(*client);
    }
    if (spouse)
        shown.people[1] = shownPerson(*spouse);
    return shown;
}

// A returned date can still be invalid: 31 February passes the tests below and gives a QDate whose
// isValid() is false, so a caller that needs a real date must test both. Numbers are cut to whole
// ones, so a day of 15.7 becomes 15. A year of 1900 gives no date here although yearOutside
// accepts it; checkAgesWithinPlan refuses that year by its number.
std::optional<QDate> enteredBirthDate(const PersonEntries& person)
{
    const double day = NumberFormat::val(person.day);
    const double year = NumberFormat::val(person.year);
    const std::int64_t month = monthNumber(person.month);
    if (day <= 0 || month == 0 || year <= 1900)
        return std::nullopt;
    return QDate(static_cast<int>(year), static_cast<int>(month), static_cast<int>(day));
}

bool entriesMakeCouple(const ClientInfoEntries& entries)
{
    return NumberFormat::val(entries.people[1].year) > 1900;
}

std::optional<ClientInfoRefusal> checkClientInfo(const ClientInfoEntries& entries, std::int64_t currentYear)
{
    const PersonEntries& client = entries.people[0];
    const PersonEntries& spouse = entries.people[1];
    if (yearOutside(client.year, currentYear))
        return invalidDate(false);
    // Only a completely empty spouse year means that there is no spouse; other text has to pass
    // the same range as the client's year.
    if (!spouse.year.isEmpty() && yearOutside(spouse.year, currentYear))
        return ClientInfoRefusal { kInvalidTitle, kInvalidText, ClientInfoFocus::SpouseYear };
    if (entries.fullName.size() < 2)
        return ClientInfoRefusal { QStringLiteral("Enter Names to Print"),
            QStringLiteral("You must enter a Name in the first box for the printed reports.") };
    // Catches a missing day or a month name that is not recognized. This refusal names no field,
    // so the focus stays unchanged.
    if (NumberFormat::val(client.day) < 1 || NumberFormat::val(client.year) < 1890 || monthNumber(client.month) < 1)
        return ClientInfoRefusal { QStringLiteral("Enter Birthdate"),
            QStringLiteral("You must enter at least a Birthdate for the Primary Client. ") };
    if (client.firstName.size() < 2)
        return ClientInfoRefusal { QStringLiteral("Enter Client Name"),
            QStringLiteral("You must enter a name for the Primary Client. ") };
    // A day the month lacks would be stored and give no age.
    if (const auto born = enteredBirthDate(client); born && !born->isValid())
        return invalidDate(false);
    // Once the spouse's year is above 1900 the full date is required, so a missing day or month is
    // refused just like a day the month lacks.
    if (entriesMakeCouple(entries)) {
        const auto born = enteredBirthDate(spouse);
        if (!born || !born->isValid())
            return invalidDate(true);
    }
    return std::nullopt;
}

std::optional<ClientInfoRefusal> checkAgesWithinPlan(const ClientInfoEntries& entries, std::int64_t endAge)
{
    const std::int64_t currentYear = platform::clock().today().year();
    const auto whose = [](int person) { return person == 0 ? QStringLiteral("client's") : QStringLiteral("spouse's"); };
    const auto focus
        = [](int person) { return person == 0 ? ClientInfoFocus::ClientYear : ClientInfoFocus::SpouseYear; };
    // The plan's ages as the entered birth dates give them, counted as the
    // plan counts them.
    PlanAgeFigures entered;
    entered.end = endAge;
    for (int person : { 0, 1 }) {
        // Leaving the loop here keeps the second person's figures marked as not present, so the
        // ages are bounded for the client alone.
        if (person == 1 && !entriesMakeCouple(entries))
            break;
        const PersonEntries& typed = entries.people[static_cast<std::size_t>(person)];
        // A year of birth further back than ages are counted (1900 among
        // them) gives no age the plan keeps: the plan would move it.
        const std::int64_t earliest = earliestCountedBirthYear(currentYear);
        // Compares the year by itself, before a date is built, because enteredBirthDate gives
        // nothing for 1900 and earlier and such a year would otherwise be skipped below. With 110
        // years counted and a current year of 2026, 1916 passes and 1915 is refused.
        if (const double year = NumberFormat::val(typed.year); year < static_cast<double>(earliest))
            return ClientInfoRefusal { QStringLiteral("Age"),
                QStringLiteral("The %1 birth date falls in %2, more than %3 years before %4. The year of birth must "
                               "be %5 or later.")
                    .arg(whose(person), typed.year.trimmed())
                    .arg(kHighestCountedAge)
                    .arg(currentYear)
                    .arg(earliest),
                focus(person) };
        const auto born = enteredBirthDate(typed);
        // A date that cannot be formed gives no age to bound, so the person stays not present
        // instead of being refused.
        if (!born || !born->isValid())
            continue;
        PersonAgeFigures& p = entered.people[static_cast<std::size_t>(person)];
        p.present = true;
        p.age = qvGlobalFunctions::CalcAge(*born);
    }
    // An age the bounds would raise the end for is refused: a client's age
    // past the end, which the projection then runs to 100, that leaves the
    // plan no year (a client past 100). Every other is kept as the projection
    // keeps it: an end below the client's age runs to 100, one equal to it
    // stays, and a spouse's age, older or younger, bounds no end.
    const PlanAgeFigures bounded = boundedAgeFigures(entered, currentYear, RetirementAges::AsRepaired);
    // Only the end is compared, and the bounded figures are then dropped: this check changes
    // neither the plan nor the entries.
    if (bounded.end <= entered.end)
        return std::nullopt;
    const std::int64_t age = entered.people[0].age;
    // %1 stands twice in the text, and the first arg call fills both places with the age.
    return ClientInfoRefusal { QStringLiteral("Age"),
        QStringLiteral("The client's birth date gives an age of %1. An End Illustration at Age below the Client's "
                       "Current Age runs to %2, which leaves the Client's Current Age of %1 no year to project.")
            .arg(age)
            .arg(repairedEnd(endAge, age)),
        ClientInfoFocus::ClientYear };
}

// All seven columns are overwritten, with empty text where an entry is empty. A month name that is
// not recognized is stored as "0", which shownMonth later shows as January.
void storePerson(Client& record, const PersonEntries& person)
{
    const auto set = [&record](const char* column, const QString& text) {
        record.SetColumn(QLatin1String(column), Variant(text));
    };
    set("FirstName", person.firstName);
    set("LastName", person.lastName);
    set("Birthmonth", QString::number(monthNumber(person.month)));
    set("Birthday", person.day);
    set("BirthYear", person.year);
    set("Company", person.company);
    set("SSN", person.id);
}

// The spouse in people[1] is not stored here; storePerson has to be called for that with the
// spouse's own record.
void storeClient(Client& record, const ClientInfoEntries& entries)
{
    const auto set = [&record](const char* column, const QString& text) {
        record.SetColumn(QLatin1String(column), Variant(text));
    };
    set("ClientFullName", entries.fullName);
    storePerson(record, entries.people[0]);
    set("Phone", entries.phone);
    set("Email", entries.email);
    set("Address1", entries.address1);
    set("Address2", entries.address2);
    set("City", entries.city);
    set("State", entries.state);
    set("Zip", entries.zip);
}

// With a birth date giving 67, a retirement age of 65 becomes 67. Without one and with a plan age
// of 50, a retirement age of 50 stays, while 49 becomes 51. An impossible date such as 31 February
// still takes the first branch, so the entries should have passed checkClientInfo.
SavedAges clientAgesAfterSave(const PersonEntries& client, std::int64_t age, std::int64_t retAge)
{
    if (const auto born = enteredBirthDate(client)) {
        const std::int64_t typed = qvGlobalFunctions::CalcAge(*born);
        return { typed, std::max(retAge, typed) };
    }
    return { age, retAge < age ? age + 1 : retAge };
}

// Works on the default connection and changes the database first and the loaded investments last.
// The loaded Client, SocSec and Pension records of the spouse are not touched here.
bool removeSpouseRows()
{
    const auto connection = Storm::DBConnection::Default;
    if (!connection || !connection->IsConnected()) {
        Storm::DatabaseNotConnectedException notConnected;
        notConnected.setMessage(QStringLiteral("No data file is open."));
        throw notConnected;
    }
    // Each throw below comes before commit(), so the guard is left uncommitted and the deletions
    // already made do not stay.
    Storm::TransactionGuard transaction(*connection);
    for (const char* table : { "Client", "SocSec", "Pension" }) {
        // A table name cannot be bound as an SQL parameter, so the name that the schema gives back
        // is joined into the statement and only the ClientID value is bound. An empty name means
        // that the schema lacks the table.
        const QString checked = connection->SchemaTableName(QLatin1String(table));
        if (checked.isEmpty())
            throw RuntimeException(QStringLiteral("The data file has no table %1.").arg(QLatin1String(table)));
        if (!connection->SQLExecute(QStringLiteral("DELETE FROM ") + checked + QStringLiteral(" WHERE ClientID = ?"),
                { Variant(std::int64_t { 1 }) }))
            throw RuntimeException(connection->LastErrorMessage());
    }
    // The spouse's investments stay, and are the client's from now on.
    std::vector<std::shared_ptr<Investment>> moved;
    // The records are picked out before anything about them changes, because spousesInvestment
    // could no longer tell them apart once their owner is the client.
    for (const auto& record : qvGlobalFunctions::gInvestments)
        if (record && calc::inputs::spousesInvestment(*record))
            moved.push_back(record);
    const QString investments = connection->SchemaTableName(QStringLiteral("Investment"));
    // With no investment to move, the Investment table is neither updated nor required to exist.
    // The empty name is tested before the statement is built and run.
    if (!moved.empty()
        && (investments.isEmpty()
            || !connection->SQLExecute(QStringLiteral("UPDATE ") + investments
                + QStringLiteral(" SET Owner = 0, ClientID = 0 WHERE Owner = 1 OR ClientID = 1"))))
        throw RuntimeException(investments.isEmpty() ? QStringLiteral("The data file has no table Investment.")
                                                     : connection->LastErrorMessage());
    transaction.commit();
    // The loaded records follow only after the commit, so a failed statement leaves them agreeing
    // with the unchanged database.
    for (const auto& record : moved) {
        record->SetColumn(QStringLiteral("Owner"), Variant(std::int64_t { 0 }));
        record->SetColumn(QStringLiteral("ClientID"), Variant(std::int64_t { 0 }));
    }
    return !moved.empty();
}

// The values come from a newly built mainRec instead of plain zeros, so the defaults that type
// sets are the ones restored. The pointers to members let one assignment serve the five groups,
// and the client's figures at index 0 stay as they are.
void clearSpouseFigures(mainRec& aggregate)
{
    const mainRec fresh;
    for (auto group : { &mainRec::Taxable,
             &mainRec::TaxDeferred,
             &mainRec::TaxDeferredNQ,
             &mainRec::TaxDeferredQ,
             &mainRec::TaxFree })
        (aggregate.*group)[1] = (fresh.*group)[1];
    aggregate.EffTaxRate[1] = fresh.EffTaxRate[1];
    aggregate.FedTaxRate[1] = fresh.FedTaxRate[1];
    aggregate.StateTaxRate[1] = fresh.StateTaxRate[1];
    aggregate.JobIncome[1] = fresh.JobIncome[1];
    aggregate.Match[1] = fresh.Match[1];
}

QString planWindowTitle(const QString& clientFullName, const QString& fileName, bool simpleTitle)
{
    if (simpleTitle)
        return QStringLiteral("Ambervale");
    return QStringLiteral("Ambervale 2026 - [Client: ") + clientFullName.trimmed() + QStringLiteral("] - ") + fileName;
}

QString personTabCaption(const QString& firstName, bool spouse)
{
    const QString pad(25, QLatin1Char(' '));
    // The length is taken before trimming and matters for the spouse alone: a first name of "J"
    // gives "Spouse" on the spouse's tab but "J" on the client's.
    const QString name = spouse && firstName.size() <= 1 ? QStringLiteral("Spouse") : firstName.trimmed();
    return pad + name + pad;
}

} // namespace calc::plan
