#pragma once

class QEvent;
class QRect;
class QSize;
class QWidget;

namespace utility {

// Places a window, not yet shown, centred over another window, its frame
// kept within the work area of that window's screen: a window larger than
// the window under it would otherwise reach past the screen's edge, its title
// bar above the screen where it cannot be dragged. A window larger than the
// work area is first fitted to it as keepWithinWorkArea fits it; where it
// cannot be made small enough its title bar stays on screen, or its buttons
// where both do not fit. A second window of a kind placed where the first
// stands moves on (see keepWithinWorkArea).
void placeOver(QWidget& window, const QWidget& under);

// Every window the program shows opens within the work area of its screen
// (the screen less its panels and docks), with every button in reach:
// - a window larger than the work area is made to fit it, frame and all,
//   about its own centre: one the user can resize as far as its smallest
//   size, one of fixed size as far as its controls scale with it (a scaling
//   window); one that cannot become small enough keeps its buttons on the
//   screen, its title bar too where both fit;
// - a second window of a kind (a second report) placed over a window where
//   the first stands (placeOver) is moved down and right by a title bar's
//   height, so that the first still shows.
// Before the window manager has framed a window its frame is taken to be
// that of the program's other windows; once it has, the window is fitted
// again with its own. A window's frame is the one the window manager has
// made, as the platform tells it now: the program's record of it follows
// the frame changed around a window standing still (a frame finished after
// the program looked at it half-made, a title bar taken away). A window its layout makes larger while it is shown
// (a dialog that shows more of itself) is fitted again too. Maximized,
// full-screen and minimized windows are the window manager's.
// The program's windows follow this rule from the command tracking's start
// (utility::trackCommandWindows): it is run as each window shows, moves and
// is resized.
void keepWithinWorkArea(QWidget& window, const QEvent& event);

// A window's frame on the screen as the window manager has made it now (its
// frame geometry, the toolkit's record brought up to the platform's account
// of it); the window's own geometry where it has no frame yet.
QRect frameOnScreen(const QWidget& window);

// The room a window has: the work area of the screen it stands on (or of
// the screen under its owner, before it is placed).
QRect workAreaOf(const QWidget& window);

// The largest size the window may have with its frame within that work area:
// the frame its window manager gives it, or, before it has one, the frame of
// the program's other windows.
QSize roomWithinWorkArea(const QWidget& window);

} // namespace utility
