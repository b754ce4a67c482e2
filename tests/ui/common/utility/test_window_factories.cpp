#include "ui/common/utility/ModalRunner.h"
#include "ui/common/utility/WindowFactories.h"

#include <QCoreApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

using utility::WindowFactories;

TEST(WindowFactories, MakesANewWindowPerCallAndTellsOfEveryChange)
{
    WindowFactories::clear();
    int changes = 0;
    const auto connection
        = QObject::connect(&WindowFactories::instance(), &WindowFactories::changed, [&] { ++changes; });
    EXPECT_FALSE(WindowFactories::has("frmExpenses"));
    EXPECT_EQ(WindowFactories::create("frmExpenses"), nullptr);

    WindowFactories::add("frmExpenses", [] { return std::make_unique<QWidget>(); });
    EXPECT_TRUE(WindowFactories::has("frmExpenses"));
    EXPECT_FALSE(WindowFactories::has("frmexpenses")); // class names are exact
    auto first = WindowFactories::create("frmExpenses");
    auto second = WindowFactories::create("frmExpenses");
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first.get(), second.get());
    EXPECT_EQ(first->parentWidget(), nullptr);

    WindowFactories::remove("frmExpenses");
    EXPECT_FALSE(WindowFactories::has("frmExpenses"));
    EXPECT_EQ(changes, 2);
    QObject::disconnect(connection);
}

// A window that is not a dialog runs in its own loop until it is hidden,
// blocking the rest of the program meanwhile.
TEST(ModalWindows, APlainWindowRunsModallyUntilItIsHidden)
{
    QWidget window;
    bool modalWhileShown = false;
    QTimer::singleShot(0, &window, [&] {
        modalWhileShown = window.isVisible() && window.windowModality() == Qt::ApplicationModal;
        window.hide();
    });
    utility::runModalWindow(window);
    EXPECT_TRUE(modalWhileShown);
    EXPECT_FALSE(window.isVisible());

    // Closing ends the run too.
    QTimer::singleShot(0, &window, [&] { window.close(); });
    utility::runModalWindow(window);
    EXPECT_FALSE(window.isVisible());
}

TEST(ModalWindows, ADialogGoesThroughTheDialogRunnerAndATestRunnerReplacesBoth)
{
    int dialogRuns = 0;
    utility::setModalRunner([&](QDialog& dialog) {
        ++dialogRuns;
        dialog.hide();
    });
    QDialog dialog;
    utility::runModalWindow(dialog);
    EXPECT_EQ(dialogRuns, 1);

    int windowRuns = 0;
    utility::setWindowRunner([&](QWidget&) { ++windowRuns; });
    QWidget plain;
    utility::runModalWindow(dialog);
    utility::runModalWindow(plain);
    EXPECT_EQ(dialogRuns, 1);
    EXPECT_EQ(windowRuns, 2);
    utility::setWindowRunner(nullptr);
    utility::setModalRunner(nullptr);
}

// The desktop's own runs, no runner installed: a window that deletes itself
// when it closes is still there when the run returns, with what the user left
// in it, and goes once control is back in the event loop. (QDialog::exec alone
// would delete it before returning.)
struct SelfDeletingCase
{
    const char* name;
    bool dialog; // a QDialog, or a plain window run in a local loop
    bool throughWindowRunner; // runModalWindow, or runModal
    bool closed; // the user closes it, or a button hides it
};

class SelfDeletingWindow : public ::testing::TestWithParam<SelfDeletingCase>
{
};

TEST_P(SelfDeletingWindow, OutlivesItsRunAndGoesAfterIt)
{
    const SelfDeletingCase c = GetParam();
    QWidget* window = c.dialog ? new QDialog() : new QWidget();
    window->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<QWidget> alive(window);
    QTimer::singleShot(0, window, [window, c] {
        window->setProperty("answer", QStringLiteral("typed"));
        if (c.closed)
            window->close();
        else
            window->hide();
    });

    if (c.throughWindowRunner)
        utility::runModalWindow(*window);
    else
        utility::runModal(*qobject_cast<QDialog*>(window));

    ASSERT_FALSE(alive.isNull());
    EXPECT_EQ(alive->property("answer").toString(), "typed");
    EXPECT_FALSE(alive->isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(alive.isNull());
}

INSTANTIATE_TEST_SUITE_P(Runs,
    SelfDeletingWindow,
    ::testing::Values(SelfDeletingCase { "DialogHiddenByAButton", true, false, false },
        SelfDeletingCase { "DialogClosed", true, false, true },
        SelfDeletingCase { "DialogThroughTheWindowRunner", true, true, false },
        SelfDeletingCase { "PlainWindowClosedInTheLocalLoop", false, true, true }),
    [](const ::testing::TestParamInfo<SelfDeletingCase>& p) { return std::string(p.param.name); });

} // namespace
