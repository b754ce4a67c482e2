#pragma once

#include "calc/engine/WorksheetCalc.h"
#include "calc/engine/WorksheetHost.h"
#include "calc/inputs/AlreadyRetired.h"
#include "calc/inputs/EntryModeSwitch.h"
#include "calc/inputs/InvestmentTotalsLoad.h"
#include "calc/plan/PlanSave.h"
#include "calc/plan/PlanWindow.h"
#include "data/qvGlobals.h"
#include "data/settings/SpreadsheetExport.h"
#include "platform/CIDictionary.h"
#include "platform/Exceptions.h"
#include "platform/widgets/PrintDialogs.h"
#include "tools/ToolsMainWindow.h"
#include "ui/common/CustomButton.h"
#include "ui/common/fields/ageTextField.h"
#include "ui/common/fields/dolTextField.h"
#include "ui/common/fields/dualTextField.h"
#include "ui/common/fields/perTextField.h"
#include "ui/common/grid/StyleGrid.h"
#include "ui/common/menu/WorksheetMenuItems.h"
#include "ui/common/scaling/FSNavButton.h"
#include "ui/common/scaling/FSNavContainer.h"
#include "ui/common/scaling/FullScreenButton.h"
#include "ui/common/scaling/GridZoomLevels.h"
#include "ui/common/scaling/ScaleContainer.h"
#include "ui/common/scaling/StretchWindow.h"
#include "ui/common/tabs/CustomTabPanelTabs.h"
#include "ui/common/theme/AppTheme.h"
#include "ui/common/utility/roTextFieldCanvas.h"
#include "ui/worksheet/HandlerRegistry.h"
#include "ui/worksheet/WorksheetControlList.h"
#include "ui/worksheet/WorksheetHandlerList.h"
#include "ui/worksheet/controls/WorksheetControls.h"
#include "ui/worksheet/layout/LayoutTable.h"

#include <QHash>
#include <QImage>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

// The window's menu handlers (item names, letter case ignored): X(item name).
// Those whose commands are built are registered as available, each with its
// body in the file of its command; the others stay registered as not
// available, so their items show disabled, until their commands are built.
// clang-format off
#define AMB_WORKSHEET_BUILT_MENU_HANDLERS(X) \
    X(FileClose) \
    X(FileNew) \
    X(FileOpen) \
    X(FilePageSetup) \
    X(FileSave) \
    X(FileSaveAs) \
    X(FileSaveDefaults) \
    X(menContribDollar) \
    X(menContribPercent) \
    X(menDisableEarlyDist) \
    X(menEnableEarlyDist) \
    X(menEnableEarlyDistNoPenalty) \
    X(menEnableRMDs) \
    X(menMatchDollar) \
    X(menMatchPercent) \
    X(menPension) \
    X(menSetPassword) \
    X(menSSN) \
    X(menTaxDollar) \
    X(menTaxFreeDollar) \
    X(menTaxes) \
    X(menTaxFreePercent) \
    X(menTaxPercent) \
    X(mnuClientNotes) \
    X(mnuCurrentClient) \
    X(mnuFAQ) \
    X(mnuHelpContents) \
    X(mnuLicense) \
    X(mnuReferaFriend) \
    X(mnuSearch) \
    X(mnuServices) \
    X(mnuUpdateCheck) \
    X(ViewEditCustomViews) \
    X(ViewShowSimpleSpreadSheet) \
    X(ViewShowStandardSpreadsheet)

#define AMB_WORKSHEET_PENDING_MENU_HANDLERS(X) \
    X(FileQuit) \
    X(menDataConvert)

#define AMB_WORKSHEET_MENU_HANDLERS(X) \
    AMB_WORKSHEET_BUILT_MENU_HANDLERS(X) \
    AMB_WORKSHEET_PENDING_MENU_HANDLERS(X)

// clang-format on

namespace worksheet {
using WorksheetWindowBase = StretchPDS::StretchWindow;
} // namespace worksheet

// The main window: the plan's input pages, the worksheet grids and the two
// graphs. Its controls are built from the layout table; each is reached by an
// accessor named after it, and each bound event calls the handler named
// "<control>_<event>". The projection engine is its calc base, which reads
// the window through the engine's host interface; menu items are reached
// through the shared menu bar's accessors.
class frmWorksheet2011 : public worksheet::WorksheetWindowBase,
                         public calc::WorksheetCalc,
                         public calc::WorksheetHost,
                         public menu::WorksheetMenuItems,
                         public qvGlobalFunctions::MainWindowHandle,
                         public calc::plan::PlanWindow,
                         public calc::plan::PlanSaveWindow,
                         public Themeable,
                         public calc::inputs::InvestmentTotalsWindow,
                         public tools::ToolsMainWindow
{
    Q_OBJECT

public:
    static constexpr int DesignWidth = 824;
    static constexpr int DesignHeight = 638;

    // Builds the window. A failure while it is built is reported through the
    // error report, which ends the program; no half-built window is returned.
    static std::unique_ptr<frmWorksheet2011> create();

    ~frmWorksheet2011() override;

    // --- Members -----------------------------------------------------------------------
    std::int64_t AlreadyRetired = 0;
    bool bQV_LineFreeze = false;
    bool bQV_LineFreeze2 = false;
    bool drawCrossHairs = false;
    bool drawCrossHairs2 = false;
    std::int64_t fakeNumYears = 0;
    std::shared_ptr<QImage> iGraphBuffer;
    std::int64_t iGraphIndex = 1;
    std::vector<QString> m_FilePaths;
    std::vector<QString> m_FileTitles;
    std::shared_ptr<CIDictionary<std::int64_t>> sCol2;
    std::int64_t SGintInc = 0;
    std::int64_t SGintRem = 0;
    std::shared_ptr<QImage> sGraphBuffer;
    std::int64_t sGraphIndex = 1;
    std::int64_t sgrid1BaseWidth = 0;
    std::int64_t sgrid2BaseWidth = 0;
    double qvLastBalMouseX = 5.0;
    double qvLastBalMouseY = 0;
    std::int64_t qvLastIncMouseX = 5;
    std::int64_t qvLastIncMouseY = 0;
    std::int64_t XintInc = 0;
    std::int64_t XintRem = 0;

    // --- Control accessors -------------------------------------------------------------
    // Each looks its control up by name and checks its class: a name that is
    // not registered raises KeyNotFoundException, another class
    // TypeMismatchException.
#define AMB_DECLARE_ACCESSOR(Type, name)                                                                               \
    Type* name() const                                                                                                 \
    {                                                                                                                  \
        return control<Type>(QStringLiteral(#name));                                                                   \
    }
    AMB_WORKSHEET_CONTROLS(AMB_DECLARE_ACCESSOR)
#undef AMB_DECLARE_ACCESSOR
    // The axis label arrays, by element index (0 bottom to 4 top).
    roTextFieldCanvas* lblPanIGXaxis(std::int64_t index) const;
    roTextFieldCanvas* lblPanSGXaxis(std::int64_t index) const;

    // A control by name (and index for an array element), checked to be a T.
    template <class T> T* control(const QString& name, std::int64_t index = worksheet::layout::NoIndex) const
    {
        QWidget* found = lookUp(name, index);
        auto* typed = dynamic_cast<T*>(found);
        if (!typed)
            throw TypeMismatchException(QStringLiteral("The control %1 is not of the class asked for.").arg(name));
        return typed;
    }
    bool hasControl(const QString& name, std::int64_t index = worksheet::layout::NoIndex) const;
    // The registered controls in creation order.
    const std::vector<QWidget*>& controlsInOrder() const
    {
        return m_order;
    }

    // --- Construction hooks --------------------------------------------------------------
    void Layout();
    void CreateControls();
    void AddMenuHandlers(QObject* target);

    // The handler registry the construction binds from.
    const worksheet::HandlerRegistry& handlers() const
    {
        return m_handlers;
    }
    // Handlers bound now whose bodies belong to work not yet built.
    static QStringList incompleteHandlers();

    // A menu command offered to the focused control, then to the window;
    // true when one dealt with it.
    bool dispatchMenuCommand(const QString& item);
    bool hasMenuHandler(const QString& item) const;
    // Menu handlers registered but not available yet: their items stay disabled.
    bool isMenuHandlerAvailable(const QString& item) const;

    // Runs the controls' Open events in creation order (once).
    void openControls();

    // --- Theme (Themeable) ------------------------------------------------------------
    void UpdateTheme(const QString& theme) override;
    QString currentTheme() const
    {
        return m_theme;
    }

    // --- Window state ------------------------------------------------------------------
    void FSNavLeft();
    void FSNavRight();
    // The amount axes: writes elements 4 to 1 of an axis array for the top.
    void writeAxisLabels(bool income, std::int64_t top);

    // --- Data-entry windows (frmWorksheet2011Openers.cpp) ------------------------------------
    // Takes the keyboard focus off the window's controls, so that a field
    // being edited commits its value first.
    void clearControlFocus();
    // Opens the registered window of that class name modally over the main
    // window (full screen while the window state is "MAX"), then closes it;
    // false when no such window is registered.
    bool openDataEntryWindow(const QString& name);
    // Shows a new dialog of that class name modally, without a parent
    // window; false when no such dialog is registered.
    bool openOptionDialog(const QString& name);
    // The opener buttons are enabled exactly when their windows are registered.
    void updateOpenerButtons();
    // The client window ("frmClientInfo" in the window factories), new and
    // modal, after New, Open and a file handed over or chosen from the
    // recent-file list have opened a client file. Nothing happens while no
    // client window is registered.
    void OpenClientInfoForm();

    // --- Client files (frmWorksheet2011Files.cpp) -------------------------------------------
    // Opens a client file into the window, all or nothing: the earlier
    // connection, records and window stay until the file has connected and
    // its plan has loaded; a failure puts them back and `why` says why (empty
    // when the user has been told). Shows the plan, its title and projection.
    bool openClientFile(const QString& path, QString* why);
    // Opens a file the user chose (File > Open, the recent-file list): says
    // why an item cannot be opened, asks before unlocking a locked file, then
    // (File > Open) offers its folder as the default data folder; on success
    // adds it to the recent-file list and shows the client window.
    bool openChosenFile(const QString& path, bool offerDefaultFolder);
    // The defaults data in place of the client file; false (the client file
    // still open, the user told) when they cannot be loaded.
    bool returnToDefaults();
    void clear_entries();
    void reset_to_defaults();
    bool LoadDefaultFile();
    // Stores the working plan as the defaults file; false with `why` when
    // nothing was written.
    bool SaveDefaults(QString* why);
    void CheckForShowDefaultLocationDialog(const QString& file);
    // The recent-file list: m_FileTitles and m_FilePaths, the "Open Recent"
    // submenu and the stored slots.
    void AddToMRUList(const QString& title, const QString& path);
    void LoadMRUList();
    void ShowMRUList();
    void SaveMRUList();
    void removeFromMRU(const QString& title, const QString& path);
    // The File commands' enabling, at every menu refresh.
    void Event_EnableMenuItems(menu::MenuBar& bar);
    // The question every command that replaces or drops the plan asks (a
    // file opened over it, the window closed, the program quitting): whether
    // the open client file has changes not yet saved, once the figure still
    // being typed has been stored as leaving its field would. Empty when the
    // field refused that figure: it has answered the user, and the command
    // does not go on. Changes to the defaults data never count.
    std::optional<bool> unsavedClientChanges();
    // What the program's end came to for the plan: nothing to save, saved,
    // its changes dropped, or the program stays (the figure typed was
    // handed back, the save did not complete, the user cancelled).
    enum class PlanAtEnd
    {
        Unchanged,
        Saved,
        Dropped,
        Stays,
    };
    // How an end of the program answers for a changed plan: the close and
    // Quit ask Yes or No, which must be answered; the end of the desktop
    // session offers Cancel too, which keeps the program; a session's end
    // that allows no questions saves a changed client file unasked, as
    // Ctrl+S saves it, and drops the changes to the default plan, which has
    // no file to keep them.
    enum class AtEnd
    {
        Ask,
        AskOrCancel,
        SaveUnasked,
    };
    // The check every end of the program makes before it goes: the figure
    // still being typed is stored, then a changed client file is answered
    // for as `how` says.
    PlanAtEnd answerChangesAtEnd(AtEnd how);
    // Whether answerChangesAtEnd may put something before the user: a figure
    // is being typed, or the client file has changes.
    bool mayAskAtEnd() const;
    // The close check: offers to save a changed client file, records the
    // window state, hides the window and, unless quitting, starts the
    // deferred quit. True refuses the close (a figure typed that its field
    // refuses, or a save the user asked for that did not complete). Once
    // the desktop session has had its answer (`answered`), nothing is stored
    // or asked: changes not saved then are dropped.
    bool Event_CancelClose(bool quitting, bool answered = false);
    // Window events: the zoom state and size into "Plan.ini", Escape leaving
    // full screen (never consumed), the read-outs lined up with their captions.
    void recordWindowState(bool zoomed);
    // Whether the window was in full screen when its state was last recorded.
    bool storedFullScreen() const;
    void Event_Resized();
    bool Event_KeyDown(const QString& key);
    void Event_Activate();
    void alignReadouts();
    // The page setup dialogs; tests put their own in.
    static void setPrintDialogsSource(std::function<std::unique_ptr<PrintDialogs>(QWidget*)> source);

    // --- Graphs (frmWorksheet2011Graphs.cpp) -----------------------------------------------
    // The screen's scale factor (pixels per point) the graph pictures are drawn at.
    double graphScaleFactor() const;

    // Handlers of the controls' events.
#define AMB_DECL_Plain(T, n) void n(T* control);
#define AMB_DECL_FieldLeft(T, n) FieldOutcome n(T* control);
#define AMB_DECL_Paint(T, n) void n(T* control, QPainter& g, const QVector<QRect>& areas);
#define AMB_DECL_MouseDown(T, n) bool n(T* control, int x, int y);
#define AMB_DECL_MouseXY(T, n) void n(T* control, int x, int y);
#define AMB_DECL_KeyText(T, n) bool n(T* control, const QString& key);
#define AMB_DECL_TabChanged(T, n) void n(T* control, int index);
#define AMB_DECL_Validate(T, n) bool n(T* control, double value);
#define AMB_DECL_Zoom(T, n) void n(T* control, double zoom);
#define AMB_DECL_BoolPlain(T, n) bool n(T* control);
#define AMB_DECL_PaintLayer(T, n) bool n(T* control, QPainter& g, const QRectF& area, double a, double b, double c);
#define AMB_DECL_GridKey(T, n) bool n(T* control, int code, int a, int b);
#define AMB_DECL_CellKey(T, n) bool n(T* control, int row, int column, const QString& key, QWidget* editor);
#define AMB_DECL_CellTextPaint(T, n) bool n(T* control, QPainter& g, int row, int column, double& x, int y, double& w);
#define AMB_DECLARE_HANDLER(sig, T, n) AMB_DECL_##sig(T, n)
    AMB_WORKSHEET_HANDLERS(AMB_DECLARE_HANDLER)
#undef AMB_DECLARE_HANDLER
    // Menu handlers: true when the command was dealt with.
#define AMB_DECLARE_MENU_HANDLER(item) bool _##item##_Action();
    AMB_WORKSHEET_MENU_HANDLERS(AMB_DECLARE_MENU_HANDLER)
#undef AMB_DECLARE_MENU_HANDLER

    // Declared handlers that no control binds.
    bool LabelPersonalInfo_MouseDown(worksheet::Label* control, int x, int y);
    bool txtTaxDefRetLabel_MouseDown(worksheet::Label* control, int x, int y);

    // --- The engine's view of the window (WorksheetHost) --------------------------
    calc::MenuMarks menuMarks() const override;
    QString fieldText(calc::WorksheetField field) const override;
    void setFieldValue(calc::WorksheetField field, const QString& text) override;
    bool showsRunResults() const override
    {
        return !m_openingRun;
    }
    void LoadGrid() override;
    void setGridLockDrawing(bool) override { }
    void LoadIncomeGraph() override;
    void invalidateGraph(calc::WorksheetGraph graph) override;
    void UpdateiGraphFields() override;
    void LoadSavingsGraph() override;
    void UpdateSGraphFields() override;
    std::int64_t gridRows() const override;
    QString gridCellText(std::int64_t column, std::int64_t row) const override;
    void gridRemoveRow(std::int64_t row) override;
    void gridInvalidate() override;
    // The standard grid as the spreadsheet export reads it.
    const ExportGrid* standardExportGrid() const;

    // --- Worksheet grids: layouts, filling and the view switch ------------------------
    // (WorksheetGridLayouts.cpp, WorksheetGridFill.cpp, WorksheetViewSwitch.cpp)
    bool SetupGridCols() override;
    void SetupGridColsORIG();
    void SetupGridCols2();
    GridScrollPositions gridScrollPositions() const override;
    void setGridScrollPositions(const GridScrollPositions& positions) override;
    // The opening's settings of both grids: the column template (step 2),
    // then the grid settings (step 3).
    void applyOpeningGridSettings(int& step);
    void init_sGrid1();
    void init_sGrid2();
    void LoadGridORIG();
    void LoadGrid2();
    void LoadColumnTotals();
    void LoadColumnTotals2();
    void UpdateSpreadsheetView(bool reload, bool showPage) override;
    void SetupGridColsCustom(const QStringList& keys);
    void LoadGridCustom();
    // The standard view's item of the window's menu bar; nothing without one.
    menu::MenuItemPtr standardViewItem() const;

    // --- Plan loading and saving (PlanWindow, PlanSaveWindow) ------------------------------
    // Each forwards by control name to the registered control; an unknown
    // name raises KeyNotFoundException, a control of another kind
    // TypeMismatchException.
    void setFieldValue(const QString& control, const QString& text) override;
    QString fieldUserEnteredValue(const QString& control) const override;
    void setFieldDollars(const QString& control, bool dollars) override;
    void setFieldEnabled(const QString& control, bool enabled) override;
    bool fieldEnabled(const QString& control) const override;
    void setMenuChecked(const QString& item, bool checked) override;
    void setZoomActive(const QString& scaleContainer, bool active) override;
    void setReadoutText(const QString& box, const QString& text) override;
    // --- The planning tools' view (frmWorksheet2011Tools.cpp) ------------------------------
    const calc::ProjectionTable& projectionTable() const override;
    const calc::ColumnDictionary& projectionColumns() const override;
    std::int64_t shownYears() const override;
    void setFieldUserEnteredValue(const QString& field, const QString& value) override;
    void leaveFields() override;
    std::int64_t inputTab() const override;
    void setInputTab(std::int64_t tab) override;
    void focusInputTabs() override;
    void setReadoutVisible(const QString& readout, bool visible) override;

    void setContentsChanged(bool changed) override;
    // The editors' handle (MainWindowHandle): setContentsChanged(true).
    void markPlanChanged() override
    {
        setContentsChanged(true);
    }
    void setGraphTracking(const calc::plan::GraphTracking& tracking) override;
    void invalidateGraphs() override;
    bool onceOnLoad() const override
    {
        return m_onceOnLoad;
    }
    void setOnceOnLoad(bool value) override
    {
        m_onceOnLoad = value;
    }
    void showPage(int page) override;
    void HideSpouseItems() override;
    void showNotes(const std::vector<std::shared_ptr<UserNote>>& notes) override;
    void calc_taxRates() override
    {
        calc::WorksheetCalc::calc_taxRates();
    }
    void calc_taxRatesRet() override
    {
        calc::WorksheetCalc::calc_taxRatesRet();
    }
    void performAssetCalcs() override;
    void LoadInfusions() override;
    void LoadExpenses() override;
    void SavePlanData() override;
    void SaveLoadedPlan() override;
    QString userEnteredValue(const QString& field) const override
    {
        return fieldUserEnteredValue(field);
    }
    bool ContentsChanged() const override;
    FileStorage::Backup BackupFile(const QString& savedFile) override;
    bool HandleSaveAs() override;
    // Save As that also tells whether the plan went into a new file.
    bool saveAs(bool* saved);
    // Rebuilds the notes list from gNotes (a plan without a note gets a new
    // blank one) and selects the first row.
    void LoadNotesList();
    // The note of the selected row of the notes list; none without a selection.
    std::shared_ptr<UserNote> selectedNote() const;
    // The note each row of dvNotesList stands for, by row.
    const std::vector<std::shared_ptr<UserNote>>& notesListTags() const
    {
        return m_notesTags;
    }
    // The window's start: connects the defaults file, loads the plan onto the
    // fields and saves it once. Runs once, from Open.
    void Init();

    // --- Plan on the window, spouse items and the opening sequence --------------------
    // The investment totals' view of the window (InvestmentTotalsWindow): the
    // named entry field's SetValue and displayed text, and the values the
    // already-retired mode keeps.
    void SetValue(const QString& field, const QString& text) override;
    void setDisplayedText(const QString& field, const QString& text) override;
    calc::inputs::RetiredValues* retiredValues() override
    {
        return &m_retiredValues;
    }
    // One projection run of the open plan; a run that stopped on a failure is
    // reported as the engine says, and the window keeps its previous results.
    void CalcFuture() override;
    // Reads the connected file's plan into the records and onto the window.
    void LoadPlans();
    // Shows the plan held in the record globals on the fields, check marks and
    // notes list again (after a failed open has put an earlier plan back).
    void showPlanAgain();
    // Shows one person's records on the person's tab and takes them into the
    // aggregate record, as LoadPlans does (a spouse the plan has just gained).
    void LoadPersonData(int person) override;
    // Couple mode and single mode: the couple flag, the input tabs and the
    // graphs' spouse-age read-outs; single mode also clears the spouse's
    // figures of the aggregate record.
    void EnableSpouseItems() override;
    void UpdateTabs();
    // True when the client, or else the spouse, has reached the retirement age.
    static bool planIsAlreadyRetired();
    // The already-retired mode (frmWorksheet2011State.cpp): Set enters it for
    // every person whose current age equals the retirement age, Unset leaves
    // it for every other person; neither projects. Entering keeps the
    // person's working-years values and leaving puts them back.
    void SetAlreadyRetiredItems() override;
    void UnsetAlreadyRetiredItems() override;
    // What the client window sets after a Save: a tab's caption and the title.
    void setTabCaption(int tab, const QString& caption) override;
    void setPlanTitle(const QString& title) override;
    // After a plan is shown (opened, new, or the defaults on Close): the
    // plan's mode (AlreadyRetired), each person in the mode that fits, the
    // caption as Set leaves it when anybody qualifies.
    void showAlreadyRetiredMode();
    // Full screen: the display area scaled to the whole window, with the arrows.
    void FSEnterFullScreen();
    void FSExitFullscreen();
    // Takes the keyboard focus off the window's controls; a field being
    // edited first stores what was typed (its lost-focus handling runs).
    void takeFocusOffControls();

    // --- Values left in the entry fields (frmWorksheet2011Inputs.cpp) ---------------------
    // A field's number held within the amount a plan can hold; the field shows the limit.
    double heldFieldAmount(::EntryField* field);
    // A money, rate, contribution or match field of either person, by its row.
    FieldOutcome enterFieldValue(const QString& field);
    // The ages of a person (0 the client, 1 the spouse).
    FieldOutcome enterCurrentAge(int person);
    // What an age field left with nothing typed does: nothing to the plan.
    FieldOutcome keepPlanAsShown();
    FieldOutcome enterRetirementAge(int person);
    // The retirement age stored from its field, the already-retired mode, the projection.
    void retirementCheck(int person);
    void enterStartAge(::ageTextField* field, Storm::DBObject& record, int person);
    FieldOutcome enterStopAge(::ageTextField* field, Storm::DBObject* record, const QString& title);
    // The plan's other assumptions.
    void enterPlanValue(const QString& column, const Variant& value);
    FieldOutcome enterPlanRate(::perTextField* field, const char* column, void (frmWorksheet2011::*effective)());

    // --- Menu bar -----------------------------------------------------------------------
    // The shared main menu bar, installed by the application before the
    // window is built; Layout attaches it.
    static void setMenuBarSource(std::function<menu::MenuBarPtr()> source);
    menu::MenuBarPtr menuBarModel() const override
    {
        return m_menuBar;
    }

    // Construction can be made to fail at a creation position, to exercise
    // the failure path.
    static void setConstructionFault(std::function<void(const worksheet::layout::ControlRow&)> fault);

protected:
    frmWorksheet2011();
    void OpenControls() override
    {
        openControls();
    }
    void Open() override;

private:
    // dispatchMenuCommand once the field being edited has stored its value.
    bool dispatchCommand(const QString& item);
    // The opening: the plan, the projection, the Social Security tables, the
    // theme, size and place; a failure ends the program with its step.
    void runOpeningSequence();
    void applyOpeningMenus(int firstStep, int lastStep, int& step);
    void runUnseen();
    void applyStoredWindowSize();
    QScreen* centringScreen() const;
    void centreOnScreen();
    void restoreZoomedState();

    QWidget* lookUp(const QString& name, std::int64_t index) const;
    void registerHandlers();
    void createGroup(int group);
    void createControl(const worksheet::layout::ControlRow& row);
    void applyKeyboardOrder();
    QWidget* makeControl(const worksheet::layout::ControlRow& row, QWidget* parent);
    QWidget* qtParentFor(const worksheet::layout::ControlRow& row) const;
    QPoint parentOrigin(const worksheet::layout::ControlRow& row) const;
    void applyDesign(QWidget* control, const worksheet::layout::ControlRow& row);
    // Window look: the command buttons' pictures, set before their design values.
    void setButtonPictures(const worksheet::layout::ControlRow& row);
    void bindEvents(QWidget* control, const worksheet::layout::ControlRow& row);
    void bindEditMenu(QWidget* control, const worksheet::layout::ControlRow& row);
    void addMenuHandler(const QString& item, std::function<bool()> handler, bool available);

    void tableHandler(const char* name, QWidget* control);
    void paintPageBackground(QWidget* canvas, QPainter& g, bool frame);
    void paintFigureBox(QWidget* canvas, QPainter& g);
    void paintViewButton(CustomButton* button, int page);
    worksheet::ControlHooks* hooksFor(QWidget* control);
    // Worksheet grids and notes list (frmWorksheet2011Grids.cpp).
    void applyGridDesign(piDogDataView::DataView* grid, const worksheet::layout::ControlRow& row);
    static bool connectGridEvents(QWidget* control, worksheet::ControlHooks* hooks);
    static void unhookGrid(QWidget* control);
    void zoomGridAround(DataView_StyleGrid_Bridge::StyleGrid* grid, QPointF viewPoint, double factor);
    void connectComponentEvents(QWidget* control, worksheet::ControlHooks* hooks);
    void connectScalingEvents(QWidget* control, worksheet::ControlHooks* hooks);
    void repaintViewButtons();
    void watchWindowFactories();
    void showNotApplicable(const QString& fieldName);
    // The Settings menu's entry modes and distribution options (frmWorksheet2011EntryModes.cpp).
    bool switchEntryMode(calc::inputs::EntryPair pair, bool toDollars);
    bool chooseEarlyDistributions(const char* item, std::int64_t value);
    bool validateRate(const char* planColumn, double value, bool enteredIsFederal);

    worksheet::HandlerRegistry m_handlers;
    QHash<QString, QWidget*> m_byName;
    std::vector<QWidget*> m_order;
    QHash<QString, QPoint> m_designOrigin;
    // The event hooks of the shared controls, which carry none of their own.
    std::unordered_map<QWidget*, std::unique_ptr<worksheet::ControlHooks>> m_componentHooks;
    struct MenuEntry
    {
        std::function<bool()> handler;
        bool available = true;
    };
    QHash<QString, MenuEntry> m_menuHandlers;
    QString m_theme;
    menu::MenuBarPtr m_menuBar;
    // The view item the view switch last marked: a view previewed in the
    // custom views window carries the mark without being a saved view yet.
    std::weak_ptr<menu::MenuItem> m_markedView;
    bool m_controlsOpened = false;
    bool m_onceOnLoad = false;
    bool m_initDone = false;
    // The opening sequence's first run, whose results nothing shows.
    bool m_openingRun = false;
    // While a chosen file opens, up to the end of its client window: the plan
    // value out of range a projection told, which the projections that follow
    // do not tell again.
    struct OpeningTold
    {
        bool opening = false;
        std::optional<QString> value;
    };
    OpeningTold m_openingTold;
    std::vector<std::shared_ptr<UserNote>> m_notesTags;
    // While a note's text is put into the text area: that is no edit of the note.
    bool m_showingNote = false;
    calc::inputs::RetiredValues m_retiredValues;
    mutable std::unique_ptr<ExportGrid> m_standardExport; // made on first use
    bool m_fileEventsInstalled = false;
    void installFileEvents();
    void showOpenedPlan(const QString& path);
    void setClientTabCaptions();
    void rebuildRecentMenu();
};
