// A laid-out dialog's control is left, and its lost-focus handler runs,
// when the keyboard goes to another control; a menu of the dialog's menu bar
// looked at leaves none, an entry field or a plain control alike.

#include "support/AltKeyNavigation.h"
#include "support/Fakes.h"
#include "ui/common/fields/EntryField.h"
#include "ui/common/layout/LaidOutDialog.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <map>

using namespace ui::layout;

namespace {

constexpr std::int64_t NI = NoIndex;

// clang-format off
constexpr ControlRow kRows[] = {
    {"txtPlain", NI, Kind::TextField, "", 10, 30, 100, 20, 0, "1", "", "LostFocus"},
    {"cboWhich", NI, Kind::PopupMenu, "", 10, 60, 100, 24, 1, "", "", "LostFocus"},
    {"txtAmount", NI, Kind::dolTextField, "", 10, 90, 100, 20, 2, "100", "", "LostFocus"},
    {"txtOther", NI, Kind::TextField, "", 10, 120, 100, 20, 3, "", "", ""},
};
// clang-format on

const char* const kBound[] = { "txtPlain", "cboWhich", "txtAmount" };

class LeavingDialog : public LaidOutDialog
{
public:
    LeavingDialog()
        : LaidOutDialog(QStringLiteral("frmLeaving"), 300, 200)
    {
        auto* bar = new QMenuBar;
        tools = bar->addMenu(QStringLiteral("Tools"));
        installMenuBar(bar, [this] { close(); });
        for (const char* name : kBound)
            bindLostFocus(QLatin1String(name) + QLatin1String("_LostFocus"), [this, name](QWidget*) {
                ++lost[name];
                return FieldOutcome::Taken;
            });
        buildControls(kRows);
    }

    std::map<std::string, int> lost;
    QMenu* tools = nullptr;
};

} // namespace

// Each bound control × the Tools menu opened by a click and closed by
// Escape twice, the menu bar taking the keyboard alone (Alt), a menu closed
// by a click elsewhere: no handler runs; a click on another control then
// leaves it, once.
TEST(LaidOutDialogLeaving, AMenuLookedAtLeavesNoControlAndAClickElsewhereLeavesItOnce)
{
    testing_support::SeamGuard seams;
    LeavingDialog dialog;
    dialog.setWindowModality(Qt::NonModal);
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    QMenuBar* bar = dialog.menuBar();
    ASSERT_NE(bar, nullptr);
    testing_support::AltKeyNavigation style;
    bar->setStyle(&style);
    const auto openTools = [&] {
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(dialog.tools->menuAction()).center());
        ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.tools->isVisible(); }));
    };
    const struct
    {
        const char* way;
        std::function<void(QWidget*)> look;
    } ways[] = {
        { "a menu opened by a click, closed by Escape twice",
            [&](QWidget*) {
                openTools();
                QTest::keyClick(dialog.tools, Qt::Key_Escape);
                ASSERT_EQ(QApplication::focusWidget(), bar);
                QTest::keyClick(bar, Qt::Key_Escape);
            } },
        { "Alt alone, then Escape",
            [&](QWidget* control) {
                QTest::keyClick(control, Qt::Key_Alt, Qt::AltModifier);
                ASSERT_EQ(QApplication::focusWidget(), bar);
                QTest::keyClick(bar, Qt::Key_Escape);
            } },
        { "a menu closed by a click elsewhere",
            [&](QWidget*) {
                openTools();
                QTest::mouseClick(dialog.tools, Qt::LeftButton, {}, QPoint(-20, -20));
                ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog.tools->isVisible(); }));
            } },
    };
    auto* other = dialog.control<QLineEdit>(QStringLiteral("txtOther"));
    for (const auto& way : ways) {
        for (const char* name : kBound) {
            SCOPED_TRACE(std::string(way.way) + ", " + name);
            QWidget* control = dialog.control(QLatin1String(name));
            control->setFocus(Qt::TabFocusReason);
            ASSERT_EQ(QApplication::focusWidget(), control);
            dialog.lost.clear();
            way.look(control);
            EXPECT_EQ(QApplication::focusWidget(), control);
            EXPECT_EQ(dialog.lost[name], 0) << "the handler ran";
            // The keyboard lent to the menu bar, then a click on another control.
            QTest::keyClick(control, Qt::Key_Alt, Qt::AltModifier);
            ASSERT_EQ(QApplication::focusWidget(), bar);
            QTest::mouseClick(other, Qt::LeftButton);
            EXPECT_EQ(QApplication::focusWidget(), other);
            EXPECT_EQ(dialog.lost[name], 1);
            control->setFocus(Qt::TabFocusReason);
            other->setFocus(Qt::TabFocusReason);
            EXPECT_EQ(dialog.lost[name], 2);
        }
    }
}
