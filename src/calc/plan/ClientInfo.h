#pragma once

#include "data/records/PlanRecords.h"
#include "data/records/mainRec.h"

#include <QDate>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>

// What the client window shows of the client's and the spouse's records and
// how its Save checks and stores the entries, without a window: plain texts in
// (month as its name, day and year as typed), a refusal or the records out.
namespace calc::plan {

// One person's fields: member 0 the client's, member 1 the spouse's.
struct PersonEntries
{
    QString firstName;
    QString lastName;
    QString month; // "January" to "December"
    QString day; // "1" to "31"
    QString year;
    QString company;
    QString id;
};

struct ClientInfoEntries
{
    QString fullName;
    std::array<PersonEntries, 2> people;
    QString phone;
    QString email;
    QString address1;
    QString address2;
    QString city;
    QString state;
    QString zip;
};

// What the window shows at opening: the texts trimmed, the birth year as
// stored (whatever the name) and the day as its text; the month apart.
PersonEntries shownPerson(const Client& record);
ClientInfoEntries shownClientInfo(const Client* client, const Client* spouse);
// The stored month as its name ("January" for 0 or none); a month above 12
// raises OutOfBoundsException.
QString shownMonth(const Client& record);

// Where a refused Save puts the focus.
enum class ClientInfoFocus
{
    Unchanged,
    ClientYear,
    SpouseYear,
};

struct ClientInfoRefusal
{
    QString title;
    QString text;
    ClientInfoFocus focus = ClientInfoFocus::Unchanged;
};

// Every check of Save, in its order, on the entries alone: the first that
// fails, or none. A birth year counts from 1900 to the year before
// currentYear; a birth date the calendar lacks (31 February) is refused.
std::optional<ClientInfoRefusal> checkClientInfo(const ClientInfoEntries& entries, std::int64_t currentYear);

// The check of the birth dates a Save stores into the plan, by the bounds of
// the plan's ages: each year of birth at most 110 years back (so that the
// plan keeps it as it is), and ages that leave the younger person a year of
// the plan's end of the illustration, `endAge`, as the projection repairs it
// (an end below the client's age runs to 100); the first that fails, or none.
std::optional<ClientInfoRefusal> checkAgesWithinPlan(const ClientInfoEntries& entries, std::int64_t endAge);

// The plan is a couple when the spouse's birth year is above 1900.
bool entriesMakeCouple(const ClientInfoEntries& entries);

// The birth date of a person's entries, or none when it is not usable (no
// day, no month or a year of 1900 or before).
std::optional<QDate> enteredBirthDate(const PersonEntries& person);

// The client's age and retirement age once Save has stored the entries:
// with a birth date typed, its age, and a retirement age below it raised to
// it (the client retired already); without one, the plan's age, and a
// retirement age below it raised to the year after it.
struct SavedAges
{
    std::int64_t age = 0;
    std::int64_t retAge = 0;
};
SavedAges clientAgesAfterSave(const PersonEntries& client, std::int64_t age, std::int64_t retAge);

// Stores a person's seven columns, all as text (the month as its number).
void storePerson(Client& record, const PersonEntries& person);
// Stores the printed name, the client's person columns and the contact columns.
void storeClient(Client& record, const ClientInfoEntries& entries);

// Deletes the spouse's Client, SocSec and Pension rows from the working
// database and makes the spouse's investments the client's (in the database
// and in gInvestments), in one transaction; on a failure nothing is changed
// and a RuntimeException says why. Answers whether any investment was the
// spouse's.
bool removeSpouseRows();
// Gives the spouse's figures of the plan aggregate the values of a plan
// without a spouse, as the file opened again will have them.
void clearSpouseFigures(mainRec& aggregate);

// The main window's tab caption of a person: the first name padded with 25
// blanks on each side; "Spouse" for a spouse named with fewer than 2 characters.
QString personTabCaption(const QString& firstName, bool spouse);

} // namespace calc::plan
