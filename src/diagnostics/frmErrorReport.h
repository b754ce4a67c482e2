#pragma once

#include "diagnostics/AnchoredLayout.h"
#include "net/JsonValue.h"

#include <QDialog>
#include <QPointer>

#include <functional>
#include <vector>

class QLabel;
class QPushButton;
class QTextEdit;
class RuntimeException;

// The program's central error reporter: a small modal window that tells the
// user that something unexpected happened (and whether the program has to
// quit), asks what the user was doing and, when dismissed, posts an error
// record to the maker's web service.
//
// Every report is shown; only the first report of a run is posted
// (App.hadanerror). A report with quit set always ends the program, with a
// non-zero exit code. The windows hidden while the report is shown are shown
// again when the program goes on.
class frmErrorReport : public QDialog
{
    Q_OBJECT

public:
    // What the window needs from the rest of the program; tests replace them.
    struct Hooks
    {
        // Shows the window modally and returns when it has been hidden (Done).
        std::function<void(frmErrorReport&)> runModal;
        // Posts the error record (default: a new ErrorSender).
        std::function<void(const net::JsonValue& record)> post;
        // Asks the application to quit with the exit code (default: the error reporter seam's requestQuit).
        std::function<void(int exitCode)> requestQuit;
    };

    static constexpr int FatalExitCode = 1;

    explicit frmErrorReport(QWidget* parent = nullptr);
    ~frmErrorReport() override;

    // The open instance, or a new one when none is open.
    static frmErrorReport& instance();
    static Hooks& hooks();
    static void resetHooks();

    // Reports the exception. EndException passes through untouched. With quit
    // the call ends by raising EndException(FatalExitCode) after the quit has
    // been requested; without it, it returns once the window has closed. The
    // window lives until the report is finished; a report raised meanwhile
    // (by an event while this one waits) is shown in a window of its own.
    void ReportException(const RuntimeException& error, bool quit);

    QLabel* Label1() const { return m_label1; }
    QPushButton* cmdContinue() const { return m_cmdContinue; }
    QWidget* cnvIcon() const { return m_cnvIcon; }
    QLabel* Label2() const { return m_label2; }
    QTextEdit* txtDetails() const { return m_txtDetails; }
    QLabel* Label3() const { return m_label3; }

    // The Quit menu command does nothing while this window is in front.
    bool _Quit_Action() { return true; }

    static const QString Label2Text; // with the "[quitmessage]" placeholder

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void CreateControls();
    void cmdContinue_Action();
    void txtDetails_TextChange();
    void postRecord(const net::JsonValue& record);
    void hideOtherWindows();
    void showHiddenWindows();

    AnchoredLayout m_layout;
    QLabel* m_label1 = nullptr;
    QPushButton* m_cmdContinue = nullptr;
    QWidget* m_cnvIcon = nullptr;
    QLabel* m_label2 = nullptr;
    QTextEdit* m_txtDetails = nullptr;
    QLabel* m_label3 = nullptr;
    std::vector<QPointer<QWidget>> m_hidden;
    bool m_reporting = false;
};
