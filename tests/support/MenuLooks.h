#pragma once

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace testing_support {

// The ways a menu of a window's menu bar is looked at without a command
// being chosen, each run from the control that has the keyboard: the menu
// opened by a click on its title and closed by Escape (the menu bar then has
// the keyboard, a second Escape gives it back), the menu bar taking the
// keyboard alone (Alt: the bar's style gives Alt its desktop meaning, see
// AltKeyNavigation), the menu closed by a click elsewhere.
struct MenuLook
{
    const char* way;
    std::function<void()> look;
};

// The menu opened by a click on its title in the bar.
inline void openMenu(QMenuBar* bar, QMenu* menu)
{
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menu->menuAction()).center());
    ASSERT_TRUE(QTest::qWaitFor([menu] { return menu->isVisible(); }));
}

// A command of the menu chosen from it, opened by a click: its first item.
inline void chooseFirstItem(QMenuBar* bar, QMenu* menu)
{
    openMenu(bar, menu);
    QTest::keyClick(menu, Qt::Key_Down);
    QTest::keyClick(menu, Qt::Key_Return);
}

// The window in front with the keyboard, once what a menu's closing left
// queued has run (the test platform hands the activation on late).
inline void frontAgain(QWidget* window)
{
    QCoreApplication::processEvents();
    QApplication::setActiveWindow(window);
}

// Alt alone: the menu bar takes the keyboard, and what the program has queued
// runs meanwhile, as it does while the user looks at the bar.
inline void altAlone(QMenuBar* bar)
{
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Alt, Qt::AltModifier);
    ASSERT_EQ(QApplication::focusWidget(), bar);
    QCoreApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), bar);
}

inline std::vector<MenuLook> menuLooks(QMenuBar* bar, QMenu* menu)
{
    return {
        { "a menu opened by a click, closed by Escape twice",
            [bar, menu] {
                openMenu(bar, menu);
                QTest::keyClick(menu, Qt::Key_Escape);
                ASSERT_FALSE(menu->isVisible());
                EXPECT_EQ(QApplication::focusWidget(), bar);
                QTest::keyClick(bar, Qt::Key_Escape);
            } },
        { "Alt alone, then Escape",
            [bar] {
                altAlone(bar);
                QTest::keyClick(bar, Qt::Key_Escape);
            } },
        { "a menu closed by a click elsewhere",
            [bar, menu] {
                openMenu(bar, menu);
                QTest::mouseClick(menu, Qt::LeftButton, {}, QPoint(-20, -20));
                ASSERT_TRUE(QTest::qWaitFor([menu] { return !menu->isVisible(); }));
            } },
    };
}

} // namespace testing_support
