#pragma once

#include "net/SubmissionResultJSONClass.h"
#include "ui/common/menu/DialogMenuItems.h"
#include "ui/common/theme/AppTheme.h"
#include "ui/net/ServiceMoment.h"
#include "ui/net/activity/ActivityListItem.h"

#include <QDialog>
#include <QPointer>

#include <functional>

class ActivityViewer_ActivityList;
class ActivityViewer_HTTPFileDownloadSocket;
class HTMLViewer;
class QLabel;
class QPushButton;

namespace StretchPDS {
class PaintedCanvas;
}

// The offer of a newer version: its version line and release notes, and
// "Download and Install", which fetches the installer over https into the
// Downloads folder, made when it is missing, else the Desktop or the
// application-data folder (its progress in the embedded activity list),
// checks it against the offer's SHA-256 when the offer gives one, and hands
// it to the system. Closing the window, or cancelling the download, stops it.
class dlgUpdateAvailable : public QDialog, public Themeable, public DialogMenuItems
{
    Q_OBJECT

public:
    static constexpr int DesignWidth = 600;
    static constexpr int DesignHeight = 376;

    dlgUpdateAvailable();
    ~dlgUpdateAvailable() override;

    // The open offer window, or a new one.
    static dlgUpdateAvailable& instance();
    static bool isOpen();

    std::shared_ptr<net::UpdateJSONClass> Update;
    bool Updated = false;

    QLabel* Label1() const { return m_label1; }
    HTMLViewer* ReleaseNotes() const { return m_notes; }
    QPushButton* cmdInstall() const { return m_install; }
    QPushButton* cmdLater() const { return m_later; }
    QLabel* ReleaseVersion() const { return m_version; }
    ActivityViewer_ActivityList* ActivityViewer_ActivityList1() const { return m_list; }
    StretchPDS::PaintedCanvas* Image1() const { return m_image; }
    // The download under way, if any.
    ActivityViewer_HTTPFileDownloadSocket* download() const;

    // Shows the offer modally; true when the user started the download and
    // neither cancelled it nor left with File > Close Window.
    bool runUpdate(const std::shared_ptr<net::UpdateJSONClass>& record);

    bool ReleaseNotes_CancelLoad(const QUrl& address);
    void cmdInstall_Action();
    void cmdLater_Action();
    void ActivityViewer_ActivityList1_ActivityCancelled();
    void DownloadComplete(const QString& file);
    // The download ended without a file: its row says why, the main window
    // comes back and "Install Later" becomes "Close".
    void DownloadFailed();
    bool downloadFailed() const { return m_failed; }
    bool _FileCloseWindow_Action();
    bool _quit_Action();
    void UpdateTheme(const QString& theme) override;

    // The HTML shown for plain-text notes: escaped, each line end a "<br>".
    static QString notesAsHtml(const QString& notes);
    // Why an offer cannot be downloaded safely, or the empty text.
    static QString verificationProblem(const net::UpdateJSONClass& record);

    // Removes, beside the event loop, the unfinished downloads that a run
    // killed or crashed while receiving an update left in the folders an
    // update may go to; those being received stay.
    static void removeLeftoverDownloads();

    // When an offer may be shown: now, later (the program is busy: starting,
    // or another modal window is open), or never (the program is quitting).
    using OfferMoment = ServiceMoment::Moment;
    // How often a waiting offer asks whether its moment has come.
    static constexpr int OfferRetryMs = ServiceMoment::RetryMs;

    // Offers the update a reply carries when its version is newer than the
    // program's: from the event loop, as soon as `moment` says Now; dropped
    // when it says Never. True when the offer was taken (no record, an older
    // version or a moment that is already Never take nothing).
    static bool offerWhenReady(
        const std::shared_ptr<net::UpdateJSONClass>& record, std::function<OfferMoment()> moment);

protected:
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void reject() override;

private:
    void Layout();
    void CreateControls();
    void AddMenuHandlers();
    void showMainWindow(bool shown);
    void launch(const QString& file, const QString& mountOutput, bool mounted);
    // The folder the installer goes to, one the user can write into: the
    // Downloads folder, made when it is missing; else the Desktop, made
    // likewise; else the application-data folder. Empty when none can be had.
    static QString downloadFolder();
    // Tells the user where the downloaded update is when it could not be opened.
    void tellNotOpened(const QString& file, const QString& why);
    // Says in the download's row, and in a message, why nothing was launched.
    void tellNotLaunched(const QString& message);
    // Sets the progress text of the download's row, which the download has finished.
    void showInRow(const QString& text);
    int contentTop() const;

    QLabel* m_label1 = nullptr;
    HTMLViewer* m_notes = nullptr;
    QPushButton* m_install = nullptr;
    QPushButton* m_later = nullptr;
    QLabel* m_version = nullptr;
    ActivityViewer_ActivityList* m_list = nullptr;
    StretchPDS::PaintedCanvas* m_image = nullptr;
    QMenuBar* m_menuBar = nullptr;
    QPointer<ActivityViewer_HTTPFileDownloadSocket> m_download;
    ActivityViewer_ActivityListItem::Ptr m_row;
    int m_notesShrink = 0;
    bool m_closing = false;
    bool m_failed = false;
};
