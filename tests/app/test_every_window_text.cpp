// Every window and dialog of the program, opened offscreen in each theme as a
// person would meet it, with every caption read whole: the check lists all
// cut, covered or misplaced texts of all windows in one run.

#include "every_window_fixture.h"
#include "window_text_check.h"

#include "ui/common/scaling/StretchWindow.h"

namespace {

using every_window::EveryWindowTest;

TEST_F(EveryWindowTest, EveryCaptionOfEveryWindowIsShownWholeInEachTheme)
{
    text_check::WindowTextCheck check;
    for (const QString& theme : { theme::kClassic, theme::kMetal }) {
        app().setCurrentTheme(theme);
        visitEveryWindow([&](QWidget& window, const QString& name) {
            // As a window manager's first resize does: every control laid out
            // again at the window's size.
            if (auto* scaling = dynamic_cast<StretchPDS::StretchWindow*>(&window))
                scaling->Stretch_ResizeControls();
            check.check(window, QStringLiteral("%1 [%2]").arg(name, theme));
        });
    }
    EXPECT_TRUE(check.findings().empty()) << check.findings().size() << " texts are not shown whole:\n"
                                          << check.report().toStdString();
}

} // namespace
