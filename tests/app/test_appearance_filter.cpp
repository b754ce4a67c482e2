#include "app/AppearanceFilter.h"

#include <QApplication>
#include <QPalette>
#include <QWidget>

#include <gtest/gtest.h>

// A new application palette (the system switching between light and dark)
// calls back once, however many widgets hear of it too.
TEST(AppearanceFilter, ANewPaletteCallsBackOnceAndOtherEventsDoNot)
{
    int calls = 0;
    AppearanceFilter filter([&calls] { ++calls; });
    qApp->installEventFilter(&filter);
    QWidget first;
    QWidget second;

    const QPalette before = QApplication::palette();
    QPalette changed = before;
    changed.setColor(QPalette::Window, before.color(QPalette::Window) == Qt::black ? Qt::white : Qt::black);
    QApplication::setPalette(changed);
    QCoreApplication::processEvents();
    EXPECT_EQ(calls, 1);

    QEvent other(QEvent::FontChange);
    QCoreApplication::sendEvent(qApp, &other);
    EXPECT_EQ(calls, 1);

    qApp->removeEventFilter(&filter);
    QApplication::setPalette(before);
}
