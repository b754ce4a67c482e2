/*
 * Swaps a person's working-years values for zeros and later puts them back. Entering takes a
 * snapshot of the record's columns and the aggregate's entries into m_kept, then writes the zeros;
 * leaving writes the snapshot back and drops it. Snapshots are matched by the identity of the
 * record, not by the person index. The column list and kGroups are walked by position on both
 * ways, so their order ties each kept value to its place.
 */
#include "calc/inputs/AlreadyRetired.h"

#include "platform/Exceptions.h"

#include <algorithm>

namespace calc::inputs {

namespace {

const QString kContrib = QStringLiteral("Contrib");
const QString kPreReturn = QStringLiteral("PreReturn");

// The aggregate's account groups, in the order the mode clears them.
constexpr mainRec::Group mainRec::*kGroups[] = {
    &mainRec::TaxDeferred,
    &mainRec::TaxDeferredQ,
    &mainRec::TaxDeferredNQ,
    &mainRec::Taxable,
    &mainRec::TaxFree,
};

// Throws on an empty entry instead of dereferencing it. The index is not checked here, so callers
// run checkPerson first.
Investment& entryOf(mainRec& aggregate, mainRec::Group mainRec::*group, int person)
{
    const auto& entry = (aggregate.*group)[static_cast<std::size_t>(person)];
    if (!entry)
        throw NilObjectException(QStringLiteral("The aggregate record has no account entry for the person."));
    return *entry;
}

// The person indexes the aggregate's two-person arrays, so any other number is refused before
// anything is read or written.
void checkPerson(int person)
{
    if (person != 0 && person != 1)
        throw OutOfBoundsException(QStringLiteral("There is no person %1.").arg(person));
}

} // namespace

const std::array<RetiredItem, 11>& retiredItems()
{
    static const std::array<RetiredItem, 11> items = { {
        { "txtJobIncome", "jobNA" },
        { "txtRaise", "raiseNA" },
        { "txtTaxDeferredContrib", "tdqcontribNA" },
        { "txtMatch", "tdqmatchNA" },
        { "txtTaxDefRet", "tdqretNA" },
        { "txtTaxDefNQContrib", "tdnqcontribNA" },
        { "txtTaxDefNQRet", "tdnqretNA" },
        { "txtTaxContrib", "taxcontribNA" },
        { "txtTaxRet", "taxretNA" },
        { "txtTaxFreeContrib", "tfcontribNA" },
        { "txtTaxFreeRet", "tfretNA" },
    } };
    return items;
}

// Position matters: enter writes 0 and 1 ahead of the account groups and the rest from 2, and
// Kept::columns holds its values under the same positions. A new column also needs the array sizes
// in the header raised.
const std::array<const char*, 14>& retiredColumns()
{
    // "JobIncome" and "RaisePercent" first, as the mode writes them.
    static const std::array<const char*, 14> columns = {
        "JobIncome",
        "RaisePercent",
        "TaxDeferred_Contrib",
        "TaxDeferred_Return",
        "TaxDeferred_Match",
        "TaxDeferredQ_Contrib",
        "TaxDeferredQ_Return",
        "TaxDeferredQ_Match",
        "TaxDeferredNQ_Contrib",
        "TaxDeferredNQ_Return",
        "Taxable_Contrib",
        "Taxable_Return",
        "TaxFree_Contrib",
        "TaxFree_Return",
    };
    return columns;
}

// For person 1 "txtRaise" becomes "txtRaise1". Any number but 0 takes the suffix; there is no
// range check.
QString personControl(const char* clientName, int person)
{
    const QString name = QString::fromLatin1(clientName);
    return person == 0 ? name : name + QLatin1Char('1');
}

// The returned iterator holds only until m_kept next changes, and every call may change it by
// erasing expired entries.
std::vector<RetiredValues::Kept>::iterator RetiredValues::find(const Client* record)
{
    // Values of records that are gone (a plan closed or replaced) go with them.
    std::erase_if(m_kept, [](const Kept& kept) { return kept.record.expired(); });
    return std::find_if(
        m_kept.begin(), m_kept.end(), [record](const Kept& kept) { return kept.record.lock().get() == record; });
}

bool RetiredValues::holds(const std::shared_ptr<Client>& record) const
{
    // Being const, this leaves expired entries in place. They lock to null, so without the test on
    // the record a null argument would match one of them.
    return std::any_of(
        m_kept.begin(), m_kept.end(), [&](const Kept& kept) { return record && kept.record.lock() == record; });
}

// A bad person or a null record throws before any value changes. The caller passes the same person
// index to leave, because the snapshot does not hold it.
void RetiredValues::enter(int person, const std::shared_ptr<Client>& record, mainRec& aggregate)
{
    checkPerson(person);
    if (!record)
        throw NilObjectException(QStringLiteral("The person has no record."));
    const auto p = static_cast<std::size_t>(person);
    const auto& columns = retiredColumns();
    // Found first, then compared: finding drops the values of records that
    // are gone, which moves the end of the list.
    const auto found = find(record.get());
    // A second entry skips the snapshot: with a job income of 50,000 the first call keeps 50,000,
    // while the next would find 0 and overwrite it.
    if (found == m_kept.end()) {
        Kept kept;
        kept.record = record;
        for (std::size_t i = 0; i < columns.size(); ++i)
            kept.columns[i] = record->GetColumn(QString::fromLatin1(columns[i]));
        kept.jobIncome = aggregate.JobIncome[p];
        kept.match = aggregate.Match[p];
        for (std::size_t g = 0; g < std::size(kGroups); ++g) {
            const Investment& entry = entryOf(aggregate, kGroups[g], person);
            kept.contrib[g] = entry.GetColumn(kContrib);
            kept.preReturn[g] = entry.GetColumn(kPreReturn);
        }
        // Stored complete, and before the first zero is written: a failed read keeps no partial
        // snapshot, and a failure while zeroing still leaves leave() the values to restore.
        m_kept.push_back(std::move(kept));
    }
    const Variant zero(std::int64_t { 0 });
    aggregate.JobIncome[p] = Currency();
    aggregate.Match[p] = 0.0;
    record->SetColumn(QString::fromLatin1(columns[0]), zero);
    record->SetColumn(QString::fromLatin1(columns[1]), zero);
    for (mainRec::Group mainRec::*group : kGroups) {
        Investment& entry = entryOf(aggregate, group, person);
        entry.SetColumn(kContrib, zero);
        entry.SetColumn(kPreReturn, zero);
    }
    // Starts at 2 because the first two columns were zeroed above.
    for (std::size_t i = 2; i < columns.size(); ++i)
        record->SetColumn(QString::fromLatin1(columns[i]), zero);
}

// Unlike enter, a null record is no error here: it returns false, as does a record without a
// snapshot, and nothing is written.
bool RetiredValues::leave(int person, const std::shared_ptr<Client>& record, mainRec& aggregate)
{
    checkPerson(person);
    if (!record)
        return false;
    const auto found = find(record.get());
    if (found == m_kept.end())
        return false;
    // A reference into m_kept, so the list must not change until the erase below.
    const Kept& kept = *found;
    const auto p = static_cast<std::size_t>(person);
    const auto& columns = retiredColumns();
    for (std::size_t i = 0; i < columns.size(); ++i)
        record->SetColumn(QString::fromLatin1(columns[i]), kept.columns[i]);
    aggregate.JobIncome[p] = kept.jobIncome;
    aggregate.Match[p] = kept.match;
    for (std::size_t g = 0; g < std::size(kGroups); ++g) {
        Investment& entry = entryOf(aggregate, kGroups[g], person);
        entry.SetColumn(kContrib, kept.contrib[g]);
        entry.SetColumn(kPreReturn, kept.preReturn[g]);
    }
    // Dropped only once everything is back: a failure midway keeps the values.
    m_kept.erase(found);
    return true;
}

} // namespace calc::inputs
