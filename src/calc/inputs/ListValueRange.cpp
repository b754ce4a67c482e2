#include "calc/inputs/ListValueRange.h"

#include "data/qvGlobals.h"
#include "platform/Currency.h"
#include "platform/Seams.h"

#include <QLocale>

#include <algorithm>

#include <span>

namespace calc::inputs {

namespace qv = qvGlobalFunctions;

namespace {

// A record column the user types a number into, by the heading of its column
// in the window.
struct TypedNumber
{
    const char* column;
    const char* caption;
};

constexpr TypedNumber kInvestmentNumbers[] = {
    { "BalanceStart", "Current Estimated Dollar Value" },
    { "Contrib", "Annual Contribution" },
    { "PreReturn", "Estimated Annual Return BEFORE Retirement" },
    { "RetReturn", "Estimated Annual Return AFTER Retirement" },
};
constexpr TypedNumber kExpenseNumbers[] = {
    { "Value", "Current Annual Estimated Dollar Value" },
    { "Return1", "Estimated Inflation Rate BEFORE Start Age" },
    { "Return2", "Estimated Inflation Rate AFTER Start Age" },
};
constexpr TypedNumber kInfusionNumbers[] = {
    { "Value", "Current Annual Estimated Dollar Value" },
    { "Return1", "Estimated Growth Rate BEFORE Start Age" },
    { "Return2", "Estimated Growth Rate AFTER Start Age" },
    { "TaxRate", "Tax Rate to Apply" },
};
constexpr TypedNumber kLiabilityNumbers[] = {
    { "Amount", "Current Estimated Dollar Amount" },
    { "APR", "APR" },
    { "Payment", "Monthly Payment" },
};

struct ListKind
{
    const char* table;
    const char* window;
    const char* recordKind;
    bool projected;
    std::span<const TypedNumber> numbers;
};

constexpr ListKind kLists[] = {
    { "Investment", "Assets & Investments", "investment", true, kInvestmentNumbers },
    { "Expense", "Special Expenses", "special expense", true, kExpenseNumbers },
    { "Infusion", "Cash Infusions", "cash infusion", true, kInfusionNumbers },
    { "Liability", "Liabilities", "liability", false, kLiabilityNumbers },
};

const ListKind* kindOf(const Storm::DBObject& record)
{
    const QString table = record.TableName();
    for (const ListKind& kind : kLists)
        if (table.compare(QLatin1String(kind.table), Qt::CaseInsensitive) == 0)
            return &kind;
    return nullptr;
}

bool unheld(const Storm::DBObject& record, const TypedNumber& number)
{
    const QString column = QLatin1String(number.column);
    return record.HasColumn(column) && !Currency::holds(record.GetColumn(column).toDouble());
}

// The first typed number of the record that cannot be held, or none.
const TypedNumber* firstUnheld(const Storm::DBObject& record, const ListKind& kind)
{
    const auto found = std::find_if(
        kind.numbers.begin(), kind.numbers.end(), [&](const TypedNumber& n) { return unheld(record, n); });
    return found == kind.numbers.end() ? nullptr : &*found;
}

int countUnheld(const Storm::DBObject& record, const ListKind& kind)
{
    return static_cast<int>(std::count_if(
        kind.numbers.begin(), kind.numbers.end(), [&](const TypedNumber& n) { return unheld(record, n); }));
}

} // namespace

bool holdsItsNumbers(const Storm::DBObject& record)
{
    const ListKind* kind = kindOf(record);
    return !kind || !firstUnheld(record, *kind);
}

std::optional<ListValueOutOfRange> firstListValueOutOfRange()
{
    std::optional<ListValueOutOfRange> first;
    int count = 0;
    const auto visit = [&](const auto& list) {
        int row = 0;
        for (const auto& record : list) {
            ++row;
            const ListKind* kind = record ? kindOf(*record) : nullptr;
            if (!kind)
                continue;
            count += countUnheld(*record, *kind);
            const TypedNumber* number = firstUnheld(*record, *kind);
            if (!number || first)
                continue;
            first = ListValueOutOfRange { QLatin1String(kind->window),
                QLatin1String(kind->recordKind),
                QLatin1String(number->caption),
                record->HasColumn(QStringLiteral("Description"))
                    ? record->GetColumn(QStringLiteral("Description")).toString().simplified()
                    : QString(),
                row,
                kind->projected };
        }
    };
    visit(qv::gInvestments);
    visit(qv::gExpenses);
    visit(qv::gInfusions);
    visit(qv::gLiabilities);
    if (first)
        first->others = count - 1;
    return first;
}

QString outOfRangeReason()
{
    // Grouped in whole units, exactly: the largest amount is no rounding case.
    QLocale grouped = QLocale::c();
    grouped.setNumberOptions(QLocale::DefaultNumberOptions);
    return QStringLiteral("the program holds no amount, rate or total larger than ")
        + grouped.toString(static_cast<qint64>(Currency::MaxMagnitude));
}

QString listValueOutOfRangeText(const ListValueOutOfRange& value)
{
    // Short enough for the program's message box, which does not grow.
    const QString record = value.description.isEmpty()
        ? QStringLiteral("the %1 in row %2").arg(value.recordKind).arg(value.row)
        : QStringLiteral("the %1 \"%2\" (row %3)").arg(value.recordKind, value.description).arg(value.row);
    const QString named = QStringLiteral("The value of \"%1\" of %2 is out of range").arg(value.caption, record);
    if (value.others == 1)
        return named
            + QStringLiteral(", and so is one more value of the plan's lists. The projection leaves such rows out "
                             "until they are corrected.");
    if (value.others > 1)
        return named
            + QStringLiteral(", and so are %1 more values of the plan's lists. The projection leaves such rows out "
                             "until they are corrected.")
                  .arg(value.others);
    if (value.projected)
        return named
            + QStringLiteral(". The projection leaves the row out until it is corrected in %1.").arg(value.window);
    return named + QStringLiteral(". Correct it in %1.").arg(value.window);
}

void tellListValuesOutOfRange()
{
    if (const auto value = firstListValueOutOfRange())
        platform::presenter().newMsgBox(QStringLiteral("Value Out of Range"), listValueOutOfRangeText(*value));
}

} // namespace calc::inputs
