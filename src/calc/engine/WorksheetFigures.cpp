#include "calc/engine/WorksheetFigures.h"

#include "platform/Currency.h"
#include "platform/NumberFormat.h"

#include <algorithm>
#include <cmath>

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

QString dollarText(double amount)
{
    // Whole dollars beyond 15 digits, and values that are no numbers, go
    // the general way.
    if (!std::isfinite(amount) || std::abs(amount) >= 1e15)
        return NumberFormat::format(amount, DollarMask);
    const auto whole = static_cast<std::int64_t>(roundHalfAwayFromZero(amount, 0));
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
