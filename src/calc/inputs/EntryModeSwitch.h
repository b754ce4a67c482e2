#pragma once

#include "data/records/mainRec.h"

#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

// Switching how one kind of yearly amount is entered: dollars a year or
// percent of the person's job income. Four pairs of Settings-menu commands
// share one sequence; this table and routine hold what differs between them
// and the arithmetic, without widgets.
namespace calc::inputs {

enum class EntryPair
{
    TaxDeferred,
    Match,
    Taxable,
    TaxFree,
};

// One amount of a pair: the client's field (the spouse's carries the suffix
// "1"), its slot in the aggregate and its `Client` column. The match has no
// account group: its slot is `mainRec::Match`.
struct PairAmount
{
    const char* field;
    mainRec::Group mainRec::*group;
    const char* column;
};

// Where a person's old value comes from when switching.
enum class Source
{
    Field, // the number in the field's entered value, or the slot's unrounded amount while the field shows it
    Slot, // the aggregate's slot as it stands
};

// What a switch does to a spouse's slots in a plan without a spouse.
enum class AbsentSpouse
{
    Unchanged,
    Zeroed,
};

struct EntryModeRow
{
    EntryPair pair;
    const char* settingColumn; // "DOL" or "PER"
    const char* dollarItem;
    const char* percentItem;
    std::vector<PairAmount> amounts; // in the order the fields are treated
    std::vector<std::int64_t> taxTypes; // investment rows converted with the pair
    Source spouseToDollars;
    bool cutToHundredths; // the percent direction cuts the new percentage down to hundredths
    AbsentSpouse absentToDollars;
    AbsentSpouse absentToPercent;
};

const EntryModeRow& entryModeRow(EntryPair pair);
const std::vector<EntryModeRow>& entryModeRows();

// A person's control name: the client's, or the spouse's twin with the suffix "1".
QString personField(const char* clientName, int person);

// The number each field's entered value holds, asked by field name.
using EnteredNumber = std::function<double(const QString& field)>;

// Per person (0 the client, 1 the spouse): whether the person's amounts are
// those the already-retired mode keeps. Their fields show 0 under "N/A": the
// amounts are read from the slots instead, which the caller has the mode put
// back (outsideRetiredMode) for the test and the switch, so that they convert
// at the pay the person had before the mode.
using KeptByMode = std::array<bool, 2>;

// The field texts a switch ends with, in the order the fields are set:
// per amount, the client's field then the spouse's.
struct FieldText
{
    QString field;
    QString text;
};

// True when a non-zero amount of the pair would become 0 only because its
// person has no pay (a job income of 0 or below): an entered amount, a slot
// the conversion starts from, or an investment row of the pair's classes.
bool switchLosesAmountsForWantOfPay(
    EntryPair pair, bool toDollars, const EnteredNumber& entered, const KeptByMode& kept = {});

// Steps of a switch after the marks: stores "DOL" or "PER" in the plan's
// `Setting`, converts the pair's investment rows, each person's slot and
// `Client` column (unrounded; a person without pay gets 0), and gives the
// texts the fields take, "###0" in dollars and "0.0#" in percent. A field
// still showing its slot's amount so rounded converts from the slot, so a
// switch and its way back give the amount back.
std::vector<FieldText> switchEntryMode(
    EntryPair pair, bool toDollars, const EnteredNumber& entered, const KeptByMode& kept = {});

} // namespace calc::inputs
