#pragma once

#include <span>

namespace calc::plan {

// A person's entry field and the `Client` column it shows (client names; the
// spouse's fields carry the suffix "1").
struct PersonFieldRow
{
    const char* column;
    const char* field;
    // The match takes the older "TaxDeferred_Match" when loading finds
    // "TaxDeferredQ_Match" empty; `column` is the one it is kept in.
    bool matchRule = false;
};

// The person's fields after the retirement age, in the order loading shows them.
std::span<const PersonFieldRow> personFields();
// The column a person's field shows, or nullptr for a field not in the table.
const char* personFieldColumn(const char* field);

} // namespace calc::plan
