#pragma once

#include "platform/report/BKS_Thread.h"
#include "platform/widgets/PrintDialogs.h"
#include "reports/ReportBuilders.h"
#include "reports/ReportSnapshot.h"

#include <QMainWindow>

#include <functional>
#include <memory>

class BKS_ShortsViewer;
class QAction;
class QComboBox;
class QLabel;
class QScrollBar;
class tbReports;

// "Print Preview": shows a report document page by page, zooms, prints it or
// saves it as a PDF. Each request opens a window of its own, which builds its
// report on a worker thread from a snapshot taken when it is shown, so it is
// on screen at once and fills when the document arrives. Closing the window
// stops the build and deletes the window.
class winReport : public QMainWindow
{
    Q_OBJECT
public:
    explicit winReport(QWidget* parent = nullptr);
    ~winReport() override;

    // The detailed report's age range (set before ShowMe).
    qint64 from_age = 0;
    qint64 to_age = 100;

    static const QString kFitPage; // "Fit Page"
    static const QString kFitWidth; // "Fit Width"
    static const QString NoDocumentText;
    static const QString PrinterFailedText;
    static const QString PdfFailedText;
    // What a print that failed says: PrinterFailedText, and for a print to
    // a file the file system refused (`refusal`, the system's error number),
    // why in a save's words.
    static QString printFailedText(const QString& file, int refusal);

    // Shows the window and builds the report that the application's requests
    // ask for (the request is cleared), from a snapshot taken now.
    void ShowMe();
    // Shows the window and builds the report of the snapshot's kind.
    void ShowMe(ReportSnapshot snapshot);
    // The same with a given builder (none: the report is not available).
    void ShowMe(ReportSnapshot snapshot, ReportBuilder builder);

    // Writes the page indicator.
    void DisplayPage();
    void Handle_Print();
    void Handle_PDF();

    // The dialogs printing shows (the platform's, parented to this window, by default).
    void setPrintDialogs(std::shared_ptr<PrintDialogs> dialogs) { m_printDialogs = std::move(dialogs); }

    // What the last ShowMe builds from; nullptr before the first.
    const ReportSnapshot* snapshot() const { return m_snapshot.get(); }

    BKS_ShortsViewer* ctlViewer() const { return m_viewer; }
    QLabel* stPage() const { return m_stPage; }
    QComboBox* pmSize() const { return m_pmSize; }
    tbReports* tbReports1() const { return m_toolbar; }
    BKS_Shorts::BKS_Thread* BKS_Thread1() const { return m_thread; }

Q_SIGNALS:
    // The build has ended: a document arrived (true) or the build failed (false).
    void buildEnded(bool succeeded);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void createControls();
    void ctlViewer_Open();
    void Event_Open();
    void tbReports1_Action(QAction* item);
    void pmSize_Change();
    void Event_Resized();
    void BKS_Thread1_UIUpdate(const QVariantMap& dictionary);
    void applyZoom(const QString& choice);
    void placeOverCommandWindow();
    void reportBuildFailure(const QVariantMap& dictionary);

    BKS_ShortsViewer* m_viewer = nullptr;
    QScrollBar* m_vScroll = nullptr;
    QScrollBar* m_hScroll = nullptr;
    QLabel* m_label1 = nullptr;
    tbReports* m_toolbar = nullptr;
    BKS_Shorts::BKS_Thread* m_thread = nullptr;
    QLabel* m_stPage = nullptr;
    QComboBox* m_pmSize = nullptr;
    std::shared_ptr<PrintDialogs> m_printDialogs;
    std::shared_ptr<const ReportSnapshot> m_snapshot;
};
