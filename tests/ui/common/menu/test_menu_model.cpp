/*
 * Checks the menu model without a window: building a tree from table rows, finding items by name,
 * check marks and groups, moving items, and turning shortcut texts into key sequences. buildMenu()
 * appends rows in order to a bar that may already hold menus, and find() then searches the whole
 * tree while Child() looks one level down. Wrong use is expected to raise an exception of a given
 * class. A last group of tests covers sharedInstance(), which builds a bar on first use and keeps
 * it in a slot.
 */
#include "ui/common/menu/MenuItem.h"
#include "ui/common/menu/MenuTable.h"

#include <gtest/gtest.h>

using namespace menu;

namespace {

// A small bar: File (New, separator, Recent > [a, b]) and Options (Dollars, Percent, RMDs).
MenuBarPtr smallBar()
{
    // The last columns are visible, automatic enabling and group. FileNew and FileOpenRecent have
    // automatic enabling off, which the builder copies to AutoEnabled() and not to Enabled().
    static constexpr MenuRow file[] = {
        { "", "menFile", RowKind::Menu, "&File", nullptr, nullptr, true, true, nullptr },
        { "menFile", "FileNew", RowKind::Item, "&New", "Cmd+N", "new16", true, false, nullptr },
        { "menFile", "menLine", RowKind::Separator, "-", nullptr, nullptr, true, true, nullptr },
        { "menFile", "FileOpenRecent", RowKind::Submenu, "Open Recent", nullptr, nullptr, true, false, nullptr },
        { "menFile", "Quit", RowKind::Quit, "&Quit", "Cmd+Q", nullptr, true, true, nullptr },
    };
    // A parent's row has to come before the rows that name it, since rows are appended one by one:
    // menContrib stands ahead of the Dollars and Percent items that go into it.
    static constexpr MenuRow options[] = {
        { "", "menOption", RowKind::Menu, "&Settings", nullptr, nullptr, true, true, nullptr },
        { "menOption", "menContrib", RowKind::Submenu, "Contributions", nullptr, nullptr, true, true, nullptr },
        { "menContrib", "menContribDollar", RowKind::Item, "&Dollars", nullptr, nullptr, true, true, "ContribDP" },
        { "menContrib", "menContribPercent", RowKind::Item, "&Percent", nullptr, nullptr, true, true, "ContribDP" },
        { "menOption", "menEnableRMDs", RowKind::Item, "Enable RMDs", nullptr, nullptr, true, true, "EnableRMDs" },
        { "menOption", "mnuAbout", RowKind::Apple, "&About", nullptr, nullptr, true, true, nullptr },
    };
    auto bar = std::make_shared<MenuBar>();
    buildMenu(*bar, file);
    buildMenu(*bar, options);
    return bar;
}

TEST(MenuModel, BuildsTheTreeFromTableRowsInOrder)
{
    MenuBarPtr bar = smallBar();
    // Stops the test when the count is wrong, because the Item() calls below would raise for an
    // index out of range.
    ASSERT_EQ(bar->Count(), 2);
    EXPECT_EQ(bar->Item(0)->Name(), "menFile");
    EXPECT_EQ(bar->Item(1)->Name(), "menOption");
    const MenuItemPtr file = bar->Child("menFile");
    // The File table has five rows, but the first is the menu itself, so four children remain.
    ASSERT_EQ(file->Count(), 4);
    EXPECT_TRUE(file->Item(1)->isSeparator());
    EXPECT_TRUE(file->Child("FileOpenRecent")->holdsEntries()) << "a heading is a submenu before it has entries";
    EXPECT_EQ(file->Child("FileOpenRecent")->Count(), 0);
    const MenuItemPtr fileNew = file->Child("FileNew");
    EXPECT_EQ(fileNew->Text(), "&New");
    EXPECT_EQ(fileNew->Shortcut(), "Cmd+N");
    EXPECT_EQ(fileNew->Icon(), "new16");
    EXPECT_FALSE(fileNew->AutoEnabled());
    EXPECT_TRUE(fileNew->Enabled()) << "the builder never sets Enabled";
    EXPECT_FALSE(fileNew->Checked());
    // The kind column picks the class: RowKind::Quit gives a QuitMenuItem and RowKind::Apple an
    // AppleMenuItem.
    EXPECT_EQ(file->Child("Quit")->className(), "QuitMenuItem");
    EXPECT_EQ(bar->find("mnuAbout")->className(), "AppleMenuItem");
}

TEST(MenuModel, FindsItemsByNameAnywhereWithoutRegardToCase)
{
    MenuBarPtr bar = smallBar();
    const MenuItemPtr dollars = bar->find("MENCONTRIBDOLLAR");
    ASSERT_TRUE(dollars);
    EXPECT_EQ(dollars->Name(), "menContribDollar");
    EXPECT_EQ(dollars->parent()->Name(), "menContrib");
    EXPECT_EQ(bar->find("nothing"), nullptr);
    // The constructor argument is the text, not the name. This puts an unnamed item into the tree,
    // so the search for an empty name has something it could wrongly match.
    bar->Child("menFile")->AddMenu(std::make_shared<MenuItem>("Recovery Tool"));
    EXPECT_EQ(bar->find(""), nullptr) << "an unnamed item is not found by an empty name";
    EXPECT_EQ(bar->Child("menContribDollar"), nullptr) << "Child looks at direct children only";

    // The index follows renames, removals and items added later.
    dollars->setName("menDollars");
    // A rename has to drop the old name as well as add the new one; an index that just added would
    // still find menContribDollar here.
    EXPECT_EQ(bar->find("menContribDollar"), nullptr);
    EXPECT_EQ(bar->find("menDollars"), dollars);
    auto entry = std::make_shared<MenuItem>("a.kx8");
    entry->setName("recent0");
    // The entry gets its name before it joins the tree, so adding must take in the name it already
    // has.
    bar->find("FileOpenRecent")->AddMenu(entry);
    EXPECT_EQ(bar->find("recent0"), entry);
    bar->find("FileOpenRecent")->Remove(entry);
    EXPECT_EQ(bar->find("recent0"), nullptr);
    // Removal also clears the link to the parent. The item itself lives on through the local
    // pointer, which is why it can still be asked.
    EXPECT_EQ(entry->parent(), nullptr);
}

TEST(MenuModel, TypedLookUpRaisesForNoBarAMissingItemOrAnotherClass)
{
    MenuBarPtr bar = smallBar();
    // The class is asked for as a template argument, and the name is matched without regard to
    // case. A base class is accepted for a derived item, as the next line shows.
    EXPECT_EQ(itemNamed<QuitMenuItem>(bar, "quit")->Name(), "Quit");
    EXPECT_EQ(itemNamed<MenuItem>(bar, "Quit")->Name(), "Quit") << "a quit item is a menu item";
    EXPECT_THROW(itemNamed<MenuItem>(nullptr, "Quit"), NilObjectException);
    EXPECT_THROW(itemNamed<MenuItem>(bar, "FileGone"), NilObjectException);
    // FileNew exists but is a plain item. That raises a different exception from a missing name,
    // so a caller can tell the two apart.
    EXPECT_THROW(itemNamed<AppleMenuItem>(bar, "FileNew"), TypeMismatchException);
}

TEST(MenuModel, CheckMarksLiveInTheModelAndGroupsKeepOne)
{
    MenuBarPtr bar = smallBar();
    const MenuItemPtr dollars = bar->find("menContribDollar");
    const MenuItemPtr percent = bar->find("menContribPercent");
    const MenuItemPtr rmds = bar->find("menEnableRMDs");
    // Marks the given item and clears the others with the same group name. Dollars and Percent
    // share "ContribDP", so marking one after the other leaves just the later one marked.
    bar->checkExclusive(dollars);
    EXPECT_TRUE(dollars->Checked());
    EXPECT_FALSE(percent->Checked());
    bar->checkExclusive(percent);
    EXPECT_FALSE(dollars->Checked());
    EXPECT_TRUE(percent->Checked());
    // This item has the group "EnableRMDs" to itself, so the exclusive choice that follows must
    // pass it by.
    rmds->setChecked(true);
    bar->checkExclusive(dollars);
    EXPECT_TRUE(rmds->Checked()) << "other groups keep their marks";
    // Group names are matched without regard to case: "contribdp" finds the two items whose rows
    // say "ContribDP".
    EXPECT_EQ(bar->groupMembers("contribdp").size(), 2u);
}

TEST(MenuModel, TreeOperationsCheckTheirArguments)
{
    MenuBarPtr bar = smallBar();
    const MenuItemPtr file = bar->Child("menFile");
    EXPECT_THROW(file->AddMenu(nullptr), NilObjectException);
    // With four children the valid positions are 0 to 3, so 4 is the first one past the end.
    EXPECT_THROW(file->Item(4), OutOfBoundsException);
    EXPECT_THROW(file->Remove(-1), OutOfBoundsException);
    // Open Recent is a child of File. Putting File beneath it would close a circle in the tree,
    // which a walk over the children would not get out of.
    EXPECT_THROW(file->Child("FileOpenRecent")->AddMenu(file), InvalidArgumentException);

    // Moving an item takes it from its old parent.
    const MenuItemPtr fileNew = file->Child("FileNew");
    // The item still has a parent at this point. Insert() has to detach it there first, or it
    // would be listed in two menus at once.
    bar->Child("menOption")->Insert(0, fileNew);
    EXPECT_EQ(file->Child("FileNew"), nullptr);
    EXPECT_EQ(bar->Child("menOption")->Item(0), fileNew);
}

TEST(MenuModel, AMissingParentStopsTheBuilderWithNilObject)
{
    static constexpr MenuRow broken[] = {
        { "", "menFile", RowKind::Menu, "&File", nullptr, nullptr, true, true, nullptr },
        { "menFile", "FileNew", RowKind::Item, "&New", nullptr, nullptr, true, true, nullptr },
        { "menNowhere", "FileLost", RowKind::Item, "Lost", nullptr, nullptr, true, true, nullptr },
        { "menFile", "FileAfter", RowKind::Item, "After", nullptr, nullptr, true, true, nullptr },
    };
    MenuBar bar;
    // The third row names a parent that is not in the bar. The builder stops there without undoing
    // the two rows before it and without reaching the row after it.
    EXPECT_THROW(buildMenu(bar, broken), NilObjectException);
    EXPECT_TRUE(bar.find("FileNew")) << "items already appended stay";
    EXPECT_FALSE(bar.find("FileAfter"));
}

// A bar whose building can be made to fail a set number of times. The counters are static because
// a failed build leaves no object to ask, so a test has to reset them before use.
struct CountingBar : MenuBar
{
    static inline int builds = 0;
    static inline int failuresLeft = 0;
    // An ordinary virtual method, not the C++ constructor: sharedInstance() has it run on the new
    // bar, and what it throws goes out to the caller.
    void Constructor() override
    {
        ++builds;
        // The item is added before the possible throw, so a failed build leaves a half-filled bar.
        // If the retry used that one again, it would end up with two items and not one.
        AddMenu(std::make_shared<MenuItem>("&File"));
        if (failuresLeft > 0) {
            --failuresLeft;
            throw RuntimeException("item could not be made");
        }
    }
};

TEST(MenuModel, SharedInstanceIsBuiltOnceAndAFailedBuildKeepsNothing)
{
    std::shared_ptr<CountingBar> slot;
    CountingBar::builds = 0;
    CountingBar::failuresLeft = 1;
    EXPECT_THROW(sharedInstance(slot), RuntimeException);
    EXPECT_FALSE(slot);
    const auto first = sharedInstance(slot);
    // The first call threw during build 1 and left the slot empty, the second made build 2, and
    // this third one finds the slot filled and builds nothing.
    const auto second = sharedInstance(slot);
    EXPECT_EQ(first, second);
    EXPECT_EQ(CountingBar::builds, 2);
    EXPECT_EQ(first->Count(), 1) << "the retry builds a whole new bar";
}

TEST(MenuShortcuts, ShortcutTextsMapCmdToCtrl)
{
    // Cmd becomes Ctrl, and naming it twice changes nothing. A hyphen separates as a plus does, a
    // lone letter gets Ctrl added, and in "Cmd++" the last plus is the key itself. A text without
    // a key, or with an unknown one, gives an empty sequence and not an error.
    const struct
    {
        const char* text;
        QKeySequence expected;
    } cases[] = {
        { "Cmd+N", QKeySequence(Qt::CTRL | Qt::Key_N) },
        { "Cmd+Shift+s", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S) },
        { "Cmd+w", QKeySequence(Qt::CTRL | Qt::Key_W) },
        { "Cmd+Q", QKeySequence(Qt::CTRL | Qt::Key_Q) },
        { "Cmd+Cmd+Q", QKeySequence(Qt::CTRL | Qt::Key_Q) },
        { "Cmd-1", QKeySequence(Qt::CTRL | Qt::Key_1) },
        { "R", QKeySequence(Qt::CTRL | Qt::Key_R) },
        { "Ctrl+Alt+F5", QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_F5) },
        { "Cmd++", QKeySequence(Qt::CTRL | Qt::Key_Plus) },
        { "", QKeySequence() },
        { "Cmd+", QKeySequence() },
        { "Cmd+NotAKey", QKeySequence() },
    };
    for (const auto& c : cases)
        EXPECT_EQ(keySequenceFor(QString::fromLatin1(c.text)), c.expected) << c.text;
}

} // namespace
