/*
 * Offers a newer version in a modal dialog, downloads its installer and hands it to the system.
 * offerWhenReady() lets a newer record through and, once the moment comes, runs the one shared
 * window with runUpdate(). The install button checks the record, picks a folder and starts a
 * download, whose end comes back through the activity list's events and the socket's signal.
 * DownloadComplete() leads to launch(), by way of a worker thread when an image must be mounted;
 * an end without a file leads to DownloadFailed(). Updated holds the answer runUpdate() returns,
 * and m_closing and m_failed keep late events from acting twice.
 */
#include "ui/net/update/dlgUpdateAvailable.h"

#include "data/AppFolders.h"
#include "data/FileStorage.h"
#include "data/qvGlobals.h"
#include "net/DownloadPart.h"
#include "net/ServiceSettings.h"
#include "net/WebSites.h"
#include "platform/Seams.h"
#include "ui/common/menu/MenuBarView.h"
#include "ui/common/menu/MenuRouter.h"
#include "ui/common/scaling/PaintedCanvas.h"
#include "ui/common/theme/ThemeResources.h"
#include "ui/common/utility/ModalRunner.h"
#include "ui/common/utility/SystemFolders.h"
#include "ui/net/activity/ActivityList.h"
#include "ui/net/activity/HTTPFileDownloadSocket.h"
#include "ui/net/frmHTMLView.h"
#include "ui/net/update/InstallerLauncher.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTimer>

#include <thread>

namespace {

// The one offer window, shared by instance(), isOpen() and runUpdate(). The QPointer turns null by
// itself when the window is deleted; runUpdate() also empties it by hand, because there the
// deletion is only scheduled.
QPointer<dlgUpdateAvailable>& openWindow()
{
    static QPointer<dlgUpdateAvailable> window;
    return window;
}

// The text colour is fixed to black because Layout() fixes the window's background to white; a
// light text colour from the system's palette would not show on it.
QLabel* heading(QWidget* parent, const char* name, const QString& text, double points)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    label->setFont(theme::designFont(QFont(QStringLiteral("System")), points, parent));
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, Qt::black);
    label->setPalette(p);
    return label;
}

// Null when there is no main window or the object is not a widget; showMainWindow() then does
// nothing.
QWidget* mainWindow()
{
    return dynamic_cast<QWidget*>(qvGlobalFunctions::theWorksheet2011);
}

// The folder, made when it is missing, when the user can write into it; else the empty text.
QString writableFolder(const QString& path)
{
    // The folder is made before it is tested, since isWritable() is false for a path that does not
    // exist.
    if (path.isEmpty() || FileStorage::makeFolder(path) != 0)
        return QString();
    return QFileInfo(path).isWritable() ? path : QString();
}

// The folders an update may go to, in the order they are tried: the
// Downloads folder, the Desktop, the program's own data folder.
struct UpdateFolders
{
    QString downloads;
    QString desktop;
    QString appData;
};

// Looked up afresh at each call. A system without a Downloads folder gives an empty text there,
// which writableFolder() and removeLeftoverDownloads() both pass over.
UpdateFolders updateFolders()
{
    return { SystemFolders::DownloadsFolder().value_or(QString()),
        QStandardPaths::writableLocation(QStandardPaths::DesktopLocation),
        qvGlobalFunctions::GetAppDataFolder() };
}

} // namespace

// Layout() must come before CreateControls(): it makes the menu bar whose height contentTop() adds
// to the place of each control. A window closed outside runUpdate() deletes itself; runUpdate()
// turns that off for its own run.
dlgUpdateAvailable::dlgUpdateAvailable()
    : QDialog(nullptr, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("dlgUpdateAvailable"));
    setAttribute(Qt::WA_DeleteOnClose);
    Layout();
    CreateControls();
    AddMenuHandlers();
}

ActivityViewer_HTTPFileDownloadSocket* dlgUpdateAvailable::download() const
{
    return m_download;
}

dlgUpdateAvailable::~dlgUpdateAvailable() = default;

// Builds a window only when the last one is gone or runUpdate() has let go of it, so a finished
// offer, with its failed or closing state, is not shown again.
dlgUpdateAvailable& dlgUpdateAvailable::instance()
{
    QPointer<dlgUpdateAvailable>& window = openWindow();
    if (!window)
        window = new dlgUpdateAvailable();
    return *window;
}

// Tells whether the window exists, not whether it is visible: it is true from the first instance()
// call until runUpdate() returns or the window is deleted.
bool dlgUpdateAvailable::isOpen()
{
    return !openWindow().isNull();
}

void dlgUpdateAvailable::Layout()
{
    m_menuBar = installBasicMenuBar(*this);
    setWindowTitle(QStringLiteral("Update Available"));
    setModal(true);
    const int top = contentTop();
    m_menuBar->setGeometry(0, 0, DesignWidth, top);
    // Equal minimum and maximum widths fix the width at 600, so only the height can be dragged.
    // That is why resizeEvent() can use fixed horizontal positions.
    setMinimumSize(DesignWidth, 250 + top);
    setMaximumSize(DesignWidth, 32000);
    resize(DesignWidth, DesignHeight + top);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
}

// Height taken at the top of the window by a menu bar drawn inside it; 0 when the system shows the
// menu elsewhere or no bar has been made yet.
int dlgUpdateAvailable::contentTop() const
{
    return (m_menuBar && !m_menuBar->isNativeMenuBar()) ? m_menuBar->sizeHint().height() : 0;
}

void dlgUpdateAvailable::CreateControls()
{
    m_label1 = heading(this, "Label1", QStringLiteral("New Version of Ambervale is Available!"), 28);

    m_notes = new HTMLViewer(this);
    m_notes->setObjectName(QStringLiteral("ReleaseNotes"));
    connect(
        m_notes, &QTextBrowser::anchorClicked, this, [this](const QUrl& address) { ReleaseNotes_CancelLoad(address); });

    m_install = new QPushButton(QStringLiteral("Download and Install"), this);
    m_install->setObjectName(QStringLiteral("cmdInstall"));
    m_install->setDefault(true);
    connect(m_install, &QPushButton::clicked, this, [this] { cmdInstall_Action(); });

    m_later = new QPushButton(QStringLiteral("Install Later"), this);
    m_later->setObjectName(QStringLiteral("cmdLater"));
    m_later->setAutoDefault(false);
    connect(m_later, &QPushButton::clicked, this, [this] { cmdLater_Action(); });

    m_version = heading(this, "ReleaseVersion", QString(), 15);

    // The list stays hidden until a download starts. It is told not to clear itself or close, so
    // the row with the outcome stays readable.
    m_list = new ActivityViewer_ActivityList(this);
    m_list->setObjectName(QStringLiteral("ActivityViewer_ActivityList1"));
    m_list->ActivityLimit = 0;
    m_list->AutoClearList = false;
    m_list->CloseAfterAutoCleared = false;
    m_list->CloseTimeout = 20;
    m_list->setBGColor(Qt::white);
    m_list->setItemBGColor1(QColor(0xFB, 0xFC, 0xFD));
    m_list->setItemBGColor2(Qt::white);
    m_list->setTextColor(Qt::black);
    m_list->setTextFont(QString());
    m_list->setMiniProgressBar(false);
    m_list->setProgressLabelAlign(0);
    m_list->hide();
    m_list->ActivityCancelled.attach([this](ActivityViewer_ActivityList&, const ActivityViewer_ActivityListItem::Ptr&) {
        ActivityViewer_ActivityList1_ActivityCancelled();
    });
    // Watches for the end of this window's own download: an empty file name means that nothing was
    // received. The test for a null row matters because m_row is null until the download has been
    // made, and two nulls would compare equal. A finished file is handled by the DownloadComplete
    // signal instead.
    m_list->ActivityFinished.attach([this](ActivityViewer_ActivityList&,
                                        const ActivityViewer_ActivityListItem::Ptr& row,
                                        const QString&,
                                        const QString& file) {
        if (row && row == m_row && file.isEmpty())
            DownloadFailed();
    });

    m_image = new StretchPDS::PaintedCanvas(this);
    m_image->setObjectName(QStringLiteral("Image1"));
    m_image->setFocusPolicy(Qt::NoFocus);
    m_image->onPaint = [this](QPainter& g) {
        g.setRenderHint(QPainter::SmoothPixmapTransform);
        g.drawImage(m_image->rect(), theme::picture(QStringLiteral("i2020incomegraph")));
    };

    // setTabOrder() links two widgets at a time, so the loop starts at 1 and chains each one to
    // the one before it.
    const QList<QWidget*> order { m_label1, m_notes, m_install, m_later, m_version, m_list, m_image };
    for (qsizetype i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order.at(i - 1), order.at(i));
    // Places the controls for the first time; the null event tells resizeEvent() that there is
    // nothing to pass to QDialog.
    resizeEvent(nullptr);
}

void dlgUpdateAvailable::AddMenuHandlers()
{
    menu::MenuRouter::addMenuHandler(
        this, QStringLiteral("FileCloseWindow"), [this] { return _FileCloseWindow_Action(); });
    menu::MenuRouter::addMenuHandler(this, QStringLiteral("quit"), [this] { return _quit_Action(); });
}

// Also called directly with a null event whenever the layout changes without a resize: after the
// controls are made, when the notes are hidden and when a download fails.
void dlgUpdateAvailable::resizeEvent(QResizeEvent* event)
{
    if (event)
        QDialog::resizeEvent(event);
    const int top = contentTop();
    // Only the height changes: the notes grow with it, the buttons and the
    // list keep their distance from the bottom.
    const int grown = height() - top - (DesignHeight - m_notesShrink);
    if (m_menuBar)
        m_menuBar->setGeometry(0, 0, width(), top);
    m_label1->setGeometry(38, top + 8, 562, 42);
    m_version->setGeometry(20, top + 50, 560, 20);
    m_image->setGeometry(6, top + 15, 30, 30);
    const int bottom = height();
    const int buttonsTop = top + 330 - m_notesShrink + grown;
    if (!m_failed) {
        m_notes->setGeometry(0, top + 72, 600, std::max(0, 245 + grown));
        m_install->setGeometry(306, buttonsTop, 170, 30);
        m_later->setGeometry(124, buttonsTop, 170, 30);
        // The list takes the strip the buttons stand in, from 317 down at the design height with
        // the buttons at 330; cmdInstall_Action() therefore hides them when it shows the list.
        const int listTop = top + 317 - m_notesShrink + grown;
        m_list->setGeometry(0, listTop, 600, std::max(0, bottom - listTop));
        return;
    }
    // After a failed download the list, with the row that says why, and the
    // Close button below it both stay inside the window; the notes give way.
    m_later->setGeometry((600 - 170) / 2, buttonsTop, 170, 30);
    const int listBottom = buttonsTop - 6;
    // The list is 75 high unless that would push it over the headings. At the design height it
    // runs from 249 to 324 and the notes keep 173; with hidden notes it starts at 72 instead of 59
    // and is 62 high.
    const int listTop = std::max(top + 72, listBottom - 75);
    m_list->setGeometry(0, listTop, 600, std::max(0, listBottom - listTop));
    m_notes->setGeometry(0, top + 72, 600, std::max(0, listTop - 4 - (top + 72)));
}

// ------------------------------------------------------------ the offer

QString dlgUpdateAvailable::notesAsHtml(const QString& notes)
{
    // Escaping comes first, or the line breaks put in afterwards would be escaped with the text.
    // The CR LF pair is replaced before the single characters, so that one Windows line end gives
    // one break and not two.
    QString html = notes.toHtmlEscaped();
    html.replace(QStringLiteral("\r\n"), QStringLiteral("<br>"));
    html.replace(QLatin1Char('\r'), QStringLiteral("<br>"));
    html.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    return html;
}

// Looks at the record alone and touches neither network nor disk, so cmdInstall_Action() can
// refuse an offer before a folder is made. The address must be valid, have the https scheme in any
// letter case and name a host.
QString dlgUpdateAvailable::verificationProblem(const net::UpdateJSONClass& record)
{
    const QUrl address(record.url);
    if (!address.isValid() || address.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) != 0
        || address.host().isEmpty())
        return QStringLiteral(
            "This update cannot be verified: its installer is not offered from a secure (https) address. Nothing "
            "was downloaded; please visit %1 for the latest version.")
            .arg(net::makerSite());
    // A SHA-256 is 256 bits, 4 to a hex digit, hence 64 digits in either case. An empty checksum
    // is not reported here, since an offer may come without one.
    static const QRegularExpression hex(QStringLiteral("^[0-9A-Fa-f]{64}$"));
    if (!record.sha256.isEmpty() && !hex.match(record.sha256).hasMatch())
        return QStringLiteral(
            "This update cannot be verified: the checksum it was offered with is not a valid SHA-256. Nothing was "
            "downloaded; please visit %1 for the latest version.")
            .arg(net::makerSite());
    return QString();
}

// Fills the window from the record, runs it modally and returns Updated as the handlers left it.
// HTML notes win over plain ones. Without a record the version line stays empty and the install
// button does nothing.
bool dlgUpdateAvailable::runUpdate(const std::shared_ptr<net::UpdateJSONClass>& record)
{
    Update = record;
    m_version->setText(record ? record->version : QString());
    if (!record || (record->htmlnotes.isEmpty() && record->notes.isEmpty())) {
        m_notes->hide();
        m_notesShrink = 190;
        // The minimum height is lowered before the resize, which would otherwise stop at it: with
        // no menu bar inside the window the new height is 376 - 190 = 186, below the minimum of
        // 250.
        setMinimumHeight(std::min(minimumHeight(), height() - 190));
        resize(width(), height() - 190);
    } else if (!record->htmlnotes.isEmpty()) {
        m_notes->setHtml(record->htmlnotes);
    } else {
        m_notes->setHtml(notesAsHtml(record->notes));
    }
    resizeEvent(nullptr);
    // The window outlives its closing until the answer has been read; the
    // next use of the offer builds a new one.
    setAttribute(Qt::WA_DeleteOnClose, false);
    utility::runModal(*this);
    const bool updated = Updated;
    // Lets go of the window only if it is still the shared one, so that a window made in the
    // meantime is not forgotten. deleteLater() leaves the deletion to the event loop, as handlers
    // of this window may still be on the call stack.
    if (openWindow() == this)
        openWindow() = nullptr;
    deleteLater();
    return updated;
}

// Returns true for followed and refused links alike: the notes view itself never goes to the
// address. The scheme is put in lower case before it is compared.
bool dlgUpdateAvailable::ReleaseNotes_CancelLoad(const QUrl& address)
{
    // Web links open in the browser; anything else is not followed at all.
    const QString scheme = address.scheme().toLower();
    if (scheme == QLatin1String("https") || scheme == QLatin1String("http"))
        platform::openAddress(address.toString());
    else
        platform::log(QStringLiteral("Update notes: a link that is not a web address was not followed."));
    return true;
}

// Serves "Install Later", Escape and, after a failed download, the same button under the name
// "Close". Updated is left alone: it is false before a download starts and after one fails.
void dlgUpdateAvailable::cmdLater_Action()
{
    hide();
    close();
}

// QDialog's own reject() would hide the window without a close event, and closeEvent() is what
// stops the download and brings the main window back.
void dlgUpdateAvailable::reject()
{
    // Escape presses "Install Later".
    cmdLater_Action();
}

// Both refusals come before anything is changed, so after the message the offer is still open and
// can be tried again or put off.
void dlgUpdateAvailable::cmdInstall_Action()
{
    if (!Update)
        return;
    const QString problem = verificationProblem(*Update);
    if (!problem.isEmpty()) {
        platform::presenter().alert(problem);
        return;
    }
    const QString folder = downloadFolder();
    if (folder.isEmpty()) {
        platform::presenter().alert(
            QStringLiteral("The update cannot be downloaded: neither the Downloads folder, the Desktop nor the "
                           "program's data folder can be written. Nothing was downloaded; please visit %1 for the "
                           "latest version.")
                .arg(net::makerSite()));
        return;
    }
    // Set at the start of the download, not at its end; DownloadFailed(), a cancel and File >
    // Close Window take it back.
    Updated = true;
    showMainWindow(false);
    // Nobody clears the download's row while the window works: not while it
    // downloads, nor while it launches the installer.
    m_list->holdClearListButton(true);
    // The installer is received in its own folder, never in a folder shared
    // with other users, as a hidden part that a rename within the folder
    // gives its name once checked.
    m_download = new ActivityViewer_HTTPFileDownloadSocket(Update->url, folder, m_list, nullptr, true, Update->sha256);
    // The row is kept so that ActivityFinished can tell this download from others and later
    // messages can be shown in it. It is made neither pauseable nor cancelable; closing the window
    // is what stops the download.
    m_row = m_download->activityRow();
    if (m_row) {
        m_row->setPauseable(false);
        m_row->setCancelable(false);
    }
    connect(m_download, &ActivityViewer_HTTPFileDownloadSocket::DownloadComplete, this, [this](const QString& file) {
        DownloadComplete(file);
    });
    m_list->show();
    m_install->hide();
    m_later->hide();
}

// Tries the three folders in turn and stops at the first that can be written, so the Desktop and
// data folders are not made unless they are needed. Whenever Downloads is not used, a log line
// says why and where the update goes instead.
QString dlgUpdateAvailable::downloadFolder()
{
    // A home without the Downloads folder its desktop names gets it made, as
    // a browser would. When it cannot be (a file of that name, a read-only
    // home), the Desktop serves, made likewise, then the program's own data
    // folder: the installer always stays in the user's own space.
    const UpdateFolders candidates = updateFolders();
    const QString& downloads = candidates.downloads;
    if (const QString folder = writableFolder(downloads); !folder.isEmpty())
        return folder;
    QString folder = writableFolder(candidates.desktop);
    if (folder.isEmpty())
        folder = writableFolder(candidates.appData);
    // The first half of the line ends without punctuation, so that either ending fits. Each path
    // is put into its own text before the halves are joined; a "%1" inside the first path is thus
    // not taken for a placeholder.
    QString line = downloads.isEmpty() ? QStringLiteral("There is no Downloads folder")
                                       : QStringLiteral("The Downloads folder \"%1\" could not be made or written")
                                             .arg(QDir::toNativeSeparators(downloads));
    if (folder.isEmpty())
        line += QStringLiteral(", and neither the Desktop nor the program's data folder can be written: the update is "
                               "not downloaded.");
    else
        line += QStringLiteral(": the update goes to \"%1\".").arg(QDir::toNativeSeparators(folder));
    platform::log(line);
    return folder;
}

// Unlike downloadFolder(), it makes no folder: it keeps those that exist and drops repeats, so a
// Desktop and a Downloads folder with the same path are gone through once.
void dlgUpdateAvailable::removeLeftoverDownloads()
{
    const UpdateFolders candidates = updateFolders();
    QStringList folders;
    for (const QString& folder : { candidates.downloads, candidates.desktop, candidates.appData })
        if (!folder.isEmpty() && QFileInfo(folder).isDir() && !folders.contains(folder))
            folders << folder;
    if (folders.isEmpty())
        return;
    // A folder may be slow to read (a network home): never on the event loop.
    std::thread([folders] {
        for (const QString& folder : folders)
            net::DownloadPart::removeUnowned(folder);
    }).detach();
}

// With a mounter in use the file is taken for a disk image and mounted first; without one launch()
// opens the file itself.
void dlgUpdateAvailable::DownloadComplete(const QString& file)
{
    showInRow(QStringLiteral("Download Complete. Launching Installer"));
    const std::shared_ptr<InstallerLauncher::DiskImageMounter> mounter = InstallerLauncher::mounter();
    if (!mounter) {
        launch(file, QString(), false);
        return;
    }
    // The tool may take long: it runs beside the event loop, never on it.
    QPointer<dlgUpdateAvailable> self(this);
    // The thread holds the mounter by shared pointer, so installing another one meanwhile does not
    // destroy it during attach(). The result is posted to the application object and not to the
    // window, which may be gone by then; self is tested on the user-interface thread, where
    // widgets are destroyed, so the window cannot vanish between the test and the call.
    std::thread([self, mounter, file] {
        const QString output = mounter->attach(file);
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, file, output] {
                if (self)
                    self->launch(file, output, true);
            },
            Qt::QueuedConnection);
    }).detach();
}

// The flag mounted says which way was taken, as an empty mountOutput alone could also be a mount
// that failed. Whatever the outcome, the window closes at the end, after the user has been told of
// a failure; Updated is not changed.
void dlgUpdateAvailable::launch(const QString& file, const QString& mountOutput, bool mounted)
{
    if (!mounted) {
        if (!platform::opener().openFile(file))
            tellNotOpened(file, QStringLiteral("it could not be opened"));
    } else {
        const QString volume = InstallerLauncher::mountPoint(mountOutput);
        if (volume.isEmpty()) {
            tellNotLaunched(QStringLiteral("An error occurred Downloading the Update. Please visit ") + net::makerSite()
                + QStringLiteral(" to download the latest version."));
        } else if (const QString installer = InstallerLauncher::firstInstaller(volume); installer.isEmpty()) {
            tellNotOpened(file, QStringLiteral("no installer was found in it"));
        } else if (!platform::opener().openFile(installer)) {
            tellNotOpened(file,
                QStringLiteral("its installer \"%1\" could not be opened").arg(QDir::toNativeSeparators(installer)));
        }
    }
    hide();
    close();
}

// Both texts go into one arg() call, which fills the places in a single pass: a "%2" in the file's
// name stays as it is.
void dlgUpdateAvailable::tellNotOpened(const QString& file, const QString& why)
{
    tellNotLaunched(
        QStringLiteral("The update was downloaded as \"%1\", but %2. Open it from there to install the update.")
            .arg(QDir::toNativeSeparators(file), why));
}

void dlgUpdateAvailable::tellNotLaunched(const QString& message)
{
    // The row said the installer was being launched; it now says what became of it.
    showInRow(message);
    platform::presenter().alert(message);
}

// Does nothing when the download gave no row, so callers need not test for one.
void dlgUpdateAvailable::showInRow(const QString& text)
{
    if (!m_row)
        return;
    m_row->setProgressLabel(text);
}

void dlgUpdateAvailable::DownloadFailed()
{
    // Cancelling the download in closeEvent() can end its row without a file too; that must not
    // turn a closing window into a failed one. m_failed lets the change happen once.
    if (m_closing || m_failed)
        return;
    m_failed = true;
    Updated = false;
    // The download has ended: its row may be cleared now.
    m_list->holdClearListButton(false);
    // Nothing runs any more: the program is the user's again.
    showMainWindow(true);
    // The install button stays hidden, so this window offers no second try. m_failed was set
    // above, so the resizeEvent() call below picks the layout with the list above the button.
    m_later->setText(QStringLiteral("Close"));
    m_later->setDefault(true);
    m_later->show();
    m_later->setFocus();
    resizeEvent(nullptr);
}

void dlgUpdateAvailable::ActivityViewer_ActivityList1_ActivityCancelled()
{
    // A download the closing window stopped itself is no cancel by the user.
    if (m_closing)
        return;
    Updated = false;
    hide();
    showMainWindow(true);
    close();
}

// Takes Updated back before closing, so runUpdate() returns false even when a download had begun.
bool dlgUpdateAvailable::_FileCloseWindow_Action()
{
    Updated = false;
    showMainWindow(true);
    close();
    return true;
}

// Only hides the window and leaves Updated as it is.
bool dlgUpdateAvailable::_quit_Action()
{
    hide();
    return false;
}

// The common end of the ways that close the window. It does not call QDialog's version, which
// would go through reject() and so back into close(); it hides and accepts by itself.
void dlgUpdateAvailable::closeEvent(QCloseEvent* event)
{
    // Leaving the window stops its download: nothing lands or launches afterwards.
    m_closing = true;
    if (m_download && !m_download->ended())
        m_download->Cancel();
    hide();
    showMainWindow(true);
    event->accept();
}

void dlgUpdateAvailable::showMainWindow(bool shown)
{
    if (QWidget* main = mainWindow())
        main->setVisible(shown);
}

// Nothing to keep here: paintEvent() asks for the current theme each time it paints.
void dlgUpdateAvailable::UpdateTheme(const QString&) { }

// Themes other than metal keep the plain white background that Layout() set up.
void dlgUpdateAvailable::paintEvent(QPaintEvent*)
{
    if (theme::appTheme().CurrentTheme() != theme::kMetal)
        return;
    QPainter g(this);
    const QImage& background = theme::appTheme().GradientBG;
    if (!background.isNull())
        g.drawImage(rect(), background);
    g.setPen(QPen(QColor(0xC0, 0xC0, 0xC0), 0));
    g.setBrush(Qt::NoBrush);
    // One pixel less each way, because a rectangle drawn with a thin pen reaches one pixel past
    // its width and height; otherwise the right and bottom edges would fall outside the window.
    g.drawRect(rect().adjusted(0, 0, -1, -1));
}

// ------------------------------------------------------------ who offers

bool dlgUpdateAvailable::offerWhenReady(
    const std::shared_ptr<net::UpdateJSONClass>& record, std::function<OfferMoment()> moment)
{
    if (!record)
        return false;
    const QString current = net::programIdentity().version;
    if (!net::versionIsNewer(record->version, current)) {
        platform::log(
            QStringLiteral("Update offer of \"%1\" not shown: this is version %2.").arg(record->version, current));
        return false;
    }
    // Asked once here so that an offer whose moment is already Never is reported as not taken. An
    // empty function skips the question.
    if (moment && moment() == OfferMoment::Never)
        return false;
    // The offer waits on the event loop until the program can show it.
    ServiceMoment::whenReady(std::move(moment), [record] { dlgUpdateAvailable::instance().runUpdate(record); });
    return true;
}
