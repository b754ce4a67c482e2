#pragma once

#include <QObject>

class QKeyEvent;
class QPushButton;
class QWidget;

namespace utility {

// The keys every dialog of the program answers alike, kept here once rather
// than in each window: Escape presses the dialog's Cancel or Close button
// when no control took the key first (an open cell editor or pop-up keeps
// its own Escape), and a dialog takes the keyboard focus when it opens, so
// that its keys work before it is clicked. Return held down presses a
// dialog's buttons once: its repeats press nothing, so that they never press
// the default button of the window the first press opened. The program installs it on the
// application at start; tests install it for the time they need it.
class DialogKeys : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // Installs the one instance on the application (again: nothing more);
    // uninstall takes it off.
    static void install();
    static void uninstall();

    // A window whose design gives Escape to none of its buttons carries this
    // property set to true.
    static constexpr char kNoCancelKeyProperty[] = "escapePressesNoButton";

    // The button Escape presses in that window: a shown, enabled button
    // captioned "Cancel" or "Close" (or "Close ..."), or none.
    static QWidget* cancelButton(const QWidget& window);
    // The window's default push button, shown and enabled, or none: the
    // button Return presses.
    static QPushButton* defaultButton(const QWidget& window);
    // Whether that default button is the only push button the window shows:
    // a window whose one way out it is.
    static bool isOnlyButton(const QWidget& window, const QPushButton& button);
    // Whether the key is a repeat of Return or Enter held down.
    static bool isHeldReturn(const QKeyEvent& key);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace utility
