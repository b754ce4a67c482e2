#include "data/settings/App.h"

#include "data/qvGlobals.h"
#include "data/settings/RegistryStore.h"
#include "platform/NumberFormat.h"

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
    // The leading number of the stored text's first two characters: a whole percent.
    const QString stored = PlanIni
        ? PlanIni->Section(QStringLiteral("401zUvuv"))->Attribute(QStringLiteral("MaxReturn"))->Value.toString()
        : QString();
    iniMaxReturn = static_cast<qint64>(std::trunc(NumberFormat::val(stored.left(2))));
    if (iniMaxReturn == 0)
        iniMaxReturn = 12;
    // The module's MaxReturn follows this setting from now on.
    qvGlobalFunctions::setMaxReturnSource([] { return app().iniMaxReturn; });
}

void App::SaveSettingsFiles()
{
    if (DataFolderRefused)
        return;
    // A cause that refuses both (a full data folder) is told once, as a
    // start tells it.
    std::vector<INI_File*> files;
    if (PlanIni)
        files.push_back(PlanIni.get());
    if (RegistryIni)
        files.push_back(RegistryIni.get());
    INI_File::SaveAll(files);
}
