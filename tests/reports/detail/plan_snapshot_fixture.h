/*
 * Builds a two-person plan in memory and reads finished pages back in a form that tests can
 * compare. A test takes the snapshot, changes the fields it is about, builds a report from it and
 * passes the resulting page to the lookups. Both lookups go through one function that copies the
 * page's text items in the order they were added. The expected rows in the tests are worked out
 * from the values set here, so a changed value changes those rows too.
 */
#pragma once

#include "platform/report/Document.h"
#include "reports/ReportSnapshot.h"
#include "reports/detail/rptDetailReport.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace plan_fixture {

// A couple's plan as the report's snapshot holds it: Ann (client) and Bob.
inline ReportSnapshot coupleSnapshot()
{
    ReportSnapshot s;
    // Amounts come as numbers, as plain text, as text with a dollar sign and as an empty string,
    // which the page shows as $0. The two tax-deferred balances are summed, 100000 + 25000 =
    // $125,000, and so are the two contributions, 6 + 2 = 8.0%.
    s.client.setTable(QStringLiteral("Client"))
        .set(QStringLiteral("FirstName"), QStringLiteral("Ann"))
        .set(QStringLiteral("ClientFullName"), QStringLiteral("Ann and Bob Marsh"))
        .set(QStringLiteral("RetAge"), std::int64_t(65))
        .set(QStringLiteral("JobIncome"), 85000.0)
        .set(QStringLiteral("RaisePercent"), 3.0)
        .set(QStringLiteral("TaxDeferredQ_BalanceStart"), QStringLiteral("100000"))
        .set(QStringLiteral("TaxDeferredNQ_BalanceStart"), QStringLiteral("$25,000"))
        .set(QStringLiteral("Taxable_BalanceStart"), 1234567.6)
        .set(QStringLiteral("TaxFree_BalanceStart"), QString())
        .set(QStringLiteral("TaxDeferredQ_Contrib"), QStringLiteral("6"))
        .set(QStringLiteral("TaxDeferredNQ_Contrib"), QStringLiteral("2"))
        .set(QStringLiteral("Taxable_Contrib"), QStringLiteral("5000"))
        .set(QStringLiteral("TaxFree_Contrib"), QStringLiteral("1500"))
        .set(QStringLiteral("TaxDeferredQ_Match"), 50.0)
        .set(QStringLiteral("TaxDeferredQ_Return"), 7.0)
        .set(QStringLiteral("TaxDeferredQ_RetReturn"), 0.0)
        .set(QStringLiteral("Taxable_Return"), -2.0)
        .set(QStringLiteral("Taxable_RetReturn"), 2.5)
        .set(QStringLiteral("TaxFree_Return"), 0.5)
        .set(QStringLiteral("TaxFree_RetReturn"), 6.0);
    // The copy must follow the client's last value. Fields not replaced below, such as the
    // contributions, the match and the returns, stay equal to the client's.
    s.spouse = s.client;
    s.spouse.set(QStringLiteral("FirstName"), QStringLiteral("Bob"))
        .set(QStringLiteral("RetAge"), std::int64_t(62))
        .set(QStringLiteral("JobIncome"), -1200.0)
        .set(QStringLiteral("RaisePercent"), 0.5)
        .set(QStringLiteral("TaxDeferredQ_BalanceStart"), QStringLiteral("-500"))
        .set(QStringLiteral("TaxDeferredNQ_BalanceStart"), QStringLiteral("0"));
    // The mode decides whether a contribution prints as a percent or in dollars. The lower-case
    // "do" counts as dollars: the taxable 5000 prints as $5,000.
    s.settings.setTable(QStringLiteral("Setting"))
        .set(QStringLiteral("ContribDP"), QStringLiteral("PER"))
        .set(QStringLiteral("MatchDP"), QStringLiteral("PER"))
        .set(QStringLiteral("TaxContribDP"), QStringLiteral("do"))
        .set(QStringLiteral("TaxFreeContribDP"), QStringLiteral("DOL"));
    s.socSec0.setTable(QStringLiteral("SocSec"))
        .set(QStringLiteral("AnnualStart"), 24000.0)
        .set(QStringLiteral("StartAge"), std::int64_t(67))
        .set(QStringLiteral("COLA"), 2.5);
    // A record of zeros is not the same as an empty record: this one prints $0, 00 and .0%, while
    // an empty one in a couple's plan makes the page builder throw.
    s.socSec1.setTable(QStringLiteral("SocSec"))
        .set(QStringLiteral("AnnualStart"), 0.0)
        .set(QStringLiteral("StartAge"), std::int64_t(0))
        .set(QStringLiteral("COLA"), 0.0);
    s.pension0.setTable(QStringLiteral("Pension"))
        .set(QStringLiteral("AnnualStart"), 12000.0)
        .set(QStringLiteral("StartAge"), std::int64_t(100))
        .set(QStringLiteral("COLA_Before"), 1.0)
        .set(QStringLiteral("COLA_After"), 2.0)
        .set(QStringLiteral("OptionBefore"), std::int64_t(0))
        .set(QStringLiteral("OptionAfter"), std::int64_t(0));
    s.pension1 = s.pension0;
    s.plan.setTable(QStringLiteral("Plan"))
        .set(QStringLiteral("RetGoal"), 35000.0)
        .set(QStringLiteral("Inflation"), 3.0)
        .set(QStringLiteral("TaxesBefore_Federal"), 20.0)
        .set(QStringLiteral("TaxesBefore_StateLocal"), 0.0)
        .set(QStringLiteral("TaxesBefore_Effective"), 20.0)
        .set(QStringLiteral("TaxesAfter_Federal"), 15.0)
        .set(QStringLiteral("TaxesAfter_StateLocal"), 4.0)
        .set(QStringLiteral("TaxesAfter_Effective"), 18.5);
    // These ages are tested against "RetAge", while the ones in qvAge are printed. Bob's 62 equals
    // his retirement age, so his contributions show "N/A"; Ann's 7 is below 65.
    s.gAge = { 7, 62 };
    s.qvAge = std::array<qint64, 2> { 7, 62 };
    s.ClientFullName = QStringLiteral("Ann and Bob Marsh");
    return s;
}

// A text item of a page as the tests compare it.
struct Placed
{
    QString text;
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
    BKS_Shorts::StyleSetPtr style;
};

// Items of other kinds, such as lines and images, are skipped. The result is a copy, so it can
// outlive the page.
inline std::vector<Placed> placedTexts(const BKS_Shorts::Page& page)
{
    std::vector<Placed> texts;
    for (const BKS_Shorts::ItemPtr& item : page.Items())
        if (auto t = std::dynamic_pointer_cast<BKS_Shorts::TextItem>(item))
            texts.push_back({ t->Text, t->Left, t->Top, t->Width, t->Height, t->Style });
    return texts;
}

// The texts standing on one line (top), left to right as appended.
inline QStringList lineAt(const BKS_Shorts::Page& page, double top)
{
    // The tops are compared exactly, so an item a fraction of a point off the line is left out. An
    // empty list means that no text starts there.
    QStringList line;
    for (const Placed& p : placedTexts(page))
        if (p.top == top)
            line << p.text;
    return line;
}

// The first text item with the text at or below a top.
inline std::optional<Placed> find(const BKS_Shorts::Page& page, const QString& text, double from = 0)
{
    // The whole text must match, including letter case and leading blanks, as in " - Federal
    // Marginal Rate:".
    for (const Placed& p : placedTexts(page))
        if (p.text == text && p.top >= from)
            return p;
    return std::nullopt;
}

} // namespace plan_fixture
