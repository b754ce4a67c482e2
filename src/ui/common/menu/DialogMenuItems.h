#pragma once

#include "ui/common/menu/MenuBarView.h"
#include "ui/common/menu/MenuItem.h"
#include "ui/common/menu/MenuTable.h"

// The items of the dialogs' shared menu bar ("basicMenuBar"), reached by
// name through the bar a window shows. A window without a bar raises the
// nil-object failure.
class DialogMenuItems
{
public:
    virtual ~DialogMenuItems() = default;

    const menu::MenuBarPtr& menuBarModel() const { return m_menuBarModel; }

    menu::MenuItemPtr FileMenu() const { return item("FileMenu"); }
    menu::MenuItemPtr FileCloseWindow() const { return item("FileCloseWindow"); }
    std::shared_ptr<menu::QuitMenuItem> FileQuit() const
    {
        return menu::itemNamed<menu::QuitMenuItem>(m_menuBarModel, QStringLiteral("FileQuit"));
    }
    menu::MenuItemPtr EditMenu() const { return item("EditMenu"); }
    menu::MenuItemPtr EditUndo() const { return item("EditUndo"); }
    menu::MenuItemPtr EditSeparator1() const { return item("EditSeparator1"); }
    menu::MenuItemPtr EditCut() const { return item("EditCut"); }
    menu::MenuItemPtr EditCopy() const { return item("EditCopy"); }
    menu::MenuItemPtr EditPaste() const { return item("EditPaste"); }
    menu::MenuItemPtr EditClear() const { return item("EditClear"); }
    menu::MenuItemPtr EditSeparator2() const { return item("EditSeparator2"); }
    menu::MenuItemPtr EditSelectAll() const { return item("EditSelectAll"); }

protected:
    // Takes the shared bar (made on first use by its accessor) and builds
    // the window's view of it; the window places the view across its top.
    QMenuBar* installBasicMenuBar(QWidget& window)
    {
        m_menuBarModel = menu::menuBarNamed(QStringLiteral("basicMenuBar"));
        return menu::buildMenuBar(m_menuBarModel, &window);
    }

private:
    menu::MenuItemPtr item(const char* name) const
    {
        return menu::itemNamed(m_menuBarModel, QString::fromLatin1(name));
    }

    menu::MenuBarPtr m_menuBarModel;
};
