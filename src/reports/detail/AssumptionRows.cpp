/*
 * Builds the assumptions page from one ordered table of rows, so wording, data source and number
 * format live in the table and geometry lives in the placing loop. placeAssumptions walks the
 * table once, moving a running y down before each row after the first, and branches on the row's
 * kind to choose columns and styles. Person values pass through personValueIn and plan values
 * through planValue, and both finish in the shared number masks. Records are checked for null only
 * when a row needs them, so a missing one raises partway through the page.
 */
#include "reports/detail/AssumptionRows.h"

#include "platform/Currency.h"
#include "platform/Exceptions.h"
#include "platform/NumberFormat.h"

#include <algorithm>
#include <cmath>

using namespace BKS_Shorts;

namespace assumptions {

namespace {

const QString AgeMask = QStringLiteral("00");
const QString MoneyMask = QStringLiteral("-\\$###,###,###0");
const QString RateMask = QStringLiteral("-#.0%");

// Rows step 10 points; a section heading stands 18 below the row before it.
constexpr qint64 RowStep = 10;
constexpr qint64 SectionStep = 18;

// The person columns, from the label column: the client's and the spouse's
// in the couple layout, the client's (and every plan value's) in the single one.
constexpr qint64 CoupleClientColumn = 230;
// Plan rows use this column in the couple layout too, where 270 falls between the person columns
// at 230 and 320.
constexpr qint64 SingleClientColumn = 270;
constexpr qint64 SpouseColumn = 320;
// Taller than RowStep, so the boxes of neighbouring rows overlap by 2 points.
constexpr double ItemHeight = 12;
// Ends 30 points short of the nearest value column (230). It also caps the width of a first name.
constexpr double LabelWidth = 200;
// The client's first name ends this far before the spouse's column.
constexpr double NameGap = 6;

// With single left empty, text is printed in both layouts.
AssumptionRow heading(const QString& text, const QString& single = {})
{
    return { .kind = LineKind::Heading, .text = text, .otherText = single };
}

// The current-age row passes an empty column name, which is never looked up: personValueIn answers
// that source before it touches a record.
AssumptionRow personal(const QString& label, Source source, const QString& column, Pattern pattern)
{
    return { .kind = LineKind::PersonRow,
        .text = label,
        .source = source,
        .columns = { column },
        .pattern = pattern,
        .valueWidth = 100 };
}

// Leaves read at Number, so only the first column counts; a row that must add columns needs
// Read::Amount.
AssumptionRow row(const QString& label, Source source, const QStringList& columns, Pattern pattern)
{
    return { .kind = LineKind::PersonRow, .text = label, .source = source, .columns = columns, .pattern = pattern };
}

// Has no mode column, so the amount is always written as money. Two columns, such as the qualified
// and non-qualified balances, print as one total.
AssumptionRow balance(const QStringList& columns)
{
    return { .kind = LineKind::PersonRow,
        .text = QStringLiteral("Current Balance:"),
        .source = Source::Client,
        .columns = columns,
        .pattern = Pattern::Money,
        .read = Read::Amount };
}

// The mode column decides whether the sum is written as dollars or as a percent, and the row turns
// to "N/A" at retirement age.
AssumptionRow contribution(const QStringList& columns, const QString& mode)
{
    return { .kind = LineKind::PersonRow,
        .text = QStringLiteral("Annual Contribution:"),
        .source = Source::Client,
        .columns = columns,
        .pattern = Pattern::Money,
        .read = Read::Amount,
        .modeColumn = mode,
        .notApplicable = true };
}

AssumptionRow returns(const QString& label, const QString& column)
{
    return row(label, Source::Client, { column }, Pattern::Rate);
}

// The order of the two columns matters: placeAssumptions asks for index 0 under "Before:" and
// index 1 under "During".
AssumptionRow taxRow(const QString& label, const QString& before, const QString& during)
{
    return { .kind = LineKind::TaxRow,
        .text = label,
        .source = Source::Plan,
        .columns = { before, during },
        .pattern = Pattern::Rate };
}

// Turns a null record pointer into an exception at the point of use, so callers can dereference
// the result without a test of their own.
const RecordCopy& record(const RecordCopy* copy)
{
    if (!copy)
        throw NilObjectException(QStringLiteral("A plan record the assumptions page reads is missing."));
    return *copy;
}

// None, CurrentAge and Plan have no person record and end in the throw, so a person row given one
// of them fails instead of printing a wrong value.
const RecordCopy& sourceRecord(Source source, const AssumptionPerson& person)
{
    switch (source) {
    case Source::Client:
        return record(person.client);
    case Source::SocSec:
        return record(person.socSec);
    case Source::Pension:
        return record(person.pension);
    default:
        break;
    }
    throw InvalidArgumentException(QStringLiteral("The row reads no person record."));
}

QString written(double value, Pattern pattern)
{
    switch (pattern) {
    case Pattern::Age:
        return NumberFormat::format(value, AgeMask);
    case Pattern::Money:
        return NumberFormat::format(value, MoneyMask);
    case Pattern::Rate:
        return NumberFormat::format(value / 100.0, RateMask);
    }
    // Reached only by a value outside the three enumerators; the result is then a null string.
    return {};
}

// Dollars when the entry mode's first two letters are "do" in any case.
bool dollarsMode(const RecordCopy& settings, const QString& column)
{
    // "Dollars" and "do" both match; an empty entry or a lone "D" does not and is taken as
    // percent.
    return settings.text(column).left(2).compare(QLatin1String("DO"), Qt::CaseInsensitive) == 0;
}

// dollars has three states: unset for a row without a mode column, true for dollars and false for
// percent. The caller looks the mode up, which lets one lookup serve both persons.
QString personValueIn(const AssumptionRow& row, const AssumptionPerson& person, std::optional<bool> dollars)
{
    if (row.source == Source::CurrentAge) {
        if (!person.currentAge)
            throw NilObjectException(QStringLiteral("The plan's current ages are missing."));
        return written(static_cast<double>(*person.currentAge), Pattern::Age);
    }
    const RecordCopy& source = sourceRecord(row.source, person);
    // Tests person.age, not the printed currentAge. The bound is inclusive: with RetAge 65, age 64
    // prints the amount and age 65 prints "N/A". RetAge is read from the row's own source, so the
    // flag suits rows whose record has that column, as the Client rows here do.
    if (row.notApplicable && person.age >= source.integer(QStringLiteral("RetAge")))
        return QStringLiteral("N/A");

    // Unset counts as dollars, which keeps the row's own pattern; only an explicit percent mode
    // replaces it with Rate.
    const Pattern pattern = dollars.value_or(true) ? row.pattern : Pattern::Rate;
    if (row.read == Read::Number)
        return written(source.number(row.columns.value(0)), pattern);

    // Amounts read as text are summed, then held as a Currency amount; a
    // percent of pay is divided by 100 in that fixed point before it is written.
    double sum = 0;
    // In percent mode the percents are added as well: 4 and 2 give 6, written from 0.06.
    for (const QString& column : row.columns)
        sum += source.parsed(column);
    const Currency amount = Currency::fromDouble(sum);
    if (pattern == Pattern::Rate)
        return NumberFormat::format((amount / 100.0).toDouble(), RateMask);
    // The Rate case has already returned, so written cannot divide the amount by 100 a second
    // time.
    return written(amount.toDouble(), pattern);
}

} // namespace

// The table is built on the first call and shared by every later one, so the returned reference
// stays valid and rows must not carry per-report data.
const std::vector<AssumptionRow>& assumptionRows()
{
    using S = Source;
    using P = Pattern;
    // Table order is print order. Because y accumulates, an added row pushes everything below it
    // down by 10 points, an added heading by 18.
    static const std::vector<AssumptionRow> table = {
        { .kind = LineKind::NameRow, .text = QStringLiteral("Personal Information") },
        personal(QStringLiteral("Current Age:"), S::CurrentAge, {}, P::Age),
        personal(QStringLiteral("Retirement Age:"), S::Client, QStringLiteral("RetAge"), P::Age),
        personal(QStringLiteral("Current Annual Job Income:"), S::Client, QStringLiteral("JobIncome"), P::Money),
        personal(QStringLiteral("Estimated Annual Raise:"), S::Client, QStringLiteral("RaisePercent"), P::Rate),

        heading(
            QStringLiteral("Tax Deferred Investments (Qual + Non-Qual)"), QStringLiteral("Tax Deferred Investments")),
        balance({ QStringLiteral("TaxDeferredQ_BalanceStart"), QStringLiteral("TaxDeferredNQ_BalanceStart") }),
        contribution({ QStringLiteral("TaxDeferredQ_Contrib"), QStringLiteral("TaxDeferredNQ_Contrib") },
            QStringLiteral("ContribDP")),
        { .kind = LineKind::PersonRow,
            .text = QStringLiteral("Company Matching Contribution:"),
            .source = S::Client,
            .columns = { QStringLiteral("TaxDeferredQ_Match") },
            .pattern = P::Money,
            .modeColumn = QStringLiteral("MatchDP"),
            .notApplicable = true },
        returns(QStringLiteral("Estimated Annual Return:"), QStringLiteral("TaxDeferredQ_Return")),
        returns(QStringLiteral("Estimated Annual Retirement Return:"), QStringLiteral("TaxDeferredQ_RetReturn")),

        heading(QStringLiteral("Taxable Investments")),
        balance({ QStringLiteral("Taxable_BalanceStart") }),
        contribution({ QStringLiteral("Taxable_Contrib") }, QStringLiteral("TaxContribDP")),
        returns(QStringLiteral("Estimated Annual Return:"), QStringLiteral("Taxable_Return")),
        returns(QStringLiteral("Estimated Annual Retirement Return:"), QStringLiteral("Taxable_RetReturn")),

        heading(QStringLiteral("Tax-Free Investments")),
        balance({ QStringLiteral("TaxFree_BalanceStart") }),
        contribution({ QStringLiteral("TaxFree_Contrib") }, QStringLiteral("TaxFreeContribDP")),
        returns(QStringLiteral("Estimated Annual Return:"), QStringLiteral("TaxFree_Return")),
        returns(QStringLiteral("Estimated Annual Retirement Return:"), QStringLiteral("TaxFree_RetReturn")),

        heading(QStringLiteral("Social Security Benefits")),
        row(QStringLiteral("Estimated First Year Benefit:"), S::SocSec, { QStringLiteral("AnnualStart") }, P::Money),
        row(QStringLiteral("Start Age:"), S::SocSec, { QStringLiteral("StartAge") }, P::Age),
        row(QStringLiteral("Cost of Living Adjustment (COLA):"), S::SocSec, { QStringLiteral("COLA") }, P::Rate),

        heading(QStringLiteral("Pension/Defined Benefits")),
        row(QStringLiteral("Annual Benefit Amount:"), S::Pension, { QStringLiteral("AnnualStart") }, P::Money),
        row(QStringLiteral("Start Age:"), S::Pension, { QStringLiteral("StartAge") }, P::Age),
        row(QStringLiteral("COLA Before Benefits Begin:"), S::Pension, { QStringLiteral("COLA_Before") }, P::Rate),
        row(QStringLiteral("COLA After Benefits Begin:"), S::Pension, { QStringLiteral("COLA_After") }, P::Rate),

        heading(QStringLiteral("Other Assumptions")),
        { .kind = LineKind::PlanRow,
            .text = QStringLiteral("Annual Retirement Income Goal:"),
            .source = S::Plan,
            .columns = { QStringLiteral("retGoal") },
            .pattern = P::Money },
        { .kind = LineKind::PlanRow,
            .text = QStringLiteral("Estimated Annual Inflation Rate:"),
            .source = S::Plan,
            .columns = { QStringLiteral("Inflation") },
            .pattern = P::Rate },
        { .kind = LineKind::Label, .text = QStringLiteral("Assumed Tax Rates:") },
        { .kind = LineKind::TaxCaption, .text = QStringLiteral("Before:"), .otherText = QStringLiteral("During") },
        { .kind = LineKind::TaxCaption,
            .text = QStringLiteral("Retirement:"),
            .otherText = QStringLiteral("Retirement"),
            .underlined = true },
        taxRow(QStringLiteral(" - Federal Marginal Rate:"),
            QStringLiteral("TaxesBefore_Federal"),
            QStringLiteral("TaxesAfter_Federal")),
        taxRow(QStringLiteral(" - State/Local Rate:"),
            QStringLiteral("TaxesBefore_StateLocal"),
            QStringLiteral("TaxesAfter_StateLocal")),
        taxRow(QStringLiteral(" - Total Effective Rate:"),
            QStringLiteral("TaxesBefore_Effective"),
            QStringLiteral("TaxesAfter_Effective")),
    };
    return table;
}

// Settings are read only for a row that names a mode column.
QString personValue(const AssumptionRow& row, const AssumptionPerson& person, const RecordCopy& settings)
{
    std::optional<bool> dollars;
    if (!row.modeColumn.isEmpty())
        dollars = dollarsMode(settings, row.modeColumn);
    return personValueIn(row, person, dollars);
}

// Always reads a plain number and ignores the row's read and modeColumn, so a plan row cannot sum
// columns or switch to percent.
QString planValue(const AssumptionRow& row, const RecordCopy& plan, int column)
{
    return written(plan.number(row.columns.value(column)), row.pattern);
}

void placeAssumptions(Page& page, const AssumptionPlacement& at, const AssumptionInputs& in)
{
    const qint64 left = at.left;
    // With left at 36, the client's values start at 266 for a couple and at 306 for a single
    // person.
    const qint64 clientColumn = left + (in.couple ? CoupleClientColumn : SingleClientColumn);
    const qint64 spouseColumn = left + SpouseColumn;
    // A null style means the body style, so only headings and underlined captions need to pass
    // one.
    auto text = [&page, &at](const QString& value, qint64 x, qint64 y, double width, const StyleSetPtr& style) {
        page.Append(std::make_shared<TextItem>(
            value, static_cast<double>(x), static_cast<double>(y), width, ItemHeight, style ? style : at.body));
    };

    qint64 y = at.top;
    // What the first names' line takes beyond the subtitle font's own: the
    // row below them moves down by it, so a name set in a taller fallback
    // font (CJK, emoji) keeps its underline off the ages.
    double namesOver = 0;
    // A first name heads its column on one line, ending before the next
    // column (the spouse's) or the right margin.
    auto name = [&](const RecordCopy* person, qint64 x, qint64 end) {
        auto item = std::make_shared<TextItem>(record(person).text(QStringLiteral("FirstName")),
            static_cast<double>(x),
            static_cast<double>(y),
            LabelWidth,
            ItemHeight,
            at.subtitle);
        item->OneLine = true;
        // With the default margins a couple's client name gets 350 - 266 = 84 points, while the
        // spouse's 220 is capped at 200. The tiny floor keeps the width positive when end is not
        // right of x.
        item->FitWidth = std::max(1e-6, std::min(LabelWidth, static_cast<double>(end - x)));
        // The taller of the two names decides how far the next row moves.
        namesOver = std::max(namesOver, item->OverHeight());
        page.Append(item);
    };
    bool first = true;
    for (const AssumptionRow& line : assumptionRows()) {
        // The extra is rounded up to whole points: an excess of 2.3 makes the step after the names
        // 13 instead of 10.
        if (!first)
            y += (line.kind == LineKind::Heading ? SectionStep : RowStep) + static_cast<qint64>(std::ceil(namesOver));
        first = false;
        // Cleared once spent, so only the step right after the names grows; later rows keep the
        // shift through y.
        namesOver = 0;

        switch (line.kind) {
        case LineKind::NameRow:
            text(line.text, left, y, LabelWidth, at.subtitle);
            name(in.client.client, clientColumn, in.couple ? spouseColumn - static_cast<qint64>(NameGap) : at.right);
            if (in.couple)
                name(in.spouse.client, spouseColumn, at.right);
            break;
        case LineKind::Heading:
            text(
                !in.couple && !line.otherText.isEmpty() ? line.otherText : line.text, left, y, LabelWidth, at.subtitle);
            break;
        case LineKind::PersonRow: {
            text(line.text, left, y, LabelWidth, nullptr);
            std::optional<bool> dollars;
            // Looked up once, since both persons share the same entry mode.
            if (!line.modeColumn.isEmpty())
                dollars = dollarsMode(record(in.settings), line.modeColumn);
            text(personValueIn(line, in.client, dollars), clientColumn, y, line.valueWidth, nullptr);
            if (in.couple)
                text(personValueIn(line, in.spouse, dollars), spouseColumn, y, line.valueWidth, nullptr);
            break;
        }
        case LineKind::PlanRow:
            text(line.text, left, y, LabelWidth, nullptr);
            text(planValue(line, record(in.plan)), left + SingleClientColumn, y, line.valueWidth, nullptr);
            break;
        case LineKind::Label:
            text(line.text, left, y, LabelWidth, nullptr);
            break;
        case LineKind::TaxCaption: {
            const StyleSetPtr style = line.underlined ? at.subtitleUnderlined : nullptr;
            // The tax table needs two columns even for a single person, so captions and rates use
            // the couple positions in both layouts.
            text(line.text, left + CoupleClientColumn, y, LabelWidth, style);
            text(line.otherText, spouseColumn, y, LabelWidth, style);
            break;
        }
        case LineKind::TaxRow:
            text(line.text, left + 1, y, LabelWidth, nullptr);
            text(planValue(line, record(in.plan), 0), left + CoupleClientColumn, y, line.valueWidth, nullptr);
            text(planValue(line, record(in.plan), 1), spouseColumn, y, line.valueWidth, nullptr);
            break;
        }
    }
}

} // namespace assumptions
