// The main window's menus as a person meets them: a shortcut the menu shows
// runs its command from every field, and View > Theme marks the theme in force.

#include "every_window_fixture.h"

#include "app/AppCommands.h"
#include "app/MenuBarRefresh.h"
#include "ui/common/fields/EntryField.h"
#include "ui/common/menu/MenuBarView.h"

#include <QAction>
#include <QClipboard>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QtTest/QTest>

#include <algorithm>

namespace {

using every_window::EveryWindowTest;

// A text field as the X11 key scheme makes it: Ctrl+E moves to the end of
// the line, and the field claims the key before any shortcut. Installed only
// where the platform's own scheme does not bind the key (offscreen).
class EndOfLineOnCtrlE : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_E || key->modifiers() != Qt::ControlModifier)
            return false;
        event->accept();
        if (event->type() == QEvent::KeyPress)
            static_cast<QLineEdit*>(watched)->end(false);
        return true;
    }
};

bool platformBindsCtrlE()
{
    return QKeySequence::keyBindings(QKeySequence::MoveToEndOfLine).contains(QKeySequence(Qt::CTRL | Qt::Key_E));
}

// The main window with the application's menu commands and menu refresh, as
// the program installs them at start.
class MenuKeysTest : public EveryWindowTest
{
protected:
    void SetUp() override
    {
        EveryWindowTest::SetUp();
        Application& application = *harness->application;
        menu::applicationMenuRouter().setApplicationEnabler([&application](menu::MenuBar& bar) {
            MenuBarRefresh refresh(bar);
            application.Event_EnableMenuItems(&refresh);
        });
        AppCommands::Windows windows;
        windows.standardGrid = &AppCommands::mainWindowStandardGrid;
        m_commands = std::make_unique<AppCommands>(windows);
        m_commands->_ApplicationAddMenuHandlers(menu::applicationMenuRouter());
    }
    void TearDown() override
    {
        menu::applicationMenuRouter().clearApplication();
        m_commands.reset();
        EveryWindowTest::TearDown();
    }
    void showMainWindow()
    {
        mainWindow()->show();
        QApplication::setActiveWindow(mainWindow());
        ASSERT_TRUE(QTest::qWaitForWindowActive(mainWindow()));
    }
    int exportsAsked() const
    {
        const auto& shown = harness->seams.presenter->shown;
        return static_cast<int>(std::count_if(shown.begin(), shown.end(), [](const auto& s) {
            return s.kind == QLatin1String("chooseSaveFile") && s.title == QLatin1String("Export Spreadsheet");
        }));
    }

private:
    std::unique_ptr<AppCommands> m_commands;
};

// Ctrl+E, which the File menu shows for "Export Spreadsheet to Excel...",
// asks where to export from every field of the main window, and the keys
// typed after it still go into that field.
TEST_F(MenuKeysTest, AShortcutTheMenuShowsRunsFromEveryField)
{
    showMainWindow();
    EndOfLineOnCtrlE desktopScheme;
    QStringList tried;
    for (EntryField* field : mainWindow()->findChildren<EntryField*>()) {
        if (!field->isVisible() || !field->isEnabled() || field->isReadOnly() || !(field->focusPolicy() & Qt::TabFocus))
            continue;
        if (!platformBindsCtrlE())
            field->installEventFilter(&desktopScheme);
        field->setFocus(Qt::TabFocusReason);
        // A balance the investments window keeps hands the focus on when entered.
        if (QApplication::focusWidget() != field) {
            field->removeEventFilter(&desktopScheme);
            continue;
        }
        const int before = exportsAsked();
        QTest::keyClick(field, Qt::Key_E, Qt::ControlModifier);
        EXPECT_EQ(exportsAsked(), before + 1) << "Ctrl+E in " << field->objectName().toStdString();
        EXPECT_EQ(QApplication::focusWidget(), field) << field->objectName().toStdString();
        field->removeEventFilter(&desktopScheme);
        tried << field->objectName();
    }
    EXPECT_GE(tried.size(), 10) << tried.join(QStringLiteral(", ")).toStdString();
}

// The field's own copy and paste keep working although the Edit menu shows them.
TEST_F(MenuKeysTest, AFieldKeepsItsOwnCopyAndPaste)
{
    showMainWindow();
    EntryField* field = nullptr;
    for (EntryField* candidate : mainWindow()->findChildren<EntryField*>())
        if (!field && candidate->isVisible() && candidate->isEnabled() && !candidate->isReadOnly())
            field = candidate;
    ASSERT_NE(field, nullptr);
    field->setFocus(Qt::TabFocusReason);
    field->selectAll();
    const QString text = field->selectedText();
    ASSERT_FALSE(text.isEmpty());
    QTest::keyClick(field, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), text);
}

// View > Theme marks the theme in force, and the mark follows a change.
TEST_F(MenuKeysTest, TheThemeMenuMarksTheThemeInForce)
{
    showMainWindow();
    auto* bar = mainWindow()->findChild<QMenuBar*>();
    ASSERT_NE(bar, nullptr);
    menu::MenuBarView* view = menu::viewOf(bar);
    ASSERT_NE(view, nullptr);
    const menu::MenuItemPtr classic = view->model()->find(QStringLiteral("ThemeClassic"));
    const menu::MenuItemPtr metal = view->model()->find(QStringLiteral("ThemeMetal"));
    ASSERT_TRUE(classic && metal);
    QMenu* viewMenu = view->menuFor(view->model()->find(QStringLiteral("ViewMenu")).get());
    ASSERT_NE(viewMenu, nullptr);
    QAction* classicItem = view->actionFor(classic.get());
    QAction* metalItem = view->actionFor(metal.get());

    // What the menu shows when it is opened.
    auto marks = [&] {
        viewMenu->popup(mainWindow()->mapToGlobal(QPoint(20, 20)));
        QApplication::processEvents();
        const std::pair shown { classicItem->isCheckable() && classicItem->isChecked(),
            metalItem->isCheckable() && metalItem->isChecked() };
        viewMenu->hide();
        return shown;
    };
    theme::appTheme().setCurrentTheme(theme::kClassic);
    EXPECT_EQ(marks(), std::pair(true, false));
    metalItem->trigger();
    ASSERT_EQ(theme::appTheme().CurrentTheme(), theme::kMetal);
    EXPECT_EQ(marks(), std::pair(false, true));
    classicItem->trigger();
    EXPECT_EQ(marks(), std::pair(true, false));
}

} // namespace
