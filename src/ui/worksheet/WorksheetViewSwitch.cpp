// The spreadsheet view switch: which worksheet layout is in force (the
// standard layout in sGrid1, the simple layout or a saved custom view in
// sGrid2), with the View menu's check marks and shortcut, and the record of
// the choice in "Plan.ini".

#include "data/settings/App.h"
#include "data/settings/INI_File.h"
#include "ui/common/grid/CustomViewItem.h"
#include "ui/common/utility/ModalRunner.h"
#include "ui/worksheet/frmCustomViews.h"
#include "ui/worksheet/frmWorksheet2011.h"

namespace {

const QString kSection = QStringLiteral("401zUvuv");
const QString kShowSimple = QStringLiteral("ShowSimpleSpreadsheet");
// The key that leads from the view in force to the other kind of layout.
const QString kSwitchShortcut = QStringLiteral("Cmd+R");

} // namespace

void frmWorksheet2011::UpdateSpreadsheetView(bool reload, bool showPage)
{
    CustomViewsState& views = customViewsState();
    // A window built without the shared menu bar, or with a bar without the
    // View items, has no items to mark.
    const menu::MenuItemPtr standard = standardViewItem();
    const menu::MenuItemPtr simple = m_menuBar ? m_menuBar->find(QStringLiteral("ViewShowSimpleSpreadSheet")) : nullptr;
    // Nothing chosen yet is the standard view the program starts in.
    if (!views.SelectedViewMenu)
        views.SelectedViewMenu = standard;
    const menu::MenuItemPtr selected = views.SelectedViewMenu;
    const auto mark = [](const menu::MenuItemPtr& item, bool checked) {
        if (item)
            item->setChecked(checked);
    };
    const auto giveShortcut = [](const menu::MenuItemPtr& item, const QString& shortcut) {
        if (item)
            item->setShortcut(shortcut);
    };

    for (const CustomViewItemPtr& item : views.CustomViewItems)
        mark(item, false);
    mark(simple, false);
    mark(standard, false);
    mark(m_markedView.lock(), false);
    mark(selected, true);
    m_markedView = selected;

    QString shown;
    const bool second = selected && selected != standard;
    if (!second) {
        shown = QStringLiteral("NO");
        giveShortcut(standard, QString());
        giveShortcut(simple, kSwitchShortcut);
    } else {
        giveShortcut(standard, kSwitchShortcut);
        giveShortcut(simple, QString());
        if (reload) {
            if (selected == simple) {
                SetupGridCols2();
                LoadGrid2();
                shown = QStringLiteral("YES");
            } else if (auto custom = std::dynamic_pointer_cast<CustomViewItem>(selected)) {
                SetupGridColsCustom(custom->Columns);
                LoadGridCustom();
                shown = custom->Text();
            }
        }
    }
    sGrid1()->setVisible(!second);
    sGrid2()->setVisible(second);
    if (showPage)
        PagePanel1()->setValue(0);
    if (app().PlanIni)
        app().PlanIni->Section(kSection)->Attribute(kShowSimple)->Value = Variant(shown);
}

menu::MenuItemPtr frmWorksheet2011::standardViewItem() const
{
    return m_menuBar ? m_menuBar->find(QStringLiteral("ViewShowStandardSpreadsheet")) : nullptr;
}

bool frmWorksheet2011::_ViewEditCustomViews_Action()
{
    frmCustomViews* views = frmCustomViews::instance();
    utility::runModal(*views);
    return true;
}

bool frmWorksheet2011::_ViewShowStandardSpreadsheet_Action()
{
    customViewsState().SelectedViewMenu = ViewShowStandardSpreadsheet();
    UpdateSpreadsheetView(false, true);
    return true;
}

bool frmWorksheet2011::_ViewShowSimpleSpreadSheet_Action()
{
    customViewsState().SelectedViewMenu = ViewShowSimpleSpreadSheet();
    UpdateSpreadsheetView(true, true);
    return true;
}
