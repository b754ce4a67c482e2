#pragma once

#include "ui/common/menu/MenuTable.h"

// The dialogs' small menu bar as the application installs it at start (File:
// Close Window, Quit; Edit: Undo, Cut, Copy, Paste, Delete, Select All), for
// windows of this layer, which reach it by its class name only.
class TestDialogMenuBar : public menu::MenuBar
{
public:
    void Constructor() override
    {
        using menu::RowKind;
        static constexpr menu::MenuRow file[] = {
            { "", "FileMenu", RowKind::Menu, "&File", nullptr, nullptr, true, true, nullptr },
            { "FileMenu", "FileCloseWindow", RowKind::Item, "Close Window", "Cmd+w", nullptr, true, true, nullptr },
            { "FileMenu", "FileQuit", RowKind::Quit, "&Quit", "Cmd+Q", nullptr, true, true, nullptr },
        };
        static constexpr menu::MenuRow edit[] = {
            { "", "EditMenu", RowKind::Menu, "&Edit", nullptr, nullptr, true, true, nullptr },
            { "EditMenu", "EditUndo", RowKind::Item, "&Undo", "Cmd+Z", nullptr, true, true, nullptr },
            { "EditMenu", "EditSeparator1", RowKind::Separator, "-", nullptr, nullptr, true, true, nullptr },
            { "EditMenu", "EditCut", RowKind::Item, "Cu&t", "Cmd+X", nullptr, true, true, nullptr },
            { "EditMenu", "EditCopy", RowKind::Item, "&Copy", "Cmd+C", nullptr, true, true, nullptr },
            { "EditMenu", "EditPaste", RowKind::Item, "&Paste", "Cmd+V", nullptr, true, true, nullptr },
            { "EditMenu", "EditClear", RowKind::Item, "&Delete", "", nullptr, true, true, nullptr },
            { "EditMenu", "EditSeparator2", RowKind::Separator, "-", nullptr, nullptr, true, true, nullptr },
            { "EditMenu", "EditSelectAll", RowKind::Item, "Select &All", "Cmd+A", nullptr, true, true, nullptr },
        };
        menu::buildMenu(*this, file);
        menu::buildMenu(*this, edit);
    }
};

inline void installDialogMenuBar()
{
    static std::shared_ptr<TestDialogMenuBar> bar;
    menu::registerMenuBarAccessor(QStringLiteral("basicMenuBar"), [] { return menu::sharedInstance(bar); });
}
