#pragma once

#include "platform/Currency.h"

#include <QString>

#include <optional>

namespace tools {

// The paycheck tax-savings calculator's members and arithmetic. It reads the
// open plan at opening and writes nothing back.
class PaycheckTaxSavingsCalc
{
public:
    Currency tmpIncome; // annual income
    double tmpAnnualContrib = 0; // annual contribution in dollars
    double tmpAnnualContribPercentage = 0; // of the income, 6 means 6 %
    double tmpFedTaxes = 0; // federal bracket in percent
    double tmpStateTaxes = 0; // state/local bracket in percent
    double tmpPerPaycheckContrib = 0;

    // The texts the opening gives the entry fields' SetValue.
    struct Opening
    {
        QString income;
        QString contribution;
        QString percentage;
        QString federal;
        QString state;
    };
    // Fills the members from the client, setting and plan records and the
    // aggregate record, as the opening does; NilObjectException when one is missing.
    Opening fillFromPlan();

    // The three results, formatted "\$#,##0.00".
    struct Results
    {
        QString perPaycheckContribution;
        QString annualTaxSavings;
        QString perPaycheckTaxSavings;
    };
    // Computes the results for the pay frequency text of the combo box.
    Results recalcPaycheck(const QString& frequency);

    // The percentage the contribution makes of the income, as text for the
    // percentage field; none for an income of 0, which has no percentage
    // (the field keeps what it holds).
    std::optional<QString> contributionPercentage() const;
    // A new percentage: the dollar contribution follows it. The text for the dollar field.
    QString contributionForPercentage(double percentage);

    // A typed income as money; an amount too large to hold keeps the income as it was.
    void takeIncome(double income);
};

} // namespace tools
