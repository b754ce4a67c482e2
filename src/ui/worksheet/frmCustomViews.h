#pragma once

#include "platform/widgets/grid/DataView.h"
#include "ui/common/chooser/AnchoredPlacement.h"
#include "ui/common/grid/CustomViewItem.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>

class frmWorksheet2011;

// The custom views window: the saved custom spreadsheet views on the left,
// and for the view selected there the columns it leaves out and the columns
// it shows, with the buttons that move columns between them. It edits the
// application's view objects themselves; Save makes its list the saved views,
// Cancel puts back what it changed.
class frmCustomViews : public QDialog
{
    Q_OBJECT

public:
    static constexpr int DesignWidth = 750;
    static constexpr int DesignHeight = 640;

    // The one window of its class: the open one, or a new one that lists the
    // saved views. The window deletes itself when it closes.
    static frmCustomViews* instance();
    ~frmCustomViews() override;

    // --- Controls -----------------------------------------------------------------------
    piDogDataView::DataView* DataView_ViewList() const { return m_viewList; }
    QPushButton* PushButton_New() const { return m_new; }
    QPushButton* PushButton_Delete() const { return m_delete; }
    QPushButton* PushButton_Cancel() const { return m_cancel; }
    QPushButton* PushButton_Save() const { return m_save; }
    QLabel* Label1() const { return m_label; }
    piDogDataView::DataView* dvExclude() const { return m_exclude; }
    piDogDataView::DataView* dvInclude() const { return m_include; }
    QPushButton* PushButton_Include() const { return m_includeButton; }
    QPushButton* PushButton_exclude() const { return m_excludeButton; }

    // --- The view list and the commands ---------------------------------------------------
    bool DataView_ViewList_HeaderPressed(piDogDataView::DataView* list, int column);
    void DataView_ViewList_Open(piDogDataView::DataView* list);
    void DataView_ViewList_Change(piDogDataView::DataView* list);
    bool DataView_ViewList_CellDidEdit(piDogDataView::DataView* list,
        int row,
        int column,
        int endCode,
        const QString& text,
        Variant& value,
        bool& editEnds,
        bool& stop);
    void PushButton_New_Action();
    void PushButton_Delete_Action();
    void PushButton_Cancel_Action();
    void PushButton_Save_Action();

    // --- The column lists -------------------------------------------------------------------
    bool dvExclude_HeaderPressed(piDogDataView::DataView* list, int column);
    void dvExclude_Change(piDogDataView::DataView* list);
    bool dvInclude_HeaderPressed(piDogDataView::DataView* list, int column);
    void dvInclude_Change(piDogDataView::DataView* list);
    void dvInclude_MouseExit(piDogDataView::DataView* list);
    void PushButton_Include_Action();
    void PushButton_exclude_Action();

    // --- Loading -------------------------------------------------------------------------------
    void Event_Open();
    // The keys a custom view can be given, in the order the lists show them.
    static QStringList AvailableColumns();
    void LoadColumns();
    void LoadItems();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    frmCustomViews();
    void CreateControls();
    piDogDataView::DataView* makeList(const char* name);
    QPushButton* makeButton(const char* name);
    void bindEvents();

    // The view of the view list's current row; nothing without one.
    CustomViewItemPtr currentView() const;
    // Shows the view in the worksheet, when there is a worksheet.
    void preview(const menu::MenuItemPtr& view);
    // The Included list's keys into the view's columns (Algorithms 2).
    void storeIncluded(const CustomViewItemPtr& view);
    // A column list row for a standard column, in the form both lists share.
    void appendColumnRow(piDogDataView::DataView* list, const piDogDataView::ListColumn& column);
    void copyColumnRow(int excludedRow);
    // Closes the window after Save or Cancel.
    void closeWindow();

    piDogDataView::DataView* m_viewList = nullptr;
    QPushButton* m_new = nullptr;
    QPushButton* m_delete = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_save = nullptr;
    QLabel* m_label = nullptr;
    piDogDataView::DataView* m_exclude = nullptr;
    piDogDataView::DataView* m_include = nullptr;
    QPushButton* m_includeButton = nullptr;
    QPushButton* m_excludeButton = nullptr;
    AnchoredPlacement m_placement;

    // What Cancel puts back: the saved views' titles and columns and the
    // worksheet's view as they were when the window opened.
    struct SavedView
    {
        CustomViewItemPtr view;
        QString title;
        QStringList columns;
    };
    std::vector<SavedView> m_atOpening;
    menu::MenuItemPtr m_viewAtOpening;
    bool m_previewed = false;
    bool m_closing = false;
};
