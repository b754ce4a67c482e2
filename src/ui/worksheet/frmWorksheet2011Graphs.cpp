// The income and savings graphs of the main window: building their pictures
// from the projection table, the canvases that show them with the tracking
// line, the mouse tracking, zoom and scrolling, and the figures of the year
// under the tracking line.

#include "ui/worksheet/GraphDrawing.h"
#include "ui/worksheet/GraphScale.h"
#include "ui/worksheet/frmWorksheet2011.h"

#include "calc/engine/PlanAccess.h"
#include "calc/engine/RunTrace.h"
#include "data/settings/INI_File.h"
#include "platform/NumberFormat.h"
#include "platform/Seams.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace worksheet;

namespace {

const QColor PageNavy(0x00, 0x00, 0x80);
const QColor IncomeLine(0x00, 0x00, 0xEA);
const QColor SavingsLine(0xFF, 0x00, 0x00);
// The tracking line is wide on canvases wider than these.
constexpr double IncomeWideLineAbove = 574;
constexpr double SavingsWideLineAbove = 587;

QString money(double value)
{
    return NumberFormat::format(value, QStringLiteral("\\$###,###,###0"));
}

QString plain(double value)
{
    return NumberFormat::str(value);
}

// Whether a graph is zoomed and scrolled: its zoom is on and its scroll bar shown.
bool scrolled(const ::ScaleContainer* zoom, const QWidget* scrollBar)
{
    return zoom->Active() && !scrollBar->isHidden();
}

bool isEscape(const QString& key)
{
    return !key.isEmpty() && key.at(0).unicode() == 27;
}

// Runs a graph builder. An index outside the table tells the user; any other
// failure of the program's own kind ends the drawing quietly with what was
// drawn so far. The end of the program and foreign failures pass on.
template <class Draw> void guardedBuild(const QString& builder, Draw&& draw)
{
    try {
        draw();
    } catch (const EndException&) {
        throw;
    } catch (const OutOfBoundsException&) {
        platform::presenter().newMsgBox(QStringLiteral("Oops"),
            QStringLiteral("%1 has an out of bounds exception.  Contact %2 ").arg(builder, INI_File::SupportEmail));
    } catch (const RuntimeException&) {
    }
}

// Runs a figure update: whatever fails, the boxes keep what they show.
template <class Update> void quietly(Update&& update)
{
    try {
        update();
    } catch (const EndException&) {
        throw;
    } catch (...) {
    }
}

// The spouse's age read-out of a graph page follows whether the plan has a spouse.
void followSpouse(QWidget* readout, QWidget* caption)
{
    const bool spouse = qvGlobalFunctions::gSpouse != nullptr;
    if (spouse == !readout->isHidden())
        return;
    readout->setVisible(spouse);
    caption->setVisible(spouse);
}

// A painter on a cleared graph picture, scaled to drawing units; inactive (and
// so drawing nothing) when the canvas has no area. The picture in place is
// drawn anew while it fits and nothing else holds it, rather than a new one
// being made at every run.
class PictureScope
{
public:
    PictureScope(std::shared_ptr<QImage>& buffer, const QSizeF& canvas, double scale)
    {
        if (buffer && buffer.use_count() == 1 && graph::pictureFits(buffer.get(), canvas, scale))
            graph::clearGraphPicture(*buffer, scale);
        else
            buffer = std::make_shared<QImage>(graph::newGraphPicture(canvas, scale));
        if (buffer->isNull())
            return;
        m_painter.begin(buffer.get());
        m_painter.scale(scale, scale);
    }
    QPainter& painter() { return m_painter; }

private:
    QPainter m_painter;
};

void drawIncomeGraph(frmWorksheet2011& w, QPainter& g, double width, double height, std::int64_t cap)
{
    graph::drawBackground(g, width, height);
    if (!qvGlobalFunctions::gClient || !w.sCol)
        return;

    // A bar for each retirement year the worksheet shows.
    const std::int64_t years = w.shownYears();
    const std::int64_t first = qvGlobalFunctions::first2RetireRow;
    const ::ScaleContainer* zoom = w.ScaleContainer2();
    const graph::BarSlots bars
        = graph::barSlots(width, graph::incomeSlotCount(years, first, zoom->Active(), zoom->HScale));
    w.XintInc = bars.width;
    w.XintRem = bars.wider;
    graph::drawGridLines(g, width, height);

    double largestGoal = 0;
    for (std::int64_t r = first; r <= years; ++r)
        largestGoal = std::max(largestGoal, w.cell(r, QStringLiteral("rigoal2")));
    const std::int64_t top = graph::incomeAxisTop(largestGoal, zoom->Active(), zoom->VScale);
    w.writeAxisLabels(true, top);

    graph::IncomeBarPlace place;
    place.left = scrolled(zoom, w.ScrollBar2()) ? -static_cast<double>(w.XintInc * w.ScrollBar2()->value()) : 0.0;
    place.slotWidth = bars.width;
    place.height = height;
    place.top = static_cast<double>(top);
    place.cap = cap;
    std::int64_t k = 1;
    for (std::int64_t r = first; r <= years; ++r) {
        const bool socSecTaxed
            = w.plan().field(calc::PlanRecord::gSocSec0, QStringLiteral("EnableTaxes")).toInt64() == 1;
        const bool pensionTaxed
            = w.plan().field(calc::PlanRecord::gPension0, QStringLiteral("EnableTaxes")).toInt64() == 1;
        graph::IncomeYear year;
        year.goal = w.cell(r, QStringLiteral("rigoal2"));
        year.socialSecurity = w.cell(r, socSecTaxed ? QStringLiteral("socsec3") : QStringLiteral("socsec2"));
        year.pensions = w.cell(r, pensionTaxed ? QStringLiteral("pension3") : QStringLiteral("pension2"));
        year.other = w.cell(r, QStringLiteral("otherincome"));
        year.growth = w.cell(r, QStringLiteral("incGrowth"));
        year.principal = w.cell(r, QStringLiteral("incPrinc"));
        // The shortfall matters only where principal was taken beside growth.
        if (year.principal > 0 && year.growth != 0)
            year.shortfall = w.cell(r, QStringLiteral("deficit"));
        place.width = graph::barWidth(bars, k);
        graph::drawIncomeBar(g, place, year);
        place.left += static_cast<double>(place.width);
        ++k;
    }
    followSpouse(w.panSpouseAgeInc(), w.lblSpouseAge());
}

void drawSavingsGraph(frmWorksheet2011& w, QPainter& g, double width, double height)
{
    graph::drawBackground(g, width, height);
    graph::drawGridLines(g, width, height);
    if (!qvGlobalFunctions::gClient || !w.sCol)
        return;

    // A bar for each year the worksheet shows, each in a slot of its own.
    const std::int64_t years = w.shownYears();
    // The first year is not part of the scale: its balance may stand above
    // the top, and its bar is then cut at the top edge.
    std::vector<double> totals;
    for (std::int64_t r = 2; r <= years; ++r)
        totals.push_back(w.cell(r, QStringLiteral("totalBalSOY")));
    const double largest = graph::savingsLargest(totals);
    const ::ScaleContainer* zoom = w.ScaleContainer1();
    const std::int64_t top = graph::savingsAxisTop(largest, zoom->Active(), zoom->VScale);
    w.writeAxisLabels(false, top);

    const graph::BarSlots bars = graph::barSlots(width, graph::savingsSlotCount(years, zoom->Active(), zoom->HScale));
    w.SGintInc = bars.width;
    w.SGintRem = bars.wider;

    double left
        = scrolled(zoom, w.ScrollBar1()) ? -static_cast<double>(w.ScrollBar1()->value() * (w.SGintInc + 1)) : 0.0;
    for (std::int64_t m = 1; m <= years; ++m) {
        graph::SavingsYear year;
        year.total = w.cell(m, QStringLiteral("totalBalSOY"));
        year.taxDeferred = w.cell(m, QStringLiteral("tdBalSOY"));
        year.taxable = w.cell(m, QStringLiteral("taxBalSOY"));
        const std::int64_t barWidth = graph::barWidth(bars, m);
        graph::drawSavingsBar(g, left, barWidth, height, static_cast<double>(top), year);
        left += static_cast<double>(barWidth);
    }
    followSpouse(w.panSpouseAgeBalance(), w.lblSpouseAgeBalance());
    w.sgDebug()->setText(
        QStringLiteral("canvas %1, drawing %2, x %3").arg(w.sGraph()->width()).arg(width).arg(w.qvLastBalMouseX));
}

// Paints a graph canvas: its picture (rebuilt first when it no longer fits
// the canvas), the tracking line at x and, while frozen, the crosshair.
struct TrackedCanvas
{
    std::shared_ptr<QImage>* buffer;
    double x;
    double y;
    bool crosshair;
    QColor colour;
    double wideLineAbove;
};

void paintTrackedCanvas(QWidget* canvas, QPainter& g, const TrackedCanvas& c)
{
    if (*c.buffer && !(*c.buffer)->isNull())
        g.drawImage(QRectF(0, 0, canvas->width(), canvas->height()), **c.buffer, QRectF((*c.buffer)->rect()));
    const int penWidth = graph::trackingPenWidth(canvas->width(), c.wideLineAbove);
    graph::drawTrackingLine(g, c.x, penWidth, canvas->height(), c.colour);
    if (c.crosshair) {
        const QImage& cross = graph::crosshairPicture();
        g.drawImage(QPointF(c.x - cross.width() / 2.0, c.y - cross.height() / 2.0), cross);
    }
}

// A graph canvas follows the mouse without a button held and takes the
// keyboard after a click, so Esc can leave full screen from it.
void openGraphCanvas(Canvas* canvas)
{
    canvas->setMouseTracking(true);
    canvas->setFocusPolicy(Qt::ClickFocus);
}

} // namespace

// --- Building the pictures ---------------------------------------------------------------

double frmWorksheet2011::graphScaleFactor() const
{
    return devicePixelRatioF();
}

void frmWorksheet2011::LoadIncomeGraph()
{
    if (qvGlobalFunctions::first2RetireRow == 0)
        qvGlobalFunctions::first2RetireRow = 1;
    const QSizeF canvas = iGraph()->size();
    const std::int64_t cap = canvas.width() > 600 ? 8 : 4;
    PictureScope picture(iGraphBuffer, canvas, graphScaleFactor());
    guardedBuild(QStringLiteral("LoadIncomeGraph"),
        [&] { drawIncomeGraph(*this, picture.painter(), canvas.width(), canvas.height(), cap); });
}

void frmWorksheet2011::LoadSavingsGraph()
{
    const QSizeF canvas = sGraph()->size();
    PictureScope picture(sGraphBuffer, canvas, graphScaleFactor());
    guardedBuild(QStringLiteral("LoadSavingsGraph"),
        [&] { drawSavingsGraph(*this, picture.painter(), canvas.width(), canvas.height()); });
}

// --- Figures of the year under the tracking line ----------------------------------------

void frmWorksheet2011::UpdateiGraphFields()
{
    quietly([this] {
        const std::int64_t bar = graph::barIndex(static_cast<double>(qvLastIncMouseX), { XintInc, XintRem });
        const std::int64_t row = qvGlobalFunctions::first2RetireRow + bar;
        // Only the retirement years have bars; any other row leaves the boxes as they are.
        if (bar < 0 || row <= 0 || row > shownYears())
            return;
        iGraphIndex = row;
        panYearInc()->setText(plain(cell(row, QStringLiteral("year"))));
        panAgeInc()->setText(plain(cell(row, QStringLiteral("age0"))));
        if (qvGlobalFunctions::gSpouse)
            panSpouseAgeInc()->setText(plain(cell(row, QStringLiteral("age1"))));
        panGoalInc()->setText(money(cell(row, QStringLiteral("rigoal2"))));
        const double shortfall = std::trunc(cell(row, QStringLiteral("deficit")));
        if (shortfall >= 1) {
            panIncInc()->setBackColor(0x00C0C0C0);
            lblIncInc()->setText(QStringLiteral("From Principal"));
            panIncInc()->setText(money(cell(row, QStringLiteral("incPrinc"))));
            panDeficitInc()->setBackColor(0x00FF0000);
            lblDeficitInc()->setText(QStringLiteral("Income Shortfall"));
            panDeficitInc()->setText(money(cell(row, QStringLiteral("deficit"))));
        } else {
            panIncInc()->setBackColor(0x0000FF00);
            lblIncInc()->setText(QStringLiteral("From Growth"));
            panIncInc()->setText(money(cell(row, QStringLiteral("incGrowth"))));
            panDeficitInc()->setBackColor(0x00C0C0C0);
            lblDeficitInc()->setText(QStringLiteral("From Principal"));
            panDeficitInc()->setText(money(cell(row, QStringLiteral("incPrinc"))));
        }
        panOtherIncome()->setText(money(cell(row, QStringLiteral("otherincome"))));
        const bool socSecTaxed = plan().field(calc::PlanRecord::gSocSec0, QStringLiteral("EnableTaxes")).toInt64() == 1;
        panSSN_Value()->setText(money(cell(row, socSecTaxed ? QStringLiteral("socsec3") : QStringLiteral("socsec2"))));
        const bool pensionTaxed
            = plan().field(calc::PlanRecord::gPension0, QStringLiteral("EnableTaxes")).toInt64() == 1;
        panPenInc()->setText(money(cell(row, pensionTaxed ? QStringLiteral("pension3") : QStringLiteral("pension2"))));
    });
}

void frmWorksheet2011::UpdateSGraphFields()
{
    quietly([this] {
        const std::int64_t years = shownYears();
        if (years < 1)
            return;
        // Past the last bar the last year shows; left of the first, the first.
        const std::int64_t bar = graph::barIndex(qvLastBalMouseX, { SGintInc, SGintRem });
        const std::int64_t row = std::clamp<std::int64_t>(1 + bar, 1, years);
        sGraphIndex = row;
        panTaxDeferred()->setText(money(cell(row, QStringLiteral("tdBalSOY"))));
        panTaxable()->setText(money(cell(row, QStringLiteral("taxBalSOY"))));
        panTaxFree()->setText(money(cell(row, QStringLiteral("tfBalSOY"))));
        panTotalInvestments()->setText(money(cell(row, QStringLiteral("totalBalSOY"))));
        panAgeGr()->setText(plain(cell(row, QStringLiteral("age0"))));
        if (qvGlobalFunctions::gSpouse)
            panSpouseAgeBalance()->setText(plain(cell(row, QStringLiteral("age1"))));
        panYearBalance()->setText(plain(cell(row, QStringLiteral("year"))));
    });
}

// --- Graph pages and canvases --------------------------------------------------------------

void frmWorksheet2011::canvIGraph_Paint(Canvas* c, QPainter& g, const QVector<QRect>&)
{
    g.fillRect(c->rect(), PageNavy);
}

void frmWorksheet2011::canvSGraph_Paint(Canvas* c, QPainter& g, const QVector<QRect>&)
{
    g.fillRect(c->rect(), PageNavy);
}

void frmWorksheet2011::iGraph_Open(Canvas* c)
{
    // A blank picture of the canvas's size until the graph is first built.
    iGraphBuffer = std::make_shared<QImage>(c->size(), QImage::Format_ARGB32_Premultiplied);
    if (!iGraphBuffer->isNull())
        iGraphBuffer->fill(Qt::transparent);
    openGraphCanvas(c);
}

void frmWorksheet2011::sGraph_Open(Canvas* c)
{
    openGraphCanvas(c);
}

void frmWorksheet2011::iGraph_Activate(Canvas*) { }

void frmWorksheet2011::iGraph_Paint(Canvas* c, QPainter& g, const QVector<QRect>&)
{
    qCDebug(lcProjectionTrace) << "Paint igraph";
    if (!graph::pictureFits(iGraphBuffer.get(), c->size(), graphScaleFactor()))
        LoadIncomeGraph();
    std::int64_t x = qvLastIncMouseX;
    if (scrolled(ScaleContainer2(), ScrollBar2()))
        x -= ScrollBar2()->value() * XintInc;
    paintTrackedCanvas(c,
        g,
        { &iGraphBuffer,
            static_cast<double>(x),
            static_cast<double>(qvLastIncMouseY),
            drawCrossHairs,
            IncomeLine,
            IncomeWideLineAbove });
    qCDebug(lcProjectionTrace) << "Painted igraph";
}

void frmWorksheet2011::sGraph_Paint(Canvas* c, QPainter& g, const QVector<QRect>&)
{
    qCDebug(lcProjectionTrace) << "Paint sgraph";
    if (!graph::pictureFits(sGraphBuffer.get(), c->size(), graphScaleFactor()))
        LoadSavingsGraph();
    auto x = static_cast<double>(graph::wholeUnits(qvLastBalMouseX));
    if (scrolled(ScaleContainer1(), ScrollBar1()))
        x -= static_cast<double>(ScrollBar1()->value() * SGintInc);
    paintTrackedCanvas(c, g, { &sGraphBuffer, x, qvLastBalMouseY, drawCrossHairs2, SavingsLine, SavingsWideLineAbove });
}

// --- Mouse tracking ----------------------------------------------------------------------

void frmWorksheet2011::iGraph_MouseMove(Canvas* c, int x, int y)
{
    if ((x == qvLastIncMouseX && y == qvLastIncMouseY) || bQV_LineFreeze)
        return;
    qvLastIncMouseX = x;
    if (scrolled(ScaleContainer2(), ScrollBar2()))
        qvLastIncMouseX = x + ScrollBar2()->value() * XintInc;
    qvLastIncMouseY = y;
    c->update();
    UpdateiGraphFields();
}

void frmWorksheet2011::sGraph_MouseMove(Canvas* c, int x, int y)
{
    if ((x == qvLastBalMouseX && y == qvLastBalMouseY) || bQV_LineFreeze2)
        return;
    qvLastBalMouseX = x;
    if (scrolled(ScaleContainer1(), ScrollBar1()))
        qvLastBalMouseX = x + static_cast<double>(ScrollBar1()->value() * SGintInc);
    qvLastBalMouseY = y;
    sgDebug()->setText(QStringLiteral("x %1, y %2").arg(qvLastBalMouseX).arg(qvLastBalMouseY));
    c->update();
    UpdateSGraphFields();
}

bool frmWorksheet2011::iGraph_MouseDown(Canvas* c, int x, int y)
{
    bQV_LineFreeze = !bQV_LineFreeze;
    drawCrossHairs = bQV_LineFreeze;
    qvLastIncMouseX = x + (scrolled(ScaleContainer2(), ScrollBar2()) ? ScrollBar2()->value() * XintInc : 0);
    qvLastIncMouseY = y;
    c->repaint();
    return false;
}

void frmWorksheet2011::iGraph_DoubleClick(Canvas*, int, int)
{
    drawCrossHairs = false;
    bQV_LineFreeze = false;
}

bool frmWorksheet2011::sGraph_MouseDown(Canvas* c, int x, int y)
{
    bQV_LineFreeze2 = !bQV_LineFreeze2;
    drawCrossHairs2 = bQV_LineFreeze2;
    qvLastBalMouseX
        = x + (scrolled(ScaleContainer1(), ScrollBar1()) ? static_cast<double>(ScrollBar1()->value() * SGintInc) : 0.0);
    qvLastBalMouseY = y;
    c->repaint();
    return false;
}

void frmWorksheet2011::sGraph_DoubleClick(Canvas*, int, int)
{
    drawCrossHairs2 = false;
    bQV_LineFreeze2 = false;
}

// Esc in a graph leaves full screen through the worksheet page's button,
// whichever page is shown. The key is never claimed.
bool frmWorksheet2011::iGraph_KeyDown(Canvas*, const QString& key)
{
    if (isEscape(key) && ::FullScreenButton::isFullscreen)
        FullScreenButton1()->doExitFullScreen();
    return false;
}

bool frmWorksheet2011::sGraph_KeyDown(Canvas*, const QString& key)
{
    if (isEscape(key) && ::FullScreenButton::isFullscreen)
        FullScreenButton1()->doExitFullScreen();
    return false;
}

// --- Zoom and scrolling --------------------------------------------------------------------

// The scroll bar of a zoomed graph: its maximum from the years shown, never below 0.
void frmWorksheet2011::ScaleContainer2_Action(::ScaleContainer* zoom)
{
    if (zoom->Active() && zoom->HScale != 1.0) {
        const double n = static_cast<double>(shownYears() - qvGlobalFunctions::first2RetireRow + 1);
        ScrollBar2()->setMaximum(std::max(0, static_cast<int>(std::trunc(n - zoom->HScale * n + 1))));
        ScrollBar2()->setVisible(true);
    } else {
        ScrollBar2()->setVisible(false);
    }
    LoadIncomeGraph();
    iGraph()->update();
}

void frmWorksheet2011::ScaleContainer1_Action(::ScaleContainer* zoom)
{
    if (zoom->Active() && zoom->HScale != 1.0) {
        const double n = static_cast<double>(shownYears());
        ScrollBar1()->setMaximum(std::max(0, static_cast<int>(std::trunc(n - zoom->HScale * n))));
        ScrollBar1()->setVisible(true);
    } else {
        ScrollBar1()->setVisible(false);
    }
    LoadSavingsGraph();
    sGraph()->update();
}

void frmWorksheet2011::ScrollBar2_ValueChanged(ScrollBar*)
{
    LoadIncomeGraph();
    iGraph()->update();
}

void frmWorksheet2011::ScrollBar1_ValueChanged(ScrollBar*)
{
    LoadSavingsGraph();
    sGraph()->update();
}
