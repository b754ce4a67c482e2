#include "support/OwnDesktop.h"
#include "support/OwnTestFolder.h"

#include <QApplication>

#include <gtest/gtest.h>

// Widget tests of what a window manager does with the program's windows: a
// QApplication on an X server and window manager of the program's own,
// started before it connects and shared by all the cases (OwnDesktop).
int main(int argc, char** argv)
{
    // Before anything asks where the home and temporary folders are; the
    // server and the window manager live there too.
    const testing_support::OwnTestFolder ownFolder;
    testing_support::OwnDesktop& desktop = testing_support::OwnDesktop::instance();
    desktop.start();
    if (!desktop.running())
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
