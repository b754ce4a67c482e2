#include "app/SessionSave.h"
#include "support/OwnDesktop.h"
#include "support/OwnSessionManager.h"
#include "support/OwnTestFolder.h"

#include <QApplication>

#include <optional>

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
    // The program's own session client registers, not Qt's.
    std::optional<session::ManagerAddressHidden> fromQt(std::in_place);
    QApplication app(argc, argv);
    fromQt.reset();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
