// A modal box or dialog opens above every window it blocks, a window kept on
// top of the others (the Print Preview) included, while it still stands on
// the window of its command.

#include "support/ModalUser.h"
#include "ui/common/msgbox/UiPresenter.h"
#include "ui/common/msgbox/customMsgBox.h"
#include "ui/common/utility/CommandWindow.h"
#include "ui/common/utility/ModalRunner.h"

#include <QDialog>
#include <QPointer>
#include <QTemporaryDir>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Whether the window manager is told to keep the window on top.
bool toldOnTop(const QWidget& window)
{
    return window.windowHandle() && window.windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint);
}

// How a box showed: kept on top as the widget and as the window the window
// manager is told of, the window it stands on, and whether the window kept
// on top stayed so meanwhile.
struct Stacking
{
    bool widgetOnTop = false;
    bool windowOnTop = false;
    QWindow* standsOn = nullptr;
    bool otherStayedOnTop = false;
    int count = 0;
};

Stacking stackingOf(QWidget& box, const QWidget& other)
{
    Stacking seen;
    seen.widgetOnTop = box.windowFlags().testFlag(Qt::WindowStaysOnTopHint);
    seen.windowOnTop = toldOnTop(box);
    seen.standsOn = box.windowHandle() ? box.windowHandle()->transientParent() : nullptr;
    seen.otherStayedOnTop = toldOnTop(other);
    seen.count = 1;
    return seen;
}

class BoxesAboveWindowsOnTopTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        owner.setWindowTitle(QStringLiteral("Main"));
        owner.resize(400, 300);
        owner.show();
        onTop.setWindowTitle(QStringLiteral("Print Preview"));
        onTop.resize(500, 400);
    }

    UiPresenter presenter;
    QWidget owner;
    QWidget onTop { nullptr, Qt::Window | Qt::WindowStaysOnTopHint };
    // A dialog of the program's own, shown again by each command that needs it.
    QDialog dialog { &owner };
};

// Each kind of modal box a command of the main window shows: the framework's
// alert and question, the line asked for, the file dialog, the program's own
// message box and its own modal dialogs. With a window kept on top open, each
// is kept on top as it shows and still stands on the main window, and the
// window kept on top gives it its place while it shows and takes it back
// after, its own flags unchanged; without one (or with it hidden), the boxes
// that are not kept on top by themselves stay as they are. A dialog shown
// again after the window kept on top has gone is no longer kept on top.
TEST_F(BoxesAboveWindowsOnTopTest, AModalBoxIsKeptOnTopWhileAWindowIsKeptOnTop)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const struct
    {
        const char* kind;
        bool onTopByItself;
        std::function<void(UiPresenter&, QDialog&)> show;
    } boxes[] = {
        { "alert", false, [](UiPresenter& p, QDialog&) { p.alert(QStringLiteral("The file could not be saved.")); } },
        { "question",
            false,
            [](UiPresenter& p, QDialog&) {
                p.ask(QStringLiteral("Unsaved Changes"),
                    QStringLiteral("Save the changes?"),
                    { platform::Answer::Yes, platform::Answer::No },
                    platform::Answer::Yes);
            } },
        { "line",
            false,
            [](UiPresenter& p, QDialog&) {
                QString text;
                p.askText(QStringLiteral("Name"), QStringLiteral("Name:"), false, &text);
            } },
        { "file dialog",
            false,
            [&folder](UiPresenter& p, QDialog&) {
                p.chooseSaveFile(QStringLiteral("Export Spreadsheet"), folder.filePath("Marsh.xls"), "xls (*.xls)");
            } },
        { "program's box", true, [](UiPresenter& p, QDialog&) { p.newMsgBox("File Error", "Not saved."); } },
        { "program's dialog", false, [](UiPresenter&, QDialog& d) { utility::runModal(d); } },
    };
    for (const bool keptOnTopOpen : { true, false }) {
        onTop.setVisible(keptOnTopOpen);
        for (const auto& box : boxes) {
            SCOPED_TRACE(std::string(box.kind) + (keptOnTopOpen ? ", a window kept on top open" : ", none"));
            Stacking seen;
            testing_support::ModalUser<QWidget> user([&](QWidget& shown) {
                seen = stackingOf(shown, onTop);
                shown.close();
            });
            {
                const utility::CommandWindowScope command(&owner);
                box.show(presenter, dialog);
            }
            ASSERT_EQ(seen.count, 1);
            const bool expected = keptOnTopOpen || box.onTopByItself;
            EXPECT_EQ(seen.widgetOnTop, expected);
            EXPECT_EQ(seen.windowOnTop, expected);
            EXPECT_EQ(seen.standsOn, owner.windowHandle());
            if (keptOnTopOpen) {
                EXPECT_FALSE(seen.otherStayedOnTop) << "the window kept on top kept its place above the box";
                EXPECT_TRUE(toldOnTop(onTop)) << "the window kept on top did not take its place back";
            }
            EXPECT_TRUE(onTop.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        }
    }
    // The last showing of the dialog was with no window kept on top: hidden
    // again, it carries no mark either.
    EXPECT_FALSE(dialog.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    ASSERT_NE(dialog.windowHandle(), nullptr);
    EXPECT_FALSE(dialog.windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));
}

// A box of the window kept on top itself (Save As PDF's) stands on it and is
// kept on top with it: that window keeps its place, beneath its box.
TEST_F(BoxesAboveWindowsOnTopTest, ABoxOfTheWindowKeptOnTopLeavesItInPlace)
{
    onTop.show();
    Stacking seen;
    testing_support::ModalUser<QWidget> user([&](QWidget& shown) {
        seen = stackingOf(shown, onTop);
        shown.close();
    });
    {
        const utility::CommandWindowScope command(&onTop);
        presenter.alert(QStringLiteral("Unable to create document."));
    }
    ASSERT_EQ(seen.count, 1);
    EXPECT_TRUE(seen.widgetOnTop);
    EXPECT_TRUE(seen.windowOnTop);
    EXPECT_EQ(seen.standsOn, onTop.windowHandle());
    EXPECT_TRUE(seen.otherStayedOnTop);
    EXPECT_TRUE(toldOnTop(onTop));
}

// A box over a box: the second box a command shows while the first one,
// kept on top for the window kept on top, waits, is kept on top as well; the
// window kept on top takes its place back only when both have gone.
TEST_F(BoxesAboveWindowsOnTopTest, ABoxOverABoxKeptOnTopIsKeptOnTopToo)
{
    onTop.show();
    dialog.resize(200, 100);
    Stacking inner;
    bool afterInner = true;
    testing_support::ModalUser<QWidget> user([&](QWidget& shown) {
        if (&shown == &dialog) {
            QMetaObject::invokeMethod(
                &dialog,
                [&] {
                    presenter.alert(QStringLiteral("Nothing selected to print!"));
                    dialog.close();
                },
                Qt::QueuedConnection);
            return;
        }
        inner = stackingOf(shown, onTop);
        shown.close();
        afterInner = toldOnTop(onTop);
    });
    {
        const utility::CommandWindowScope command(&owner);
        utility::runModal(dialog);
    }
    ASSERT_EQ(inner.count, 1);
    EXPECT_TRUE(inner.widgetOnTop);
    EXPECT_TRUE(inner.windowOnTop);
    EXPECT_EQ(inner.standsOn, dialog.windowHandle());
    EXPECT_FALSE(inner.otherStayedOnTop);
    EXPECT_FALSE(afterInner) << "the window kept on top went above the outer box";
    EXPECT_TRUE(toldOnTop(onTop));
}

} // namespace
