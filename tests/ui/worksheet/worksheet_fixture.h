#pragma once

#include "support/Fakes.h"
#include "ui/worksheet/WorksheetFonts.h"
#include "ui/worksheet/frmWorksheet2011.h"

#include "data/AppFolders.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QMouseEvent>

#include <vector>

#include <gtest/gtest.h>

// Every cell of the window's last projection, row by row.
inline std::vector<double> projectionCells(const frmWorksheet2011& window)
{
    std::vector<double> cells;
    for (std::int64_t row = 0; row <= window.sVal.lastRow(); ++row)
        for (std::int64_t column = 0; column <= window.sVal.lastColumn(); ++column)
            cells.push_back(window.sVal.value(row, column));
    return cells;
}

// A fingerprint of the window's last projection: every cell of the table summed.
inline double projectionSum(const frmWorksheet2011& window)
{
    double sum = 0;
    for (const double cell : projectionCells(window))
        sum += cell;
    return sum;
}

// Input as the window's controls receive it from the platform.
inline void pressMouse(QWidget* w)
{
    const QPointF at = QRectF(w->rect()).center();
    QMouseEvent press(QEvent::MouseButtonPress, at, w->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    QMouseEvent release(
        QEvent::MouseButtonRelease, at, w->mapToGlobal(at), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &release);
}

inline void pressKey(QWidget* w, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString& text = {})
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(w, &release);
}

inline void typeText(QWidget* w, const QString& text)
{
    for (const QChar c : text)
        pressKey(w, c.isDigit() ? Qt::Key_0 + (c.unicode() - '0') : Qt::Key_A, Qt::NoModifier, QString(c));
}

// The installer's settings file, without which opening the window ends the program.
inline void installRegistryFile()
{
    const QDir folder(qvGlobalFunctions::GetAppDataFolder());
    folder.mkpath(QStringLiteral("."));
    QFile registry(folder.absoluteFilePath(QStringLiteral("Registry.ini")));
    ASSERT_TRUE(registry.open(QIODevice::WriteOnly));
    registry.write("[Kex]\n");
}

// A main window built on the offscreen platform, with the seams replaced.
class WorksheetWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        worksheet::installFontSubstitutions();
        qvGlobalFunctions::resetGlobals();
        installRegistryFile();
        window = frmWorksheet2011::create();
    }
    void TearDown() override
    {
        window.reset();
        qvGlobalFunctions::resetGlobals();
    }

    testing_support::SeamGuard seams;
    std::unique_ptr<frmWorksheet2011> window;
};
