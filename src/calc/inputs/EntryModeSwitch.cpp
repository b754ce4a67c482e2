/*
 * Converts yearly contribution and match amounts between dollars and percent of job income, driven
 * by a table with one row per pair of modes. A switch takes each old amount from the field's
 * number or from its slot in the plan's aggregate, converts it at that person's pay, writes it to
 * the slot and copies the slot to the person's record. The field texts are then made from the
 * slots. The loss test uses the same lookup of old amounts without writing to the slots, so it
 * must be asked before the switch, while fields and slots still hold the old unit.
 */
#include "calc/inputs/EntryModeSwitch.h"

#include "calc/inputs/ContribConversion.h"
#include "calc/inputs/FieldEntries.h"
#include "calc/inputs/OpenPlan.h"
#include "data/qvGlobals.h"
#include "platform/Exceptions.h"

#include <cmath>

namespace calc::inputs {

namespace qv = qvGlobalFunctions;

namespace {

const QString kContrib = QStringLiteral("Contrib");

// A missing client is an error, while a missing spouse comes back as null, so callers need to test
// the result only for the spouse.
std::shared_ptr<Client> personRecord(int person)
{
    if (person == 0 && !qv::gClient)
        throw NilObjectException(QStringLiteral("The plan has no client record."));
    return person == 0 ? qv::gClient : qv::gSpouse;
}

// The slot an amount of a person is held in, read and written.
double slotOf(const PairAmount& amount, int person)
{
    mainRec& aggregate = planAggregate();
    const auto p = static_cast<std::size_t>(person);
    // A null group marks the match, which has no account entry; it has to be caught before the
    // member pointer is applied below.
    if (!amount.group)
        return aggregate.Match[p];
    const auto& entry = (aggregate.*amount.group)[p];
    if (!entry)
        throw NilObjectException(QStringLiteral("The aggregate record has no account entry for the person."));
    return entry->GetColumn(kContrib).toDouble();
}

void setSlot(const PairAmount& amount, int person, double value)
{
    mainRec& aggregate = planAggregate();
    const auto p = static_cast<std::size_t>(person);
    if (!amount.group) {
        aggregate.Match[p] = value;
        return;
    }
    const auto& entry = (aggregate.*amount.group)[p];
    if (!entry)
        throw NilObjectException(QStringLiteral("The aggregate record has no account entry for the person."));
    entry->SetColumn(kContrib, Variant(value));
}

double payOf(int person)
{
    return planAggregate().JobIncome[static_cast<std::size_t>(person)].toDouble();
}

// The amount a switch starts from for a person: the amount the field's
// number stands for (the plan's unrounded amount while the field shows it);
// the slot for a person whose amounts the already-retired mode keeps.
double oldAmount(const EntryModeRow& row,
    const PairAmount& amount,
    bool toDollars,
    int person,
    const EnteredNumber& entered,
    const KeptByMode& kept)
{
    // The spouse condition holds only on the way to dollars; on the way to percent the spouse's
    // field counts just as the client's does.
    if (kept[static_cast<std::size_t>(person)] || (toDollars && person == 1 && row.spouseToDollars == Source::Slot))
        return slotOf(amount, person);
    const QString field = personField(amount.field, person);
    return amountShown(fieldEntry(field), entered(field), !toDollars);
}

// The amount in the new unit. A pay of 0 or below is no pay, in both
// directions: the amount becomes 0 (a negative pay would turn it negative).
double converted(const EntryModeRow& row, bool toDollars, double old, double pay)
{
    // The negated comparison also catches a pay that is not a number, and it keeps a zero pay out
    // of the division below.
    if (!(pay > 0.0))
        return 0.0;
    // With a pay of 80000, 6.25 percent becomes 6.25 / 100 * 80000 = 5000 dollars; the other way,
    // 5000 / 80000 * 100 gives 6.25.
    if (toDollars)
        return old / 100.0 * pay;
    const double percent = old / pay * 100.0;
    // Cut down to hundredths as decimals are: a quotient such as 7.25 that
    // binary arithmetic gives as 7.2499999… is not cut to 7.24.
    constexpr double kNoise = 1e-7;
    // For 5000 dollars at a pay of 90000 the percentage is 5.5555…; times 100 and floored it is
    // 555, so 5.55 is kept. A cut percentage converts back to 4995 dollars, not 5000.
    return row.cutToHundredths ? std::floor(percent * 100.0 + kNoise) / 100.0 : percent;
}

} // namespace

QString personField(const char* clientName, int person)
{
    const QString name = QString::fromLatin1(clientName);
    return person == 0 ? name : name + QLatin1Char('1');
}

const std::vector<EntryModeRow>& entryModeRows()
{
    using S = Source;
    using A = AbsentSpouse;
    // Built on first use and not changed afterwards, so the references that entryModeRow hands out
    // stay valid. The match row lists no tax types, so its switch converts no investment rows.
    static const std::vector<EntryModeRow> rows = {
        { EntryPair::TaxDeferred,
            "ContribDP",
            "menContribDollar",
            "menContribPercent",
            { { "txtTaxDeferredContrib", &mainRec::TaxDeferredQ, "TaxDeferredQ_Contrib" },
                { "txtTaxDefNQContrib", &mainRec::TaxDeferredNQ, "TaxDeferredNQ_Contrib" } },
            { 0, 3 },
            S::Slot,
            false,
            A::Zeroed,
            A::Zeroed },
        { EntryPair::Match,
            "MatchDP",
            "menMatchDollar",
            "menMatchPercent",
            { { "txtMatch", nullptr, "TaxDeferredQ_Match" } },
            {},
            S::Field,
            false,
            A::Unchanged,
            A::Zeroed },
        { EntryPair::Taxable,
            "TaxContribDP",
            "menTaxDollar",
            "menTaxPercent",
            { { "txtTaxContrib", &mainRec::Taxable, "Taxable_Contrib" } },
            { 1 },
            S::Field,
            true,
            A::Unchanged,
            A::Unchanged },
        { EntryPair::TaxFree,
            "TaxFreeContribDP",
            "menTaxFreeDollar",
            "menTaxFreePercent",
            { { "txtTaxFreeContrib", &mainRec::TaxFree, "TaxFree_Contrib" } },
            { 2 },
            S::Field,
            false,
            A::Unchanged,
            A::Unchanged },
    };
    return rows;
}

const EntryModeRow& entryModeRow(EntryPair pair)
{
    for (const auto& row : entryModeRows()) {
        if (row.pair == pair)
            return row;
    }
    throw InvalidArgumentException(QStringLiteral("No such entry mode."));
}

bool switchLosesAmountsForWantOfPay(
    EntryPair pair, bool toDollars, const EnteredNumber& entered, const KeptByMode& kept)
{
    const EntryModeRow& row = entryModeRow(pair);
    for (const std::int64_t taxType : row.taxTypes) {
        if (investmentContribsNeedPay(taxType))
            return true;
    }
    for (int person : { 0, 1 }) {
        // An absent spouse is passed over, even where the switch would set that spouse's slots to
        // 0. A person with pay cannot lose an amount for want of it.
        if (!personRecord(person) || payOf(person) > 0.0)
            continue;
        for (const PairAmount& amount : row.amounts) {
            if (oldAmount(row, amount, toDollars, person, entered, kept) != 0.0)
                return true;
        }
    }
    return false;
}

std::vector<FieldText> switchEntryMode(
    EntryPair pair, bool toDollars, const EnteredNumber& entered, const KeptByMode& kept)
{
    const EntryModeRow& row = entryModeRow(pair);
    planSettings().SetColumn(
        QString::fromLatin1(row.settingColumn), Variant(toDollars ? QStringLiteral("DOL") : QStringLiteral("PER")));
    for (const std::int64_t taxType : row.taxTypes)
        ConvertInvestmentContribs(taxType, toDollars);

    // Each slot is read just before it is replaced: the tax-deferred
    // spouse's amount to dollars starts from its own slot.
    const AbsentSpouse absent = toDollars ? row.absentToDollars : row.absentToPercent;
    for (const PairAmount& amount : row.amounts) {
        for (int person : { 0, 1 }) {
            const std::shared_ptr<Client> record = personRecord(person);
            // Only the spouse can be missing here. Under Unchanged the slot keeps its number
            // although the unit changes, and the texts below show that number in the new format.
            if (!record) {
                if (absent == AbsentSpouse::Zeroed)
                    setSlot(amount, person, 0.0);
                continue;
            }
            const double old = oldAmount(row, amount, toDollars, person, entered, kept);
            setSlot(amount, person, converted(row, toDollars, old, payOf(person)));
            // The column is filled from the slot just written, so record and aggregate hold the
            // same amount; rounding for display happens only in the texts.
            record->SetColumn(QString::fromLatin1(amount.column), Variant(slotOf(amount, person)));
        }
    }

    std::vector<FieldText> texts;
    for (const PairAmount& amount : row.amounts) {
        for (int person : { 0, 1 })
            texts.push_back({ personField(amount.field, person), contributionText(slotOf(amount, person), toDollars) });
    }
    return texts;
}

} // namespace calc::inputs
