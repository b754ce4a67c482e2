#pragma once

#include <QObject>

#include <functional>

// Calls back when the system's appearance (its palette, light or dark)
// changes, so the program's own backgrounds can follow it.
class AppearanceFilter : public QObject
{
public:
    explicit AppearanceFilter(std::function<void()> changed, QObject* parent = nullptr);
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void()> m_changed;
};
