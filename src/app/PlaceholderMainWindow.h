#pragma once

#include <QMainWindow>

// The main window until the worksheet window exists: the program's title at
// its design size, under the main menu bar. Closing it behaves as closing the
// main window does: it records the window state in "Plan.ini", hides the
// window and asks for the deferred quit.
class PlaceholderMainWindow : public QMainWindow
{
    Q_OBJECT

public:
    static constexpr int DesignWidth = 824;
    static constexpr int DesignHeight = 638;

    explicit PlaceholderMainWindow(QWidget* parent = nullptr);

protected:
    void closeEvent(QCloseEvent* event) override;
};
