#include "support/OwnDesktop.h"
#include "support/OwnSessionManager.h"
#include "support/OwnTestFolder.h"

#include <QApplication>

#include <gtest/gtest.h>

// Widget tests of the desktop session's end: a QApplication on an X server
// and window manager of the program's own (OwnDesktop), registered with a
// session manager of its own (OwnSessionManager), both started before it
// connects and shared by all the cases.
int main(int argc, char** argv)
{
    const testing_support::OwnTestFolder ownFolder;
    testing_support::OwnDesktop& desktop = testing_support::OwnDesktop::instance();
    desktop.start();
    testing_support::OwnSessionManager& manager = testing_support::OwnSessionManager::instance();
    if (desktop.running())
        manager.start();
    else
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
