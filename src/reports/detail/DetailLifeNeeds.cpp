/*
 * Lays out the single page on life insurance needs: two paragraphs, a block of label and value
 * rows, and a footnote. Nothing is calculated here; the figures are read from the plan record in
 * m_snapshot and only formatted. There is no running position: everything stands at a fixed
 * distance from kRowStartPt, so a change in one block does not move the others.
 */
#include "platform/NumberFormat.h"
#include "reports/detail/rptDetailReport.h"

#include <cmath>

using namespace BKS_Shorts;

namespace {

const QString FirstParagraph = QStringLiteral(
    "The following analysis is based on the assumptions and information you have supplied in this program.  Your "
    "Survivor Needs are based on a combination of your Special Expenses, Income Needs, Investments, Income Sources, "
    "and estimated Income Shortfalls.  The program assumes that any Job Income, Investments Contributions, Pension "
    "Income, and Social Security Income will not be available for the purpose of the calculation. If you have any "
    "survivor benefits, those should be included as a separate Cash Infusion.");
const QString SecondParagraph = QStringLiteral(
    "The amounts calculated assume that you want to get rid of any estimated income shortfalls through the estimated "
    "age. It assumes that the decedent died today and that you will invest the lumpsum at the assumed interest rate "
    "below in order to provide for the future estimated income needs.");
const QString Footnote = QStringLiteral(
    "* The amount calculated assumes that you want to get rid of any estimated income shortfalls through the "
    "estimated age.  It assumes that the decedent died today and that you will invest the lumpsum at the assumed "
    "interest rate below in order to provide for the future estimated income needs.");

// "<first name> Dies" for a first name of two characters or more, else the fallback.
QString whoDies(const RecordCopy& person, const QString& fallback)
{
    const QString first = person.text(QStringLiteral("FirstName"));
    // A single letter is not used as a name: "J" gives the fallback, while "Ann " gives "Ann
    // Dies".
    return first.size() > 1 ? first.trimmed() + QStringLiteral(" Dies") : fallback;
}

// A rate stored in percent (6 is 6 %), as a number or as an older file's shown text ("6.0%").
QString lifeNeedsRate(const RecordCopy& plan, const QString& column)
{
    // The pattern's percent sign multiplies by 100, so the stored percent is divided first: 6
    // becomes 0.06 and prints as 6.00%.
    return NumberFormat::format(plan.parsed(column) / 100.0, QStringLiteral("-#0.00%"));
}

} // namespace

// Returns the finished page and leaves adding it to a document to the caller.
PagePtr rptDetailReport::LifeNeeds()
{
    PagePtr page = newPage();
    AddPageHeader(*page, QStringLiteral("Life Insurance Needs"));

    const auto left = static_cast<double>(kLeftMarginPt);
    const auto rowStart = static_cast<double>(kRowStartPt);
    const auto contentWidth = static_cast<double>(kPageWidthPt - kLeftMarginPt - kRightMarginPt);
    const auto paragraphWidth = static_cast<double>(kPageWidthPt - 2 * kRightMarginPt);
    const auto labelLeft = static_cast<double>(2 * kLeftMarginPt);
    // Labels are indented to twice the left margin and take 0.6 of what lies between the doubled
    // margins; values follow in a column of 0.3 of the content width. On a page 612 wide with
    // margins of 36, labels start at 72 and are 280.8 wide, so values start at 352 and end at 514,
    // well inside the right margin at 576.
    const double labelWidth = static_cast<double>(kPageWidthPt - 2 * kLeftMarginPt - 2 * kRightMarginPt) * 0.6;
    const double valueWidth = contentWidth * 0.3;
    const double valueLeft = std::trunc(labelLeft + labelWidth);

    // The height of 20 is only a start, as the item grows with its wrapped lines. Growth does not
    // push down what follows: the first paragraph has 78 points before the second begins, and the
    // second has 58 before the rows. A longer text needs new offsets below.
    auto paragraph = [&](const QString& text, double top, double width, const StyleSetPtr& style) {
        auto item = std::make_shared<TextItem>(text, left, top, width, 20, style);
        item->AutoAdjustHeight = true;
        item->WrapLines = true;
        page->Append(item);
    };
    // The caller gives the height, and the two boxes share it so that label and value read as one
    // line.
    auto row = [&](double top,
                   const QString& label,
                   const StyleSetPtr& labelStyle,
                   const QString& value,
                   const StyleSetPtr& valueStyle) {
        // A value of any length (a long first name) stays one line in its column.
        page->Append(std::make_shared<TextItem>(label, labelLeft, top, labelWidth, 9, labelStyle));
        auto item = std::make_shared<TextItem>(value, valueLeft, top, valueWidth, 9, valueStyle);
        keepOnOneLine(*item);
        page->Append(item);
    };

    paragraph(FirstParagraph, rowStart + 25, paragraphWidth, oParagraphStyle);
    paragraph(SecondParagraph, rowStart + 103, paragraphWidth, oParagraphStyle);

    // In LifeNeedsWhoDies, 0 stands for the client and any other value for the spouse. The record
    // is asked whether it exists before its name is read, and both ways without a usable name end
    // in the same "Spouse Dies".
    const RecordCopy& plan = m_snapshot.plan;
    // The spouse's name stands in only while the plan has a spouse: a plan
    // made single after the tool ran still prints its page.
    const QString who = plan.integer(QStringLiteral("LifeNeedsWhoDies")) == 0
        ? whoDies(m_snapshot.client, QStringLiteral("Client Dies"))
        : (m_snapshot.spouse.exists() ? whoDies(m_snapshot.spouse, QStringLiteral("Spouse Dies"))
                                      : QStringLiteral("Spouse Dies"));
    // The four assumptions follow 12 points apart, at 161, 173, 185 and 197; the result at 221 is
    // set off by a double step.
    row(rowStart + 161, QStringLiteral("Assumes:"), oRowLeftStyle, who, oRightColumnStyle);
    // Parsed first, so an age kept as text prints in the same way as one kept as a number.
    row(rowStart + 173,
        QStringLiteral("Eliminate Income Shortfalls through Age:"),
        oRowLeftStyle,
        NumberFormat::str(plan.parsed(QStringLiteral("LifeNeedsStopAge"))),
        oRightColumnStyle);
    // The return and the tax below share lifeNeedsRate, so both show two decimals whichever way
    // the file stored them.
    row(rowStart + 185,
        QStringLiteral("Estimated Annual Investment Return:"),
        oRowLeftStyle,
        lifeNeedsRate(plan, QStringLiteral("LifeNeedsReturn")),
        oRightColumnStyle);
    row(rowStart + 197,
        QStringLiteral("Estimated Assumed Tax on Those Earnings:"),
        oRowLeftStyle,
        lifeNeedsRate(plan, QStringLiteral("LifeNeedsTax")),
        oRightColumnStyle);
    // The need as a dollar amount when stored as a number; an older file's text as it stands.
    const Variant& need = plan[QStringLiteral("LifeNeedsAmount")];
    // A stored 250000 prints as $250,000, while text is not parsed or formatted again and keeps
    // its own look. The asterisk in the label points to the footnote.
    row(rowStart + 221,
        QStringLiteral("ESTIMATED LIFE INSURANCE NEED:*"),
        oLeftColumnStyleBold,
        need.isNumeric() ? NumberFormat::format(need.toDouble(), QStringLiteral("\\$###,###,###0")) : need.toString(),
        oRightColumnStyleBold);

    // Starts 48 points below the result row and is the last item, so it can grow downwards without
    // meeting another block.
    paragraph(Footnote, rowStart + 269, contentWidth, oRowLeftStyle);
    return page;
}
