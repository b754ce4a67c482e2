#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;

// The program's own message window: the application's icon, the message
// beside it and an "OK" button, in a small fixed-size modal window that stays
// above the program's other windows. One box shows at a time: a request made
// while a box is showing waits in a queue and shows when the box before it has
// been dismissed (never a second modal loop of the same window).
class customMsgBox : public QDialog
{
    Q_OBJECT

public:
    explicit customMsgBox(QWidget* parent = nullptr);

    // Shows the message and returns when it has been dismissed; called while a
    // box is showing, it queues the message and returns at once.
    static void showMsgBox(const QString& title, const QString& message);
    // Whether a box is showing now.
    static bool isShowing();

    // Fills the title and the text (the box's state for one request).
    void fill(const QString& title, const QString& message);

    QLabel* theMsg = nullptr;
    QPushButton* cmdOK = nullptr;
    QWidget* cnvIcon = nullptr;

private:
    void Show_It(const QString& title, const QString& message);
    void cmdOK_Action();
};
