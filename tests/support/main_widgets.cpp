#include "support/OwnTestFolder.h"

#include <QApplication>

#include <gtest/gtest.h>

// Widget tests: a QApplication on the platform CTest sets (offscreen).
int main(int argc, char** argv)
{
    // Before anything asks where the home and temporary folders are.
    const testing_support::OwnTestFolder ownFolder;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
