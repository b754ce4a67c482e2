#pragma once

#include "ui/common/fields/CommandClick.h"

#include <QRect>
#include <QWidget>

#include <functional>
#include <optional>

namespace StretchPDS {
class StretchWindow;
}

// A small square button that switches the scaling window holding it into
// full screen and back. The state is one for the whole program: several
// buttons on a window act as one switch. The window's rescaling is paused
// during each change and resumed at its end (also when a step fails).
class FullScreenButton : public QWidget
{
    Q_OBJECT

public:
    explicit FullScreenButton(QWidget* parent = nullptr);

    static bool isFullscreen;
    static bool wasFullscreen;
    static std::optional<QRect> presizingBounds;
    bool isHovered = false;

    std::function<void(FullScreenButton&)> onOpen;
    std::function<void(FullScreenButton&)> onWillEnterFullscreen;
    std::function<void(FullScreenButton&)> onDidEnterFullscreen;
    std::function<void(FullScreenButton&)> onWillExitFullscreen;
    std::function<void(FullScreenButton&)> onDidExitFullscreen;

    virtual void DoEnterFullScreen();
    virtual void doExitFullScreen();
    // The window holding the button went full screen without it (the state
    // stored at the last quit): the full-screen state follows, so that this
    // button, and Escape, lead back to `normalBounds`.
    void followFullScreen(const QRect& normalBounds);

    void Event_Open();
    bool Event_MouseDown(int x, int y);
    void Event_MouseUp(int x, int y);
    void Event_Paint(QPainter& g);

protected:
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    StretchPDS::StretchWindow& scalingWindow();
    void raise(const std::function<void(FullScreenButton&)>& handler);
    bool m_opened = false;
    CommandClick m_click;
};
