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
    p.birthDate = p.birthYear >= 1 && p.birthYear <= 9999
        && QDate(static_cast<int>(p.birthYear), static_cast<int>(month), static_cast<int>(day)).isValid();
    p.retAge = record.GetColumn(col("RetAge")).toDouble();
    if (!std::isfinite(p.retAge))
        p.retAge = 0;
    return p;
}

std::int64_t storedEnd()
{
    return qv::gPlan ? qv::gPlan->GetColumn(col("EndIllustrationAge")).toInt64() : 0;
}

QString personName(int person)
{
    return person == 0 ? QStringLiteral("Client's") : QStringLiteral("Spouse's");
}

QString ageText(double age)
{
    return QString::number(age, 'g', 15);
}

} // namespace

PlanAgeFigures boundedAgeFigures(PlanAgeFigures figures, std::int64_t currentYear)
{
    std::int64_t oldest = -1;
    for (PersonAgeFigures& p : figures.people) {
        if (!p.present)
            continue;
        const std::int64_t age = std::clamp<std::int64_t>(p.age, 0, kHighestCountedAge);
        p.birthYear += p.age - age;
        p.age = age;
        // A birth date further back than ages are counted gives the age
        // counted from it: the year moves to match, the age stays.
        if (p.birthDate && currentYear - p.birthYear > kHighestCountedAge)
            p.birthYear = currentYear - kHighestCountedAge;
        oldest = std::max(oldest, age);
    }
    // The end holds every person's current age and one year more.
    figures.end = std::min(calc::inputs::kMaxAge, std::max(figures.end, oldest + 1));
    for (PersonAgeFigures& p : figures.people) {
        if (p.present)
            p.retAge = std::clamp(p.retAge, static_cast<double>(p.age), static_cast<double>(figures.end - 1));
    }
    return figures;
}

std::optional<QString> currentAgeRefusal(double typed, std::int64_t end)
{
    const std::int64_t age = calc::inputs::wholeYears(typed);
    if (age >= end)
        return QStringLiteral("Age must be below the End Illustration at Age of %1.").arg(end);
    if (age > kHighestCountedAge)
        return QStringLiteral("Age must be %1 or below.").arg(kHighestCountedAge);
    return std::nullopt;
}

std::optional<QString> endAgeRefusal(double typed, const PlanAgeFigures& plan)
{
    std::optional<std::int64_t> oldest;
    for (const PersonAgeFigures& p : plan.people)
        if (p.present)
            oldest = std::max(oldest.value_or(p.age), p.age);
    if (!oldest || calc::inputs::wholeYears(typed) > *oldest)
        return std::nullopt;
    return QStringLiteral("End Illustration at Age must be above the Current Age of %1.").arg(*oldest);
}

PlanAgeFigures openPlanAgeFigures()
{
    PlanAgeFigures figures;
    figures.end = storedEnd();
    for (int person : { 0, 1 }) {
        if (const auto record = personRecord(person)) {
            figures.people[static_cast<std::size_t>(person)] = recordFigures(*record);
            figures.people[static_cast<std::size_t>(person)].age = qv::gAge[person];
        }
    }
    return figures;
}

PlanAgeFigures storedAgeFigures()
{
    PlanAgeFigures figures;
    figures.end = storedEnd();
    for (int person : { 0, 1 }) {
        if (const auto record = personRecord(person)) {
            PersonAgeFigures& p = figures.people[static_cast<std::size_t>(person)];
            p = recordFigures(*record);
            if (p.birthDate)
                p.age = qv::CalcAge(QDate(static_cast<int>(p.birthYear),
                    static_cast<int>(record->GetColumn(col("Birthmonth")).toInt64()),
                    static_cast<int>(record->GetColumn(col("Birthday")).toInt64())));
        }
    }
    return figures;
}

PlanAgeFigures holdOpenPlanAges(PlanWindow& window)
{
    const PlanAgeFigures before = openPlanAgeFigures();
    if (!qv::gPlan || !qv::gClient)
        return before;
    const PlanAgeFigures after = boundedAgeFigures(before, platform::clock().today().year());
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
            qv::RBDYear[person] += shift;
            qv::NoPenaltyYear[person] += shift;
        }
        if (is.age != was.age) {
            qv::gAge[person] = is.age;
            window.setFieldValue(fieldName("txtAge", person != 0), QString::number(is.age));
        }
        if (is.retAge != was.retAge) {
            record->SetColumn(col("RetAge"), storedNumber(is.retAge));
            window.setFieldValue(fieldName("txtRetAge", person != 0), textOf(record->GetColumn(col("RetAge"))));
        }
    }
    return before;
}

QString agesBoundedTitle()
{
    return QStringLiteral("Ages Changed");
}

QString agesBoundedText(const PlanAgeFigures& before, const PlanAgeFigures& after, const QString& fileName)
{
    QStringList lines;
    const auto line = [&lines](const QString& what, const QString& was, const QString& is) {
        lines << QStringLiteral("%1: %2, now %3").arg(what, was, is);
    };
    if (before.end != after.end)
        line(QStringLiteral("End Illustration at Age"), QString::number(before.end), QString::number(after.end));
    for (int person : { 0, 1 }) {
        const PersonAgeFigures& was = before.people[static_cast<std::size_t>(person)];
        const PersonAgeFigures& is = after.people[static_cast<std::size_t>(person)];
        if (!is.present || !was.present)
            continue;
        if (was.age != is.age)
            line(
                personName(person) + QStringLiteral(" Current Age"), QString::number(was.age), QString::number(is.age));
        if (was.birthYear != is.birthYear)
            line(personName(person) + QStringLiteral(" year of birth"),
                QString::number(was.birthYear),
                QString::number(is.birthYear));
        if (was.retAge != is.retAge)
            line(personName(person) + QStringLiteral(" Retirement Age"), ageText(was.retAge), ageText(is.retAge));
    }
    return QStringLiteral(
        "The plan in \"%1\" holds ages that cannot be projected, and they have been changed:\n\n%2\n\n"
        "Check the birth dates in Client Information and the ages on the main window, then save "
        "the plan to keep the change.")
        .arg(fileName, lines.join(QLatin1Char('\n')));
}

bool tellAgesBounded(const PlanAgeFigures& before, const PlanAgeFigures& after, const QString& fileName)
{
    // A retirement age alone is held to the years the plan projects without
    // a word, as its field and a load hold it.
    bool told = before.end != after.end;
    for (std::size_t i = 0; i < before.people.size(); ++i)
        told = told || before.people[i].age != after.people[i].age
            || before.people[i].birthYear != after.people[i].birthYear;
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
    if (lowered.isEmpty())
        return QString();
    return QStringLiteral("A retirement age must be below the End Illustration at Age of %1.\n\n%2")
        .arg(after.end)
        .arg(lowered.join(QLatin1Char('\n')));
}

double loadedRetirementAge(double retAge, std::int64_t age)
{
    return std::max(std::min(retAge, 99.0), static_cast<double>(age));
}

QString openPlanFileName()
{
    QString path = qv::ClientFile;
    if (path.isEmpty() && Storm::DBConnection::Default)
        path = Storm::DBConnection::Default->DataBaseFile;
    return QFileInfo(path).fileName();
}

PlanMovedAges openPlanMovedAges()
{
    PlanMovedAges ages;
    const auto startAge = [](const std::shared_ptr<Storm::DBObject>& benefit) -> std::optional<double> {
        if (!benefit)
            return std::nullopt;
        return benefit->GetColumn(col("StartAge")).toDouble();
    };
    for (int person : { 0, 1 }) {
        const std::shared_ptr<Client> record = personRecord(person);
        if (!record)
            continue;
        PersonMovedAges& p = ages[static_cast<std::size_t>(person)];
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
        const PersonMovedAges& was = before[static_cast<std::size_t>(person)];
        const PersonMovedAges& is = after[static_cast<std::size_t>(person)];
        const auto line = [&](const std::optional<double>& from, const std::optional<double>& to, const char* caption) {
            if (from && to && *from != *to)
                lines << QStringLiteral("The %1 %2 is now %3.")
                             .arg(personName(person), QLatin1String(caption), ageText(*to));
        };
        line(was.retAge, is.retAge, "Retirement Age");
        line(was.socSecStart, is.socSecStart, "Social Security Start Age");
        line(was.pensionStart, is.pensionStart, "Pension Start Age");
    }
    return lines;
}

QString clientInfoMovedAgesTitle()
{
    return QStringLiteral("Client Information");
}

QString clientInfoMovedAgesText(const PlanMovedAges& before, const PlanMovedAges& after)
{
    const QStringList lines = movedAgesLines(before, after);
    if (lines.isEmpty())
        return QString();
    return QStringLiteral("The ages the birth dates give have passed figures of the plan, which have moved:\n\n%1")
        .arg(lines.join(QLatin1Char('\n')));
}

} // namespace calc::plan
