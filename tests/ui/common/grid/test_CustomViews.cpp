/*
 * Runs the custom column views around their loop: JSON text in a settings attribute, the list of
 * views in shared state, and the items of a submenu. The fixture resets the process-wide app and
 * view state around every test and supplies its own settings file and menu. A test feeds the loop
 * either with raw text through store() or with view objects, runs a load or a save, and then
 * compares the state, menuTexts() and stored(). The last test follows a chosen view on to the main
 * window.
 */
#include "ui/common/grid/CustomViewItem.h"

#include "data/qvGlobals.h"
#include "data/settings/App.h"
#include "platform/Exceptions.h"
#include "support/Fakes.h"

#include "ui/common/menu/MenuItem.h"

#include <gtest/gtest.h>

namespace {

class CustomViewsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The resets go first because the settings file and the submenu hook set below live in the
        // state being cleared.
        resetApp();
        resetCustomViewsState();
        app().PlanIni = std::make_shared<INI_File>(seams.folders->root() + QStringLiteral("/Plan.ini"));
        // These two entries are the fixed head of the submenu. Loads add views after them and
        // remove only views, so each expected menu text list starts with this pair.
        menu->AddMenu(std::make_shared<menu::MenuItem>(QStringLiteral("Edit Custom Views")));
        menu->AddMenu(std::make_shared<menu::MenuItem>(QStringLiteral("-")));
        // The hook captures the fixture, so it must not stay in the global state after the test;
        // the reset in TearDown drops it.
        customViewsState().ViewCustonSpreadsheetViews = [this] { return menu; };
    }
    void TearDown() override
    {
        resetCustomViewsState();
        resetApp();
    }

    // Writes the attribute directly, without SaveCustomViews, so a test can plant text that a save
    // would not produce.
    void store(const QString& text)
    {
        app().PlanIni->Section(QStringLiteral("401zUvuv"))->Attribute(QStringLiteral("CustomColumnViews"))->Value
            = Variant(text);
    }
    QString stored() const
    {
        return app()
            .PlanIni->Section(QStringLiteral("401zUvuv"))
            ->Attribute(QStringLiteral("CustomColumnViews"))
            ->Value.toString();
    }
    QStringList menuTexts() const
    {
        QStringList texts;
        for (const menu::MenuItemPtr& item : menu->children())
            texts << item->Text();
        return texts;
    }
    static CustomViewItemPtr view(const QString& title, const QStringList& columns)
    {
        auto item = std::make_shared<CustomViewItem>();
        item->setText(title);
        item->Columns = columns;
        return item;
    }

    // Its folders give the path of Plan.ini, and its presenter's shown list counts the reports a
    // load raises.
    testing_support::SeamGuard seams;
    menu::MenuItemPtr menu = std::make_shared<menu::MenuItem>(QStringLiteral("Custom Spreadsheet Views"));
};

} // namespace

TEST_F(CustomViewsTest, MissingOrEmptyValueLoadsNothingAndCreatesTheKey)
{
    CustomViews::LoadCustomViewsPrefs();
    EXPECT_TRUE(customViewsState().CustomViewItems.empty());
    EXPECT_EQ(menuTexts(), (QStringList { "Edit Custom Views", "-" }));
    EXPECT_TRUE(app().PlanIni->Section(QStringLiteral("401zUvuv"))->HasAttribute(QStringLiteral("CustomColumnViews")));
    // An absent value is the normal first start, so it stays silent, unlike a malformed one.
    EXPECT_TRUE(seams.presenter->shown.empty());
}

TEST_F(CustomViewsTest, StoredTextRoundTripsThroughTheSettingsFile)
{
    // The quotes need escaping in JSON, the semicolon and the non-ASCII letter have to pass
    // through the settings file, and the second view shows that an empty column list is written as
    // [] and not left out.
    customViewsState().CustomViewItems = { view(QStringLiteral("Taxes; \"net\" ü"), { "age0", "rmd0", "deficit" }),
        view(QStringLiteral("Empty"), {}) };
    CustomViews::SaveCustomViews();
    EXPECT_EQ(stored(),
        QStringLiteral("{\"Items\":[{\"Title\":\"Taxes; \\\"net\\\" ü\",\"Columns\":[\"age0\",\"rmd0\",\"deficit\"]},"
                       "{\"Title\":\"Empty\",\"Columns\":[]}]}"));

    // Written to text and read back as the program reads Plan.ini at the next start.
    INI_File reread(QStringLiteral("unused"));
    reread.parseText(QString::fromUtf8(app().PlanIni->toText()));
    // The argument is complete text before parsing begins, so the file can be parsed from its own
    // output.
    app().PlanIni->parseText(QString::fromUtf8(app().PlanIni->toText()));
    // With the list emptied, the two views found below can only come from the parsed text. The
    // reset also drops the submenu hook, which is why it is set again before loading.
    resetCustomViewsState();
    customViewsState().ViewCustonSpreadsheetViews = [this] { return menu; };
    CustomViews::LoadCustomViewsPrefs();
    const auto& items = customViewsState().CustomViewItems;
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0]->Text(), QStringLiteral("Taxes; \"net\" ü"));
    EXPECT_EQ(items[0]->Columns, (QStringList { "age0", "rmd0", "deficit" }));
    EXPECT_TRUE(items[1]->Columns.isEmpty());
    EXPECT_EQ(menuTexts(), (QStringList { "Edit Custom Views", "-", "Taxes; \"net\" ü", "Empty" }));
    EXPECT_EQ(
        reread.Section(QStringLiteral("401zUvuv"))->Attribute(QStringLiteral("CustomColumnViews"))->Value.toString(),
        stored());
}

TEST_F(CustomViewsTest, OtherValueTypesAreReadAsText)
{
    // The keys stand in the opposite order to the one a save writes, so reading must go by name
    // and not by position.
    store(QStringLiteral("{\"Items\":[{\"Columns\":[5,\"x\"],\"Title\":2024}]}"));
    CustomViews::LoadCustomViewsPrefs();
    ASSERT_EQ(customViewsState().CustomViewItems.size(), 1u);
    EXPECT_EQ(customViewsState().CustomViewItems[0]->Text(), QStringLiteral("2024"));
    EXPECT_EQ(customViewsState().CustomViewItems[0]->Columns, (QStringList { "5", "x" }));
}

TEST_F(CustomViewsTest, MalformedValueIsReportedOnceAndReadAsNoViews)
{
    // The texts fail at successively deeper levels: the syntax, the outer object, the Items array,
    // an entry, and an entry's Columns. In the last one the first view is well formed, so the load
    // must not keep "a" when "b" fails.
    const QString bad[] = {
        QStringLiteral("not json"),
        QStringLiteral("[1,2]"),
        QStringLiteral("{\"Items\":5}"),
        QStringLiteral("{\"Items\":[1]}"),
        QStringLiteral("{\"Items\":[{\"Title\":\"a\"}]}"),
        QStringLiteral("{\"Items\":[{\"Title\":\"a\",\"Columns\":[]},{\"Title\":\"b\",\"Columns\":{}}]}"),
    };
    for (const QString& text : bad) {
        SCOPED_TRACE(text.toStdString());
        // Clearing per round makes the expected count of 1 apply to each text on its own.
        seams.presenter->shown.clear();
        store(text);
        EXPECT_NO_THROW(CustomViews::LoadCustomViewsPrefs());
        EXPECT_TRUE(customViewsState().CustomViewItems.empty());
        EXPECT_EQ(menuTexts(), (QStringList { "Edit Custom Views", "-" }));
        ASSERT_EQ(seams.presenter->shown.size(), 1u);
        EXPECT_EQ(stored(), text) << "the stored value is kept";
    }
}

TEST_F(CustomViewsTest, TwelveViewsGetNineShortcutsAndNoneIsShared)
{
    std::vector<CustomViewItemPtr> items;
    for (int i = 1; i <= 12; ++i)
        items.push_back(view(QStringLiteral("View %1").arg(i), {}));
    // Shortcuts go by position: index 0 gets Cmd+1, index 8 gets Cmd+9, and indexes 9 to 11 get
    // none.
    CustomViews::LoadCustomViews(items);
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(
            items[static_cast<std::size_t>(i)]->Shortcut(), i < 9 ? QStringLiteral("Cmd+%1").arg(i + 1) : QString());

    // Now View 12 comes first and View 4 ninth, so Views 3, 2 and 1 must give up the shortcuts
    // they got in the first load. Without that, View 12 and View 1 would both answer to Cmd+1.
    std::reverse(items.begin(), items.end());
    CustomViews::LoadCustomViews(items);
    QStringList shortcuts;
    for (const auto& item : items)
        if (!item->Shortcut().isEmpty())
            shortcuts << item->Shortcut();
    EXPECT_EQ(shortcuts.size(), 9);
    // removeDuplicates returns how many entries it took out, so 0 means that all nine differ.
    EXPECT_EQ(shortcuts.removeDuplicates(), 0);
    EXPECT_TRUE(items.back()->Shortcut().isEmpty()) << "View 1 moved to position 12 loses Cmd+1";
}

TEST_F(CustomViewsTest, InstallingAgainKeepsEachItemOnceAndEmptyListRemovesAll)
{
    std::vector<CustomViewItemPtr> items { view(QStringLiteral("A"), {}), view(QStringLiteral("B"), {}) };
    CustomViews::LoadCustomViews(items);
    // Loading the same objects again must take the earlier entries out of the menu first, or A and
    // B would be listed twice.
    CustomViews::LoadCustomViews(items);
    EXPECT_EQ(menuTexts(), (QStringList { "Edit Custom Views", "-", "A", "B" }));
    // An empty Items array is a valid value, so this goes through the normal load and clears the
    // views installed above.
    store(QStringLiteral("{\"Items\":[]}"));
    CustomViews::LoadCustomViewsPrefs();
    EXPECT_EQ(menuTexts(), (QStringList { "Edit Custom Views", "-" }));
}

TEST_F(CustomViewsTest, MissingSubmenuFailsAfterInstallingTheList)
{
    customViewsState().ViewCustonSpreadsheetViews = [] { return nullptr; };
    std::vector<CustomViewItemPtr> items { view(QStringLiteral("A"), {}) };
    EXPECT_THROW(CustomViews::LoadCustomViews(items), NilObjectException);
    // The list is stored before the submenu is asked for, so it survives the exception. The
    // comparison is by pointer: the same view objects are held.
    EXPECT_EQ(customViewsState().CustomViewItems, items);
}

TEST_F(CustomViewsTest, ChoosingAViewSelectsItAndUpdatesTheWorksheet)
{
    auto item = view(QStringLiteral("A"), { "age0" });
    EXPECT_FALSE(item->Event_Action());
    EXPECT_EQ(customViewsState().SelectedViewMenu, item) << "without a main window only the choice is kept";
    struct Worksheet : qvGlobalFunctions::MainWindowHandle
    {
        int updates = 0;
        bool reload = false;
        bool showPage = false;
        void UpdateSpreadsheetView(bool r, bool p) override
        {
            ++updates;
            reload = r;
            showPage = p;
        }
    } worksheet;
    // The global is a raw pointer to a local object, so it is set back to null right after the
    // call, before an expectation or a later test could reach the object when it is gone.
    qvGlobalFunctions::theWorksheet2011 = &worksheet;
    item->Event_Action();
    qvGlobalFunctions::theWorksheet2011 = nullptr;
    EXPECT_EQ(worksheet.updates, 1);
    EXPECT_TRUE(worksheet.reload && worksheet.showPage);
    // Its check mark shows among the View menu's layout items.
    EXPECT_EQ(item->checkGroup(), "views");
    // The item acts by itself, and its caption shows an "&" of the title.
    EXPECT_TRUE(item->hasOwnAction());
    EXPECT_FALSE(item->captionHasMnemonic());
}
