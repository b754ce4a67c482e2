#include "data/settings/App.h"

#include "data/settings/RegistryStore.h"

#include <cmath>
#include <memory>

namespace {
std::unique_ptr<App>& instance()
{
    static std::unique_ptr<App> theApp = std::make_unique<App>();
    return theApp;
}
} // namespace

App& app()
{
    return *instance();
}

void resetApp()
{
    instance() = std::make_unique<App>();
}

void App::setCurrentTheme(const QString& theme)
{
    mCurrentTheme = theme;
    qvGlobalFunctions::SetRegistryValue(
        qvGlobalFunctions::RegistryKeyPrefix + QStringLiteral("THEME"), QString(), theme);
    if (onThemeChanged)
        onThemeChanged(theme);
}

void App::LoadMaxReturn()
{
    const double stored = PlanIni
        ? PlanIni->Section(QStringLiteral("401zUvuv"))->Attribute(QStringLiteral("MaxReturn"))->Value.toDouble()
        : 0.0;
    iniMaxReturn = std::isfinite(stored) && std::abs(stored) < 1e15 ? static_cast<qint64>(std::trunc(stored)) : 0;
    if (iniMaxReturn == 0)
        iniMaxReturn = 12;
}

void App::SaveSettingsFiles()
{
    if (PlanIni)
        PlanIni->Save();
    if (RegistryIni)
        RegistryIni->Save();
}
