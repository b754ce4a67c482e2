#pragma once

#include "platform/report/Document.h"
#include "reports/RecordCopy.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// The "Personal Information & Assumptions" page's lines: one table that the
// detailed report's page and the savings-graph report's page both lay out.
namespace assumptions {

// What a line of the page is.
enum class LineKind
{
    NameRow, // "Personal Information" and the first names over the person columns
    Heading, // a section heading
    PersonRow, // a label and one value per person
    PlanRow, // a label and one plan value between the person columns
    Label, // a label alone
    TaxCaption, // the tax-rate table's column captions, no label
    TaxRow, // an indented label and the rates before and during retirement
};

// Where a row's value is read.
enum class Source
{
    None,
    CurrentAge, // the person's current age
    Client, // the person's Client record
    SocSec, // the person's SocSec record
    Pension, // the person's Pension record
    Plan, // the Plan record
};

// How a value is written.
enum class Pattern
{
    Age, // "00"
    Money, // "-\$###,###,###0"
    Rate, // the stored percent number / 100 with "-#.0%"
};

// How the value's columns are read.
enum class Read
{
    Number, // as a floating-point number
    Amount, // as text parsed as a number, summed, held as a Currency amount
};

struct AssumptionRow
{
    LineKind kind = LineKind::Label;
    QString text {}; // label, heading or the first caption
    QString otherText {}; // the heading in the single layout, or the second caption (empty: none)
    Source source = Source::None;
    QStringList columns {}; // the columns of a value (two are summed); a tax row's before and during columns
    Pattern pattern = Pattern::Money; // the pattern, in dollars mode for a row with a mode column
    Read read = Read::Number;
    QString modeColumn {}; // the Setting column that chooses dollars ("DO...") or percent; empty: none
    bool notApplicable = false; // "N/A" once the person's current age reaches "RetAge"
    double valueWidth = 200;
    bool underlined = false; // a caption line in the underlined subtitle style
};

// The page's lines, top to bottom.
const std::vector<AssumptionRow>& assumptionRows();

// One person's records and ages.
struct AssumptionPerson
{
    const RecordCopy* client = nullptr;
    const RecordCopy* socSec = nullptr;
    const RecordCopy* pension = nullptr;
    std::optional<qint64> currentAge; // printed in "Current Age:"; none raises NilObjectException
    qint64 age = 0; // the "N/A" test's current age
};

struct AssumptionInputs
{
    bool couple = false; // the couple layout: client and spouse columns
    AssumptionPerson client;
    AssumptionPerson spouse; // read in the couple layout only
    const RecordCopy* plan = nullptr;
    const RecordCopy* settings = nullptr;
};

// Where the lines go: the label column, the name row's top, the right
// margin the first names end before, the style of the labels and values (the
// page's own, so that they are measured as they are drawn) and the two
// heading styles.
struct AssumptionPlacement
{
    qint64 left = 36;
    qint64 top = 111;
    qint64 right = 576;
    BKS_Shorts::StyleSetPtr body;
    BKS_Shorts::StyleSetPtr subtitle;
    BKS_Shorts::StyleSetPtr subtitleUnderlined;
};

// A person row's value, or "N/A".
QString personValue(const AssumptionRow& row, const AssumptionPerson& person, const RecordCopy& settings);
// A plan row's value, or a tax row's value before (0) or during (1) retirement.
QString planValue(const AssumptionRow& row, const RecordCopy& plan, int column = 0);

// Appends the page's lines, each item right after it is made. A missing
// record or column raises at its read and nothing further is placed.
void placeAssumptions(BKS_Shorts::Page& page, const AssumptionPlacement& at, const AssumptionInputs& in);

} // namespace assumptions
