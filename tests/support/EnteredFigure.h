#pragma once

#include <QApplication>
#include <QClipboard>
#include <QString>
#include <QWidget>
#include <QtTest/QTest>

namespace testing_support {

// A figure entered into the line that has the keyboard as a person enters
// it: typed, or copied (from a spreadsheet cell, say) and pasted with Ctrl+V.
inline void enterFigure(QWidget* line, const QString& figure, bool paste)
{
    if (paste) {
        QApplication::clipboard()->setText(figure);
        QTest::keyClick(line, Qt::Key_V, Qt::ControlModifier);
    } else {
        QTest::keyClicks(line, figure);
    }
}

} // namespace testing_support
