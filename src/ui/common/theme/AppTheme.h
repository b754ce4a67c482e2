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
inline const QString kThemeKeyPath
    = QStringLiteral("HKEY_CURRENT_USER\\Software\\Quorvex Technologies\\Tamberlin\\THEME");

// The user-interface part of the theme: App.GradientBG, App.UIThemer and
// App.colorSilver live here, with the switch's background and window
// notification. Once linked to the application object (linkToApp), the
// theme name is app().CurrentTheme, stored by it under THEME of the
// registry-style store, and every write of it runs this switch. Unlinked
// (tests), the name is kept here and stored through the two functions given
// to setRegistry; until they are given, an in-memory store serves.
class AppTheme
{
public:
    using RegistrySetter = std::function<bool(const QString& path, const QString& name, const QString& value)>;
    using RegistryGetter = std::function<QString(const QString& path, const QString& name)>;

    AppTheme();

    QString CurrentTheme() const;
    // The theme switch: keeps and stores the name, prepares the background
    // and tells every open Themeable window.
    void setCurrentTheme(const QString& name);
    // The switch after the name has been kept and stored.
    void applyTheme(const QString& name);
    // Makes app().CurrentTheme the theme name and runs the switch at each of its writes.
    void linkToApp();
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
    bool m_linked = false;
    std::shared_ptr<Themer> mUIThemer;
    RegistrySetter m_setter;
    RegistryGetter m_getter;
};

AppTheme& appTheme();
// Puts a fresh theme state in place (tests, and a new application object).
void resetAppTheme();

} // namespace theme
