#include "ui/worksheet/GraphDrawing.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <iterator>

// The graph pictures live in the resources library; they are registered on first use.
static void initGraphResources()
{
    Q_INIT_RESOURCE(graphs);
}

namespace worksheet::graph {

namespace {

// Far beyond any drawing, small enough that sums of a few never overflow.
constexpr double UnitsLimit = 1e12;

const QColor GridGrey(0x80, 0x80, 0x80);
const QColor Black(0x00, 0x00, 0x00);

const QColor GoalCap(0x00, 0xFF, 0xFF);
const QColor Goal(0xFF, 0x00, 0x00);
const QColor Principal(0xC0, 0xC0, 0xC0);
const QColor Growth(0x00, 0xFF, 0x00);
const QColor Other(0xFF, 0xFF, 0xFF);
const QColor Pensions(0xFF, 0xFF, 0x00);
const QColor SocialSecurity(0x00, 0x00, 0xFF);

const QColor SavingsTotal(0xD7, 0xFF, 0xD7);
const QColor SavingsTaxable(0x00, 0xC0, 0x00);
const QColor SavingsDeferred(0x00, 0x80, 0x00);

// One part of a bar: its height in units and its colour.
struct BarPart
{
    std::int64_t units;
    QColor colour;
};

// The parts of a bar, each standing on `base`, filled and then outlined in
// turn, so that a later part covers the earlier ones where it reaches. What
// a later part's fill will cover anyway is left out of an earlier part's
// fill and outline: the picture is the same, with far less drawn (a bar's
// sides are drawn row by row).
void barParts(QPainter& g, double left, double base, std::int64_t width, const BarPart* parts, std::size_t count)
{
    for (std::size_t k = 0; k < count; ++k) {
        std::int64_t covered = 0;
        for (std::size_t j = k + 1; j < count; ++j)
            covered = std::max(covered, parts[j].units);
        const std::int64_t units = parts[k].units;
        if (units <= covered)
            continue;
        const double top = base - static_cast<double>(units);
        const auto shown = static_cast<double>(units - covered);
        const auto wide = static_cast<double>(width);
        fillRect(g, left, top, wide, shown, parts[k].colour);
        // The outline: top, sides, and the bottom where nothing covers it.
        fillRect(g, left, top, wide, 1, Black);
        if (covered == 0)
            fillRect(g, left, top + static_cast<double>(units) - 1, wide, 1, Black);
        fillRect(g, left, top, 1, shown, Black);
        fillRect(g, left + wide - 1, top, 1, shown, Black);
    }
}

// The height of a value on an axis of `top` over a drawing `height`.
std::int64_t unitsOf(double height, double value, double top)
{
    return wholeUnits(height * value / top);
}

} // namespace

std::int64_t wholeUnits(double value)
{
    if (std::isnan(value))
        return 0;
    return static_cast<std::int64_t>(std::trunc(std::clamp(value, -UnitsLimit, UnitsLimit)));
}

QImage newGraphPicture(const QSizeF& canvas, double scale)
{
    const int width = static_cast<int>(std::ceil(std::max(0.0, canvas.width() * scale)));
    const int height = static_cast<int>(std::ceil(std::max(0.0, canvas.height() * scale)));
    QImage picture(width, height, QImage::Format_ARGB32_Premultiplied);
    if (!picture.isNull())
        clearGraphPicture(picture, scale);
    return picture;
}

void clearGraphPicture(QImage& picture, double scale)
{
    const int dotsPerInch = static_cast<int>(std::trunc(72.0 * scale));
    const int dotsPerMeter = static_cast<int>(std::lround(dotsPerInch / 0.0254));
    picture.setDotsPerMeterX(dotsPerMeter);
    picture.setDotsPerMeterY(dotsPerMeter);
    picture.fill(Qt::transparent);
}

bool pictureFits(const QImage* picture, const QSizeF& canvas, double scale)
{
    if (!picture || picture->isNull())
        return false;
    return picture->width() == static_cast<int>(std::ceil(canvas.width() * scale))
        && picture->height() == static_cast<int>(std::ceil(canvas.height() * scale));
}

void fillRect(QPainter& g, double left, double top, double width, double height, QColor colour)
{
    if (!g.isActive() || width <= 0 || height <= 0)
        return;
    g.fillRect(QRectF(left, top, width, height), colour);
}

void outlineRect(QPainter& g, double left, double top, double width, double height, QColor colour)
{
    if (width <= 0 || height <= 0)
        return;
    fillRect(g, left, top, width, 1, colour);
    fillRect(g, left, top + height - 1, width, 1, colour);
    fillRect(g, left, top, 1, height, colour);
    fillRect(g, left + width - 1, top, 1, height, colour);
}

void drawBackground(QPainter& g, double width, double height)
{
    const std::int64_t wholeHeight = wholeUnits(height);
    const auto wholeWidth = static_cast<double>(wholeUnits(width));
    for (std::int64_t y = 0; y < wholeHeight; y += 5) {
        const auto blue
            = 128 + static_cast<int>(std::floor(static_cast<double>(y) / static_cast<double>(wholeHeight) * 128.0));
        fillRect(g, 0, static_cast<double>(y), wholeWidth, 5, QColor(255, 255, std::min(blue, 255)));
    }
}

void drawGridLines(QPainter& g, double width, double height)
{
    // A line one unit wide covering the units from its start to its end point.
    for (int k = 1; k <= 3; ++k) {
        const auto y = static_cast<double>(wholeUnits(height * k / 4.0));
        fillRect(g, 0, y, width + 1, 1, GridGrey);
    }
    for (int j = 1; j <= 9; ++j) {
        const auto x = static_cast<double>(wholeUnits(width * j / 9.0));
        fillRect(g, x, 0, 1, height + 1, GridGrey);
    }
}

BarSlots barSlots(double drawingWidth, std::int64_t count)
{
    BarSlots bars;
    // A slot is at least one unit wide, so mapping a position back to a year
    // never divides by zero.
    bars.width
        = count > 0 ? std::max<std::int64_t>(1, wholeUnits(std::floor(drawingWidth / static_cast<double>(count)))) : 1;
    bars.wider = wholeUnits(drawingWidth - static_cast<double>(count) * static_cast<double>(bars.width));
    // Left over can only be negative for a negative width; no slot is then wider.
    bars.wider = std::max<std::int64_t>(0, bars.wider);
    return bars;
}

std::int64_t barWidth(const BarSlots& bars, std::int64_t k)
{
    return k <= bars.wider ? bars.width + 1 : bars.width;
}

std::int64_t barIndex(double x, const BarSlots& bars)
{
    if (std::isnan(x) || x < 0)
        return -1;
    const auto wide = static_cast<double>(bars.width + 1);
    const double widerEnd = wide * static_cast<double>(bars.wider);
    if (x <= widerEnd)
        return wholeUnits(std::floor(x / wide));
    // Past the wider slots the rest are `width` wide; slots of no width
    // cover nothing, so x lies past every bar.
    if (bars.width <= 0)
        return NoBar;
    return std::min(NoBar, bars.wider + wholeUnits(std::floor((x - widerEnd) / static_cast<double>(bars.width))));
}

std::int64_t incomeSlotCount(std::int64_t shownYears, std::int64_t firstRetireRow, bool zoomActive, double hScale)
{
    std::int64_t n = shownYears - firstRetireRow + 1;
    if (zoomActive)
        n = wholeUnits(static_cast<double>(n) * hScale);
    return n;
}

std::int64_t savingsSlotCount(std::int64_t shownYears, bool zoomActive, double hScale)
{
    std::int64_t n = shownYears;
    if (zoomActive)
        n = wholeUnits(static_cast<double>(n) * hScale);
    return n;
}

void drawIncomeBar(QPainter& g, const IncomeBarPlace& place, const IncomeYear& year)
{
    const double h = place.height;
    const double top = place.top;
    const std::int64_t goal = unitsOf(h, year.goal, top);
    const double met = year.growth + year.socialSecurity + year.pensions + year.other;
    const std::int64_t stack = met >= year.goal ? goal : unitsOf(h, met, top);

    // The goal cap: filled one slot wide, outlined the bar's width; the goal
    // covers all of it but its top `cap` units.
    const double capTop = h - static_cast<double>(goal) - static_cast<double>(place.cap);
    const auto capHeight = static_cast<double>(goal - place.cap);
    fillRect(g, place.left, capTop, static_cast<double>(place.slotWidth), capHeight, GoalCap);
    outlineRect(g, place.left, capTop, static_cast<double>(place.width), capHeight, Black);

    BarPart parts[6];
    std::size_t count = 0;
    parts[count++] = { goal, Goal };
    if (year.principal > 0) {
        const std::int64_t principal
            = year.growth == 0 || year.shortfall > 0 ? stack + unitsOf(h, year.principal, top) : goal;
        parts[count++] = { principal, Principal };
    }
    parts[count++] = { stack, Growth };
    parts[count++] = { unitsOf(h, year.socialSecurity + year.pensions + year.other, top), Other };
    parts[count++] = { unitsOf(h, year.socialSecurity + year.pensions, top), Pensions };
    parts[count++] = { unitsOf(h, year.socialSecurity, top), SocialSecurity };
    barParts(g, place.left, h, place.width, parts, count);
}

void drawSavingsBar(QPainter& g, double left, std::int64_t width, double height, double top, const SavingsYear& year)
{
    const auto base = static_cast<double>(wholeUnits(height));
    const BarPart parts[] = {
        { unitsOf(height, year.total, top), SavingsTotal },
        { unitsOf(height, year.taxDeferred + year.taxable, top), SavingsTaxable },
        { unitsOf(height, year.taxDeferred, top), SavingsDeferred },
    };
    barParts(g, left, base, width, parts, std::size(parts));
}

int trackingPenWidth(double drawingWidth, double threshold)
{
    return drawingWidth > threshold ? 6 : 2;
}

void drawTrackingLine(QPainter& g, double x, int penWidth, double height, QColor colour)
{
    fillRect(g, x - penWidth / 2.0, 0, penWidth, height, colour);
}

const QImage& crosshairPicture()
{
    static const QImage picture = [] {
        initGraphResources();
        return QImage(QStringLiteral(":/graphs/picCrosshairs.png"));
    }();
    return picture;
}

} // namespace worksheet::graph
