#pragma once

#include <QProxyStyle>

namespace testing_support {

// The desktop's way with a menu bar, given to one under the test platform's
// style, which lacks it: Alt alone gives the menu bar the keyboard, and
// Escape from a menu opened from it leaves the menu bar with the keyboard
// (Qt::MenuBarFocusReason), a second Escape giving it back.
class AltKeyNavigation : public QProxyStyle
{
public:
    int styleHint(
        StyleHint hint, const QStyleOption* option, const QWidget* widget, QStyleHintReturn* data) const override
    {
        if (hint == QStyle::SH_MenuBar_AltKeyNavigation)
            return 1;
        return QProxyStyle::styleHint(hint, option, widget, data);
    }
};

} // namespace testing_support
