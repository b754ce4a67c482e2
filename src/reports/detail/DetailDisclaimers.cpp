/*
 * Lays the disclaimer text out on as many pages as it needs, with the version and rights lines at
 * the foot of the last one. The work runs in two passes: disclaimerBlocks measures the paragraphs
 * and groups them into pages without drawing, then disclaimerPage draws each group. Both passes
 * must use the same start, width, style and truncated advance, or a group that measured as fitting
 * would run past its page when drawn.
 */
#include "reports/detail/rptDetailReport.h"

#include <QLoggingCategory>
#include <QUrl>

#include <cmath>

using namespace BKS_Shorts;

namespace {

Q_LOGGING_CATEGORY(disclaimerTrace, "ambervale.report.disclaimers", QtInfoMsg)

const QString DisclaimerTitle = QStringLiteral("Important Notes About This Report");
const QString RightsNotice = QStringLiteral("Copyright Quorvex Technologies. All rights reserved.");

} // namespace

// The block has to be cut to one page beforehand, as overflow does not move to another page here.
// An empty block still gives one empty paragraph.
PagePtr rptDetailReport::DisclaimerPage(const QString& block, bool last)
{
    return disclaimerPage(block.split(QLatin1Char('\n')), last);
}

PagePtr rptDetailReport::disclaimerPage(const QStringList& paragraphs, bool last)
{
    PagePtr page = newPage();
    AddPageHeader(*page, DisclaimerTitle);
    const auto left = static_cast<double>(kLeftMarginPt);
    const auto width = static_cast<double>(kPageWidthPt - 2 * kRightMarginPt);
    double y = static_cast<double>(kRowStartPt + 15);
    for (const QString& paragraph : paragraphs) {
        auto text = std::make_shared<TextItem>(CompressEndOfLine(paragraph), left, y, width, 10, oParagraphStyle);
        text->AutoAdjustHeight = true;
        text->WrapLines = true;
        page->Append(text);
        qCDebug(disclaimerTrace).nospace() << "disclaimPage oText.Height=<" << text->Height << "> oText.Bounds.Height=<"
                                           << text->Bounds().Height << ">";
        // The fraction is dropped as disclaimerBlocks drops it: from 100, a height of 23.7 puts
        // the next top at 123.
        y = std::trunc(y + text->Bounds().Height);
        YieldPoint();
    }
    if (last) {
        auto closing = newStyleSet();
        closing->TextFont = QStringLiteral("Arial");
        closing->TextSize = 8;
        closing->TextAlign = TextAlignment::Center;
        const auto closingWidth = static_cast<double>(kPageWidthPt - kLeftMarginPt - kRightMarginPt);
        // disclaimerBlocks works out this same top to keep paragraphs clear of the closing lines,
        // so the two must change together.
        const auto closingTop = static_cast<double>(kPageHeightPt - 2 * kTopMarginPt);
        page->Append(std::make_shared<TextItem>(QStringLiteral("Ambervale - Version ") + m_snapshot.shortVersion,
            left,
            closingTop,
            closingWidth,
            20,
            closing));
        page->Append(std::make_shared<TextItem>(RightsNotice, left, closingTop + 10, closingWidth, 20, closing));
    }
    return page;
}

// Measures a throwaway item set up like the one disclaimerPage draws. The 10 points are only a
// starting height, which wrapping and auto-adjustment replace.
double rptDetailReport::disclaimerHeight(const QString& paragraph) const
{
    TextItem text(CompressEndOfLine(paragraph),
        static_cast<double>(kLeftMarginPt),
        0,
        static_cast<double>(kPageWidthPt - 2 * kRightMarginPt),
        10,
        oParagraphStyle);
    text.AutoAdjustHeight = true;
    text.WrapLines = true;
    return text.Bounds().Height;
}

std::vector<QStringList> rptDetailReport::disclaimerBlocks() const
{
    // The paragraphs as the pages place them: normalised, the one-character
    // and empty ones left out, and the empty paragraph a first page opens with.
    std::vector<QString> pending { QString() };
    // With CRLF line ends a blank line leaves a lone carriage return, which the length test drops.
    // Since pending already holds one empty paragraph, there is a page even when the text is
    // empty.
    for (const QString& paragraph : m_snapshot.disclaimerText.split(QLatin1Char('\n')))
        if (paragraph.size() > 1)
            pending.push_back(CompressEndOfLine(paragraph.trimmed()));

    const auto start = static_cast<double>(kRowStartPt + 15);
    const auto bottom = static_cast<double>(kUsableBottomPt());
    const auto closingTop = static_cast<double>(kPageHeightPt - 2 * kTopMarginPt);

    // Splits a paragraph so its first part ends within `room` points (at least its first line).
    auto split = [this](const QString& paragraph, double room) {
        TextItem text(paragraph,
            static_cast<double>(kLeftMarginPt),
            0,
            static_cast<double>(kPageWidthPt - 2 * kRightMarginPt),
            10,
            oParagraphStyle);
        text.WrapLines = true;
        auto parts = text.SplitText(room);
        // When not even the first wrapped line fits, the cut moves to that line's bottom. The
        // first part can then be taller than room, which callers have to allow for.
        if (parts.first.isEmpty()) {
            const LaidLine& line = text.Layout().lines.front();
            parts = text.SplitText(line.top + line.height);
        }
        return std::pair(CompressEndOfLine(parts.first), CompressEndOfLine(parts.second));
    };

    // Fills pages down to `limit`; a paragraph that passes it starts the next
    // page, and one taller than a whole page is split after a wrapped line.
    auto paginate = [&](std::vector<QString> paragraphs, double limit) {
        std::vector<QStringList> pages(1);
        double y = start;
        for (std::size_t i = 0; i < paragraphs.size(); ++i) {
            const QString paragraph = paragraphs[i];
            const double height = disclaimerHeight(paragraph);
            qCDebug(disclaimerTrace).nospace() << "i=" << i << " pageHeight=<" << limit - y << "> \npageSpaceLeft=<"
                                               << pageSpaceLeft << "> oText.Height=<" << height << ">";
            if (y + height <= limit) {
                pages.back().push_back(paragraph);
                y = std::trunc(y + height);
                continue;
            }
            // With start 100 and limit 700, a paragraph of 350 at y 400 would fit a fresh page, so
            // it moves there whole. One of 650 would end at 750 even there, so it is split at the
            // 300 points left.
            if (start + height > limit) {
                auto [fits, rest] = split(paragraph, limit - y);
                if (y > start && disclaimerHeight(fits) + y > limit) {
                    // Not even its first line fits under what the page holds: a new page.
                    pages.emplace_back();
                    y = start;
                    // Undoes the loop's increment so the same paragraph is tried again on the
                    // fresh page. There y equals start, so this branch cannot repeat for it.
                    --i;
                    continue;
                }
                pages.back().push_back(fits);
                if (rest.isEmpty()) {
                    y = std::trunc(y + disclaimerHeight(fits));
                    continue;
                }
                paragraphs.insert(paragraphs.begin() + static_cast<std::ptrdiff_t>(i) + 1, rest);
                pages.emplace_back();
                y = start;
                continue;
            }
            pages.emplace_back(QStringList { paragraph });
            y = std::trunc(start + height);
        }
        return pages;
    };

    std::vector<QStringList> pages = paginate(pending, bottom);
    // The last page's paragraphs end above its closing lines; those that
    // reach them go to one more, last page.
    for (;;) {
        // With closingTop 650 and paragraphs ending at 600 and 690, keep stops at 1: the first
        // stays and the second opens a new last page. That page is then tested in turn, since
        // moved text is paged down to bottom, not closingTop.
        const QStringList last = pages.back();
        double y = start;
        qsizetype keep = 0;
        while (keep < last.size() && y + disclaimerHeight(last[keep]) <= closingTop)
            y = std::trunc(y + disclaimerHeight(last[keep++]));
        if (keep == last.size())
            break;
        pages.pop_back();
        std::vector<QString> moved(last.begin() + keep, last.end());
        if (keep > 0)
            pages.push_back(last.mid(0, keep));
        else {
            // The page's first paragraph alone reaches the closing lines: it is split.
            auto [fits, rest] = split(moved.front(), closingTop - start);
            // Nothing is left to move, so the page goes back as it was; another pass would meet
            // the same page again without end.
            if (rest.isEmpty()) {
                pages.push_back(last);
                break;
            }
            pages.push_back(QStringList { fits });
            moved.front() = rest;
        }
        for (QStringList& page : paginate(moved, bottom))
            pages.push_back(std::move(page));
    }
    return pages;
}

void rptDetailReport::Disclaimers(Document& document)
{
    const std::vector<QStringList> blocks = disclaimerBlocks();
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        const bool last = i + 1 == blocks.size();
        // Percent-encoding turns newlines into %0A, which keeps a block on one log line.
        qCDebug(disclaimerTrace).nospace() << "block " << QUrl::toPercentEncoding(blocks[i].join(QLatin1Char('\n')));
        document.AppendPage(disclaimerPage(blocks[i], last));
        YieldPoint();
    }
}
