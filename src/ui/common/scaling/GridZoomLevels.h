#pragma once

#include "ui/common/scaling/GridZoomControl.h"

#include <QString>

#include <functional>
#include <memory>

namespace gridzoom {

inline const QString kSection = QStringLiteral("401zUvuv");
inline const QString kGridBaseZoomLevel = QStringLiteral("GridBaseZoomLevel");
inline const QString kWorksheetBaseZoomLevel = QStringLiteral("frmWorksheetBaseZoomLevel");

// What the zoom handlers need of the application object: the two zoom
// levels held for the run (App.iniGridBaseZoom, App.inifrmWorksheetBaseZoom,
// by their settings key) and the settings file "Plan.ini" that keeps them.
// The application installs its own; the default keeps both in memory.
class ZoomLevelStore
{
public:
    virtual ~ZoomLevelStore() = default;
    virtual qint64 level(const QString& key) const = 0;
    virtual void setLevel(const QString& key, qint64 level) = 0;
    // Section "401zUvuv" of "Plan.ini", the entry of the key, as an integer.
    virtual void storeLevel(const QString& key, qint64 level) = 0;
};

ZoomLevelStore& zoomLevelStore();
// Installing nullptr puts a fresh in-memory store back.
void setZoomLevelStore(std::shared_ptr<ZoomLevelStore> store);

// Installs the store of the running program: the two levels are read from
// app().PlanIni (section "401zUvuv") now and kept for the run; a change is
// written into app().PlanIni, which reaches the disk when it is saved.
void installPlanIniZoomLevels();

// A level as read from the settings file: a missing or unreadable value,
// and any level of 0 or below, reads as 100.
qint64 zoomLevelFromSetting(const QString& text);
// One step in (× 1.25, at most 305) or out (× 0.8, at least 33), truncated.
qint64 zoomedIn(qint64 level);
qint64 zoomedOut(qint64 level);

} // namespace gridzoom

// The zoom control of the four grid editor windows: changes the shared
// editor level and tells the holding window through onZoomChange.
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
