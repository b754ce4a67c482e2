/*
 * Builds, in memory, the column values of one couple's client file, section by section, and
 * returns them by value, so each call gives a plan the caller may change. The plan, client and
 * spouse rows are written out directly. Three local lambdas then turn positional arguments into
 * named columns for the investment, liability, expense and infusion rows.
 */
#pragma once

// The household whose client file the detailed report's table sections and
// layout are printed from.

#include "print_reports_fixture.h"

namespace print_testing {

// The household of the investments, liabilities, net worth, expenses and
// infusions sections: Cy (62) and Di (60), both retiring at 65.
inline testing_support::ClientFilePlan householdPlan()
{
    using testing_support::Columns;
    testing_support::ClientFilePlan p;
    // whole() stores a 64-bit integer, while the amounts and rates below pass through double
    // parameters: a balance written as 250000 is still stored as a double.
    p.plan = { { "EndIllustrationAge", whole(95) }, { "RetGoal", whole(60000) } };
    p.client = { { "FirstName", Variant(QStringLiteral("Cy")) },
        { "ClientFullName", Variant(QStringLiteral("Cy and Di Lund")) },
        { "BirthYear", whole(1964) },
        { "Birthmonth", whole(1) },
        { "Birthday", whole(10) },
        { "RetAge", whole(65) },
        { "JobIncome", whole(90000) } };
    // The spouse's row has no ClientFullName; the client's row carries the name for both.
    p.spouse = { { "FirstName", Variant(QStringLiteral("Di")) },
        { "BirthYear", whole(1966) },
        { "Birthmonth", whole(1) },
        { "Birthday", whole(10) },
        { "RetAge", whole(65) },
        { "JobIncome", whole(50000) } };
    // The last two arguments have defaults, so a row that sets useIt must also spell out useFor,
    // as "Closed savings" does with 0 and false.
    auto investment = [](const char* description,
                          double balance,
                          double pre,
                          double ret,
                          qint64 taxType,
                          qint64 owner,
                          qint64 useFor = 0,
                          bool useIt = true) {
        return Columns { { "Description", Variant(QString::fromUtf8(description)) },
            { "BalanceStart", Variant(balance) },
            { "PreReturn", Variant(pre) },
            { "RetReturn", Variant(ret) },
            { "TaxType", whole(taxType) },
            { "Owner", whole(owner) },
            { "UseFor", whole(useFor) },
            { "UseIt", Variant(useIt) } };
    };
    // TaxType 0 to 3 and Owner 0 to 2 each occur at least once. The balances with UseIt true add
    // up to 730000.40; "Closed savings" would make it 739000.40.
    p.investments = { investment("Cy 401(k)", 250000, 6.5, 5, 0, 0),
        investment("Joint brokerage account held at the credit union for the grandchildren's education and the "
                   "couple's travel in their first years of retirement",
            80000.40,
            5,
            4,
            1,
            2),
        investment("Di Roth IRA", 40000, 7, 5, 2, 1),
        investment("Di annuity", 60000, 4, 3, 3, 1),
        investment("Home", 300000, 0, 0, 1, 2, 1),
        investment("Closed savings", 9000, 2, 2, 1, 0, 0, false),
        investment("Empty account", 0, 3, 3, 1, 0) };
    auto liability = [](const char* description, double amount, double apr, double payment, bool useIt = true) {
        return Columns { { "Description", Variant(QString::fromUtf8(description)) },
            { "Amount", Variant(amount) },
            { "APR", Variant(apr) },
            { "Payment", Variant(payment) },
            { "UseIt", Variant(useIt) } };
    };
    // The amounts with UseIt true add up to 162000.60, and the boat loan would add 8000. "Store
    // card" keeps a payment of 100 on an amount of 0.
    p.liabilities = { liability("Mortgage", 150000.60, 4.5, 1200),
        liability("Car loan", 12000, 6.9, 350),
        liability("Store card", 0, 19.9, 100),
        liability("Boat loan", 8000, 7, 200, false) };
    // Expenses and infusions share these columns. UseIt is fixed at true, so a row that is
    // switched off needs a further parameter.
    auto item = [](const char* description,
                    double value,
                    double return1,
                    qint64 startAge,
                    qint64 duration,
                    double return2,
                    qint64 taxType,
                    double taxRate) {
        return Columns { { "Description", Variant(QString::fromUtf8(description)) },
            { "Value", Variant(value) },
            { "Return1", Variant(return1) },
            { "StartAge", whole(startAge) },
            { "Duration", whole(duration) },
            { "Return2", Variant(return2) },
            { "TaxType", whole(taxType) },
            { "TaxRate", Variant(taxRate) },
            { "UseIt", Variant(true) } };
    };
    p.expenses = { item("New roof", 15000, 3, 66, 1, 3, 1, 0), item("Travel", 8000, 0, 65, 10, 2.5, 0, 0) };
    // Read by position, "Inheritance" has Value 50000, Return1 0, StartAge 70, Duration 1, Return2
    // 2, TaxType 3 and TaxRate 25.
    p.infusions = { item("Inheritance", 50000, 0, 70, 1, 2, 3, 25), item("Cabin sale", 120000, 4, 68, 1, 0, 1, 15) };
    return p;
}

} // namespace print_testing
