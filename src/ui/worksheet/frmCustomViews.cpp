/*
 * Runs the modal window in which the user makes, renames, deletes and fills custom spreadsheet
 * views. Selecting a view leads through DataView_ViewList_Change to LoadColumns, which fills the
 * excluded and included lists, and then to preview, which shows the view on the worksheet. Row
 * tags tie the view list to shared CustomViewItem objects, and edits go into those objects at
 * once. The constructor therefore copies titles, columns and the view in force for Cancel to put
 * back, while Save hands the listed views to CustomViews.
 */
#include "ui/worksheet/frmCustomViews.h"

#include "data/qvGlobals.h"
#include "platform/Exceptions.h"
#include "ui/worksheet/frmWorksheet2011.h"
#include "ui/worksheet/frmWorksheet2011Grids.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QScreen>

using piDogDataView::DataView;
using piDogDataView::ListColumn;

namespace {

using A = AnchoredPlacement;

// The QPointer turns null by itself when the window is deleted, so instance() cannot return a
// window that is gone.
QPointer<frmCustomViews>& openWindow()
{
    static QPointer<frmCustomViews> window;
    return window;
}

// The window's controls in the order they are built: the anchors are the
// window edges whose distance each keeps while the height changes.
enum class ControlKind
{
    List,
    Button,
    Label,
};
// One line of the table below. CreateControls picks the member that holds the control by its name,
// so a name changed here must be changed there too.
struct ControlRow
{
    ControlKind kind;
    const char* name;
    const char* caption;
    QRect rect;
    int anchors;
    bool enabled;
};

// clang-format off
const ControlRow kControls[] = {
    { ControlKind::List, "DataView_ViewList", "Custom Views", { 20, 97, 200, 460 }, A::Left | A::Top | A::Bottom, true },
    { ControlKind::Button, "PushButton_New", "New", { 20, 556, 100, 20 }, A::Left | A::Bottom, true },
    { ControlKind::Button, "PushButton_Delete", "Delete", { 120, 556, 100, 20 }, A::Left | A::Bottom, true },
    { ControlKind::Button, "PushButton_Cancel", "Cancel", { 351, 607, 80, 20 }, A::Left | A::Bottom, true },
    { ControlKind::Button, "PushButton_Save", "Save", { 259, 607, 80, 20 }, A::Left | A::Bottom, true },
    { ControlKind::Label, "Label1",
        "Click \"New\" to create a new spreadsheet view.\r"
        "Move columns from the \"Excluded\" list on the left to the \"Included\" list on the right to add them to "
        "your custom view.\r"
        "(Year and Age are always included)",
        { 112, 13, 474, 80 }, A::Left | A::Top, true },
    { ControlKind::List, "dvExclude", " \tExcluded", { 231, 97, 230, 479 }, A::Left | A::Top | A::Bottom, true },
    { ControlKind::List, "dvInclude", " \tIncluded", { 500, 97, 230, 479 }, A::Left | A::Top | A::Bottom, true },
    { ControlKind::Button, "PushButton_Include", ">", { 460, 260, 40, 40 }, A::Left | A::Top, false },
    { ControlKind::Button, "PushButton_exclude", "<", { 460, 299, 40, 40 }, A::Left | A::Top, false },
};
// clang-format on

// The settings all three lists share, then where they differ.
void setListLook(DataView& list)
{
    piDogDataView::GridSettings& s = list.settings();
    s.UseNativeScrollers = true;
    s.AutoHideScrollers = false;
    list.setCellSelectionMode(false);
    s.AllowColumnReorder = false;
    s.ColumnsResizable = false;
    s.TextFont = QStringLiteral("System");
    s.TextSize = 14;
    s.TextColor = 0x000000;
    s.UsesSystemHeaders = false;
    s.StaticHeader = true;
    s.HeadingTextSize = 16;
    s.HeadingTextBold = false;
    s.HeadingTextColor = 0x0B0B0B;
    s.HeadingBGColor = 0xFFFEFE;
    s.HeadingBGAlpha = 30;
    s.UsesThemeHighlightColor = true;
    s.EnableDrag = false;
    list.setFocusPolicy(Qt::StrongFocus);
    list.setFrameShape(QFrame::Box);
}

void setViewListSettings(DataView& list)
{
    piDogDataView::GridSettings& s = list.settings();
    list.setColumnCount(1);
    s.DefaultColumnWidth = QStringLiteral("100");
    s.DefaultMinColumnWidth = QStringLiteral("50");
    list.setColumnWidths(QStringLiteral("*"));
    s.ColumnResizingMode = 1;
    s.DefaultRowHeight = 22;
    s.SelectionType = 1;
    // Dragging changes the row order, and Save stores the views in that order.
    s.EnableDragReorder = true;
    s.GridLinesHorizontal = 0;
    s.GridLinesVertical = 0;
    s.PaintEmptyRows = true;
    s.AllowsUnderflow = false;
}

void setColumnListSettings(DataView& list, bool included)
{
    piDogDataView::GridSettings& s = list.settings();
    list.setColumnCount(2);
    s.DefaultColumnWidth = QStringLiteral("*");
    s.DefaultMinColumnWidth = QStringLiteral("50");
    // Column 0 has no width: it holds the column's field name, the key that the code reads back
    // with Cell(row, 0). The user sees the heading in column 1.
    list.setColumnWidths(QStringLiteral("0,*"));
    // Without its own minimum the key column would fall under the default of 50 set above.
    list.Column(0)->MinWidthExpression = QStringLiteral("0");
    s.ColumnResizingMode = 0;
    s.DefaultRowHeight = 60;
    s.SelectionType = included ? 0 : 1;
    // Rows can be dragged in the included list alone, where their order becomes the column order
    // of the view (see storeIncluded).
    s.EnableDragReorder = included;
    s.GridLinesHorizontal = 4;
    s.GridLinesHorizontalColor = 0xCCCCCC;
    s.GridLinesVertical = 0;
    s.BackgroundColor = 0xFFFFFF;
    s.UsesAlternatingBackgroundColors = false;
    s.ListHighlightColor = 0x1D2FBD;
    s.ListHighlightedTextColor = 0xFFFFFF;
    s.UsesThemeHighlightColor = false;
    s.PaintEmptyRows = false;
    s.AllowsUnderflow = true;
    s.TextWrapMode = 1;
}

// A standard column's heading on one line: each line end becomes two spaces.
QString oneLineHeading(const QString& heading)
{
    QString text = heading;
    // The pair must go first. Replaced one character at a time, "\r\n" would become four spaces
    // instead of two.
    text.replace(QLatin1String("\r\n"), QLatin1String("  "));
    text.replace(QLatin1Char('\r'), QLatin1String("  ")).replace(QLatin1Char('\n'), QLatin1String("  "));
    return text;
}

frmWorksheet2011* worksheetWindow()
{
    // Null while no worksheet window is there or it is of another type, so callers test the
    // result.
    return dynamic_cast<frmWorksheet2011*>(qvGlobalFunctions::theWorksheet2011);
}

bool sameText(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

// --- Construction ---------------------------------------------------------------------------

frmCustomViews* frmCustomViews::instance()
{
    QPointer<frmCustomViews>& window = openWindow();
    if (!window) {
        // The pointer is set before Event_Open runs. The window deletes itself on closing, so
        // callers must not delete it or keep it past that.
        window = new frmCustomViews();
        window->Event_Open();
    }
    return window;
}

frmCustomViews::frmCustomViews()
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_placement(QSize(DesignWidth, DesignHeight))
{
    setObjectName(QStringLiteral("frmCustomViews"));
    // Closing destroys the window, with its lists and the copies kept for Cancel.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Custom Spreadsheet Views"));
    setModal(true);
    // The width is fixed and the height may run from 400 to 1000. Controls anchored at both top
    // and bottom take up the difference.
    setMinimumSize(DesignWidth, 400);
    setMaximumSize(DesignWidth, 1000);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(227, 227, 227));
    setPalette(palette);
    // The controls come before resize(), so that they are already in m_placement when the resize
    // is handled.
    CreateControls();
    resize(DesignWidth, DesignHeight);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    // What Cancel puts back.
    for (const CustomViewItemPtr& view : customViewsState().CustomViewItems)
        m_atOpening.push_back({ view, view->Text(), view->Columns });
    // This may be empty when nothing was chosen yet; UpdateSpreadsheetView then takes the standard
    // view.
    m_viewAtOpening = customViewsState().SelectedViewMenu;
}

frmCustomViews::~frmCustomViews() = default;

DataView* frmCustomViews::makeList(const char* name)
{
    auto* list = new DataView(this);
    list->setObjectName(QLatin1String(name));
    setListLook(*list);
    return list;
}

QPushButton* frmCustomViews::makeButton(const char* name)
{
    auto* button = new QPushButton(this);
    button->setObjectName(QLatin1String(name));
    // No button answers Return.
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

void frmCustomViews::CreateControls()
{
    for (const ControlRow& row : kControls) {
        QWidget* control = nullptr;
        const QString caption = QString::fromUtf8(row.caption);
        switch (row.kind) {
        case ControlKind::List: {
            DataView* list = makeList(row.name);
            if (list->objectName() == QLatin1String("DataView_ViewList")) {
                setViewListSettings(*list);
                m_viewList = list;
            } else {
                // Whatever list is neither the view list nor "dvInclude" is taken as the excluded
                // list.
                setColumnListSettings(*list, list->objectName() == QLatin1String("dvInclude"));
                (list->objectName() == QLatin1String("dvInclude") ? m_include : m_exclude) = list;
            }
            list->setHeadings(caption);
            list->settingsChanged();
            worksheet::bindGridEditMenu(list, false);
            control = list;
            break;
        }
        case ControlKind::Button: {
            QPushButton* button = makeButton(row.name);
            button->setText(caption);
            // This picks out the two arrow buttons, whose captions are the single characters ">"
            // and "<".
            if (caption.size() == 1) {
                QFont font = button->font();
                font.setBold(true);
                font.setPixelSize(20);
                button->setFont(font);
            }
            control = button;
            break;
        }
        case ControlKind::Label: {
            // The caption in the table marks its line ends with "\r", while QLabel breaks lines at
            // "\n".
            auto* label = new QLabel(QString(caption).replace(QLatin1Char('\r'), QLatin1Char('\n')), this);
            label->setObjectName(QLatin1String(row.name));
            label->setWordWrap(true);
            label->setAlignment(Qt::AlignCenter);
            QFont font = label->font();
            font.setPixelSize(15);
            label->setFont(font);
            QPalette palette = label->palette();
            palette.setColor(QPalette::WindowText, QColor(12, 12, 12));
            label->setPalette(palette);
            label->setTextInteractionFlags(Qt::NoTextInteraction);
            m_label = label;
            control = label;
            break;
        }
        }
        // The arrow buttons start disabled and are enabled by a selection in the list they move
        // columns from.
        control->setEnabled(row.enabled);
        m_placement.add(control, row.rect, row.anchors);
        // The last branch takes any button not named above it as the exclude button, so a new
        // button in the table needs a branch of its own.
        if (auto* button = qobject_cast<QPushButton*>(control)) {
            const QString name = button->objectName();
            if (name == QLatin1String("PushButton_New"))
                m_new = button;
            else if (name == QLatin1String("PushButton_Delete"))
                m_delete = button;
            else if (name == QLatin1String("PushButton_Cancel"))
                m_cancel = button;
            else if (name == QLatin1String("PushButton_Save"))
                m_save = button;
            else if (name == QLatin1String("PushButton_Include"))
                m_includeButton = button;
            else
                m_excludeButton = button;
        }
    }
    // The handlers use the members set in the loop, so they are bound after it. They are bound
    // before Open() so that onOpen is already in place when the view list opens.
    bindEvents();
    for (DataView* list : { m_viewList, m_exclude, m_include })
        list->Open();
}

void frmCustomViews::bindEvents()
{
    // A selection made from code reports its change once the code is done;
    // clearing, adding and removing rows report none.
    for (DataView* list : { m_viewList, m_exclude, m_include })
        list->DeferCodeSelectionChange = true;
    m_viewList->onHeaderPressed = [this](int column) { return DataView_ViewList_HeaderPressed(m_viewList, column); };
    m_viewList->onOpen = [this] { DataView_ViewList_Open(m_viewList); };
    m_viewList->onChange = [this] { DataView_ViewList_Change(m_viewList); };
    m_viewList->onCellDidEdit
        = [this](int row, int column, int endCode, const QString& text, Variant& value, bool& ends, bool& stop) {
              return DataView_ViewList_CellDidEdit(m_viewList, row, column, endCode, text, value, ends, stop);
          };
    connect(m_new, &QPushButton::clicked, this, &frmCustomViews::PushButton_New_Action);
    connect(m_delete, &QPushButton::clicked, this, &frmCustomViews::PushButton_Delete_Action);
    connect(m_cancel, &QPushButton::clicked, this, &frmCustomViews::PushButton_Cancel_Action);
    connect(m_save, &QPushButton::clicked, this, &frmCustomViews::PushButton_Save_Action);
    m_exclude->onHeaderPressed = [this](int column) { return dvExclude_HeaderPressed(m_exclude, column); };
    m_exclude->onChange = [this] { dvExclude_Change(m_exclude); };
    m_include->onHeaderPressed = [this](int column) { return dvInclude_HeaderPressed(m_include, column); };
    m_include->onChange = [this] { dvInclude_Change(m_include); };
    m_include->onMouseExit = [this] { dvInclude_MouseExit(m_include); };
    connect(m_includeButton, &QPushButton::clicked, this, &frmCustomViews::PushButton_Include_Action);
    connect(m_excludeButton, &QPushButton::clicked, this, &frmCustomViews::PushButton_exclude_Action);
}

void frmCustomViews::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // Places every control again from its design rectangle and anchors for the new size.
    m_placement.apply(size());
}

void frmCustomViews::keyPressEvent(QKeyEvent* event)
{
    // Return presses no button. Escape leaves as Cancel does, putting back
    // what the window changed (the program's dialog keys press Cancel for it
    // first where they are installed).
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        event->accept();
        return;
    case Qt::Key_Escape:
        event->accept();
        m_cancel->click();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

void frmCustomViews::closeEvent(QCloseEvent* event)
{
    // Closed by the window manager: as Cancel.
    if (!m_closing)
        PushButton_Cancel_Action();
    event->accept();
    // A closed window is gone: the next use builds a new one.
    if (openWindow() == this)
        openWindow() = nullptr;
}

void frmCustomViews::closeWindow()
{
    // Set before close(), so that closeEvent does not run Cancel after a Save and undo it, nor a
    // second time after a Cancel. A close by the window manager also ends here, by way of the
    // Cancel action.
    m_closing = true;
    QDialog::close();
}

// --- Loading --------------------------------------------------------------------------------

void frmCustomViews::Event_Open()
{
    LoadItems();
}

QStringList frmCustomViews::AvailableColumns()
{
    // The columns on offer, by field name and in the order the excluded list shows them. A name
    // the standard grid has no column for is skipped when the list is filled.
    return QStringLiteral(
        "salary0,salary1,salary2,salaryTax,salaryQualContribs,salary3,tdBalQSOY,tdBalNQSOY,tdBalSOY,taxBalSOY,"
        "tfBalSOY,totalBalSOY,tdBalA,tdBalA_NQ,tdBalA_Q,ageMax0,uLE0,rmd0,rmd0_Tax,tdBalB,tdBalB_NQ,tdBalB_Q,ageMax1,"
        "uLE1,rmd1,rmd1_Tax,tdBalQ0,tdBalNQ0,tdBal0,taxBal0,tfBal0,totalBal0,infusionsGross0,infusionsGross3,"
        "infusionsGross1,infusionsGross2,infusionsGross4,infusions0,infusions3,infusions1,infusions2,infusions4,"
        "infusionsTaxFree,infusions4_Tax,expenses0,expenses1,expenses2,rigoal,rigoal2,tdBalQ1,tdBalNQ1,tdBal1,"
        "taxBal1,tfBal1,totalBal1,tdQGrowth,tdNQGrowth,tdGrowth,taxGrowth,taxBal2_Tax,tfGrowth,totalGrowth,"
        "tdQContrib,tdNQContrib,tdContrib,taxContrib,tfContrib,totalContrib,socsec0,socsec1,socsec2,Line19,"
        "socsecTaxPercent,socsecTax,socsec3,pension0,pension1,pension2,pension2_Tax,pension3,otherincome,incNeeded,"
        "incGen,incGrowth,incPrinc,tdBalQ2_Tax,tdBalQ2,tdBalNQ2_Tax,tdBalNQ2,tdBal2,taxBal2,tfBal2,totalBal2,deficit,"
        "penalty,totalTaxes")
        .split(QLatin1Char(','));
}

void frmCustomViews::LoadItems()
{
    for (const CustomViewItemPtr& view : customViewsState().CustomViewItems) {
        m_viewList->AddRow(view->Text());
        // The tag shares the view object with the saved views, so a change made through the row is
        // a change to the saved view itself. That is why Cancel needs its copies.
        m_viewList->setRowTag(m_viewList->LastIndex(), Variant(ObjectPtr(view)));
    }
    // With no view to show, the window opens with a new one whose title is being edited.
    if (m_viewList->ListCount() == 0)
        m_new->click();
}

void frmCustomViews::appendColumnRow(DataView* list, const ListColumn& column)
{
    // Column 0 gets the key and column 1 the heading, the same layout that copyColumnRow gives a
    // moved row.
    list->AddRow(std::vector<Variant> { Variant(column.FieldName), Variant(oneLineHeading(column.Heading)) });
    const int row = list->LastIndex();
    list->setCellBackgroundColor(row, 1, column.HeadingBGColor);
    list->setCellTextColor(row, 1, column.HeadingTextColor);
    // Measured last, because a wrapped heading's height depends on the text in the cell and the
    // width of the column.
    list->setRowHeight(row, list->CellTextHeight(row, 1, -1));
}

void frmCustomViews::LoadColumns()
{
    // Both lists are rebuilt from the view's stored columns. With no view or several views
    // selected they are left empty and disabled, as there is no single view to edit.
    const std::vector<int> selected = m_viewList->SelectedRows();
    m_delete->setEnabled(m_viewList->ListIndex() >= 0);
    m_exclude->setEnabled(selected.size() == 1);
    m_include->setEnabled(selected.size() == 1);
    m_excludeButton->setEnabled(false);
    m_includeButton->setEnabled(false);
    // Removing rows raises no change event. If it did, dvInclude_Change would store the emptied
    // list in the selected view and lose its columns.
    m_include->DeleteAllRows();
    m_exclude->DeleteAllRows();
    if (selected.size() != 1)
        return;
    const CustomViewItemPtr view = currentView();
    frmWorksheet2011* worksheet = worksheetWindow();
    if (!view || !worksheet)
        return;
    const DataView_StyleGrid_Bridge::StyleGrid& standard = *worksheet->sGrid1();
    // Lists are laid out before the rows are measured.
    for (DataView* list : { m_exclude, m_include })
        list->computeColumnWidths(list->viewport()->width() / list->Zoom());
    // The excluded list gets every offered column the standard grid has, and hides those the view
    // already includes. A column taken out of the view later can then be shown again in its old
    // place. For a view with rmd0 and salary0, both rows are here but hidden.
    for (const QString& key : AvailableColumns()) {
        const ListColumn* column = standard.Column(standard.ColumnByFieldName(key));
        if (!column)
            continue;
        appendColumnRow(m_exclude, *column);
        if (view->Columns.contains(column->FieldName))
            m_exclude->setRowHidden(m_exclude->LastIndex(), true);
    }
    // The included list follows the view's own order: rmd0 then salary0 stays that way, although
    // salary0 comes first among the offered columns. Keys without a standard column are passed
    // over here but not lost, as storeIncluded keeps them.
    for (const QString& key : view->Columns) {
        const ListColumn* column = standard.Column(standard.ColumnByFieldName(key));
        if (column)
            appendColumnRow(m_include, *column);
    }
}

// --- The view list and its commands -------------------------------------------------------------

CustomViewItemPtr frmCustomViews::currentView() const
{
    // The view belongs to the row that ListIndex names, so with several rows selected it stands
    // for one of them. Callers test for an empty pointer.
    return m_viewList->RowTag(m_viewList->ListIndex()).toObjectOf<CustomViewItem>();
}

void frmCustomViews::preview(const menu::MenuItemPtr& view)
{
    // The choice is recorded even when there is no worksheet to show it on.
    customViewsState().SelectedViewMenu = view;
    if (frmWorksheet2011* worksheet = worksheetWindow()) {
        // Tells Cancel that the worksheet was switched and has to be drawn again with the earlier
        // view.
        m_previewed = true;
        worksheet->UpdateSpreadsheetView(true, true);
    }
}

bool frmCustomViews::DataView_ViewList_HeaderPressed(DataView*, int)
{
    return true;
}

void frmCustomViews::DataView_ViewList_Open(DataView* list)
{
    // Makes titles editable in place. No view is selected at the start, so opening the window does
    // not change the worksheet by itself.
    list->setColumnType(0, piDogDataView::CellTypes::Editable);
    list->setListIndex(-1);
}

void frmCustomViews::DataView_ViewList_Change(DataView* list)
{
    // Runs before the test below, so that losing the selection also empties the column lists.
    LoadColumns();
    if (list->ListIndex() < 0)
        return;
    if (const CustomViewItemPtr view = currentView())
        preview(view);
}

bool frmCustomViews::DataView_ViewList_CellDidEdit(
    DataView* list, int row, int, int, const QString& text, Variant& value, bool& editEnds, bool&)
{
    // The edited row becomes the sole selection, so the column lists and the title belong to the
    // same view.
    list->ClearSelections();
    list->setRowSelected(row, true);
    const QString typed = value.toString();
    // These words cannot be titles: UpdateSpreadsheetView writes "YES" or "NO" to "Plan.ini" for
    // the simple and standard layouts, and a custom view's title into that same value.
    if (sameText(typed, QStringLiteral("YES")) || sameText(typed, QStringLiteral("NO"))) {
        editEnds = false;
        return true;
    }
    for (int i = 0; i < list->ListCount(); ++i) {
        // Titles are compared without regard to case, and the row being edited is left out so that
        // it does not clash with itself.
        if (i != row && sameText(list->Cell(i, 0), text)) {
            // The number is the row of the clashing title. If row 2 is given "income" while row 0
            // holds "Income", the text becomes "Untitled 0" and editing goes on.
            value = Variant(QStringLiteral("Untitled %1").arg(i));
            editEnds = false;
            return true;
        }
    }
    // The new title goes into the view at once; Cancel takes it back from the copy made at
    // opening.
    if (const auto view = list->RowTag(row).toObjectOf<CustomViewItem>())
        view->setText(text);
    return false;
}

void frmCustomViews::PushButton_New_Action()
{
    QStringList titles;
    for (int i = 0; i < m_viewList->ListCount(); ++i)
        titles << m_viewList->Cell(i, 0);
    QString title = QStringLiteral("New View");
    // Counts up to the first free title: with "New View" and "New View 1" in the list, the result
    // is "New View 2". The search ignores case, as the check after an edit does.
    for (int n = 1; titles.contains(title, Qt::CaseInsensitive); ++n)
        title = QStringLiteral("New View %1").arg(n);
    m_viewList->AddRow(title);
    auto view = std::make_shared<CustomViewItem>();
    view->setText(title);
    // The tag has to be there before the row is selected, because the change handler finds the
    // view through it. Until Save this row is the list's link to the new view, so Cancel has
    // nothing to remove from the saved views.
    m_viewList->setRowTag(m_viewList->LastIndex(), Variant(ObjectPtr(view)));
    m_viewList->ClearSelections();
    m_viewList->setRowSelected(m_viewList->LastIndex(), true);
    m_viewList->EditCell(m_viewList->LastIndex(), 0);
}

void frmCustomViews::PushButton_Delete_Action()
{
    // Goes from the last row up, as removing a row shifts those below it. With rows 1 and 3
    // selected, row 3 goes first and row 1 keeps its number. The saved views stay as they are
    // until Save.
    for (int row = m_viewList->ListCount() - 1; row >= 0; --row)
        if (m_viewList->RowSelected(row))
            m_viewList->RemoveRow(row);
}

void frmCustomViews::PushButton_Cancel_Action()
{
    // Nothing the window changed in place outlives it: the saved views take
    // back their titles and columns, and the worksheet its view.
    for (const SavedView& saved : m_atOpening) {
        saved.view->setText(saved.title);
        saved.view->Columns = saved.columns;
    }
    // The columns are back in place by now, so the update that follows draws the earlier view with
    // its earlier columns.
    customViewsState().SelectedViewMenu = m_viewAtOpening;
    if (frmWorksheet2011* worksheet = worksheetWindow(); worksheet && m_previewed)
        worksheet->UpdateSpreadsheetView(true, false);
    closeWindow();
}

void frmCustomViews::PushButton_Save_Action()
{
    // The included list is stored first, so a new order made by dragging is in the view before it
    // is shown and saved.
    if (m_viewList->SelectedRows().size() == 1) {
        if (const CustomViewItemPtr view = currentView())
            storeIncluded(view);
    }
    // Collected from the rows, so deleted views drop out, new ones come in and the order is that
    // of the list.
    std::vector<CustomViewItemPtr> views;
    for (int row = 0; row < m_viewList->ListCount(); ++row)
        if (auto view = m_viewList->RowTag(row).toObjectOf<CustomViewItem>())
            views.push_back(view);
    CustomViewsState& state = customViewsState();
    // A selected view becomes the one the worksheet shows. With none selected, the view in force
    // stays unless it was deleted in this window.
    if (const CustomViewItemPtr view = m_viewList->ListIndex() >= 0 ? currentView() : nullptr) {
        preview(view);
    } else if (const auto shown = std::dynamic_pointer_cast<CustomViewItem>(state.SelectedViewMenu);
               shown && std::find(views.begin(), views.end(), shown) == views.end()) {
        // The view shown is no longer saved: the worksheet goes back to the standard view.
        frmWorksheet2011* worksheet = worksheetWindow();
        preview(worksheet ? worksheet->standardViewItem() : nullptr);
    }
    // The vector is given away here, so the search through it above has to come first.
    CustomViews::LoadCustomViews(std::move(views));
    CustomViews::SaveCustomViews();
    // The saved state is the one to keep.
    m_atOpening.clear();
    closeWindow();
}

// --- The column lists ---------------------------------------------------------------------------

bool frmCustomViews::dvExclude_HeaderPressed(DataView*, int)
{
    return true;
}

bool frmCustomViews::dvInclude_HeaderPressed(DataView*, int)
{
    return true;
}

void frmCustomViews::dvExclude_Change(DataView* list)
{
    // There is something to include only while a row of the excluded list is selected.
    m_includeButton->setEnabled(list->ListIndex() != -1);
}

void frmCustomViews::dvInclude_Change(DataView* list)
{
    m_excludeButton->setEnabled(list->ListIndex() != -1);
    // A changed selection is also taken as a moment to store the list, so an order changed by
    // dragging reaches the view.
    if (m_viewList->SelectedRows().size() == 1)
        if (const CustomViewItemPtr view = currentView())
            storeIncluded(view);
}

void frmCustomViews::dvInclude_MouseExit(DataView* list)
{
    // A drag may end without a change of selection, so the order is stored again when the mouse
    // leaves the list.
    dvInclude_Change(list);
}

void frmCustomViews::storeIncluded(const CustomViewItemPtr& view)
{
    // Takes the keys in row order, which is the column order the view will have.
    QStringList included;
    for (int row = 0; row < m_include->ListCount(); ++row)
        included << m_include->Cell(row, 0);
    // Keys that neither list can show (no standard column for them now, as a
    // couple's spouse columns while a single plan is open) stay in the view,
    // after the shown ones.
    frmWorksheet2011* worksheet = worksheetWindow();
    // Say the view holds rmd1, salary0 and deficit, and the grid has no rmd1 now: shown is salary0
    // and deficit, kept is rmd1. After the two rows are swapped the view stores deficit, salary0,
    // rmd1. Without a worksheet every key is kept and shown is empty, as is the included list
    // LoadColumns left, so the view is not touched.
    QStringList shown;
    QStringList kept;
    for (const QString& key : view->Columns)
        (worksheet && worksheet->sGrid1()->ColumnByFieldName(key) >= 0 ? shown : kept) << key;
    // A store that changes nothing writes nothing.
    if (included == shown)
        return;
    view->Columns = included + kept;
}

void frmCustomViews::copyColumnRow(int excludedRow)
{
    // The moved column goes to the end of the included list, with its heading and colours copied
    // from the excluded row.
    m_include->AddRow(
        std::vector<Variant> { Variant(m_exclude->Cell(excludedRow, 0)), Variant(m_exclude->Cell(excludedRow, 1)) });
    const int row = m_include->LastIndex();
    m_include->setCellBackgroundColor(row, 1, m_exclude->CellBackgroundColor(excludedRow, 1));
    m_include->setCellTextColor(row, 1, m_exclude->CellTextColor(excludedRow, 1));
    // Measured anew rather than copied, as the height depends on this list's own column width.
    m_include->setRowHeight(row, m_include->CellTextHeight(row, 1, -1));
}

void frmCustomViews::PushButton_Include_Action()
{
    // Rows are hidden and not removed, so the row numbers of the selection stay valid through the
    // loop.
    for (int row : m_exclude->SelectedRows()) {
        copyColumnRow(row);
        m_exclude->setRowHidden(row, true);
    }
    m_exclude->ClearSelections();
    // Stored explicitly, because adding rows from code raises no change event.
    if (const CustomViewItemPtr view = currentView())
        storeIncluded(view);
}

void frmCustomViews::PushButton_exclude_Action()
{
    const std::vector<int> selected = m_include->SelectedRows();
    // Goes through the selection backwards, so that removing a row does not shift those still to
    // come. This relies on SelectedRows listing the rows from the top down.
    for (auto it = selected.rbegin(); it != selected.rend(); ++it) {
        const QString key = m_include->Cell(*it, 0);
        // Finds the hidden row with the same key and shows it again. A key that is not among the
        // offered columns has no such row and simply leaves the view.
        for (int row = 0; row < m_exclude->ListCount(); ++row) {
            if (m_exclude->Cell(row, 0) == key) {
                m_exclude->setRowHidden(row, false);
                break;
            }
        }
        m_include->RemoveRow(*it);
    }
    m_include->ClearSelections();
    const CustomViewItemPtr view = currentView();
    if (!view)
        return;
    // Has to come before LoadColumns, which rebuilds both lists from the stored columns; the other
    // way round the removed rows would be back.
    storeIncluded(view);
    // Both positions are read before the rebuild, which empties the lists, and are put back once
    // the rows are there again.
    const double excludeScroll = m_exclude->ScrollPositionY();
    const double includeScroll = m_include->ScrollPositionY();
    LoadColumns();
    m_include->setScrollPositionY(includeScroll);
    m_exclude->setScrollPositionY(excludeScroll);
}
