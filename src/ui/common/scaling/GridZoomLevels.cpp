#include "ui/common/scaling/GridZoomLevels.h"

#include "data/settings/App.h"
#include "platform/Exceptions.h"

#include <algorithm>
#include <cmath>

namespace gridzoom {
namespace {

constexpr qint64 kReset = 100;
constexpr double kMost = 305.0;
constexpr double kLeast = 33.0;

// A level of 0 or below cannot be zoomed from (every step would keep it
// there); it counts as the reset level.
qint64 usable(qint64 level)
{
    return level > 0 ? level : kReset;
}

// One of the two levels of the run: where the application object holds it
// and the key "Plan.ini" keeps it under.
struct Level
{
    qint64 App::*held;
    const QString& key;
};

const Level EditorsLevel { &App::iniGridBaseZoom, kGridBaseZoomLevel };
const Level WorksheetLevel { &App::inifrmWorksheetBaseZoom, kWorksheetBaseZoomLevel };

// Sets the level, writes it into "Plan.ini" and tells the holder. Without a
// loaded "Plan.ini" the level stays changed, and neither stored nor told.
void change(const Level& level, qint64 value, const std::function<void(double)>& onZoomChange)
{
    App& a = app();
    a.*level.held = value;
    if (!a.PlanIni)
        throw NilObjectException(QStringLiteral("\"Plan.ini\" has not been loaded"));
    a.PlanIni->Section(kSection)->Attribute(level.key)->Value = Variant(static_cast<std::int64_t>(value));
    if (onZoomChange)
        onZoomChange(static_cast<double>(value) / 100.0);
}

void zoomIn(const Level& level, const std::function<void(double)>& onZoomChange)
{
    change(level, zoomedIn(app().*level.held), onZoomChange);
}

void zoomOut(const Level& level, const std::function<void(double)>& onZoomChange)
{
    change(level, zoomedOut(app().*level.held), onZoomChange);
}

void reset(const Level& level, const std::function<void(double)>& onZoomChange)
{
    change(level, kReset, onZoomChange);
}

} // namespace

qint64 zoomedIn(qint64 level)
{
    return static_cast<qint64>(std::trunc(std::min(usable(level) * 1.25, kMost)));
}

qint64 zoomedOut(qint64 level)
{
    return static_cast<qint64>(std::trunc(std::max(usable(level) * 0.8, kLeast)));
}

} // namespace gridzoom

void ZoomControl_Other::Event_ResetZoom()
{
    gridzoom::reset(gridzoom::EditorsLevel, onZoomChange);
}

void ZoomControl_Other::Event_ZoomIn()
{
    gridzoom::zoomIn(gridzoom::EditorsLevel, onZoomChange);
}

void ZoomControl_Other::Event_ZoomOut()
{
    gridzoom::zoomOut(gridzoom::EditorsLevel, onZoomChange);
}

void ZoomControl_frmWorksheet::Event_ResetZoom()
{
    gridzoom::reset(gridzoom::WorksheetLevel, onZoomChange);
}

void ZoomControl_frmWorksheet::Event_ZoomIn()
{
    gridzoom::zoomIn(gridzoom::WorksheetLevel, onZoomChange);
}

void ZoomControl_frmWorksheet::Event_ZoomOut()
{
    gridzoom::zoomOut(gridzoom::WorksheetLevel, onZoomChange);
}
