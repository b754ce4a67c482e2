#pragma once

#include "ui/common/theme/Themer.h"

#include <QImage>
#include <QString>

#include <functional>
#include <memory>

// A window that restyles itself when the theme changes.
class Themeable
{
public:
    virtual ~Themeable() = default;
    virtual void UpdateTheme(const QString& name) = 0;
};

namespace theme {

inline const QString kClassic = QStringLiteral("classic");
inline const QString kMetal = QStringLiteral("metal");
inline const QString kThemeKeyPath = QStringLiteral("HKEY_CURRENT_USER\\Software\\Quorvex Technologies\\Tamberlin\\THEME");

// The theme part of the application object: App.CurrentTheme,
// App.GradientBG, App.UIThemer and App.colorSilver live here, and the
// application object forwards to them. The theme is kept in the
// registry-style store through the two functions given to setRegistry
// (qvGlobalFunctions::SetRegistryValue and GetRegistryValue); until they
// are given, an in-memory store serves.
class AppTheme
{
public:
    using RegistrySetter = std::function<bool(const QString& path, const QString& name, const QString& value)>;
    using RegistryGetter = std::function<QString(const QString& path, const QString& name)>;

    AppTheme();

    QString CurrentTheme() const { return mCurrentTheme; }
    // The theme switch: keeps and stores the name, prepares the background
    // and tells every open Themeable window.
    void setCurrentTheme(const QString& name);
    void CreateGradientBG();

    QImage GradientBG;
    quint32 colorSilver = 0xF3F3F3;

    Themer& UIThemer();
    void setUIThemer(std::shared_ptr<Themer> themer);

    bool _ThemeClassic_Action();
    bool _ThemeMetal_Action();
    // The desktop's appearance changed: the switch runs again with the same name.
    void appearanceChanged();

    // The theme kept in the store (empty when none was chosen yet).
    QString storedTheme() const;
    void setRegistry(RegistrySetter setter, RegistryGetter getter);

private:
    QString mCurrentTheme;
    std::shared_ptr<Themer> mUIThemer;
    RegistrySetter m_setter;
    RegistryGetter m_getter;
};

AppTheme& appTheme();
// Puts a fresh theme state in place (tests, and a new application object).
void resetAppTheme();

} // namespace theme
