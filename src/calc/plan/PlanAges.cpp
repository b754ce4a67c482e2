/*
 * Keeps a plan's ages within what a projection can run on and words the notices that tell the user
 * what moved. The rules work on plain figures: openPlanAgeFigures copies the global plan, client
 * and spouse records and the current ages into a PlanAgeFigures, boundedAgeFigures corrects that
 * copy, and holdOpenPlanAges writes back only the differences, to the records, the shared age and
 * year arrays and the window. A caller keeps the returned earlier figures and reads the open plan
 * again, and that pair feeds the notice texts. The moved-ages functions compare two snapshots in
 * the same way, so the first must be taken before anything changes.
 */
#include "calc/plan/PlanAges.h"

#include "calc/helpers/AgeHelpers.h"
#include "calc/inputs/EntryLimits.h"
#include "calc/plan/FieldNames.h"
#include "calc/plan/PlanValues.h"
#include "calc/plan/PlanWindow.h"
#include "data/qvGlobals.h"
#include "data/storm/DBConnection.h"
#include "platform/Seams.h"

#include <QDate>
#include <QFileInfo>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace calc::plan {

namespace qv = qvGlobalFunctions;

namespace {

const QString& col(const char* name)
{
    return fieldName(name);
}

// Returns shared ownership, so the record stays alive while a caller works on it; null when that
// person has no record.
std::shared_ptr<Client> personRecord(int person)
{
    return person == 0 ? qv::gClient : qv::gSpouse;
}

// The person's figures as the record holds them; the current age is left to the caller.
PersonAgeFigures recordFigures(const Client& record)
{
    PersonAgeFigures p;
    p.present = true;
    p.birthYear = record.GetColumn(col("BirthYear")).toInt64();
    const std::int64_t month = record.GetColumn(col("Birthmonth")).toInt64();
    const std::int64_t day = record.GetColumn(col("Birthday")).toInt64();
    // The year is tested before the casts to int, so a huge stored year is never narrowed into one
    // that looks valid. A record with 30 February gets false here and keeps its birth year out of
    // the counting limit.
    p.birthDate = p.birthYear >= 1 && p.birthYear <= 9999
        && QDate(static_cast<int>(p.birthYear), static_cast<int>(month), static_cast<int>(day)).isValid();
    p.retAge = record.GetColumn(col("RetAge")).toDouble();
    // A NaN is unequal even to itself, so without this an unchanged plan would compare as changed
    // in holdOpenPlanAges.
    if (!std::isfinite(p.retAge))
        p.retAge = 0;
    return p;
}

// Without a plan the end reads as 0, the same as a stored 0; openPlanMovedAges tests for the plan
// itself to keep the two apart.
std::int64_t storedEnd()
{
    return qv::gPlan ? qv::gPlan->GetColumn(col("EndIllustrationAge")).toInt64() : 0;
}

QString personName(int person)
{
    return person == 0 ? QStringLiteral("Client's") : QStringLiteral("Spouse's");
}

// Fifteen significant digits drop the tail of binary fractions and print no needless zeros: 65
// shows as "65" and 62.5 as "62.5".
QString ageText(double age)
{
    return QString::number(age, 'g', 15);
}

} // namespace

std::int64_t repairedEnd(std::int64_t end, std::int64_t clientAge)
{
    // With a client of 90, an end of 85 becomes 100 and an end of 90 stays. With a client of 105,
    // an end of 102 becomes 100, still below the age; boundedAgeFigures deals with that case.
    return end < clientAge ? kRepairedEnd : end;
}

std::int64_t earliestCountedBirthYear(std::int64_t currentYear)
{
    return currentYear - kHighestCountedAge;
}

double yearBeforeEnd(std::int64_t end)
{
    // In floating point, since the lowest whole number a file can hold has
    // none before it; an end no plan can have (0 or below, which the
    // projection runs to 100) leaves no retirement age below 0.
    return std::max(static_cast<double>(end) - 1.0, 0.0);
}

bool raisePassedRetirementAge(Client& record, std::int64_t age, std::int64_t end)
{
    const Variant was = record.GetColumn(col("RetAge"));
    // An age merely reached is not passed: a stored 65 at age 65 stays as it is.
    if (was.toInt64() >= age)
        return false;
    // A stored 62 at age 65 becomes 65 with an end of 90, but 59 with an end of 60, since the year
    // before the end wins over the age.
    record.SetColumn(col("RetAge"), storedNumber(std::min(yearBeforeEnd(end), static_cast<double>(age))));
    // Compared with the value read back, so a write that lands on the same number reports no
    // change: a stored 59 at age 65 with an end of 60 is written as 59 again.
    return record.GetColumn(col("RetAge")).toDouble() != was.toDouble();
}

void capLoadedRetirementAge(Client& record)
{
    record.SetColumn(
        col("RetAge"), storedNumber(std::min(kHighestLoadedRetirementAge, record.GetColumn(col("RetAge")).toDouble())));
}

bool holdOpenedRetirementAge(Client& record, std::int64_t end)
{
    // Read before either limit is applied, so the result covers both. With an end of 120 a stored
    // 110 passes the first limit and is cut to 99 by the second, which still counts as a change.
    const double was = record.GetColumn(col("RetAge")).toDouble();
    record.SetColumn(col("RetAge"), storedNumber(std::min(yearBeforeEnd(end), was)));
    capLoadedRetirementAge(record);
    return record.GetColumn(col("RetAge")).toDouble() != was;
}

// Works on its own copy and touches no record or window. The order matters: current ages are
// bounded first because the end depends on the client's, and retirement ages come last because
// they depend on the final end.
PlanAgeFigures boundedAgeFigures(PlanAgeFigures figures, std::int64_t currentYear, RetirementAges retirement)
{
    for (PersonAgeFigures& p : figures.people) {
        if (!p.present)
            continue;
        const std::int64_t age = std::clamp<std::int64_t>(p.age, 0, kHighestCountedAge);
        // The year moves opposite to the age, so their sum stays the same: age 115 born 1910
        // becomes age 110 born 1915. It must run before the age is overwritten, as it needs the
        // old one.
        p.birthYear += p.age - age;
        p.age = age;
        // A birth date further back than ages are counted gives the age
        // counted from it: the year moves to match, the age stays.
        if (p.birthDate && p.birthYear < earliestCountedBirthYear(currentYear))
            p.birthYear = earliestCountedBirthYear(currentYear);
    }
    const PersonAgeFigures& client = figures.people[0];
    const std::int64_t clientAge = client.present ? client.age : 0;
    // The end the projection runs to once repaired. The worksheet shows the
    // years until the client passes it, and the younger person, who reaches
    // it last, is never older than the client: an end below the client's age
    // leaves the plan no year, which only the repaired end of 100 can (below
    // a client's age above 100). The end then gives that age the year after
    // it. A spouse's age, older or younger, bounds no end.
    std::int64_t runs = repairedEnd(figures.end, clientAge);
    // A client of 105 with an end of 102 is repaired to 100, still too low, so the end becomes
    // 106. An end of 80 with a client of 85 only sets the local value to 100; the stored end is
    // left for repairOpenPlanAges.
    if (client.present && runs < clientAge)
        runs = figures.end = clientAge + 1;
    // It never goes beyond the oldest living person.
    if (figures.end > calc::inputs::kMaxAge)
        runs = figures.end = calc::inputs::kMaxAge;
    // A retirement age stays within the years projected.
    for (PersonAgeFigures& p : figures.people) {
        // Measured against the repaired end, not the stored one: an end of 80 with a client of 85
        // runs to 100, so a retirement age of 99 stays.
        if (p.present && retirement == RetirementAges::HeldBelowTheEnd)
            p.retAge = std::min(p.retAge, static_cast<double>(runs - 1));
    }
    return figures;
}

std::int64_t highestCurrentAge(std::int64_t birthMonth, std::int64_t birthDay)
{
    // Rejected before the casts to int below; a day such as 31 April passes here and is caught by
    // the validity check at the end.
    if (birthMonth < 1 || birthMonth > 12 || birthDay < 1 || birthDay > 31)
        return kHighestCountedAge;
    // A birth further back than ages are counted, in a leap year so that
    // 29 February is a date: its age is the highest the count gives.
    int year = platform::clock().today().year() - static_cast<int>(kHighestCountedAge) - 8;
    // In 2025 the start is 1907, which goes down to 1904. In 2019 it is 1901, which goes down to
    // 1900, no leap year, and so on to 1896. The 8 spare years keep the birth well beyond the
    // counted limit.
    year -= year % 4;
    if (year % 100 == 0 && year % 400 != 0)
        year -= 4;
    const QDate birth(year, static_cast<int>(birthMonth), static_cast<int>(birthDay));
    return birth.isValid() ? qv::CalcAge(birth) : kHighestCountedAge;
}

std::optional<QString> currentAgeRefusal(double typed, std::int64_t end, int person, std::int64_t highest)
{
    const std::int64_t age = calc::inputs::wholeYears(typed);
    // Tested before the highest age, so a client who breaks both rules is told about the end. With
    // an end of 90, 89 is taken and 90 refused; a spouse of 95 passes this test.
    if (person == 0 && age >= end)
        return QStringLiteral("The %1 Current Age must be below the End Illustration at Age of %2.")
            .arg(personName(person))
            .arg(end);
    if (age > highest)
        return QStringLiteral("The %1 Current Age must be %2 or below.").arg(personName(person)).arg(highest);
    return std::nullopt;
}

std::optional<QString> endAgeRefusal(double typed, const PlanAgeFigures& plan)
{
    const PersonAgeFigures& client = plan.people[0];
    // The end must be strictly above the age: for a client of 70, 70 is refused and 71 taken.
    // Without a client there is nothing to compare with, so the end is accepted.
    if (!client.present || calc::inputs::wholeYears(typed) > client.age)
        return std::nullopt;
    return QStringLiteral("End Illustration at Age must be above the %1 Current Age of %2.")
        .arg(personName(0))
        .arg(client.age);
}

PlanAgeFigures openPlanAgeFigures()
{
    PlanAgeFigures figures;
    figures.end = storedEnd();
    for (int person : { 0, 1 }) {
        if (const auto record = personRecord(person)) {
            figures.people[static_cast<std::size_t>(person)] = recordFigures(*record);
            // The current age comes from the shared array, not the record. A person without a
            // record keeps the default figures, marked as not present.
            figures.people[static_cast<std::size_t>(person)].age = qv::gAge[person];
        }
    }
    return figures;
}

PlanAgeFigures holdOpenPlanAges(PlanWindow& window, RetirementAges retirement)
{
    // Taken before any write and returned on every path; the caller needs it to tell what changed,
    // since the records no longer show it.
    const PlanAgeFigures before = openPlanAgeFigures();
    if (!qv::gPlan || !qv::gClient)
        return before;
    const PlanAgeFigures after = boundedAgeFigures(before, platform::clock().today().year(), retirement);
    // A plan already within the bounds is left entirely untouched, records and window alike.
    if (after == before)
        return before;
    if (after.end != before.end) {
        qv::gPlan->SetColumn(col("EndIllustrationAge"), Variant(after.end));
        window.setFieldValue(col("txtEndIllustrationAge"), QString::number(after.end));
    }
    for (int person : { 0, 1 }) {
        const auto i = static_cast<std::size_t>(person);
        const PersonAgeFigures& was = before.people[i];
        const PersonAgeFigures& is = after.people[i];
        const std::shared_ptr<Client> record = personRecord(person);
        if (!is.present || !record)
            continue;
        if (is.birthYear != was.birthYear) {
            // The years derived from the birth year move with it, as a
            // changed current age moves them.
            const std::int64_t shift = is.birthYear - was.birthYear;
            record->SetColumn(col("BirthYear"), Variant(is.birthYear));
            // Shifted by the difference rather than recomputed: a birth year moved from 1905 to
            // 1915 adds 10 to both years.
            qv::RBDYear[person] += shift;
            qv::NoPenaltyYear[person] += shift;
        }
        if (is.age != was.age) {
            // openPlanAgeFigures reads this array, so a later reading sees the bounded age.
            qv::gAge[person] = is.age;
            window.setFieldValue(fieldName("txtAge", person != 0), QString::number(is.age));
        }
        if (is.retAge != was.retAge) {
            record->SetColumn(col("RetAge"), storedNumber(is.retAge));
            // The text is taken from the record after the write, so the field shows what is really
            // stored.
            window.setFieldValue(fieldName("txtRetAge", person != 0), textOf(record->GetColumn(col("RetAge"))));
        }
    }
    return before;
}

void repairOpenPlanAges(PlanWindow& window)
{
    if (!qv::gPlan || !qv::gClient)
        return;
    const std::int64_t stored = storedEnd();
    // An end that holdOpenPlanAges set to the client's age plus one is not below that age, so it
    // passes through here unchanged.
    const std::int64_t end = repairedEnd(stored, qv::gAge[0]);
    if (end == stored)
        return;
    qv::gPlan->SetColumn(col("EndIllustrationAge"), Variant(end));
    window.setFieldValue(col("txtEndIllustrationAge"), textOf(qv::gPlan->GetColumn(col("EndIllustrationAge"))));
}

QString agesBoundedTitle()
{
    return QStringLiteral("Ages Changed");
}

QString agesBoundedText(const PlanAgeFigures& before, const PlanAgeFigures& after, const QString& fileName)
{
    QStringList lines;
    const auto line = [&lines](const QString& what, const QString& was, const QString& is) {
        // All three texts go in through one call, so a percent sign in a value is not taken for
        // another placeholder.
        lines << QStringLiteral("%1: %2, now %3").arg(what, was, is);
    };
    // What the plan held that the projection cannot run on, for the lead
    // sentence: only what the lines below change.
    QStringList held;
    if (after.end > before.end) {
        // Only the client's age, past the end the projection runs to,
        // raises it.
        held << QStringLiteral("an End Illustration at Age that leaves the %1 Current Age of %2 no year to project")
                    .arg(personName(0))
                    .arg(after.people[0].age);
    } else if (after.end < before.end) {
        held << QStringLiteral("an End Illustration at Age above %1, the age of the oldest living person")
                    .arg(calc::inputs::kMaxAge);
    }
    if (before.end != after.end)
        line(QStringLiteral("End Illustration at Age"), QString::number(before.end), QString::number(after.end));
    bool ageHeld = false;
    bool yearHeld = false;
    for (int person : { 0, 1 }) {
        const PersonAgeFigures& was = before.people[static_cast<std::size_t>(person)];
        const PersonAgeFigures& is = after.people[static_cast<std::size_t>(person)];
        if (!is.present || !was.present)
            continue;
        if (was.age != is.age) {
            ageHeld = true;
            line(
                personName(person) + QStringLiteral(" Current Age"), QString::number(was.age), QString::number(is.age));
        }
        if (was.birthYear != is.birthYear) {
            // A birth year that moved along with its age is already explained by the age; it earns
            // its own reason only when the age stayed. The flag is kept once either person sets
            // it.
            yearHeld = yearHeld || was.age == is.age;
            line(personName(person) + QStringLiteral(" year of birth"),
                QString::number(was.birthYear),
                QString::number(is.birthYear));
        }
        if (was.retAge != is.retAge)
            line(personName(person) + QStringLiteral(" Retirement Age"), ageText(was.retAge), ageText(is.retAge));
    }
    if (ageHeld)
        held << QStringLiteral("a current age outside 0 to %1").arg(kHighestCountedAge);
    if (yearHeld)
        held << QStringLiteral("a year of birth more than %1 years back").arg(kHighestCountedAge);
    // Gives an empty text when no reason was collected, as when only retirement ages differ;
    // tellAgesBounded shows no box in that case.
    QString why = held.value(0);
    // Two reasons read "A and B", three read "A, B and C".
    if (held.size() > 1)
        why = held.mid(0, held.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" and ") + held.last();
    // The file name is inserted in the same pass as the other texts, so a name containing "%2"
    // appears as it is.
    return QStringLiteral(
        "The plan in \"%1\" holds %2, and these figures have been changed so that the program can project it:\n\n"
        "%3\n\nCheck the birth dates in Client Information and the ages on the main window, then save "
        "the plan to keep the change.")
        .arg(fileName, why, lines.join(QLatin1Char('\n')));
}

bool tellAgesBounded(const PlanAgeFigures& before, const PlanAgeFigures& after, const QString& fileName)
{
    // A retirement age alone is held to the years the plan projects without
    // a word, as its field and a load hold it.
    bool told = before.end != after.end;
    for (std::size_t i = 0; i < before.people.size(); ++i)
        told = told || before.people[i].age != after.people[i].age
            || before.people[i].birthYear != after.people[i].birthYear;
    // Returning before the text is built keeps a change of retirement ages alone silent, though
    // such changes are listed once something else opens the box.
    if (!told)
        return false;
    // A box that fits its text: the lines of figures run long.
    platform::presenter().alert(agesBoundedText(before, after, fileName), agesBoundedTitle());
    return true;
}

QString retirementAgesLoweredText(const PlanAgeFigures& before, const PlanAgeFigures& after)
{
    QStringList lowered;
    for (int person : { 0, 1 }) {
        const PersonAgeFigures& was = before.people[static_cast<std::size_t>(person)];
        const PersonAgeFigures& is = after.people[static_cast<std::size_t>(person)];
        if (is.present && was.present && is.retAge != was.retAge)
            lowered << QStringLiteral("The %1 Retirement Age is now %2.").arg(personName(person), ageText(is.retAge));
    }
    // Empty tells the caller that there is nothing to show, so no heading appears without lines
    // under it.
    if (lowered.isEmpty())
        return QString();
    return QStringLiteral("A retirement age must be below the End Illustration at Age of %1.\n\n%2")
        .arg(after.end)
        .arg(lowered.join(QLatin1Char('\n')));
}

QString openPlanFileName()
{
    QString path = qv::ClientFile;
    // The open client file comes first; the default database's file is used only when that path is
    // empty and such a connection exists. With neither, the name is empty.
    if (path.isEmpty() && Storm::DBConnection::Default)
        path = Storm::DBConnection::Default->DataBaseFile;
    return QFileInfo(path).fileName();
}

PlanMovedAges openPlanMovedAges()
{
    PlanMovedAges ages;
    if (qv::gPlan)
        ages.end = storedEnd();
    // Takes the common base of the records, so it serves Social Security and pensions alike. No
    // record gives none, which stays distinct from a stored start age of 0.
    const auto startAge = [](const std::shared_ptr<Storm::DBObject>& benefit) -> std::optional<double> {
        if (!benefit)
            return std::nullopt;
        return benefit->GetColumn(col("StartAge")).toDouble();
    };
    for (int person : { 0, 1 }) {
        const std::shared_ptr<Client> record = personRecord(person);
        // A person without a client record keeps all three ages as none, even if a benefit record
        // exists.
        if (!record)
            continue;
        PersonMovedAges& p = ages.people[static_cast<std::size_t>(person)];
        p.retAge = record->GetColumn(col("RetAge")).toDouble();
        p.socSecStart = startAge(person == 0 ? qv::gSocSec0 : qv::gSocSec1);
        p.pensionStart = startAge(person == 0 ? qv::gPension0 : qv::gPension1);
    }
    return ages;
}

QStringList movedAgesLines(const PlanMovedAges& before, const PlanMovedAges& after)
{
    QStringList lines;
    for (int person : { 0, 1 }) {
        const PersonMovedAges& was = before.people[static_cast<std::size_t>(person)];
        const PersonMovedAges& is = after.people[static_cast<std::size_t>(person)];
        const auto line = [&](const std::optional<double>& from, const std::optional<double>& to, const char* caption) {
            // Both snapshots must hold the figure: a benefit record that appears or disappears
            // between them gives no line, while a start age going from 62 to 65 gives one.
            if (from && to && *from != *to)
                lines << QStringLiteral("The %1 %2 is now %3.")
                             .arg(personName(person), QLatin1String(caption), ageText(*to));
        };
        line(was.retAge, is.retAge, "Retirement Age");
        line(was.socSecStart, is.socSecStart, "Social Security Start Age");
        line(was.pensionStart, is.pensionStart, "Pension Start Age");
    }
    if (before.end && after.end && *before.end != *after.end)
        lines << QStringLiteral("End Illustration at Age is now %1.").arg(*after.end);
    return lines;
}

QString clientInfoMovedAgesTitle()
{
    return QStringLiteral("Client Information");
}

QString clientInfoMovedAgesText(const PlanMovedAges& before, const PlanMovedAges& after)
{
    const QStringList lines = movedAgesLines(before, after);
    // An empty list gives an empty text, so a caller can test the text alone to decide whether to
    // show the notice.
    if (lines.isEmpty())
        return QString();
    return QStringLiteral("The ages the birth dates give have passed figures of the plan, which have moved:\n\n%1")
        .arg(lines.join(QLatin1Char('\n')));
}

} // namespace calc::plan
