/*
 * Holds the standard worksheet columns in one constant table and answers all lookups from it. Each
 * entry is made from a single Col enumerator, which supplies both the value and the text of the
 * key, and compile-time checks tie the table to the enum's order and length. That order lets
 * columnKey index the table directly, while the dictionary builder walks it and numbers the keys
 * that apply to the household.
 */
#include "calc/engine/StandardColumns.h"

namespace calc {

namespace {

// The # operator turns the enumerator's name into the key text, so renaming an enumerator also
// renames the column key that lookups by text depend on.
#define AMB_ALWAYS(k) StandardColumnKey { Col::k, #k, false }
#define AMB_SPOUSE(k) StandardColumnKey { Col::k, #k, true }

// Layout order; "age1", "salary1" and "tdBalB" to "rmd1_Tax" belong to the spouse.
constexpr std::array<StandardColumnKey, StandardColumnKeyCount> kKeys = { {
    AMB_ALWAYS(year), AMB_ALWAYS(age0), AMB_SPOUSE(age1), AMB_ALWAYS(salary0), AMB_SPOUSE(salary1),
    AMB_ALWAYS(salary2), AMB_ALWAYS(salaryTax), AMB_ALWAYS(salaryQualContribs), AMB_ALWAYS(salary3),
    AMB_ALWAYS(tdBalQSOY), AMB_ALWAYS(tdBalNQSOY), AMB_ALWAYS(tdBalSOY), AMB_ALWAYS(taxBalSOY), AMB_ALWAYS(tfBalSOY),
    AMB_ALWAYS(totalBalSOY), AMB_ALWAYS(tdBalA), AMB_ALWAYS(tdBalA_NQ), AMB_ALWAYS(tdBalA_Q), AMB_ALWAYS(ageMax0),
    AMB_ALWAYS(uLE0), AMB_ALWAYS(rmd0), AMB_ALWAYS(rmd0_Tax), AMB_SPOUSE(tdBalB), AMB_SPOUSE(tdBalB_NQ),
    AMB_SPOUSE(tdBalB_Q), AMB_SPOUSE(ageMax1), AMB_SPOUSE(uLE1), AMB_SPOUSE(rmd1), AMB_SPOUSE(rmd1_Tax),
    AMB_ALWAYS(tdBalQ0), AMB_ALWAYS(tdBalNQ0), AMB_ALWAYS(tdBal0), AMB_ALWAYS(taxBal0), AMB_ALWAYS(tfBal0),
    AMB_ALWAYS(totalBal0), AMB_ALWAYS(infusionsGross0), AMB_ALWAYS(infusionsGross3), AMB_ALWAYS(infusionsGross1),
    AMB_ALWAYS(infusionsGross2), AMB_ALWAYS(infusionsGross4), AMB_ALWAYS(infusions0), AMB_ALWAYS(infusions3),
    AMB_ALWAYS(infusions1), AMB_ALWAYS(infusions2), AMB_ALWAYS(infusions4), AMB_ALWAYS(infusionsTaxFree),
    AMB_ALWAYS(infusions4_Tax), AMB_ALWAYS(expenses0), AMB_ALWAYS(expenses1), AMB_ALWAYS(expenses2),
    AMB_ALWAYS(rigoal), AMB_ALWAYS(rigoal2), AMB_ALWAYS(tdBalQ1), AMB_ALWAYS(tdBalNQ1), AMB_ALWAYS(tdBal1),
    AMB_ALWAYS(taxBal1), AMB_ALWAYS(tfBal1), AMB_ALWAYS(totalBal1), AMB_ALWAYS(tdQGrowth),
    AMB_ALWAYS(tdNQGrowth_PreCap), AMB_ALWAYS(tdNQGrowth_MaxCap), AMB_ALWAYS(tdNQGrowth), AMB_ALWAYS(tdGrowth),
    AMB_ALWAYS(taxGrowth), AMB_ALWAYS(taxBal2_Tax), AMB_ALWAYS(tfGrowth), AMB_ALWAYS(totalGrowth),
    AMB_ALWAYS(tdQContrib), AMB_ALWAYS(tdNQContrib), AMB_ALWAYS(tdContrib), AMB_ALWAYS(taxContrib),
    AMB_ALWAYS(tfContrib), AMB_ALWAYS(totalContrib), AMB_ALWAYS(socsec0), AMB_ALWAYS(socsec1), AMB_ALWAYS(socsec2),
    AMB_ALWAYS(Line19), AMB_ALWAYS(socsecSeniorDeduction), AMB_ALWAYS(Line19b), AMB_ALWAYS(socsecTaxPercent),
    AMB_ALWAYS(socsecTax), AMB_ALWAYS(socsecFinalTax), AMB_ALWAYS(socsec3), AMB_ALWAYS(pension0),
    AMB_ALWAYS(pension1), AMB_ALWAYS(pension2), AMB_ALWAYS(pension2_Tax), AMB_ALWAYS(pension3),
    AMB_ALWAYS(otherincome), AMB_ALWAYS(incNeeded), AMB_ALWAYS(incGen), AMB_ALWAYS(incGrowth), AMB_ALWAYS(incPrinc),
    AMB_ALWAYS(tdBalQ2_Tax), AMB_ALWAYS(tdBalQ2), AMB_ALWAYS(tdBalNQ2_Tax), AMB_ALWAYS(tdBalNQ2), AMB_ALWAYS(tdBal2),
    AMB_ALWAYS(taxBal2), AMB_ALWAYS(tfBal2), AMB_ALWAYS(totalBal2), AMB_ALWAYS(deficit), AMB_ALWAYS(penalty),
    AMB_ALWAYS(totalTaxes),
} };

#undef AMB_ALWAYS
#undef AMB_SPOUSE

// Also catches a missing entry: the array would then end in a zeroed element, whose col is year,
// and that does not match its index.
constexpr bool keysFollowEnumOrder()
{
    for (std::size_t i = 0; i < kKeys.size(); ++i) {
        if (static_cast<std::size_t>(kKeys[i].col) != i)
            return false;
    }
    return true;
}
static_assert(keysFollowEnumOrder(), "the key list must follow the order of Col");
// Ties the count to the last enumerator. A new column has to go before totalTaxes, with its key at
// the same place in the list and the count raised by one.
static_assert(static_cast<std::size_t>(Col::totalTaxes) + 1 == StandardColumnKeyCount);

} // namespace

// The table has static storage, so the reference stays valid for the whole run of the program.
const std::array<StandardColumnKey, StandardColumnKeyCount>& standardColumnKeys()
{
    return kKeys;
}

// Covers the spouse's columns too, whether or not the plan has a spouse; the text is a literal
// that the caller must not free.
const char* columnKey(Col col)
{
    return kKeys[static_cast<std::size_t>(col)].key;
}

// For a couple, a key's number is its Col value plus one, so salary0 is 4. Without a spouse age1
// is left out and salary0 becomes 3, so a number must be looked up in the dictionary built for
// that household and not worked out from Col.
std::shared_ptr<ColumnDictionary> buildStandardColumnDictionary(bool hasSpouse)
{
    auto dict = std::make_shared<ColumnDictionary>();
    std::int64_t number = 0;
    for (const auto& entry : kKeys) {
        if (entry.spouseOnly && !hasSpouse)
            continue;
        // The number goes up only for a key that is inserted, which keeps the numbering free of
        // gaps.
        dict->insert(QString::fromLatin1(entry.key), ++number);
    }
    return dict;
}

} // namespace calc
