#pragma once

#include <QList>
#include <Qt>

#include <QFont>
#include <QRect>
#include <QString>
#include <QTabBar>

class QFontMetrics;
class QLineEdit;
class QPaintDevice;
class QWidget;

// The designs of the windows were drawn for narrower fonts than the ones
// this program draws with, so a caption can need more room than its design
// rectangle gives it. Fitting gives a label, push button, check box or radio
// button whose text does not fit, in this order:
//   1. the free room the layout leaves beside it: to the right (to the left of
//      a right-aligned text, both ways for a centred one) and below, never
//      over another control and never outside the control that holds it;
//   2. a smaller font, down to four fifths of its size (not below 9 pixels);
//   3. its text cut short with an ellipsis, the whole text becoming its
//      tooltip.
// A control that reaches outside its holder counts only the part that shows.
namespace ui::layout {

// Fits each of the controls, in the order given, against the others as they
// stand. Hidden controls and controls without text are left as they are.
void fitTexts(const QList<QWidget*>& controls);

// Fits one control.
void fitText(QWidget* control);

// Whether the control's text shows whole in its rectangle at its font.
bool textFits(const QWidget* control);

// An amount as the reports shorten one too wide for its column, in millions
// or billions ("$35.10M", "-$1.23B", "35.10M" without a dollar sign); any
// other text as it is.
QString abbreviatedAmount(const QString& text);

// One line of text a control paints itself, fitted to a width by the same
// steps: a smaller font, down to four fifths of its size (not below 9
// pixels), then an amount in millions or billions, then the text cut short
// with an ellipsis. `whole` tells whether the text shows as it is.
struct FittedLine
{
    QString text;
    QFont font;
    bool whole = true;
};
FittedLine fitLine(const QString& text, const QFont& font, double width, const QPaintDevice* device);

// One line of text that must show as it is, such as a figure typed into a
// field: only the smaller fonts of fitLine, never a shortened text. When the
// text does not fit even the smallest, `whole` is false and that font is given.
FittedLine fitLineWhole(const QString& text, const QFont& font, double width, const QPaintDevice* device);

// The room a one-line field lays its text in, in its own coordinates: inside
// its frame, its text margins and the two pixels it keeps either side.
QRect fieldTextRoom(const QLineEdit& field);

// A control's tooltip once its text shows shortened: the whole text, before
// the tooltip the control has of its own.
QString tooltipWithWhole(const QString& own, const QString& whole);

// The height a room needs so that the ink of one line of text, placed in it
// as the alignment places the line, stays inside it.
int lineHeightNeeded(const QFontMetrics& metrics, const QString& text, Qt::Alignment align);

// A panel's tab bar. When its captions do not all fit, the tabs share the
// room fairly: a caption narrower than an equal share keeps its whole width
// ("Total" beside two long names), and only the longer ones are shortened, to
// what the short ones leave.
class FairTabBar : public QTabBar
{
public:
    using QTabBar::QTabBar;

protected:
    QSize minimumTabSizeHint(int index) const override;
};

} // namespace ui::layout
