/*
 * Checks the table of controls from which the worksheet window is built, and the values parsed
 * from its rows. Most tests walk the rows in table order, which is also creation order, and check
 * rules across rows: names, parents, pages, positions and focus numbers. One test needs the window
 * fixture, because it looks up the bound handlers in the window's registry. The last two compare
 * parsed extras and row designs with the texts they come from.
 */
#include "worksheet_fixture.h"

#include "ui/worksheet/layout/LayoutTable.h"

#include <QSet>

#include <map>
#include <tuple>

using namespace worksheet;
using namespace worksheet::layout;

TEST(LayoutTable, HoldsEveryControlOnceInCreationOrderWithTheClassCounts)
{
    const auto rows = controlTable();
    // The class counts below add up to this same 302, so adding or removing a control means
    // changing both.
    ASSERT_EQ(rows.size(), 302u);
    std::map<QString, int> counts;
    QSet<QString> names;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].position, static_cast<int>(i));
        ++counts[kindName(rows[i].kind)];
        const QString name = QString::fromLatin1(rows[i].name);
        // Members of a control array share one name, so just the rows without an index must have a
        // name of their own. The next test pins the array indices.
        if (rows[i].index == NoIndex) {
            EXPECT_FALSE(names.contains(name)) << name.toStdString();
            names.insert(name);
        }
    }
    const std::map<QString, int> expected = {
        { "Label", 103 },
        { "perTextField", 27 },
        { "Canvas", 25 },
        { "roTextFieldCanvas", 22 },
        { "TextField", 22 },
        { "dolTextField", 17 },
        { "Separator", 17 },
        { "ageTextField", 13 },
        { "dualTextField", 10 },
        { "CustomButton", 8 },
        { "frmWorksheet2011.lblPanIGXaxis", 5 },
        { "frmWorksheet2011.lblPanSGXaxis", 5 },
        { "PagePanel", 4 },
        { "FSNavContainer.FSNavContainer", 3 },
        { "FullScreenButton", 3 },
        { "CustomTabPanelTabs", 3 },
        { "ScaleContainer.ScaleContainer", 2 },
        { "FSNavButton", 2 },
        { "DataView_StyleGrid_Bridge.StyleGrid", 2 },
        { "ComboBox", 2 },
        { "BevelButton", 2 },
        { "ScrollBar", 2 },
        { "ZoomControl_frmWorksheet", 1 },
        { "TextArea", 1 },
        { "piDogDataView.DataView", 1 },
    };
    // Comparing whole maps also fails on a class that is in the table but not in the list.
    EXPECT_EQ(counts, expected);
}

TEST(LayoutTable, ArraysHaveFiveMembersEachCreatedOneToFourThenZero)
{
    for (const char* array : { "lblPanIGXaxis", "lblPanSGXaxis" }) {
        QList<std::int64_t> order;
        for (const ControlRow& row : controlTable()) {
            if (QLatin1String(row.name) == QLatin1String(array))
                order << row.index;
        }
        // The extra parentheses keep the commas inside the braces from splitting the macro's
        // arguments.
        EXPECT_EQ(order, (QList<std::int64_t> { 1, 2, 3, 4, 0 })) << array;
    }
}

TEST(LayoutTable, EveryParentIsCreatedBeforeItsChildrenAndPagesFitTheirPanel)
{
    std::map<QString, const ControlRow*> seen;
    for (const ControlRow& row : controlTable()) {
        const QString parent = QString::fromLatin1(row.parent);
        if (!parent.isEmpty()) {
            // Must stop the test here: looking up an unknown parent with seen[parent] would insert
            // a null pointer, which the next lines would follow.
            ASSERT_TRUE(seen.count(parent)) << row.name << " comes before its parent " << row.parent;
            const ControlRow* p = seen[parent];
            if (p->kind == Kind::PagePanel) {
                // The number of pages is kept in the panel's extras text, and pages count from 1.
                // A child with page 0, or one past that number, fails.
                const int pages = parseExtras(p->extras).panels;
                EXPECT_GE(row.page, 1) << row.name;
                EXPECT_LE(row.page, pages) << row.name;
            }
        }
        // Entered after the parent check, so a row that names itself as parent fails unless an
        // earlier row has that name.
        seen[QString::fromLatin1(row.name)] = &row;
    }
}

TEST(LayoutTable, ClientPageControlsLieInsideThePage)
{
    // Window coordinates for nested controls: the client page spans 427 to 627.
    for (const ControlRow& row : controlTable()) {
        // The page's controls are picked by position, so inserting or removing a row up to 91
        // shifts the range and these bounds must follow.
        if (row.position < 3 || row.position > 91)
            continue;
        EXPECT_GE(row.top, 427) << row.name;
        EXPECT_LE(row.top + row.height, 628) << row.name;
    }
}

TEST(LayoutTable, FocusOrderIsUniquePerParentAndPage)
{
    // Two spouse sub-panel controls share a focus number in the design
    // (tdqcontribNA1 and txtTaxDefRet1, 10); the overlay is hidden whenever
    // its field is shown, so only one of them can take the focus.
    const QSet<QString> sharedByDesign = { "tdqcontribNA1" };
    std::map<std::pair<QString, int>, QSet<int>> used;
    for (const ControlRow& row : controlTable()) {
        // Just one of the pair is skipped. The other still enters its number, so a third control
        // with the same number on that page would be caught.
        if (sharedByDesign.contains(QString::fromLatin1(row.name)))
            continue;
        // The page is part of the key, so controls on different pages of one panel may use the
        // same focus number.
        auto& numbers = used[{ QString::fromLatin1(row.parent), row.page }];
        EXPECT_FALSE(numbers.contains(row.tabIndex)) << row.name << " repeats focus number " << row.tabIndex;
        numbers.insert(row.tabIndex);
    }
}

TEST_F(WorksheetWindowTest, EveryBoundHandlerResolvesWithTheEventsSignature)
{
    int bindings = 0;
    for (const ControlRow& row : controlTable()) {
        for (const QString& handler : eventNames(row)) {
            // Counted so that a binding lost from the table is noticed; the lookups below would
            // simply not run for it.
            ++bindings;
            const HandlerRegistry::Entry* entry = window->handlers().find(handler);
            // Has to end the test on failure, as the entry is dereferenced below.
            ASSERT_NE(entry, nullptr) << handler.toStdString();
            // The event is what follows the last underscore, so a control name may contain
            // underscores itself: txtAge_LostFocus gives LostFocus. The signature also depends on
            // the control's kind.
            const QString event = handler.mid(handler.lastIndexOf('_') + 1);
            EXPECT_EQ(entry->signature, signatureOf(event, row.kind)) << handler.toStdString();
        }
    }
    // The design's 266 bindings and the two effective-rate checks.
    EXPECT_EQ(bindings, 268);
}

TEST(LayoutTable, ExtrasParse)
{
    // Semicolons part the entries, so the comma and space in the tip stay in its text. Words
    // without a value switch a flag on, and disabled, which is not named, stays off.
    const Extras e = parseExtras("hidden;ro;max=3;tip=A, b;back=#FFFFFFFF;fore=#0000FF;icon=i2020help");
    EXPECT_TRUE(e.hidden);
    EXPECT_TRUE(e.readOnly);
    EXPECT_FALSE(e.disabled);
    EXPECT_EQ(e.maxChars, 3);
    EXPECT_EQ(e.tooltip, "A, b");
    EXPECT_EQ(e.back, 0xFFFFFFFFu);
    // Six digits are taken as they stand, with no alpha added.
    EXPECT_EQ(e.fore, 0x0000FFu);
    EXPECT_EQ(e.icon, "i2020help");
}

// What the construction reads once per process from each row is what the
// row's own texts give, for every row of the table and for a copy of a row
// that lies outside it.
TEST(LayoutTable, EachRowsDesignIsWhatItsTextsGive)
{
    const auto expectDesignOf = [](const ControlRow& row, const RowDesign& design) {
        const QString name = QString::fromLatin1(row.name);
        EXPECT_EQ(design.name, name);
        // Array members add their index to the key, since the name alone would be the same for
        // each of them.
        EXPECT_EQ(design.key, row.index == NoIndex ? name : name + '#' + QString::number(row.index));
        EXPECT_EQ(design.parent, QString::fromLatin1(row.parent));
        EXPECT_EQ(design.text, QString::fromUtf8(row.text));
        EXPECT_EQ(design.handlers, eventNames(row));
        // Leaves the lambda if the lists differ in length, because the loop below uses one index
        // for both.
        ASSERT_EQ(design.events.size(), design.handlers.size());
        for (qsizetype i = 0; i < design.events.size(); ++i)
            EXPECT_EQ(name + '_' + design.events[i], design.handlers[i]);
        const Extras e = rowExtras(row);
        const Extras& d = design.extras;
        // The fields are listed by hand, so a new field in Extras goes unchecked until it is added
        // to one of these ties.
        EXPECT_EQ(std::tie(d.hidden, d.disabled, d.readOnly, d.bold, d.italic, d.align, d.maxChars, d.panels),
            std::tie(e.hidden, e.disabled, e.readOnly, e.bold, e.italic, e.align, e.maxChars, e.panels));
        EXPECT_EQ(std::tie(d.back, d.hasBack, d.fore, d.hasFore, d.leftFacing),
            std::tie(e.back, e.hasBack, e.fore, e.hasFore, e.leftFacing));
        EXPECT_EQ(
            std::tie(d.tooltip, d.userValue, d.icon, d.backdrop), std::tie(e.tooltip, e.userValue, e.icon, e.backdrop));
    };
    for (const ControlRow& row : controlTable()) {
        // Adds the row's position to failures reported from inside the lambda, which would
        // otherwise not tell the row.
        SCOPED_TRACE(row.position);
        expectDesignOf(row, rowDesign(row));
    }
    // The copy keeps the position of row 44 but differs in index, extras and events. A design
    // looked up by position alone would return that row's texts and fail here.
    ControlRow copy = controlTable()[44];
    copy.index = 7;
    copy.extras = "tip=Elsewhere;max=2";
    copy.events = "LostFocus";
    expectDesignOf(copy, rowDesign(copy));
    EXPECT_EQ(rowDesign(copy).key, "txtAge#7");
}
