#include "reports/detail/DetailTableFlow.h"

#include "platform/NumberFormat.h"
#include "reports/detail/rptDetailReport.h"

#include <cmath>

using namespace BKS_Shorts;

const QString rptDetailReport::BlankPageText = QStringLiteral("** Intentionally Left Blank **");

namespace detail_report {

namespace {

// Room kept under every row for the continuation note.
constexpr qint64 NoteHeight = 20;
const QString ContinuedNote = QStringLiteral("-Continued on next page-");

std::shared_ptr<TextItem> wrappingCell(const GroupItem& row)
{
    for (const ItemPtr& item : row.Items())
        if (auto text = std::dynamic_pointer_cast<TextItem>(item); text && text->WrapLines)
            return text;
    return nullptr;
}

std::shared_ptr<RectItem> shadingOf(const GroupItem& row)
{
    return row.Items().empty() ? nullptr : std::dynamic_pointer_cast<RectItem>(row.Items().front());
}

// The rest of a cut description as a row of its own: the description cell
// alone, under the same shading.
std::shared_ptr<GroupItem> restRow(const GroupItem& row, const TextItem& description, const QString& rest)
{
    const auto shading = shadingOf(row);
    return descriptionRow(rest, shading != nullptr, description.Width, shading ? shading->Width : 0, description.Style);
}

} // namespace

TableFlow::TableFlow(rptDetailReport& report, Document& document, const TableSection& section)
    : m_report(report)
    , m_document(document)
    , m_section(section)
    , m_contentWidth(report.kPageWidthPt - report.kLeftMarginPt - report.kRightMarginPt)
    , m_textWidth(report.kPageWidthPt - 2 * report.kRightMarginPt)
    , m_usableBottom(report.kUsableBottomPt())
{
    m_widths.reserve(section.fractions.size());
    for (double fraction : section.fractions)
        m_widths.push_back(static_cast<double>(m_contentWidth) * fraction);
}

void TableFlow::newPage(const QString& title)
{
    m_page = m_report.newPage();
    m_report.AddPageHeader(*m_page, title);
}

void TableFlow::openStandard(const QString& heading)
{
    newPage(m_section.title);
    top = m_report.kRowStartPt + 25;
    auto introduction = std::make_shared<TextItem>(m_section.introduction,
        static_cast<double>(m_report.kLeftMarginPt),
        static_cast<double>(top),
        static_cast<double>(m_textWidth),
        20,
        m_report.oParagraphStyle);
    introduction->AutoAdjustHeight = true;
    introduction->WrapLines = true;
    m_page->Append(introduction);
    top += m_section.introductionGap;
    if (!heading.isEmpty())
        drawHeading(heading);
    drawCaptions();
}

void TableFlow::openOn(PagePtr page, qint64 runningTop)
{
    m_page = std::move(page);
    top = runningTop;
}

void TableFlow::drawHeading(const QString& heading)
{
    m_page->Append(std::make_shared<TextItem>(heading,
        static_cast<double>(m_report.kLeftMarginPt),
        static_cast<double>(top),
        static_cast<double>(m_textWidth),
        20,
        m_report.oSectionHeadingStyle));
    top += 7;
}

void TableFlow::drawCaptions()
{
    m_report.AddTableHeader(
        *m_page, m_report.kLeftMarginPt, top, m_section.captionAllowance, m_section.captions, m_widths);
}

bool TableFlow::fits(double height, bool more) const
{
    return static_cast<double>(top) + height + (more ? NoteHeight : 0) <= static_cast<double>(m_usableBottom);
}

void TableFlow::pageBreak(bool captions)
{
    m_page->Append(std::make_shared<TextItem>(ContinuedNote,
        static_cast<double>(m_report.kLeftMarginPt),
        static_cast<double>(top),
        static_cast<double>(m_contentWidth),
        20,
        m_report.oCenterTextStyle));
    finish();
    newPage(m_section.continuationTitle);
    top = m_report.kRowStartPt + 25;
    if (captions)
        drawCaptions();
    rowsOnPage = 0;
    m_freshPage = true;
}

void TableFlow::makeRoom(double height, bool more, bool captions)
{
    if (!fits(height, more) && !m_freshPage)
        pageBreak(captions);
}

ItemPtr TableFlow::placeRow(const ItemPtr& item, const std::optional<qint64>& advance)
{
    auto row = std::static_pointer_cast<GroupItem>(item);
    ItemPtr rest;
    const double height = std::max(row->Bounds().Height, static_cast<double>(advance.value_or(0)));
    if (!fits(height, true)) {
        // Too tall even for a page of its own: the description is cut after
        // its last wrapped line that fits, and goes on on the next page.
        const auto description = wrappingCell(*row);
        const QString more = cutDescription(*row, static_cast<double>(m_usableBottom - NoteHeight - top));
        if (description && !more.isEmpty())
            rest = restRow(*row, *description, more);
    }
    row->Left = static_cast<double>(m_report.kLeftMarginPt);
    row->Top = static_cast<double>(top);
    m_page->Append(row);
    top = advance ? top + *advance : static_cast<qint64>(std::trunc(static_cast<double>(top) + row->Bounds().Height));
    m_freshPage = false;
    return rest;
}

void TableFlow::rows(const RowLoop& loop)
{
    for (qint64 index = 0; index <= loop.upperBound(); ++index) {
        if (loop.listed(index)) {
            ItemPtr row = loop.build(index, shading);
            while (row) {
                const auto group = std::static_pointer_cast<GroupItem>(row);
                const double height = std::max(group->Bounds().Height, static_cast<double>(loop.advance.value_or(0)));
                if (!fits(height, true) && !m_freshPage) {
                    pageBreak(true);
                    continue;
                }
                row = placeRow(row, loop.advance);
                ++rowsOnPage;
                if (row)
                    pageBreak(true);
            }
            shading = !shading;
            if (m_usableBottom - top < loop.minimumSpace && index < loop.upperBound())
                pageBreak(true);
        }
        m_report.YieldPoint();
    }
}

void TableFlow::centredText(const QString& text)
{
    if (top + 20 > m_usableBottom)
        return;
    m_page->Append(std::make_shared<TextItem>(text,
        static_cast<double>(m_report.kLeftMarginPt),
        static_cast<double>(top),
        static_cast<double>(m_contentWidth),
        20,
        m_report.oCenterTextStyle));
}

void TableFlow::closingTexts()
{
    if (m_section.closingLimit && rowsOnPage >= *m_section.closingLimit)
        return;
    top += m_section.firstClosingOffset;
    centredText(rptDetailReport::BlankPageText);
    top += m_section.secondClosingOffset;
    centredText(m_section.noOtherText);
}

void TableFlow::finish()
{
    m_document.AppendPage(m_page);
}

StyleSetPtr shadingStyle()
{
    auto style = newStyleSet();
    style->FillColor = QColor(225, 225, 225);
    style->LineColor = QColor(225, 225, 225);
    return style;
}

std::shared_ptr<GroupItem> descriptionRow(
    const QString& description, bool shaded, double descriptionWidth, double shadingWidth, const StyleSetPtr& style)
{
    auto row = std::make_shared<GroupItem>();
    std::shared_ptr<RectItem> shading;
    if (shaded) {
        shading = std::make_shared<RectItem>(0, 0, shadingWidth, 10);
        shading->Style = shadingStyle();
        row->Append(shading);
    }
    auto cell = std::make_shared<TextItem>(description, 0, 0, descriptionWidth, 9, style);
    cell->AutoAdjustHeight = true;
    cell->WrapLines = true;
    if (shading)
        shading->Height = cell->Bounds().Height - 1;
    row->Append(cell);
    return row;
}

QString cutDescription(GroupItem& row, double room)
{
    const auto description = wrappingCell(row);
    if (!description)
        return QString();
    auto [part, more] = description->SplitText(room - description->Top);
    if (part.isEmpty() && !more.isEmpty()) {
        // Not even the first line fits: it is taken all the same.
        const LaidLine& line = description->Layout().lines.front();
        std::tie(part, more) = description->SplitText(line.top + line.height);
    }
    description->Text = part;
    if (auto shading = shadingOf(row))
        shading->Height = description->Bounds().Height - 1;
    return more;
}

void appendCells(GroupItem& row, const std::vector<double>& widths, const std::vector<RowCell>& cells)
{
    double left = std::trunc(widths.at(0));
    for (std::size_t k = 0; k < cells.size(); ++k) {
        const double width = widths.at(k + 1);
        row.Append(std::make_shared<TextItem>(cells[k].text, left, 0, width + cells[k].allowance, 9, cells[k].style));
        left = std::trunc(left + width);
    }
}

QString taxClassText(qint64 taxType, const QString& nonQualified)
{
    switch (taxType) {
    case 1:
        return QStringLiteral("Taxable");
    case 2:
        return QStringLiteral("Tax-Free");
    case 3:
        return nonQualified;
    default:
        return QStringLiteral("Tax-Deferred (Qual)");
    }
}

QString moneyText(double value)
{
    return NumberFormat::format(value, QStringLiteral("-\\$###,###,###0"));
}

QString percentText(double percent)
{
    return NumberFormat::format(percent / 100.0, QStringLiteral("-#.0%"));
}

double columnNumber(const Variant& value)
{
    return Variant::leadingNumber(value.toString());
}

} // namespace detail_report
