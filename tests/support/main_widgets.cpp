#include "support/OwnTestFolder.h"

#include <QApplication>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

// Widget tests: a QApplication on the platform CTest sets (offscreen, with a
// desktop-sized screen).
int main(int argc, char** argv)
{
    // Before anything asks where the home and temporary folders are.
    const testing_support::OwnTestFolder ownFolder;
    if (const QByteArray platform = qgetenv("QT_QPA_PLATFORM"); platform.isEmpty() || platform == "offscreen") {
        // A screen of a common desktop's size (the platform's own is 800x800),
        // so that every window opens at its design size: the program fits a
        // window larger than the screen to it.
        QFile screens(QDir(testing_support::OwnTestFolder::path()).absoluteFilePath(QStringLiteral("screens.json")));
        if (screens.open(QIODevice::WriteOnly)
            && screens.write(R"({"screens": [{"name": "Desktop", "x": 0, "y": 0, "width": 1280, "height": 1024,)"
                             R"( "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})")
                > 0) {
            screens.close();
            qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(screens.fileName()));
        } else {
            qputenv("QT_QPA_PLATFORM", "offscreen");
        }
    }
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
