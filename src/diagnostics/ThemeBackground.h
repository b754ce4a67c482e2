#pragma once

class QPainter;
class QRect;
class QWidget;

// The window background of the current theme: in the "metal" theme the
// theme's background picture stretched over the window with a light grey
// one-pixel frame; in any other theme nothing (the system background shows).
void paintThemeBackground(QWidget& window, QPainter& painter);
// The same over a part of a window (its content area below a menu bar).
void paintThemeBackground(QPainter& painter, const QRect& area);

// The application's icon scaled by one factor to fit a canvas of the given
// size, drawn from the canvas's top-left corner.
void paintApplicationIcon(QWidget& canvas, QPainter& painter);
