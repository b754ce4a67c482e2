// The window a command's boxes stand on: the window the command ran in,
// whatever window is active when a box opens.

#include "support/ModalUser.h"
#include "ui/common/msgbox/UiPresenter.h"
#include "ui/common/utility/CommandWindow.h"

#include <QApplication>
#include <QDialog>
#include <QInputDialog>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QWindow>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using testing_support::ModalUser;

// The box a command showed: the window it belongs to and the one the window
// manager is told it stands on.
struct ShownBox
{
    QPointer<QWidget> owner;
    QWindow* standsOn = nullptr;
    int count = 0;
};

// Answers the dialogs of a command: the line asked for is given as the focus
// moves to another window (as a window manager may hand it back when a
// dialog closes), and each box is noted and closed.
class CommandUser
{
public:
    explicit CommandUser(QWidget& elsewhere)
        : m_user([this, &elsewhere](QWidget& window) {
            if (auto* box = qobject_cast<QMessageBox*>(&window)) {
                shown.owner = box->parentWidget();
                shown.standsOn = box->windowHandle() ? box->windowHandle()->transientParent() : nullptr;
                ++shown.count;
                box->accept();
            } else if (auto* line = qobject_cast<QInputDialog*>(&window)) {
                line->setTextValue(QStringLiteral("typed"));
                line->accept();
                QApplication::setActiveWindow(&elsewhere);
            }
        })
    {
    }

    ShownBox shown;

private:
    ModalUser<QWidget> m_user;
};

// A command that asks for a line, then tells something.
void askThenTell(UiPresenter& presenter)
{
    QString text;
    presenter.askText(QStringLiteral("Name"), QStringLiteral("Name:"), false, &text);
    presenter.alert(QStringLiteral("Done."));
}

QPushButton* commandButton(QWidget& window, const std::function<void()>& command)
{
    auto* button = new QPushButton(QStringLiteral("Go"), &window);
    button->setGeometry(10, 10, 80, 24);
    QObject::connect(button, &QPushButton::clicked, &window, command);
    return button;
}

void expectOwnedBy(const ShownBox& shown, QWidget& window)
{
    EXPECT_EQ(shown.count, 1);
    EXPECT_EQ(shown.owner, &window);
    EXPECT_NE(shown.standsOn, nullptr);
    EXPECT_EQ(shown.standsOn, window.windowHandle());
}

class BoxOwnerTest : public ::testing::Test
{
protected:
    void SetUp() override { show(main); }
    static void show(QWidget& window)
    {
        window.resize(300, 200);
        window.show();
    }

    UiPresenter presenter;
    // The window the focus moves to meanwhile.
    QWidget main;
};

// A command run from a button of a plain window, of a tool window and of a
// modal dialog: its box after its dialog stands on that window.
TEST_F(BoxOwnerTest, ABoxAfterADialogStandsOnTheCommandsWindowNotTheActiveOne)
{
    for (const Qt::WindowType kind : { Qt::Window, Qt::Tool, Qt::Dialog }) {
        SCOPED_TRACE(int(kind));
        auto window = std::make_unique<QDialog>(&main, kind);
        window->resize(200, 100);
        QPushButton* go = commandButton(*window, [this] { askThenTell(presenter); });
        CommandUser user(main);
        if (kind == Qt::Dialog) {
            // The command runs in the dialog's own modal loop.
            QTimer::singleShot(0, go, [&] {
                QTest::mouseClick(go, Qt::LeftButton);
                window->close();
            });
            window->exec();
        } else {
            window->show();
            QApplication::setActiveWindow(window.get());
            QTest::mouseClick(go, Qt::LeftButton);
        }
        expectOwnedBy(user.shown, *window);
    }
}

// A command chosen from a menu dropped from the window is the window's.
TEST_F(BoxOwnerTest, ACommandFromAPopUpMenuIsItsWindows)
{
    QWidget window;
    show(window);
    QMenu menu(&window);
    QAction* item = menu.addAction(QStringLiteral("Go"));
    QObject::connect(item, &QAction::triggered, &window, [this] { askThenTell(presenter); });
    CommandUser user(main);
    menu.popup(window.mapToGlobal(QPoint(10, 10)));
    ASSERT_TRUE(menu.isVisible());
    QTest::mouseClick(&menu, Qt::LeftButton, {}, menu.actionGeometry(item).center());
    expectOwnedBy(user.shown, window);
}

// A window the command hid before its box (a dialog that closed on its OK)
// hands the box to the window it was opened on, never to a hidden one.
TEST_F(BoxOwnerTest, ABoxOfAWindowThatClosedStandsOnTheWindowItWasOpenedOn)
{
    QWidget opener;
    show(opener);
    auto* dialog = new QDialog(&opener);
    QPushButton* ok = commandButton(*dialog, [this, dialog] {
        dialog->hide();
        askThenTell(presenter);
    });
    dialog->show();
    CommandUser user(main);
    QTest::mouseClick(ok, Qt::LeftButton);
    expectOwnedBy(user.shown, opener);
}

// A later step of a command, run from the event loop: a queued call of an
// object in the window is the window's; a step handed back by a timer of no
// window says whose it is.
TEST_F(BoxOwnerTest, ALaterStepOfACommandStandsOnItsWindow)
{
    QWidget window;
    show(window);
    auto* part = new QWidget(&window);
    QTimer windowless;
    windowless.setSingleShot(true);
    QObject::connect(&windowless, &QTimer::timeout, [this, &window] {
        const utility::CommandWindowScope scope(&window);
        presenter.alert(QStringLiteral("Built."));
    });
    for (const bool queued : { true, false }) {
        SCOPED_TRACE(queued);
        CommandUser user(main);
        QApplication::setActiveWindow(&main);
        if (queued)
            QMetaObject::invokeMethod(
                part, [this] { presenter.alert(QStringLiteral("Done.")); }, Qt::QueuedConnection);
        else
            windowless.start(0);
        ASSERT_TRUE(QTest::qWaitFor([&] { return user.shown.count > 0; }));
        expectOwnedBy(user.shown, window);
    }
}

} // namespace
