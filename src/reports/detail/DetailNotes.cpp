#include "reports/detail/rptDetailReport.h"

#include <QRegularExpression>

using namespace BKS_Shorts;

namespace {

const QString DefaultNotesTitle = QStringLiteral("Notes About This Plan");

} // namespace

void rptDetailReport::ClientNotes(Document& document)
{
    // A blank title prints the default one; the plan itself is left as it is.
    QString title = m_snapshot.ClientNotesTitle;
    if (title.trimmed().isEmpty())
        title = DefaultNotesTitle;

    auto style = newStyleSet();
    style->TextAlign = TextAlignment::Left;
    style->TextFont = QStringLiteral("Arial");
    style->TextSize = 9;

    // The notes fill a fixed box down to the footer band and go on over as
    // many pages as they need, each split after a wrapped line.
    const auto left = static_cast<double>(kLeftMarginPt);
    const auto top = static_cast<double>(kRowStartPt + 25);
    const auto width = static_cast<double>(kPageWidthPt - kLeftMarginPt - kRightMarginPt);
    const double height = static_cast<double>(kUsableBottomPt()) - top;
    QString rest = m_snapshot.ClientNotes;
    bool first = true;
    while (first || !rest.isEmpty()) {
        PagePtr page = newPage();
        AddPageHeader(*page, title);
        auto notes = std::make_shared<TextItem>(rest, left, top, width, height, style);
        notes->WrapLines = true;
        auto [fits, more] = notes->SplitText(height);
        if (fits.isEmpty() && !more.isEmpty()) {
            // Not even one line fits the box: it takes the first line all the same.
            const LaidLine& line = notes->Layout().lines.front();
            std::tie(fits, more) = notes->SplitText(line.top + line.height);
        }
        notes->Text = fits;
        page->Append(notes);
        document.AppendPage(page);
        rest = more;
        first = false;
        YieldPoint();
    }
}

QString rptDetailReport::CompressEndOfLine(const QString& text)
{
    static const QRegularExpression blankLines(QStringLiteral("\n\\s*\n"));
    QString s = text;
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    s.replace(blankLines, QStringLiteral("\n"));
    return s.trimmed();
}
