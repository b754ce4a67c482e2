#include "ui/common/theme/AppTheme.h"

#include "data/settings/App.h"
#include "data/settings/RegistryStore.h"
#include "platform/SystemInfo.h"
#include "ui/common/theme/ThemeResources.h"

#include <QApplication>
#include <QPainter>
#include <QWidget>

#include <map>

namespace theme {
namespace {

std::unique_ptr<AppTheme>& installed()
{
    static std::unique_ptr<AppTheme> state = std::make_unique<AppTheme>();
    return state;
}

// Row y of the classic gradient, from the top colour to green.
QRgb gradientRow(quint32 top, int y, int height)
{
    const quint32 bottom = 0x008000;
    const double upper = double(height - y) / double(height);
    const double lower = double(y) / double(height);
    auto channel = [&](int shift) {
        const double t = (top >> shift) & 0xFF;
        const double b = (bottom >> shift) & 0xFF;
        return int(t * upper + b * lower);
    };
    return qRgb(channel(16), channel(8), channel(0));
}

} // namespace

AppTheme::AppTheme()
{
    auto store = std::make_shared<std::map<QString, QString>>();
    m_setter = [store](const QString& path, const QString& name, const QString& value) {
        (*store)[path + QLatin1Char('|') + name] = value;
        return true;
    };
    m_getter = [store](const QString& path, const QString& name) {
        const auto it = store->find(path + QLatin1Char('|') + name);
        return it == store->end() ? QString() : it->second;
    };
}

void AppTheme::setRegistry(RegistrySetter setter, RegistryGetter getter)
{
    m_setter = std::move(setter);
    m_getter = std::move(getter);
}

void AppTheme::linkToApp()
{
    m_linked = true;
    app().onThemeChanged = [](const QString& name) { appTheme().applyTheme(name); };
}

QString AppTheme::storedTheme() const
{
    if (m_linked)
        return qvGlobalFunctions::GetRegistryValue(kThemeKeyPath, QString());
    return m_getter ? m_getter(kThemeKeyPath, QString()) : QString();
}

QString AppTheme::CurrentTheme() const
{
    return m_linked ? app().CurrentTheme() : mCurrentTheme;
}

void AppTheme::setCurrentTheme(const QString& name)
{
    if (m_linked) {
        app().setCurrentTheme(name); // keeps and stores it, then calls applyTheme
        return;
    }
    mCurrentTheme = name;
    if (m_setter)
        m_setter(kThemeKeyPath, QString(), name);
    applyTheme(name);
}

void AppTheme::applyTheme(const QString& name)
{
    mCurrentTheme = name;
    if (name.isEmpty() || name == kClassic) {
        CreateGradientBG();
    } else if (name == kMetal) {
        if (platform::systemInfo().darkAppearance()) {
            GradientBG = QImage(10, 10, QImage::Format_ARGB32_Premultiplied);
            GradientBG.fill(Qt::transparent);
        } else {
            GradientBG = picture(QStringLiteral("i2020bgmetal"));
        }
    }

    // The window list is read again at every step: a window's restyling may
    // open or close windows.
    for (qsizetype i = 0; i < QApplication::topLevelWidgets().size(); ++i) {
        if (auto* window = dynamic_cast<Themeable*>(QApplication::topLevelWidgets().at(i)))
            window->UpdateTheme(name);
    }
}

void AppTheme::CreateGradientBG()
{
    QImage gradient(10, 500, QImage::Format_RGB32);
    const int height = gradient.height();
    for (int y = 0; y < height; ++y) {
        const QRgb row = gradientRow(colorSilver, y, height);
        for (int x = 0; x < gradient.width(); ++x)
            gradient.setPixel(x, y, row);
    }
    GradientBG = gradient;
}

Themer& AppTheme::UIThemer()
{
    if (!mUIThemer) {
        auto themer = std::make_shared<Themer>();
        themer->Constructor();
        mUIThemer = themer;
    }
    return *mUIThemer;
}

void AppTheme::setUIThemer(std::shared_ptr<Themer> themer)
{
    mUIThemer = std::move(themer);
}

bool AppTheme::_ThemeClassic_Action()
{
    setCurrentTheme(kClassic);
    return true;
}

bool AppTheme::_ThemeMetal_Action()
{
    setCurrentTheme(kMetal);
    return true;
}

void AppTheme::appearanceChanged()
{
    setCurrentTheme(CurrentTheme());
}

AppTheme& appTheme()
{
    return *installed();
}

void resetAppTheme()
{
    installed() = std::make_unique<AppTheme>();
}

} // namespace theme
