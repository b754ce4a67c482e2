#pragma once

#include "data/records/mainRec.h"

#include <QString>

#include <cstdint>
#include <vector>

// The main window's money, rate, contribution and match fields of both
// persons: where the number left in a field is stored. One row per field;
// the window reads the field, holds the number within its limit and lets
// the row store it, then projects.
namespace calc::inputs {

// The record that must exist before anything is stored.
enum class EntryGuard
{
    None,
    Client,
    Spouse,
    Pension, // the person's pension record
    SocSec, // the person's Social Security record
};

// What leaving the field does when that record is missing.
enum class WhenMissing
{
    Nothing,
    HelpTopic, // only the help topic is set
    ProjectAndHelpTopic,
};

// Where the number goes in the plan's aggregate record.
enum class AggregateTarget
{
    None,
    Account, // a column of the person's account entry of a group
    Match,
    JobIncome, // as a Currency amount
};

// The plan record the number goes to by column name.
enum class RecordTarget
{
    None,
    Person, // the person's `Client` record
    Pension,
    SocSec,
};

// The number's unit: money is held within the Currency range; a
// contribution or match field holds money while its mode is dollars.
enum class EntryUnit
{
    Money,
    Rate,
    DollarsOrPercent,
};

struct FieldEntry
{
    QString field;
    int person; // 0 the client, 1 the spouse
    EntryUnit unit;
    EntryGuard guard;
    WhenMissing whenMissing;
    AggregateTarget aggregate;
    mainRec::Group mainRec::*group; // for AggregateTarget::Account
    const char* accountColumn;
    RecordTarget record;
    const char* recordColumn;
    bool recordFirst; // the record is written before the aggregate
    std::int64_t helpTopic; // the help topic afterwards
};

const std::vector<FieldEntry>& fieldEntries();
// The row of a field; KeyNotFoundException for a field without one.
const FieldEntry& fieldEntry(const QString& field);

// Whether the row's guard record is there.
bool guardPresent(const FieldEntry& entry);

// Stores the number in the row's targets, in the row's order. A target
// record that is missing is left out.
void storeFieldEntry(const FieldEntry& entry, double value);

} // namespace calc::inputs
