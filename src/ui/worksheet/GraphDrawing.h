#pragma once

#include <QColor>
#include <QImage>
#include <QSizeF>

#include <cstdint>

class QPainter;

// The drawing of the income and savings graphs, apart from the window: the
// picture, its background and grid, the bar slots, the bars and the tracking
// line. Everything is in drawing units (the canvas's points); the picture's
// painter is scaled by the screen's scale factor.
namespace worksheet::graph {

// A whole number of drawing units from a computed value, cut towards zero.
// A value that is not a number gives 0, and huge values are held to a range
// no drawing reaches, so a bad table cell never overflows a height.
std::int64_t wholeUnits(double value);

// A picture for a canvas of the given size at the scale factor: ceil(size x
// scale) pixels each way, at trunc(72 x scale) dots per inch, cleared.
QImage newGraphPicture(const QSizeF& canvas, double scale);
// Clears a picture that fits for drawing anew, at the scale factor's dots per
// inch, as newGraphPicture makes one.
void clearGraphPicture(QImage& picture, double scale);
// Whether a picture still fits the canvas at the scale factor (pixel size
// ceil(size x scale)); a missing or empty picture never fits.
bool pictureFits(const QImage* picture, const QSizeF& canvas, double scale);

// Filled and outlined rectangles (left, top, width, height). The outline is a
// one-unit border inside the rectangle. A rectangle without width or height
// draws nothing.
void fillRect(QPainter& g, double left, double top, double width, double height, QColor colour);
void outlineRect(QPainter& g, double left, double top, double width, double height, QColor colour);

// The pale yellow background, in bands 5 units high towards white.
void drawBackground(QPainter& g, double width, double height);
// Three horizontal lines at the quarters and nine vertical lines at the
// ninths of the width, in grey.
void drawGridLines(QPainter& g, double width, double height);

// The bar slots of a graph: each slot is `width` units wide, and the first
// `wider` slots one unit more.
struct BarSlots
{
    std::int64_t width = 1;
    std::int64_t wider = 0;
};
// The slots for `count` bars over a drawing width: floor(width / count) wide
// and the units left over spread over the first slots; a count of 0 or less
// gives slots 1 wide with every unit of the width left over.
BarSlots barSlots(double drawingWidth, std::int64_t count);
// The width of bar k, counted from 1.
std::int64_t barWidth(const BarSlots& bars, std::int64_t k);
// The bar (counted from 0) that covers x of the whole strip of bars. An x
// left of the strip gives -1; an x past bars of no width gives NoBar.
constexpr std::int64_t NoBar = std::int64_t(1) << 40;
std::int64_t barIndex(double x, const BarSlots& bars);

// The number of income bar slots: one for each retirement year the worksheet
// shows (the shown years from the first retirement row on), the horizontal
// zoom share of them while the zoom is on.
std::int64_t incomeSlotCount(std::int64_t shownYears, std::int64_t firstRetireRow, bool zoomActive, double hScale);
// The savings bar slots: one for each year the worksheet shows.
std::int64_t savingsSlotCount(std::int64_t shownYears, bool zoomActive, double hScale);

// One retirement year of the income graph: the goal G, Social Security S,
// pensions P, other income O, income from growth I, from principal R and the
// shortfall D.
struct IncomeYear
{
    double goal = 0;
    double socialSecurity = 0;
    double pensions = 0;
    double other = 0;
    double growth = 0;
    double principal = 0;
    double shortfall = 0;
};
// Where an income bar stands: its left edge, its width, the plain slot width
// (the goal cap is filled that wide), the drawing height, the axis top and
// the goal cap's height.
struct IncomeBarPlace
{
    double left = 0;
    std::int64_t width = 0;
    std::int64_t slotWidth = 0;
    double height = 0;
    double top = 1;
    std::int64_t cap = 4;
};
// Draws one year's stacked bar, bottom-aligned: the goal cap (cyan), the goal
// (red), the principal (grey, only when some was taken), the growth (green),
// other income (white), pensions (yellow) and Social Security (blue), each
// filled and outlined in black.
void drawIncomeBar(QPainter& g, const IncomeBarPlace& place, const IncomeYear& year);

// One year of the savings graph: the start-of-year balances.
struct SavingsYear
{
    double total = 0;
    double taxDeferred = 0;
    double taxable = 0;
};
// Draws one year's bar: the total (pale green, the tax-free part shows above
// the rest), tax-deferred plus taxable (green) and tax-deferred (dark green),
// each filled and outlined in black, standing on trunc(height).
void drawSavingsBar(QPainter& g, double left, std::int64_t width, double height, double top, const SavingsYear& year);

// The pen width of the tracking line: 6 on a drawing area wider than the
// threshold, else 2.
int trackingPenWidth(double drawingWidth, double threshold);
// The tracking line at x, `penWidth` units wide and centred on x, from the
// top to `height`.
void drawTrackingLine(QPainter& g, double x, int penWidth, double height, QColor colour);

// The crosshair picture shown at a frozen tracking point (loaded once).
const QImage& crosshairPicture();

} // namespace worksheet::graph
