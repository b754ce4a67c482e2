#include "ui/common/scaling/GridZoomLevels.h"

#include "data/settings/App.h"
#include "platform/Exceptions.h"

#include <QHash>

#include <algorithm>
#include <cmath>

namespace gridzoom {
namespace {

constexpr qint64 kReset = 100;
constexpr double kMost = 305.0;
constexpr double kLeast = 33.0;

class MemoryStore : public ZoomLevelStore
{
public:
    qint64 level(const QString& key) const override { return m_levels.value(key, kReset); }
    void setLevel(const QString& key, qint64 value) override { m_levels.insert(key, value); }
    void storeLevel(const QString& key, qint64 value) override { m_stored.insert(key, value); }

private:
    QHash<QString, qint64> m_levels;
    QHash<QString, qint64> m_stored;
};

// The levels of the run (App.iniGridBaseZoom and App.inifrmWorksheetBaseZoom)
// over "Plan.ini".
class PlanIniStore : public ZoomLevelStore
{
public:
    PlanIniStore()
    {
        for (const QString& key : { kGridBaseZoomLevel, kWorksheetBaseZoomLevel })
            m_levels.insert(key, app().PlanIni ? zoomLevelFromSetting(entry(key)->Value.toString()) : kReset);
    }
    qint64 level(const QString& key) const override { return m_levels.value(key, kReset); }
    void setLevel(const QString& key, qint64 value) override { m_levels.insert(key, value); }
    void storeLevel(const QString& key, qint64 value) override
    {
        entry(key)->Value = Variant(static_cast<std::int64_t>(value));
    }

private:
    static INI_PropertyPtr entry(const QString& key)
    {
        if (!app().PlanIni)
            throw NilObjectException(QStringLiteral("\"Plan.ini\" has not been loaded"));
        return app().PlanIni->Section(kSection)->Attribute(key);
    }
    QHash<QString, qint64> m_levels;
};

std::shared_ptr<ZoomLevelStore>& installed()
{
    static std::shared_ptr<ZoomLevelStore> store = std::make_shared<MemoryStore>();
    return store;
}

// A level of 0 or below cannot be zoomed from (every step would keep it
// there); it counts as the reset level.
qint64 usable(qint64 level)
{
    return level > 0 ? level : kReset;
}

// Changes the level under key, stores it and tells the holder.
void change(const QString& key, qint64 level, const std::function<void(double)>& onZoomChange)
{
    ZoomLevelStore& store = zoomLevelStore();
    store.setLevel(key, level);
    store.storeLevel(key, level);
    if (onZoomChange)
        onZoomChange(double(level) / 100.0);
}

} // namespace

ZoomLevelStore& zoomLevelStore()
{
    return *installed();
}

void setZoomLevelStore(std::shared_ptr<ZoomLevelStore> store)
{
    installed() = store ? std::move(store) : std::make_shared<MemoryStore>();
}

void installPlanIniZoomLevels()
{
    setZoomLevelStore(std::make_shared<PlanIniStore>());
}

qint64 zoomLevelFromSetting(const QString& text)
{
    bool ok = false;
    const qint64 level = text.trimmed().toLongLong(&ok);
    return ok && level > 0 ? level : kReset;
}

qint64 zoomedIn(qint64 level)
{
    return static_cast<qint64>(std::trunc(std::min(usable(level) * 1.25, kMost)));
}

qint64 zoomedOut(qint64 level)
{
    return static_cast<qint64>(std::trunc(std::max(usable(level) * 0.8, kLeast)));
}

void zoomIn(const QString& key, const std::function<void(double)>& onZoomChange)
{
    change(key, zoomedIn(zoomLevelStore().level(key)), onZoomChange);
}

void zoomOut(const QString& key, const std::function<void(double)>& onZoomChange)
{
    change(key, zoomedOut(zoomLevelStore().level(key)), onZoomChange);
}

void reset(const QString& key, const std::function<void(double)>& onZoomChange)
{
    change(key, kReset, onZoomChange);
}

} // namespace gridzoom

void ZoomControl_Other::Event_ResetZoom()
{
    gridzoom::reset(gridzoom::kGridBaseZoomLevel, onZoomChange);
}

void ZoomControl_Other::Event_ZoomIn()
{
    gridzoom::zoomIn(gridzoom::kGridBaseZoomLevel, onZoomChange);
}

void ZoomControl_Other::Event_ZoomOut()
{
    gridzoom::zoomOut(gridzoom::kGridBaseZoomLevel, onZoomChange);
}

void ZoomControl_frmWorksheet::Event_ResetZoom()
{
    gridzoom::reset(gridzoom::kWorksheetBaseZoomLevel, onZoomChange);
}

void ZoomControl_frmWorksheet::Event_ZoomIn()
{
    gridzoom::zoomIn(gridzoom::kWorksheetBaseZoomLevel, onZoomChange);
}

void ZoomControl_frmWorksheet::Event_ZoomOut()
{
    gridzoom::zoomOut(gridzoom::kWorksheetBaseZoomLevel, onZoomChange);
}
