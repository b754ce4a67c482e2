#include "calc/engine/WorksheetFigures.h"

#include "platform/Currency.h"
#include "platform/NumberFormat.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

namespace calc {

QString abbreviatedDollars(const QString& text)
{
    QString digits = text;
    digits.remove(QLatin1Char('$')).remove(QLatin1Char(','));
    const double value = std::round(NumberFormat::val(digits));
    // Billions once the amount in millions would show as 1000.00 or more.
    if (std::round(value / 1e4) >= 100000)
        return NumberFormat::format(value / 1e9, QStringLiteral("-\\$0.00\\B"));
    if (value > 1e6)
        return NumberFormat::format(value / 1e6, QStringLiteral("-\\$0.00\\M"));
    return text;
}

namespace {

// The text of a whole-dollar amount under the money mask.
QString wholeDollarText(std::int64_t whole)
{
    std::uint64_t magnitude = whole < 0 ? static_cast<std::uint64_t>(-whole) : static_cast<std::uint64_t>(whole);
    // Digits with their commas, from the right.
    char16_t buffer[32];
    int at = 32;
    int digits = 0;
    do {
        if (digits > 0 && digits % 3 == 0)
            buffer[--at] = u',';
        buffer[--at] = static_cast<char16_t>(u'0' + magnitude % 10);
        magnitude /= 10;
        ++digits;
    } while (magnitude > 0);
    buffer[--at] = u'$';
    if (whole < 0)
        buffer[--at] = u'-';
    return QString(reinterpret_cast<const QChar*>(buffer + at), 32 - at);
}

// The texts of the amounts shown lately. Every projection shows the same
// amounts again in thousands of cells ("$0" above all), so a cell takes a
// shared copy of a text made before instead of a text of its own to make and,
// with its row, to free. An amount has two slots it may stand in; a new one
// takes the place of the one of the two asked for less lately, so the memory
// stays bounded and an amount pushed out is made afresh when it comes again.
// Reports are built on threads of their own, so each thread keeps its own.
class ShownAmounts
{
public:
    const QString& text(std::int64_t whole)
    {
        if (m_slots.empty())
            m_slots.resize(2 * SetCount);
        // Fibonacci hashing spreads neighbouring amounts over the sets.
        const auto set
            = static_cast<std::size_t>((static_cast<std::uint64_t>(whole) * 0x9E3779B97F4A7C15u) >> (64 - SetBits));
        Slot* const pair = &m_slots[2 * set];
        if (pair[0].whole == whole)
            return pair[0].text;
        if (pair[1].whole == whole) {
            std::swap(pair[0], pair[1]);
            return pair[0].text;
        }
        pair[1] = std::move(pair[0]);
        pair[0] = { whole, wholeDollarText(whole) };
        return pair[0].text;
    }

private:
    static constexpr int SetBits = 12;
    static constexpr std::size_t SetCount = std::size_t(1) << SetBits;
    // No amount the fast path shows (under 1e15 dollars) is this.
    static constexpr std::int64_t Unused = std::numeric_limits<std::int64_t>::min();
    struct Slot
    {
        std::int64_t whole = Unused;
        QString text;
    };
    std::vector<Slot> m_slots;
};

} // namespace

QString dollarText(double amount)
{
    // Whole dollars beyond 15 digits, and values that are no numbers, go
    // the general way.
    if (!std::isfinite(amount) || std::abs(amount) >= 1e15)
        return NumberFormat::format(amount, DollarMask);
    thread_local ShownAmounts shown;
    return shown.text(static_cast<std::int64_t>(roundHalfAwayFromZero(amount, 0)));
}

QString plainNumberText(double value)
{
    return NumberFormat::str(value);
}

Col socialSecurityShown(std::int64_t clientEnableTaxes)
{
    return clientEnableTaxes == 1 ? Col::socsec3 : Col::socsec2;
}

Col pensionShown(std::int64_t clientEnableTaxes)
{
    return clientEnableTaxes == 1 ? Col::pension3 : Col::pension2;
}

const std::array<Col, TotalsColumnCount>& totalsColumns()
{
    static constexpr std::array<Col, TotalsColumnCount> columns = {
        Col::rmd0,
        Col::rmd0_Tax,
        Col::rmd1,
        Col::rmd1_Tax,
        Col::infusionsGross0,
        Col::infusionsGross3,
        Col::infusionsGross1,
        Col::infusionsGross2,
        Col::infusionsGross4,
        Col::infusions0,
        Col::infusions3,
        Col::infusions1,
        Col::infusions2,
        Col::infusions4,
        Col::infusionsTaxFree,
        Col::infusions4_Tax,
        Col::expenses0,
        Col::expenses1,
        Col::expenses2,
        Col::rigoal,
        Col::rigoal2,
        Col::tdQGrowth,
        Col::tdNQGrowth_PreCap,
        Col::tdNQGrowth_MaxCap,
        Col::tdNQGrowth,
        Col::tdGrowth,
        Col::taxGrowth,
        Col::taxBal2_Tax,
        Col::tfGrowth,
        Col::totalGrowth,
        Col::tdQContrib,
        Col::tdNQContrib,
        Col::tdContrib,
        Col::taxContrib,
        Col::tfContrib,
        Col::totalContrib,
        Col::socsecTax,
        Col::socsec3,
        Col::pension2,
        Col::pension2_Tax,
        Col::pension3,
        Col::tdBalQ2_Tax,
        Col::tdBalNQ2_Tax,
        Col::deficit,
        Col::penalty,
        Col::totalTaxes,
        Col::incGrowth,
        Col::incPrinc,
    };
    return columns;
}

std::int64_t shownYears(const ProjectionTable& table, const ColumnDictionary& columns, std::int64_t endAge)
{
    const std::int64_t* year = columns.find(QString::fromLatin1(columnKey(Col::year)));
    const std::int64_t* age0 = columns.find(QString::fromLatin1(columnKey(Col::age0)));
    if (!year || !age0 || !table.contains(0, std::max(*year, *age0)))
        return 0;
    // A row the run did not fill holds 0 throughout: it has no calendar year.
    const auto end = static_cast<double>(endAge);
    std::int64_t years = 0;
    while (years < table.lastRow() && table.value(years + 1, *year) != 0 && table.value(years + 1, *age0) <= end)
        ++years;
    return years;
}

double columnTotal(const ProjectionTable& table, std::int64_t column, bool retiredYearsOnly, const TotalsRows& rows)
{
    // A plan whose people have no age counts rows from age 0, one past the
    // rows the run filled: a total never reads beyond the table.
    const std::int64_t last = std::min(rows.lastRow, table.lastRow());
    double sum = 0;
    for (std::int64_t r = std::max<std::int64_t>(rows.firstRow, 0); r <= last; ++r) {
        const double age0 = table.value(r, rows.age0Column);
        if (age0 > rows.endAge)
            break;
        if (retiredYearsOnly) {
            if (age0 < rows.clientRetAge)
                continue;
            if (rows.age1Column >= 0 && table.value(r, rows.age1Column) < rows.spouseRetAge)
                continue;
        }
        sum += roundHalfAwayFromZero(table.value(r, column), 0);
    }
    return sum;
}

} // namespace calc
