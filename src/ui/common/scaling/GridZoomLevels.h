#pragma once

#include "ui/common/scaling/GridZoomControl.h"

#include <QString>

#include <functional>

namespace gridzoom {

inline const QString kSection = QStringLiteral("401zUvuv");
inline const QString kGridBaseZoomLevel = QStringLiteral("GridBaseZoomLevel");
inline const QString kWorksheetBaseZoomLevel = QStringLiteral("frmWorksheetBaseZoomLevel");

// One step in (× 1.25, at most 305) or out (× 0.8, at least 33), truncated.
qint64 zoomedIn(qint64 level);
qint64 zoomedOut(qint64 level);

} // namespace gridzoom

// The two zoom controls change the levels the application object holds for
// the run (App.iniGridBaseZoom and App.inifrmWorksheetBaseZoom, read from
// "Plan.ini" at start-up), write each change into app().PlanIni, which
// reaches the disk when the settings files are saved, and then tell the
// holding window through onZoomChange.

// The zoom control of the four grid editor windows: changes the shared
// editor level.
class ZoomControl_Other : public GridZoomControl
{
    Q_OBJECT
public:
    using GridZoomControl::GridZoomControl;
    // The holding window's handler of ZoomChange, given the zoom factor (1.0 is 100 %).
    std::function<void(double)> onZoomChange;

protected:
    void Event_ResetZoom() override;
    void Event_ZoomIn() override;
    void Event_ZoomOut() override;
};

// The zoom control of the main window's two worksheet grids.
class ZoomControl_frmWorksheet : public GridZoomControl
{
    Q_OBJECT
public:
    using GridZoomControl::GridZoomControl;
    std::function<void(double)> onZoomChange;

protected:
    void Event_ResetZoom() override;
    void Event_ZoomIn() override;
    void Event_ZoomOut() override;
};
