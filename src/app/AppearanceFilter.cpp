#include "app/AppearanceFilter.h"

#include <QCoreApplication>
#include <QEvent>

AppearanceFilter::AppearanceFilter(std::function<void()> changed, QObject* parent)
    : QObject(parent)
    , m_changed(std::move(changed))
{
}

bool AppearanceFilter::eventFilter(QObject* watched, QEvent* event)
{
    // The application object hears of a new system palette once; the same
    // change reaches every widget too, which must not repeat the work.
    if (event->type() == QEvent::ApplicationPaletteChange && watched == QCoreApplication::instance() && m_changed)
        m_changed();
    return QObject::eventFilter(watched, event);
}
