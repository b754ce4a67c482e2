#pragma once

#include "diagnostics/AnchoredLayout.h"
#include "diagnostics/DiagnosticTests.h"
#include "ui/common/menu/MenuItem.h"

#include <QDialog>
#include <QPixmap>

#include <vector>

class QMenuBar;
class QPushButton;
class QTableWidget;
class QTimer;

// The diagnostics window: runs the six diagnostic tests one per timer tick,
// lists each test's label or message with a coloured status dot, and posts
// every test's result record to the maker's web service on request. It closes
// once the results were delivered; a send that failed (or found no service
// host) has told the user why, and the window stays open.
class DiagnosticsWindow : public QDialog
{
    Q_OBJECT

public:
    static constexpr int TickMs = 200;
    static constexpr int DefaultRowHeight = 25;

    explicit DiagnosticsWindow(QWidget* parent = nullptr);
    ~DiagnosticsWindow() override;

    // The open instance, or a new one (the caller shows it modally).
    static DiagnosticsWindow& instance();

    QTableWidget* Listbox1() const { return m_list; }
    QPushButton* pbRunTests() const { return m_run; }
    QPushButton* pbSendData() const { return m_send; }
    QPushButton* pbClose() const { return m_close; }
    QTimer* Timer1() const { return m_timer; }

    // The window's menu bar: the dialogs' shared small bar (File, Edit).
    const menu::MenuBarPtr& menuBarModel() const { return m_menuBarModel; }
    QMenuBar* windowMenuBar() const { return m_menuBar; }
    // Its items by name, as their classes.
    menu::MenuItemPtr FileMenu() const { return item(QStringLiteral("FileMenu")); }
    menu::MenuItemPtr FileCloseWindow() const { return item(QStringLiteral("FileCloseWindow")); }
    std::shared_ptr<menu::QuitMenuItem> FileQuit() const
    {
        return menu::itemNamed<menu::QuitMenuItem>(m_menuBarModel, QStringLiteral("FileQuit"));
    }
    menu::MenuItemPtr EditMenu() const { return item(QStringLiteral("EditMenu")); }
    menu::MenuItemPtr EditUndo() const { return item(QStringLiteral("EditUndo")); }
    menu::MenuItemPtr EditSeparator1() const { return item(QStringLiteral("EditSeparator1")); }
    menu::MenuItemPtr EditCut() const { return item(QStringLiteral("EditCut")); }
    menu::MenuItemPtr EditCopy() const { return item(QStringLiteral("EditCopy")); }
    menu::MenuItemPtr EditPaste() const { return item(QStringLiteral("EditPaste")); }
    menu::MenuItemPtr EditClear() const { return item(QStringLiteral("EditClear")); }
    menu::MenuItemPtr EditSeparator2() const { return item(QStringLiteral("EditSeparator2")); }
    menu::MenuItemPtr EditSelectAll() const { return item(QStringLiteral("EditSelectAll")); }

    // The test a row shows.
    diagnosticTest& rowTag(int row) const { return *m_tests.at(static_cast<size_t>(row)); }

    qint64 NextTest = 0;
    std::vector<QPixmap> statusImages; // indexed by a test's Status

    void pbRunTests_Action();
    void Timer1_Action();
    void pbSendData_Action();
    void pbClose_Action();
    bool _FileCloseWindow_Action();
    void UpdateListDisplay();
    void SizeRows();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void Layout();
    void CreateControls();
    void AddMenuHandlers();
    void Listbox1_Open();
    menu::MenuItemPtr item(const QString& name) const { return menu::itemNamed(m_menuBarModel, name); }
    // The list's own Edit commands, while it has the focus.
    bool listCopy();
    bool listSelectAll();

    AnchoredLayout m_layout;
    menu::MenuBarPtr m_menuBarModel;
    QMenuBar* m_menuBar = nullptr;
    QTableWidget* m_list = nullptr;
    QPushButton* m_run = nullptr;
    QPushButton* m_send = nullptr;
    QPushButton* m_close = nullptr;
    QTimer* m_timer = nullptr;
    std::vector<diagnosticTestPtr> m_tests;
};
