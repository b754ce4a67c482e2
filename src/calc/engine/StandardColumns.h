#pragma once

#include "platform/CIDictionary.h"

#include <QString>

#include <array>
#include <cstdint>
#include <memory>

namespace calc {

// The keys of the worksheet's standard column layout, in layout order. The
// projection table `sVal` uses the same layout: a key's column number in the
// standard grid is its column index in the table. The enumerators carry the
// keys' own spellings so that engine code reads like the column names.
enum class Col : std::uint8_t {
    year,
    age0,
    age1,
    salary0,
    salary1,
    salary2,
    salaryTax,
    salaryQualContribs,
    salary3,
    tdBalQSOY,
    tdBalNQSOY,
    tdBalSOY,
    taxBalSOY,
    tfBalSOY,
    totalBalSOY,
    tdBalA,
    tdBalA_NQ,
    tdBalA_Q,
    ageMax0,
    uLE0,
    rmd0,
    rmd0_Tax,
    tdBalB,
    tdBalB_NQ,
    tdBalB_Q,
    ageMax1,
    uLE1,
    rmd1,
    rmd1_Tax,
    tdBalQ0,
    tdBalNQ0,
    tdBal0,
    taxBal0,
    tfBal0,
    totalBal0,
    infusionsGross0,
    infusionsGross3,
    infusionsGross1,
    infusionsGross2,
    infusionsGross4,
    infusions0,
    infusions3,
    infusions1,
    infusions2,
    infusions4,
    infusionsTaxFree,
    infusions4_Tax,
    expenses0,
    expenses1,
    expenses2,
    rigoal,
    rigoal2,
    tdBalQ1,
    tdBalNQ1,
    tdBal1,
    taxBal1,
    tfBal1,
    totalBal1,
    tdQGrowth,
    tdNQGrowth_PreCap,
    tdNQGrowth_MaxCap,
    tdNQGrowth,
    tdGrowth,
    taxGrowth,
    taxBal2_Tax,
    tfGrowth,
    totalGrowth,
    tdQContrib,
    tdNQContrib,
    tdContrib,
    taxContrib,
    tfContrib,
    totalContrib,
    socsec0,
    socsec1,
    socsec2,
    Line19,
    socsecSeniorDeduction,
    Line19b,
    socsecTaxPercent,
    socsecTax,
    socsecFinalTax,
    socsec3,
    pension0,
    pension1,
    pension2,
    pension2_Tax,
    pension3,
    otherincome,
    incNeeded,
    incGen,
    incGrowth,
    incPrinc,
    tdBalQ2_Tax,
    tdBalQ2,
    tdBalNQ2_Tax,
    tdBalNQ2,
    tdBal2,
    taxBal2,
    tfBal2,
    totalBal2,
    deficit,
    penalty,
    totalTaxes,
};

inline constexpr std::size_t StandardColumnKeyCount = 104;

// One entry of the standard layout's key list.
struct StandardColumnKey
{
    Col col;
    const char* key;
    bool spouseOnly; // added only when the plan has a spouse
};

// The full key list in layout order (104 keys).
const std::array<StandardColumnKey, StandardColumnKeyCount>& standardColumnKeys();

// The key of a column, as the layout spells it.
const char* columnKey(Col col);

// The column dictionary `sCol`: column key to 1-based column number.
using ColumnDictionary = CIDictionary<std::int64_t>;

// A new column dictionary for the standard layout: the keys in layout order,
// numbered from 1 without gaps; the spouse's keys only for a couple.
std::shared_ptr<ColumnDictionary> buildStandardColumnDictionary(bool hasSpouse);

} // namespace calc
