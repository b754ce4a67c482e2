// A modal box or dialog stands on the window of its command, which the
// window manager keeps it above; it blocks the program's other windows (the
// Print Preview, which stands on the main window) without any window of the
// program being kept on top of the desktop, so that the window manager
// raises it with its own window whatever the user does meanwhile.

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

// The window the window manager is told a window stands on.
QWindow* ownerOf(const QWidget& window)
{
    return window.windowHandle() ? window.windowHandle()->transientParent() : nullptr;
}

// How a box showed: kept on top as the widget or as the window the window
// manager is told of, the window it stands on, and whether the other window
// open (the preview) was kept on top meanwhile and still stood on its own.
struct Stacking
{
    bool widgetOnTop = false;
    bool windowOnTop = false;
    QWindow* standsOn = nullptr;
    bool otherOnTop = false;
    QWindow* otherStandsOn = nullptr;
    int count = 0;
};

Stacking stackingOf(QWidget& box, const QWidget& other)
{
    Stacking seen;
    seen.widgetOnTop = box.windowFlags().testFlag(Qt::WindowStaysOnTopHint);
    seen.windowOnTop = toldOnTop(box);
    seen.standsOn = ownerOf(box);
    seen.otherOnTop = other.windowFlags().testFlag(Qt::WindowStaysOnTopHint) || toldOnTop(other);
    seen.otherStandsOn = ownerOf(other);
    seen.count = 1;
    return seen;
}

class BoxesOverTheWindowsTheyBlockTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        owner.setWindowTitle(QStringLiteral("Main"));
        owner.resize(400, 300);
        owner.show();
        preview.setWindowTitle(QStringLiteral("Print Preview"));
        preview.resize(500, 400);
    }

    // Shows the preview as a command of the main window opens it.
    void openPreview()
    {
        const utility::CommandWindowScope command(&owner);
        preview.show();
    }

    UiPresenter presenter;
    QWidget owner;
    // A window that floats over the main window without blocking it.
    QWidget preview { nullptr, Qt::Dialog };
    // A dialog of the program's own, shown again by each command that needs it.
    QDialog dialog { &owner };
};

// Each kind of modal box a command of the main window shows: the framework's
// alert and question, the line asked for, the file dialog, the program's own
// message box and its own modal dialogs. With the Print Preview open or not,
// each stands on the main window and none is kept on top of the desktop; the
// preview keeps standing on the main window, kept on top of nothing either.
TEST_F(BoxesOverTheWindowsTheyBlockTest, AModalBoxStandsOnItsCommandsWindowAndNoWindowIsKeptOnTop)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const struct
    {
        const char* kind;
        std::function<void(UiPresenter&, QDialog&)> show;
    } boxes[] = {
        { "alert", [](UiPresenter& p, QDialog&) { p.alert(QStringLiteral("The file could not be saved.")); } },
        { "question",
            [](UiPresenter& p, QDialog&) {
                p.ask(QStringLiteral("Unsaved Changes"),
                    QStringLiteral("Save the changes?"),
                    { platform::Answer::Yes, platform::Answer::No },
                    platform::Answer::Yes);
            } },
        { "line",
            [](UiPresenter& p, QDialog&) {
                QString text;
                p.askText(QStringLiteral("Name"), QStringLiteral("Name:"), false, &text);
            } },
        { "file dialog",
            [&folder](UiPresenter& p, QDialog&) {
                p.chooseSaveFile(QStringLiteral("Export Spreadsheet"), folder.filePath("Marsh.xls"), "xls (*.xls)");
            } },
        { "program's box", [](UiPresenter& p, QDialog&) { p.newMsgBox("File Error", "Not saved."); } },
        { "program's dialog", [](UiPresenter&, QDialog& d) { utility::runModal(d); } },
    };
    for (const bool previewOpen : { true, false }) {
        if (previewOpen)
            openPreview();
        else
            preview.hide();
        for (const auto& box : boxes) {
            SCOPED_TRACE(std::string(box.kind) + (previewOpen ? ", the preview open" : ", no preview"));
            Stacking seen;
            testing_support::ModalUser<QWidget> user([&](QWidget& shown) {
                seen = stackingOf(shown, preview);
                shown.close();
            });
            {
                const utility::CommandWindowScope command(&owner);
                box.show(presenter, dialog);
            }
            ASSERT_EQ(seen.count, 1);
            EXPECT_FALSE(seen.widgetOnTop);
            EXPECT_FALSE(seen.windowOnTop);
            EXPECT_EQ(seen.standsOn, owner.windowHandle());
            EXPECT_FALSE(seen.otherOnTop);
            if (previewOpen) {
                EXPECT_EQ(seen.otherStandsOn, owner.windowHandle());
            }
        }
    }
    EXPECT_FALSE(dialog.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    ASSERT_NE(dialog.windowHandle(), nullptr);
    EXPECT_FALSE(dialog.windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));
}

// A box of the Print Preview itself (Save As PDF's) stands on the preview,
// which keeps standing on the main window.
TEST_F(BoxesOverTheWindowsTheyBlockTest, ABoxOfThePreviewStandsOnThePreview)
{
    openPreview();
    Stacking seen;
    testing_support::ModalUser<QWidget> user([&](QWidget& shown) {
        seen = stackingOf(shown, preview);
        shown.close();
    });
    {
        const utility::CommandWindowScope command(&preview);
        presenter.alert(QStringLiteral("Unable to create document."));
    }
    ASSERT_EQ(seen.count, 1);
    EXPECT_FALSE(seen.widgetOnTop);
    EXPECT_FALSE(seen.windowOnTop);
    EXPECT_EQ(seen.standsOn, preview.windowHandle());
    EXPECT_FALSE(seen.otherOnTop);
    EXPECT_EQ(seen.otherStandsOn, owner.windowHandle());
}

// A box over a box: the second box a command shows while the first one
// waits stands on the first, kept on top of nothing, with the preview open.
TEST_F(BoxesOverTheWindowsTheyBlockTest, ABoxOverABoxStandsOnTheBoxBelow)
{
    openPreview();
    dialog.resize(200, 100);
    Stacking inner;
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
        inner = stackingOf(shown, preview);
        shown.close();
    });
    {
        const utility::CommandWindowScope command(&owner);
        utility::runModal(dialog);
    }
    ASSERT_EQ(inner.count, 1);
    EXPECT_FALSE(inner.widgetOnTop);
    EXPECT_FALSE(inner.windowOnTop);
    EXPECT_EQ(inner.standsOn, dialog.windowHandle());
    EXPECT_FALSE(inner.otherOnTop);
    EXPECT_EQ(ownerOf(dialog), owner.windowHandle());
}

} // namespace
