#pragma once

#include "data/records/PlanRecords.h"
#include "data/records/mainRec.h"
#include "platform/Currency.h"
#include "platform/Variant.h"

#include <QString>

#include <array>
#include <memory>
#include <vector>

// The already-retired mode of one person: the working-years values (job
// income, raise, contributions, match and pre-retirement returns) that no
// longer apply once the person's current age equals the retirement age.
// Entering the mode sets them to 0 in the person's record and in the plan's
// aggregate; leaving it puts back what the first entry found there, so a
// passing edit (a retirement age typed equal to the age, then corrected)
// loses nothing.
namespace calc::inputs {

// One working-years item of a person: its entry field and the "N/A" box that
// covers it in the mode (the client's names; the spouse's carry the suffix "1").
struct RetiredItem
{
    const char* field;
    const char* overlay;
};

// The eleven items, in the order the mode treats them.
const std::array<RetiredItem, 11>& retiredItems();
// The person's `Client` columns that the mode sets to 0.
const std::array<const char*, 14>& retiredColumns();
// A person's control: the client's name, or the spouse's twin with the suffix "1".
QString personControl(const char* clientName, int person);

// The values the mode replaced, kept per person record until the person
// leaves the mode. Records are held weakly: a plan that is closed drops its
// kept values with its records.
class RetiredValues
{
public:
    // Sets the person's working-years values to 0 in the record and in entry
    // `person` of the aggregate. The first entry for a record keeps the values
    // it finds; entering again keeps the first values, never the zeros.
    void enter(int person, const std::shared_ptr<Client>& record, mainRec& aggregate);
    // Puts back into the record and the aggregate what the first entry kept
    // for this record; true when there was something to put back.
    bool leave(int person, const std::shared_ptr<Client>& record, mainRec& aggregate);
    // Whether values are kept for the record.
    bool holds(const std::shared_ptr<Client>& record) const;

private:
    struct Kept
    {
        std::weak_ptr<Client> record;
        std::array<Variant, 14> columns;
        Currency jobIncome;
        double match = 0;
        std::array<Variant, 5> contrib;
        std::array<Variant, 5> preReturn;
    };
    std::vector<Kept>::iterator find(const Client* record);
    std::vector<Kept> m_kept;
};

} // namespace calc::inputs
