/*
 * Shows a report in a preview window and lets the user page through it, zoom, print it or save it
 * as a PDF. ShowMe turns a request into a snapshot and a builder, raises the window and starts the
 * build through m_thread, whose handler posts a map holding either a document or a failure.
 * BKS_Thread1_UIUpdate puts the document into the viewer, and paging, zoom, printing and saving
 * all take it from there. Closing the window kills the build and then deletes the window.
 */
#include "reports/winReport.h"

#include "data/AppFolders.h"
#include "data/FileStorage.h"
#include "data/qvGlobals.h"
#include "data/settings/App.h"
#include "platform/Exceptions.h"
#include "platform/PageSetupCodec.h"
#include "platform/Seams.h"
#include "platform/Variant.h"
#include "platform/report/Render.h"
#include "platform/widgets/report/BKS_ShortsViewer.h"
#include "platform/widgets/report/PrintRenderer.h"
#include "reports/ReportOutput.h"
#include "reports/tbReports.h"
#include "ui/common/utility/CommandWindow.h"
#include "ui/common/utility/WindowPlacement.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QKeySequence>
#include <QLabel>
#include <QPrinter>
#include <QScrollBar>

using namespace BKS_Shorts;

namespace {

// The design size of the window's content, below its toolbar.
constexpr int ContentWidth = 838;
constexpr int ContentHeight = 734;
constexpr int ViewerTop = 49;
// Works out to 734 - 49 - 680 = 5 pixels, kept free below the viewer at every window size.
constexpr int ViewerBottomGap = ContentHeight - ViewerTop - 680;

// Keys of the map the build posts. A finished build sets Report; a failed one sets Failed with the
// text to show, and Error too when the exception should also go to the error reporter.
const QString ReportKey = QStringLiteral("Report");
const QString FailedKey = QStringLiteral("Failed");
const QString ErrorKey = QStringLiteral("Error");
const QString NotAvailableText = QStringLiteral("This report is not available.");

struct ZoomChoice
{
    const char* text;
    double scale; // 0: a fit mode
};

// The zoom pop-up's items in their order; the fit items follow.
constexpr ZoomChoice ZoomTable[] = {
    { "25%", 0.25 },
    { "50%", 0.5 },
    { "75%", 0.75 },
    { "100%", 1.0 },
    { "200%", 2.0 },
};

QScrollBar* newScrollBar(QWidget* parent, Qt::Orientation orientation, const QRect& place)
{
    auto* bar = new QScrollBar(orientation, parent);
    bar->setGeometry(place);
    bar->setRange(0, 100);
    bar->setSingleStep(1);
    bar->setPageStep(20);
    bar->setTracking(true);
    return bar;
}

QLabel* newLabel(QWidget* parent, const QString& name, const QString& text, const QRect& place, Qt::Alignment align)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setGeometry(place);
    label->setAlignment(align | Qt::AlignVCenter);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    return label;
}

} // namespace

const QString winReport::kFitPage = QStringLiteral("Fit Page");
const QString winReport::kFitWidth = QStringLiteral("Fit Width");
const QString winReport::NoDocumentText = QStringLiteral("There is no report to print or save yet.");
const QString winReport::PrinterFailedText
    = QStringLiteral("The printer could not be started. Check the printer and try again.");
const QString winReport::PdfFailedText
    = QStringLiteral("Unable to create document. Try another location or file name.");

// The reason is added only when the output goes to a file and a refusal code is known; a real
// printer has no file name and gets the general text alone.
QString winReport::printFailedText(const QString& file, int refusal)
{
    if (file.isEmpty() || refusal == 0)
        return PrinterFailedText;
    return PrinterFailedText + QStringLiteral("\n\n")
        + FileStorage::asSentence(FileStorage::whyNotWritten(refusal, file));
}

winReport::winReport(QWidget* parent)
    // Floats above the window it came from without blocking it: a window of
    // the dialog kind stands on that window (utility::ownerWindow), which the
    // window manager keeps it above and minimizes it with, while another
    // program's window can come in front of it. It keeps the buttons of a
    // document window.
    : QMainWindow(parent,
        Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint
            | Qt::WindowCloseButtonHint)
{
    // Closing deletes the object, so the window must live on the heap and a pointer to it must not
    // be used after the close.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Print Preview"));
    setMinimumSize(64, 64);
    // Closed from the keyboard as a document window is: the platform's close key, and Escape.
    auto* closeWindow = new QAction(this);
    closeWindow->setObjectName(QStringLiteral("closeWindow"));
    closeWindow->setShortcuts({ QKeySequence(QKeySequence::Close), QKeySequence(Qt::Key_Escape) });
    closeWindow->setShortcutContext(Qt::WindowShortcut);
    connect(closeWindow, &QAction::triggered, this, &QWidget::close);
    // The shortcuts work only once the action belongs to a widget, hence the addAction on the
    // window itself.
    addAction(closeWindow);
    // The controls come first: the two calls after it use the viewer, the scroll bars and the
    // toolbar it creates.
    createControls();
    ctlViewer_Open();
    Event_Open();
}

winReport::~winReport()
{
    // The build stops and its late result is dropped with the thread.
    delete m_thread;
    m_thread = nullptr;
}

void winReport::createControls()
{
    auto* content = new QWidget(this);
    content->setObjectName(QStringLiteral("content"));
    content->resize(ContentWidth, ContentHeight);
    setCentralWidget(content);
    // Resizes of the content widget go to eventFilter, which lays out the viewer and reads the
    // zoom box. Both must exist before the first resize event is delivered, so they are created in
    // this same method.
    content->installEventFilter(this);

    m_viewer = new BKS_ShortsViewer(content);
    m_viewer->setObjectName(QStringLiteral("ctlViewer"));
    m_viewer->setGeometry(0, ViewerTop, ContentWidth, ContentHeight - ViewerTop - ViewerBottomGap);
    m_vScroll = newScrollBar(m_viewer, Qt::Vertical, QRect(708, 90, 16, 328));
    m_vScroll->setObjectName(QStringLiteral("vScroll"));
    m_hScroll = newScrollBar(m_viewer, Qt::Horizontal, QRect(541, 430, 80, 16));
    m_hScroll->setObjectName(QStringLiteral("hScroll"));

    m_label1
        = newLabel(content, QStringLiteral("Label1"), QStringLiteral("Scale:"), QRect(53, 14, 66, 20), Qt::AlignRight);

    m_toolbar = new tbReports(this);
    addToolBar(Qt::TopToolBarArea, m_toolbar);
    connect(m_toolbar, &QToolBar::actionTriggered, this, &winReport::tbReports1_Action);

    // Created without a parent, so Qt does not delete it with the window; the destructor does.
    m_thread = new BKS_Thread();
    m_thread->setObjectName(QStringLiteral("BKS_Thread1"));
    connect(m_thread, &BKS_Thread::UIUpdate, this, &winReport::BKS_Thread1_UIUpdate);

    m_stPage
        = newLabel(content, QStringLiteral("stPage"), QStringLiteral("x/y"), QRect(8, 14, 55, 20), Qt::AlignHCenter);

    m_pmSize = new QComboBox(content);
    m_pmSize->setObjectName(QStringLiteral("pmSize"));
    m_pmSize->setGeometry(130, 13, 187, 20);
    for (const ZoomChoice& choice : ZoomTable)
        m_pmSize->addItem(QString::fromLatin1(choice.text));
    m_pmSize->addItem(kFitWidth);
    m_pmSize->addItem(kFitPage);
    // The box is filled and preset before its signal is connected, so pmSize_Change does not run
    // during construction. The preset takes effect when the first document arrives and applyZoom
    // reads the box.
    m_pmSize->setCurrentText(kFitPage);
    connect(m_pmSize, &QComboBox::currentTextChanged, this, &winReport::pmSize_Change);

    // The toolbar's height is added on top so that the content keeps its full design height.
    resize(ContentWidth, ContentHeight + m_toolbar->sizeHint().height());
}

void winReport::ctlViewer_Open()
{
    m_viewer->setVerticalScrollbar(m_vScroll);
    m_viewer->setHorizontalScrollbar(m_hScroll);
}

void winReport::Event_Open()
{
    m_toolbar->setToolButtonStyle(Qt::ToolButtonTextOnly);
}

// With no owner window, or when that window is this one, the position is left as it is.
void winReport::placeOverCommandWindow()
{
    // The window the report was asked for in, whichever window the window
    // manager has made active by now (the last report, say).
    QWidget* under = utility::ownerWindow();
    if (!under || under == this)
        return;
    utility::placeOver(*this, *under);
}

// Entry for a request left in the application object. It fixes the report kind and age range in a
// snapshot, and the next overload looks up the builder for that kind.
void winReport::ShowMe()
{
    const ReportKind kind = takeReportRequest(app());
    ShowMe(takeReportSnapshot(kind, from_age, to_age));
}

void winReport::ShowMe(ReportSnapshot snapshot)
{
    const ReportBuilder* builder = findReportBuilder(snapshot.kind);
    // A kind without a builder goes on with an empty one, so it ends in the handler's "not
    // available" failure and reaches the user the same way as other failures.
    ShowMe(std::move(snapshot), builder ? *builder : ReportBuilder());
}

void winReport::ShowMe(ReportSnapshot snapshot, ReportBuilder builder)
{
    // Only a window not yet on screen is placed; a further report in a visible window leaves it
    // where the user moved it.
    if (!isVisible())
        placeOverCommandWindow();
    show();
    raise();
    activateWindow();

    // The handler and the window share ownership of one read-only snapshot. A later ShowMe can
    // replace m_snapshot while the handler still holds the one it was started with.
    auto shared = std::make_shared<const ReportSnapshot>(std::move(snapshot));
    m_snapshot = shared;
    m_thread->RunHandler = [shared, builder = std::move(builder)](BKS_Thread& thread) {
        QVariantMap posted;
        try {
            // Tested inside the try, since calling an empty std::function would throw
            // bad_function_call and show its technical text instead.
            if (!builder)
                throw ReportFailure(NotAvailableText);
            // The builder is handed a callback to the thread's yield point, which lets it give way
            // during a long build.
            DocumentPtr document = builder(*shared, [&thread] { thread.YieldPoint(); });
            posted.insert(ReportKey, QVariant::fromValue(document));
        } catch (const ThreadKilled&) {
            // A killed build passes its exception on to the thread and so skips UpdateUI: nothing
            // is posted for a window that is closing.
            throw;
        } catch (const ReportFailure& failure) {
            // A ReportFailure carries only a message for the user. Without the Error key it is
            // shown but not sent to the error reporter, unlike the two kinds below.
            posted.insert(FailedKey, failure.message());
        } catch (const RuntimeException& error) {
            posted.insert(FailedKey, error.message());
            // The exception itself travels in the map, so its type is still known when
            // reportBuildFailure rethrows it.
            posted.insert(ErrorKey, QVariant::fromValue(std::current_exception()));
        } catch (const std::exception& error) {
            posted.insert(FailedKey, QString::fromLocal8Bit(error.what()));
            posted.insert(ErrorKey, QVariant::fromValue(std::current_exception()));
        }
        thread.UpdateUI(posted);
    };
    m_thread->Run();
}

void winReport::BKS_Thread1_UIUpdate(const QVariantMap& dictionary)
{
    // The build's result comes from a timer of no window: what it tells
    // stands on this window.
    const utility::CommandWindowScope commandWindow(this);
    // Failure is looked at first, and a map with neither key changes nothing.
    if (dictionary.contains(FailedKey)) {
        reportBuildFailure(dictionary);
        return;
    }
    if (!dictionary.contains(ReportKey))
        return;
    m_viewer->setDocument(dictionary.value(ReportKey).value<DocumentPtr>());
    // The zoom choice is applied again for each new document, because the user may have changed it
    // while the build was running.
    applyZoom(m_pmSize->currentText());
    DisplayPage();
    m_viewer->setVisible(true);
    update();
    Q_EMIT buildEnded(m_viewer->Document() != nullptr);
}

// Clears the viewer before telling the user, so a failed build does not leave the previous report
// there to be printed or saved as if it were the new one. buildEnded is raised last, after the
// alert and the error report.
void winReport::reportBuildFailure(const QVariantMap& dictionary)
{
    m_viewer->setDocument(nullptr);
    DisplayPage();
    platform::presenter().alert(
        QStringLiteral("The report could not be made: ") + dictionary.value(FailedKey).toString());
    if (dictionary.contains(ErrorKey)) {
        try {
            // Rethrowing is the way to get from an exception_ptr back to a typed exception. A
            // plain std::exception is wrapped in a RuntimeException for the reporter.
            std::rethrow_exception(dictionary.value(ErrorKey).value<std::exception_ptr>());
        } catch (const RuntimeException& error) {
            platform::errorReporter().reportException(error, false);
        } catch (const std::exception& error) {
            platform::errorReporter().reportException(RuntimeException(QString::fromLocal8Bit(error.what())), false);
        }
    }
    Q_EMIT buildEnded(false);
}

void winReport::DisplayPage()
{
    const DocumentPtr document = m_viewer->Document();
    if (!document) {
        m_stPage->setText(QStringLiteral("(no document)"));
        return;
    }
    // CurrentPage counts from 0: index 2 in a document of 7 pages shows "3/7". A document without
    // pages shows "0/0" rather than "1/0".
    const int current = document->PageCount() == 0 ? 0 : m_viewer->CurrentPage() + 1;
    m_stPage->setText(QStringLiteral("%1/%2").arg(current).arg(document->PageCount()));
}

// The names compared here are the object names given in tbReports. An item that matches no branch,
// such as the separator, does nothing. Paging refreshes the page label itself, as DisplayPage is
// not called by the viewer here.
void winReport::tbReports1_Action(QAction* item)
{
    if (!item)
        return;
    const QString name = item->objectName();
    if (name == QLatin1String("tbiPrintAll")) {
        Handle_Print();
    } else if (name == QLatin1String("tbiPDF")) {
        Handle_PDF();
    } else if (name == QLatin1String("tbiPagePrevious")) {
        m_viewer->PreviousPage();
        DisplayPage();
    } else if (name == QLatin1String("tbiPageNext")) {
        m_viewer->NextPage();
        DisplayPage();
    }
}

void winReport::pmSize_Change()
{
    applyZoom(m_pmSize->currentText());
}

// Percentages are looked up in the table, so "50%" sets the scale 0.5; the two fit texts hand the
// scaling to the viewer. Any other text leaves the scale alone.
void winReport::applyZoom(const QString& choice)
{
    for (const ZoomChoice& zoom : ZoomTable) {
        if (choice == QLatin1String(zoom.text)) {
            m_viewer->setScale(zoom.scale);
            return;
        }
    }
    if (choice == kFitWidth)
        m_viewer->SetScaleFitWidth();
    else if (choice == kFitPage)
        m_viewer->SetScaleFitPage();
}

// Only the fit modes depend on the viewer's size, so a fixed percentage is left untouched.
void winReport::Event_Resized()
{
    const QString choice = m_pmSize->currentText();
    if (choice == kFitWidth || choice == kFitPage)
        applyZoom(choice);
}

bool winReport::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == centralWidget() && event->type() == QEvent::Resize) {
        const QSize size = centralWidget()->size();
        // A content height of 800 gives the viewer 800 - 49 - 5 = 746. Below 54 the difference
        // turns negative, and max keeps the height at 0.
        m_viewer->setGeometry(0, ViewerTop, size.width(), std::max(0, size.height() - ViewerTop - ViewerBottomGap));
        Event_Resized();
    }
    return QMainWindow::eventFilter(watched, event);
}

void winReport::closeEvent(QCloseEvent* event)
{
    // Stop the build now; the thread is awaited when the window is deleted.
    m_thread->Kill();
    QMainWindow::closeEvent(event);
}

// --- Printing and PDF

void winReport::Handle_Print()
{
    const DocumentPtr document = m_viewer->Document();
    if (!document || document->PageCount() == 0) {
        platform::presenter().alert(NoDocumentText);
        return;
    }
    // Dialogs set in m_printDialogs take precedence over the platform's own.
    std::shared_ptr<PrintDialogs> dialogs = m_printDialogs;
    if (!dialogs)
        dialogs = platformPrintDialogs(this);

    // Resolution and full-page mode are set before the dialogs see the printer. Full page puts the
    // origin at the paper's edge instead of at the printable area's.
    QPrinter printer(QPrinter::HighResolution);
    printer.setResolution(300);
    printer.setFullPage(true);
    if (!dialogs->choosePageSetup(printer))
        return;

    // The confirmed page setup is kept at once, whatever the print dialog brings.
    App& application = app();
    application.printerSettings = PageSetupCodec::setupString(printer.pageLayout());
    // Without an open settings file the setup is still kept in the application object, just not
    // written to disk.
    if (application.PlanIni) {
        application.PlanIni->Section(QStringLiteral("Printing"))
            ->Attribute(QStringLiteral("prtSettingsStringV2"))
            ->Value
            = Variant(PageSetupCodec::toBase64(application.printerSettings));
        application.PlanIni->Save();
    }

    if (!dialogs->choosePrinter(printer))
        return;
    // The dialog's page numbers are checked against the document; an empty range ends the job
    // without a message.
    const PageRange range = printRange(printer.fromPage(), printer.toPage(), document->PageCount());
    if (range.empty())
        return;
    // A file that cannot be written, as cheap facts tell, is said before
    // anything is printed.
    const QString file = printer.outputFileName();
    // Starts as the early check's refusal code and is then passed to printDocument, which can put
    // its own there. A nonzero early code short-circuits the test, so printing is not started.
    int refused = file.isEmpty() ? 0 : FileStorage::writeRefusal(file);
    if (refused != 0 || !printDocument(printer, *document, range, &refused))
        platform::presenter().alert(printFailedText(file, refused));
}

void winReport::Handle_PDF()
{
    const DocumentPtr document = m_viewer->Document();
    if (!document || document->PageCount() == 0) {
        platform::presenter().alert(NoDocumentText);
        return;
    }
    const QString suggested = ReportOutput::suggestedPdfName(qvGlobalFunctions::ClientFile, platform::clock().today());
    QString folder;
    // If the configured save location cannot be had, the dialog opens in the documents folder
    // instead of the save being given up.
    try {
        folder = qvGlobalFunctions::GetDocSaveLocation();
    } catch (const RuntimeException&) {
        folder = platform::folders().documents();
    }
    const QString path = platform::chooseFileToWrite(QStringLiteral("Save As PDF"),
        QDir(folder).filePath(suggested),
        QStringLiteral("pdf (*.pdf)"),
        &ReportOutput::pdfPath);
    // An empty path means no file was chosen, so nothing is written and nothing is said.
    if (path.isEmpty())
        return;
    const auto tellFailed = [](const QString& why) {
        platform::presenter().alert(
            why.isEmpty() ? PdfFailedText : PdfFailedText + QStringLiteral("\n\n") + FileStorage::asSentence(why));
    };
    // A name or a place that cannot take the file is said before the
    // document is rendered.
    if (const int refusal = FileStorage::writeRefusal(path)) {
        tellFailed(FileStorage::whyNotWritten(refusal, path));
        return;
    }

    // The document is made in memory, then written beside the target and
    // renamed over it once complete: an earlier PDF of that name survives a
    // failed write, and a write the system refuses says why.
    QBuffer pdf;
    // Stays false if the buffer does not open, writePdf reports failure or rendering throws. In
    // those cases why is empty and the user sees only the general text.
    bool made = false;
    try {
        made = pdf.open(QIODevice::WriteOnly) && writePdf(*document, pdf);
    } catch (const RuntimeException&) {
        made = false;
    }
    QString why;
    // The || keeps writeWhole from running on an incomplete PDF; why is filled only by a failed
    // write.
    if (!made || FileStorage::writeWhole(path, pdf.data(), &why) != 0) {
        tellFailed(why);
        return;
    }
    // The file is already saved here, so a viewer that does not start gets its own message with
    // the path, not the failure text.
    if (!platform::opener().openFile(path))
        platform::presenter().alert(QStringLiteral("The PDF was saved as \"%1\", but it could not be opened.")
                                        .arg(QDir::toNativeSeparators(path)));
}
