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

// A contribution or match as its field is given it: whole dollars ("###0")
// or a percentage with one or two decimals ("0.0#").
QString contributionText(double value, bool dollars);
// The amount a contribution or match field's number stands for. A field
// shows the plan's amount rounded (5.56 for 5.5555… %); while its number is
// that rounded amount it stands for the plan's unrounded one, so that neither
// leaving the field nor a switch there and back changes the plan's amount.
// Any other number, and the number of any other field, is itself.
double amountShown(const FieldEntry& entry, double number, bool dollars);

} // namespace calc::inputs
