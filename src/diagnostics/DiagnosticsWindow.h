#pragma once

#include "diagnostics/AnchoredLayout.h"
#include "diagnostics/DiagnosticTests.h"

#include <QDialog>
#include <QPixmap>

#include <vector>

class QPushButton;
class QTableWidget;
class QTimer;

// The diagnostics window: runs the six diagnostic tests one per timer tick,
// lists each test's label or message with a coloured status dot, and posts
// every test's result record to the maker's web service on request.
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

private:
    void CreateControls();
    void Listbox1_Open();

    AnchoredLayout m_layout;
    QTableWidget* m_list = nullptr;
    QPushButton* m_run = nullptr;
    QPushButton* m_send = nullptr;
    QPushButton* m_close = nullptr;
    QTimer* m_timer = nullptr;
    std::vector<diagnosticTestPtr> m_tests;
};
