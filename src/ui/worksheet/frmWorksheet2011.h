#pragma once

#include "data/qvGlobals.h"
#include "platform/CIDictionary.h"
#include "platform/Exceptions.h"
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
#include <vector>

// The window's menu handlers, in registration order (item names, letter case
// ignored): X(item name).
// clang-format off
#define AMB_WORKSHEET_MENU_HANDLERS(X) \
    X(FileClose) \
    X(FileNew) \
    X(FileOpen) \
    X(FilePageSetup) \
    X(FileQuit) \
    X(FileSave) \
    X(FileSaveAs) \
    X(FileSaveDefaults) \
    X(menContribDollar) \
    X(menContribPercent) \
    X(menDataConvert) \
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
    X(menTaxes) \
    X(menTaxFreeDollar) \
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

// clang-format on

namespace worksheet {
// The window's base. The scaling window and the projection engine's window
// class are not available to this layer yet; this is the one place to swap
// them in.
using WorksheetWindowBase = QWidget;
} // namespace worksheet

// The main window: the plan's input pages, the worksheet grids and the two
// graphs. Its controls are built from the layout table; each is reached by an
// accessor named after it, and each bound event calls the handler named
// "<control>_<event>".
class frmWorksheet2011 : public worksheet::WorksheetWindowBase, public qvGlobalFunctions::MainWindowHandle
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
    worksheet::Type* name() const                                                                                      \
    {                                                                                                                  \
        return control<worksheet::Type>(QStringLiteral(#name));                                                        \
    }
    AMB_WORKSHEET_CONTROLS(AMB_DECLARE_ACCESSOR)
#undef AMB_DECLARE_ACCESSOR
    // The axis label arrays, by element index (0 bottom to 4 top).
    worksheet::ReadOnlyText* lblPanIGXaxis(std::int64_t index) const;
    worksheet::ReadOnlyText* lblPanSGXaxis(std::int64_t index) const;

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
    void UpdateTheme(const QString& theme);
    QString currentTheme() const
    {
        return m_theme;
    }

    // --- Window state ------------------------------------------------------------------
    void FSNavLeft();
    void FSNavRight();
    // The amount axes: writes elements 4 to 1 of an axis array for the top.
    void writeAxisLabels(bool income, std::int64_t top);

    // Handlers of the controls' events.
#define AMB_DECL_Plain(T, n) void n(worksheet::T* control);
#define AMB_DECL_Paint(T, n) void n(worksheet::T* control, QPainter& g, const QVector<QRect>& areas);
#define AMB_DECL_MouseDown(T, n) bool n(worksheet::T* control, int x, int y);
#define AMB_DECL_MouseXY(T, n) void n(worksheet::T* control, int x, int y);
#define AMB_DECL_KeyText(T, n) bool n(worksheet::T* control, const QString& key);
#define AMB_DECL_TabChanged(T, n) void n(worksheet::T* control, int index);
#define AMB_DECL_Validate(T, n) bool n(worksheet::T* control, double value);
#define AMB_DECL_Zoom(T, n) void n(worksheet::T* control, double zoom);
#define AMB_DECL_BoolPlain(T, n) bool n(worksheet::T* control);
#define AMB_DECL_PaintLayer(T, n)                                                                                      \
    bool n(worksheet::T* control, QPainter& g, const QRectF& area, double a, double b, double c);
#define AMB_DECL_GridKey(T, n) bool n(worksheet::T* control, int code, int a, int b);
#define AMB_DECL_CellKey(T, n) bool n(worksheet::T* control, int row, int column, const QString& key, QWidget* editor);
#define AMB_DECL_CellTextPaint(T, n)                                                                                   \
    bool n(worksheet::T* control, QPainter& g, int row, int column, double& x, int y, double& w);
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

    // Construction can be made to fail at a creation position, to exercise
    // the failure path.
    static void setConstructionFault(std::function<void(const worksheet::layout::ControlRow&)> fault);

protected:
    frmWorksheet2011();
    void showEvent(QShowEvent* event) override;

private:
    QWidget* lookUp(const QString& name, std::int64_t index) const;
    void registerHandlers();
    void createGroup(int group);
    void createControl(const worksheet::layout::ControlRow& row);
    QWidget* makeControl(const worksheet::layout::ControlRow& row, QWidget* parent);
    QWidget* qtParentFor(const worksheet::layout::ControlRow& row) const;
    QPoint parentOrigin(const worksheet::layout::ControlRow& row) const;
    void applyDesign(QWidget* control, const worksheet::layout::ControlRow& row);
    void bindEvents(QWidget* control, const worksheet::layout::ControlRow& row);
    void bindEditMenu(QWidget* control, const worksheet::layout::ControlRow& row);
    void addMenuHandler(const QString& item, std::function<bool()> handler, bool available);

    void tableHandler(const char* name, QWidget* control);
    void paintPageBackground(QWidget* canvas, QPainter& g, bool frame);
    void paintFigureBox(QWidget* canvas, QPainter& g);
    void paintViewButton(worksheet::CommandButton* button, int page);
    void repaintViewButtons();
    void showNotApplicable(const QString& fieldName);
    bool validateRate(const char* planColumn, double value, bool enteredIsFederal);

    worksheet::HandlerRegistry m_handlers;
    QHash<QString, QWidget*> m_byName;
    std::vector<QWidget*> m_order;
    QHash<QString, QPoint> m_designOrigin;
    struct MenuEntry
    {
        std::function<bool()> handler;
        bool available = true;
    };
    QHash<QString, MenuEntry> m_menuHandlers;
    QString m_theme;
    bool m_controlsOpened = false;
    bool onceOnLoad = false;
};
