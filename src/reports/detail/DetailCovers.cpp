#include "data/settings/TextHelpers.h"
#include "platform/Exceptions.h"
#include "platform/widgets/ControlUtils.h"
#include "reports/detail/rptDetailReport.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cmath>

using namespace BKS_Shorts;

namespace {

// A logo is never drawn taller than this, so that a tall picture cannot push
// the title and the client's lines off the cover.
constexpr double LogoMaxHeight = 100;
// The preparer block starts at least this far below the cover disclaimer's foot.
constexpr double DisclaimerClearance = 10;
// Each line of the preparer block is this high.
constexpr qint64 PreparerLineHeight = 20;
// On the green covers the preparer block ends above this line: below it
// rise the hills, on which the multi-ethnic design's figures stand.
constexpr qint64 GreenCoverBlockFoot = 690;

double whole(double value)
{
    return std::trunc(value);
}

// The green designs' background: design 1 the plain one, any other the
// multi-ethnic one. Each is read once and kept for the run.
const QImage& coverBackground(qint64 design)
{
    static const QImage plain = [] {
        initReportResources();
        return QImage(QStringLiteral(":/reports/cover_green.jpg"));
    }();
    static const QImage ethnic = [] {
        initReportResources();
        return QImage(QStringLiteral(":/reports/cover_green_ethnic v2.jpg"));
    }();
    return design == 1 ? plain : ethnic;
}

} // namespace

QImage rptDetailReport::adviserLogo(const QString& jpeg, const QString& png) const
{
    // The JPEG is taken before the PNG; a file that exists but gives no
    // picture gives no logo, and the other file is then not tried.
    if (m_snapshot.appDataFolder.isEmpty())
        return {};
    const QDir folder(m_snapshot.appDataFolder);
    for (const QString& name : { jpeg, png }) {
        const QString path = folder.filePath(name);
        if (QFileInfo::exists(path))
            return QImage(path);
    }
    return {};
}

QSizeF rptDetailReport::CoverLogoSize(const QSize& pixels)
{
    const double wide = pixels.width();
    const double box = wide >= 400 ? 150 : wide / 3;
    const double ratio = box / wide;
    double width = wide * ratio * 1.33;
    double height = pixels.height() * ratio * 1.33;
    if (height > LogoMaxHeight) {
        width *= LogoMaxHeight / height;
        height = LogoMaxHeight;
    }
    return { width, height };
}

QString rptDetailReport::CoverDate(const QDate& date)
{
    if (!date.isValid())
        return {};
    return QStringLiteral("%1 %2, %3")
        .arg(qvGlobalFunctions::GetMonthStr(date.month()))
        .arg(date.day())
        .arg(date.year());
}

QString rptDetailReport::ReportTitle() const
{
    return m_snapshot.prtLifeNeeds == 1 ? m_snapshot.prtTitleLifeNeeds : m_snapshot.prtTitle;
}

std::shared_ptr<ImageItem> rptDetailReport::coverLogo() const
{
    const QImage logo = adviserLogo(QStringLiteral("DefaultLogo.jpg"), QStringLiteral("DefaultLogo.png"));
    if (logo.isNull() || logo.width() <= 0)
        return nullptr;
    const QSizeF size = CoverLogoSize(logo.size());
    return std::make_shared<ImageItem>(logo, 0, static_cast<double>(kTopMarginPt + 36), size.width(), size.height());
}

double rptDetailReport::addCoverDisclaimer(
    Page& page, qint64 left, qint64 top, double& contentWidth, double lowestBlockTop) const
{
    // The disclaimer narrows the rest of the cover to the page's text width
    // less half a margin.
    contentWidth
        = whole(static_cast<double>(kPageWidthPt - 2 * kLeftMarginPt) - static_cast<double>(kRightMarginPt) / 2);
    // Its lines wrap at that width, or at the right margin when it lies nearer.
    const double width = std::min(contentWidth, static_cast<double>(kPageWidthPt - kRightMarginPt - left));
    auto item = std::make_shared<TextItem>(m_snapshot.iniDisclaimer0.trimmed(),
        static_cast<double>(left),
        static_cast<double>(top),
        width,
        20,
        oCoverDisclaimStyle);
    item->AutoAdjustHeight = true;
    item->WrapLines = true;
    page.Append(item);
    // A disclaimer that would push the preparer block below its lowest place
    // is cut after its last line that leaves the block room; that line ends
    // in an ellipsis.
    const double room = lowestBlockTop - DisclaimerClearance - static_cast<double>(top);
    if (item->Bounds().Height > room) {
        const std::vector<LaidLine>& lines = item->Layout().lines;
        std::size_t kept = 0;
        while (kept < lines.size() && lines[kept].top + lines[kept].height <= room)
            ++kept;
        if (kept == 0) {
            item->Text.clear();
        } else {
            const LaidLine last = lines[kept - 1];
            auto [head, rest] = item->SplitText(last.top);
            item->Text = head;
            auto tail = std::make_shared<TextItem>(
                rest, item->Left, item->Top + last.top, item->Width, last.height, oCoverDisclaimStyle);
            tail->OneLine = true;
            page.Append(tail);
            return std::ceil(tail->Bounds().Bottom() + DisclaimerClearance);
        }
    }
    // The first whole point at which the preparer block clears it.
    return std::ceil(item->Bounds().Bottom() + DisclaimerClearance);
}

void rptDetailReport::addCoverClientLines(Page& page, qint64& y, double width, const QString& names)
{
    const auto left = static_cast<double>(kLeftMarginPt) / 2;
    appendOneLine(page, QStringLiteral("for"), left, static_cast<double>(y), width, oCoverClientStyle);
    y += 30;
    appendOneLine(page, names, left, static_cast<double>(y), width, oCoverClientStyle);
    y += 36;
    // The smaller size reaches every item of this style, the header name lines too.
    oCoverClientStyle->TextSize = 10;
    appendOneLine(page, CoverDate(m_snapshot.today), left, static_cast<double>(y), width, oCoverClientStyle);
}

std::vector<std::pair<qint64, QString>> rptDetailReport::preparerLines() const
{
    const ReportSnapshot& s = m_snapshot;
    std::vector<std::pair<qint64, QString>> lines { { 0, QStringLiteral("Provided by:") },
        { 18, s.regFirstName + QLatin1Char(' ') + s.regLastName } };
    auto next = [&lines](bool printed, const QString& text) {
        if (printed)
            lines.emplace_back(11, text);
    };
    next(s.iniTitle.size() > 2, s.iniTitle.trimmed());
    next(true, s.iniCompany.trimmed());
    next(true, s.iniStreet1.trimmed());
    next(s.iniStreet2.size() > 1, s.iniStreet2.trimmed());
    next(true,
        s.iniCity.trimmed() + QStringLiteral(", ") + s.iniState.trimmed() + QLatin1Char(' ') + s.iniZip.trimmed());
    next(true, QStringLiteral("Phone: ") + s.iniPhone.trimmed());
    next(s.iniFax.trimmed().size() > 2, QStringLiteral("Fax: ") + s.iniFax.trimmed());
    next(true, QStringLiteral("Email: ") + s.iniEmail.trimmed());
    next(s.iniWebsite.trimmed().size() > 2, QStringLiteral("Website: ") + s.iniWebsite.trimmed());
    return lines;
}

qint64 rptDetailReport::preparerBlockHeight() const
{
    qint64 height = PreparerLineHeight;
    for (const auto& [step, text] : preparerLines())
        height += step;
    return height;
}

void rptDetailReport::addPreparerBlock(Page& page, double left, qint64 top, double width) const
{
    qint64 y = top;
    for (const auto& [step, text] : preparerLines()) {
        y += step;
        appendOneLine(page, text, left, static_cast<double>(y), width, oCoverContactStyle);
    }
}

PagePtr rptDetailReport::PrintCover2()
{
    PagePtr page = newPage();
    const auto pageWidth = static_cast<double>(kPageWidthPt);
    const auto halfLeft = static_cast<double>(kLeftMarginPt) / 2;

    // Two frames: a thick outer one and a thin one 5 points inside it.
    const double frameWidth = whole(pageWidth - halfLeft - static_cast<double>(kRightMarginPt) / 2);
    const auto frameHeight = static_cast<double>(kPageHeightPt - 2 * kTopMarginPt);
    double contentWidth = frameWidth;
    const auto top = static_cast<double>(kTopMarginPt);
    page->Append(std::make_shared<RectItem>(halfLeft, top, frameWidth, frameHeight, oThickBorder));
    page->Append(std::make_shared<RectItem>(halfLeft + 5, top + 5, frameWidth - 10, frameHeight - 10, oThinBorder));

    // The logo at the upper left; the title and the lines under it follow its foot.
    qint64 x = static_cast<qint64>(whole(static_cast<double>(kLeftMarginPt) + 21.6));
    qint64 y = static_cast<qint64>(whole(top + 46.8));
    if (auto logo = coverLogo()) {
        logo->Left = static_cast<double>(kLeftMarginPt + 18);
        page->Append(logo);
        x = static_cast<qint64>(whole(logo->Left));
        y = static_cast<qint64>(whole(logo->Top + logo->Bounds().Height + 20));
    }

    y += 10;
    appendOneLine(*page, ReportTitle(), static_cast<double>(x), static_cast<double>(y), contentWidth, oTitleStyle);
    // A double rule under the title, to the inner frame's right edge.
    y += 20;
    page->Append(std::make_shared<LineItem>(
        static_cast<double>(x), static_cast<double>(y), frameWidth - 10, static_cast<double>(y), oThinBorder));
    y += 2;
    page->Append(std::make_shared<LineItem>(
        static_cast<double>(x), static_cast<double>(y), frameWidth - 10, static_cast<double>(y), oThinBorder));

    // The client's name, or the adviser's when the name is too short to be one.
    y += 50;
    const QString fullName = m_snapshot.ClientFullName;
    const QString name
        = (fullName.size() >= 3 ? fullName : m_snapshot.regFirstName + QLatin1Char(' ') + m_snapshot.regLastName)
              .trimmed();
    addCoverClientLines(*page, y, contentWidth, name);

    // The preparer block stands near the page's foot, below a long disclaimer
    // but never so low that it reaches into the footer band.
    double blockTop = static_cast<double>(kPageHeightPt - kTopMarginPt - kBottomMarginPt - 128);
    if (!m_snapshot.iniDisclaimer0.isEmpty()) {
        y += 72;
        const auto lowest = static_cast<double>(kUsableBottomPt() - preparerBlockHeight());
        blockTop = std::max(blockTop, addCoverDisclaimer(*page, x, y, contentWidth, lowest));
    }
    addPreparerBlock(*page, static_cast<double>(x), static_cast<qint64>(blockTop), contentWidth / 1.333 + 1);
    return page;
}

PagePtr rptDetailReport::PrintCover()
{
    PagePtr page = newPage();
    const auto pageWidth = static_cast<double>(kPageWidthPt);
    double contentWidth
        = whole(pageWidth - static_cast<double>(kLeftMarginPt) / 2 - static_cast<double>(kRightMarginPt) / 2);

    // The background, stretched to the page from (9, 18).
    const QImage& background = coverBackground(m_snapshot.prtPrintClassic);
    if (background.isNull())
        throw NilObjectException(QStringLiteral("The cover's background picture is missing."));
    const double pixelsWide = background.width();
    const double pixelsHigh = background.height();
    page->Append(std::make_shared<ImageItem>(background,
        9,
        18,
        static_cast<double>(kPageWidthPt - 9) / pixelsWide * pixelsWide,
        static_cast<double>(kPageHeightPt - 9) / pixelsHigh * pixelsHigh));

    // The logo at the upper right, 36 points from the page's right edge.
    qint64 y = static_cast<qint64>(whole(static_cast<double>(kTopMarginPt) + 46.8));
    if (auto logo = coverLogo()) {
        logo->Left = pageWidth - logo->Width - 36;
        page->Append(logo);
        y = static_cast<qint64>(whole(logo->Top + logo->Bounds().Height + 20));
    }
    const auto x = static_cast<qint64>(whole(static_cast<double>(kLeftMarginPt) + 21.6));
    y += 35;

    // The title, centred on the page by its measured width; one that would
    // leave the margins so is shortened to one line between them and
    // centred by the width it is drawn in.
    const QString text = ReportTitle();
    const double titleWidth = qvGlobalFunctions::MeasureStringWidth(text, QStringLiteral("Arial"), 14);
    auto title = std::make_shared<TextItem>(text, 0, static_cast<double>(y), contentWidth, 20, oTitleStyle);
    title->OneLine = true;
    title->FitWidth = static_cast<double>(kPageWidthPt - kLeftMarginPt - kRightMarginPt);
    const double drawnWidth = title->Layout().lines.front().width;
    title->Left = pageWidth / 2 - titleWidth / 2;
    if (title->Left < static_cast<double>(kLeftMarginPt)
        || title->Left + drawnWidth > static_cast<double>(kPageWidthPt - kRightMarginPt))
        title->Left = pageWidth / 2 - drawnWidth / 2;
    page->Append(title);

    y += 40;
    addCoverClientLines(*page, y, contentWidth, m_snapshot.ClientFullName.trimmed());

    // The preparer block follows the disclaimer (or the date), never over it,
    // and ends above the hills at the cover's foot.
    if (!m_snapshot.iniDisclaimer0.isEmpty()) {
        y += 130;
        const auto lowest = static_cast<double>(GreenCoverBlockFoot - preparerBlockHeight());
        const double clear = addCoverDisclaimer(*page, x, y, contentWidth, lowest);
        y = std::max(static_cast<qint64>(whole(static_cast<double>(y) + 86.4)), static_cast<qint64>(clear));
    } else {
        y += 180;
    }
    addPreparerBlock(*page, static_cast<double>(x), y, contentWidth / 1.333 + 1);
    return page;
}
