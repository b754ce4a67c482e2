#include "support/OwnTestFolder.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

// Core tests: pictures and fonts need a QGuiApplication, nothing more.
int main(int argc, char** argv)
{
    // Before anything asks where the home and temporary folders are.
    const testing_support::OwnTestFolder ownFolder;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
