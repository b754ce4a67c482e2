#include "app/PrintCommands.h"

#include "data/FileStorage.h"
#include "data/qvGlobals.h"
#include "data/settings/App.h"
#include "platform/Exceptions.h"
#include "platform/Seams.h"
#include "platform/widgets/report/PrintRenderer.h"
#include "reports/winReport.h"
#include "ui/common/utility/CommandWindow.h"
#include "ui/common/utility/DrawingUtils.h"
#include "ui/worksheet/frmWorksheet2011.h"

#include <QColorSpace>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QWidget>

#include <cmath>
#include <utility>

namespace PrintCommands {

const QString CaptureFailedText
    = QStringLiteral("Unable to capture Window. You may need to add Ambervale to the \"Screen Recording\" list in the "
                     "Privacy section of \"Security and Privacy\" in your System Preferences.");

QWidget* commandWindow()
{
    return utility::ownerWindow();
}

QPixmap windowPicture(QWidget* window)
{
    if (!window || window->width() <= 0 || window->height() <= 0)
        return QPixmap();
    // grab renders the window itself at its device pixel ratio: no screen
    // capture, so no other window that covers it lands in the picture.
    return window->grab();
}

bool printPicture(QPrinter& printer, const QPixmap& picture, int copies)
{
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    const QRect page = painter.viewport();
    QSizeF size = picture.deviceIndependentSize();
    size.scale(page.size(), Qt::KeepAspectRatio);
    const QRectF target(page.x() + (page.width() - size.width()) / 2.0,
        page.y() + (page.height() - size.height()) / 2.0,
        size.width(),
        size.height());
    for (int copy = 1; copy <= copies; ++copy) {
        painter.drawPixmap(target, picture, QRectF(picture.rect()));
        if (copy < copies)
            printer.newPage();
    }
    return painter.end();
}

bool printWindow(QWidget* window, PrintDialogs& dialogs, QPrinter& printer)
{
    if (!window)
        return false;
    const QPixmap picture = windowPicture(window);
    if (picture.isNull()) {
        platform::presenter().alert(CaptureFailedText);
        return false;
    }
    printer.setPageOrientation(QPageLayout::Landscape);
    if (!dialogs.choosePageSetup(printer) || !dialogs.choosePrinter(printer))
        return true;
    // The copies are drawn here, one page each; the printer must not multiply them again.
    const int copies = qMax(1, printer.copyCount());
    printer.setCopyCount(1);
    // Printed to a file, the window's picture replaces an earlier file only
    // once it is complete, as a report's print does; a file that cannot be
    // written, as cheap facts tell, is said before anything is printed.
    const QString file = printer.outputFileName();
    int refused = file.isEmpty() ? 0 : FileStorage::writeRefusal(file);
    if (refused != 0
        || !BKS_Shorts::printSafely(
            printer,
            window->windowTitle(),
            [&](QPrinter& target) { return printPicture(target, picture, copies); },
            &refused))
        platform::presenter().alert(winReport::printFailedText(file, refused));
    return true;
}

bool printCurrentWindow(PrintDialogs& dialogs, QPrinter& printer)
{
    return printWindow(commandWindow(), dialogs, printer);
}

bool printCurrentWindowCommand()
{
    QWidget* window = commandWindow();
    QPrinter printer(QPrinter::HighResolution);
    return printWindow(window, *platformPrintDialogs(window), printer);
}

} // namespace PrintCommands

// --- Graph pictures for printing ------------------------------------------------------------

namespace {

// The design frame of a graph page and the graph's place on it.
constexpr double PageDesignWidth = 670;
constexpr double PageDesignHeight = 389;
const QRectF GraphDesignPlace(81, 37, 587, 315);
constexpr int CopyScale = 4;
constexpr int CopyDotsPerInch = 300;

// What a graph page's picture is made of, for one of the two graphs.
struct GraphPage
{
    int page;
    QWidget* canvas;
    QWidget* graph;
    QWidget* fullScreenButton;
    QWidget* zoom;
    std::shared_ptr<QImage>* picture;
    void (frmWorksheet2011::*build)();
    double trackedX; // where the screen shows the tracking line, in graph units
    QColor line;
};

GraphPage graphPage(frmWorksheet2011& w, PrintCommands::GraphCopy graph)
{
    if (graph == PrintCommands::GraphCopy::Income) {
        double x = static_cast<double>(w.qvLastIncMouseX);
        if (w.ScaleContainer2()->Active() && !w.ScrollBar2()->isHidden())
            x -= static_cast<double>(w.ScrollBar2()->value() * w.XintInc);
        return { 1,
            w.canvIGraph(),
            w.iGraph(),
            w.FullScreenButton2(),
            w.ScaleContainer2(),
            &w.iGraphBuffer,
            &frmWorksheet2011::LoadIncomeGraph,
            x,
            QColor(0, 0, 255) };
    }
    double x = w.qvLastBalMouseX;
    if (w.ScaleContainer1()->Active() && !w.ScrollBar1()->isHidden())
        x -= static_cast<double>(w.ScrollBar1()->value() * w.SGintInc);
    return { 2,
        w.canvSGraph(),
        w.sGraph(),
        w.FullScreenButton3(),
        w.ScaleContainer1(),
        &w.sGraphBuffer,
        &frmWorksheet2011::LoadSavingsGraph,
        x,
        QColor(255, 0, 0) };
}

// Shows the graph's page and hides the three controls the picture leaves
// out; puts the page and each control's own visibility back when it ends.
class PageForCopy
{
public:
    PageForCopy(frmWorksheet2011& w, const GraphPage& page)
        : m_window(w)
        , m_page(page)
        , m_shownPage(w.PagePanel1()->value())
        , m_graphHidden(page.graph->isHidden())
        , m_buttonHidden(page.fullScreenButton->isHidden())
        , m_zoomHidden(page.zoom->isHidden())
    {
        w.PagePanel1()->setValue(page.page);
    }
    void hideControls()
    {
        m_page.fullScreenButton->setVisible(false);
        m_page.zoom->setVisible(false);
        m_page.graph->setVisible(false);
    }
    ~PageForCopy()
    {
        m_page.graph->setVisible(!m_graphHidden);
        m_page.fullScreenButton->setVisible(!m_buttonHidden);
        m_page.zoom->setVisible(!m_zoomHidden);
        m_window.PagePanel1()->setValue(m_shownPage);
    }
    PageForCopy(const PageForCopy&) = delete;
    PageForCopy& operator=(const PageForCopy&) = delete;

private:
    frmWorksheet2011& m_window;
    const GraphPage& m_page;
    int m_shownPage;
    bool m_graphHidden;
    bool m_buttonHidden;
    bool m_zoomHidden;
};

// Whether a copy can be drawn over as a new one of `size`: nothing but its
// owner holds it, so no report or caller that keeps it sees it change, and it
// is what a new picture of that size would be but for its pixels. A copy is
// 16 times the canvas's pixels: new memory of that size for every print
// costs its page faults anew.
bool isReusableCopy(const QImage& copy, const QSize& size)
{
    return copy.isDetached() && copy.size() == size && copy.format() == QImage::Format_ARGB32_Premultiplied
        && copy.devicePixelRatio() == 1 && copy.offset().isNull() && copy.textKeys().isEmpty()
        && !copy.colorSpace().isValid();
}

frmWorksheet2011& mainWindow()
{
    auto* window = dynamic_cast<frmWorksheet2011*>(qvGlobalFunctions::theWorksheet2011);
    if (!window)
        throw NilObjectException(QStringLiteral("The worksheet window is not open."));
    return *window;
}

} // namespace

namespace PrintCommands {

QImage graphPagePicture(frmWorksheet2011& window, GraphCopy graph)
{
    QImage none;
    return graphPagePicture(window, graph, none);
}

QImage graphPagePicture(frmWorksheet2011& window, GraphCopy graph, QImage& replaced)
{
    const GraphPage page = graphPage(window, graph);
    QImage picture;
    double canvasWidth = 0;
    {
        PageForCopy shown(window, page);
        canvasWidth = page.canvas->width();
        const double canvasHeight = page.canvas->height();
        if (canvasWidth <= 0 || canvasHeight <= 0)
            return QImage();
        const QSize size(page.canvas->width() * CopyScale, page.canvas->height() * CopyScale);
        if (isReusableCopy(replaced, size)) {
            picture = std::exchange(replaced, QImage());
        } else {
            picture = QImage(size, QImage::Format_ARGB32_Premultiplied);
            if (picture.isNull())
                return QImage();
        }
        const int dotsPerMeter = static_cast<int>(std::lround(CopyDotsPerInch / 0.0254));
        picture.setDotsPerMeterX(dotsPerMeter);
        picture.setDotsPerMeterY(dotsPerMeter);
        picture.fill(Qt::white);

        QPainter g(&picture);
        g.scale(CopyScale, CopyScale);
        shown.hideControls();
        DrawingUtils::deepDrawinto(page.canvas, g, 0, 0);
        if (!*page.picture || (*page.picture)->isNull())
            (window.*page.build)();
        if (*page.picture && !(*page.picture)->isNull()) {
            const double fx = PageDesignWidth / canvasWidth;
            const double fy = PageDesignHeight / canvasHeight;
            const QRectF place(GraphDesignPlace.left() / fx,
                GraphDesignPlace.top() / fy,
                GraphDesignPlace.width() / fx,
                GraphDesignPlace.height() / fy);
            g.drawImage(place, **page.picture, QRectF((*page.picture)->rect()));
        }
    }

    // The tracking line, in the canvas's units (the painter's scale makes them
    // pixels of the copy): wide on a page wider than the graph's design width.
    QPainter g(&picture);
    g.scale(CopyScale, CopyScale);
    const double penWidth = canvasWidth > GraphDesignPlace.width() ? 6.0 : 2.0;
    const QRect graphPlace = page.graph->geometry();
    const auto x = std::trunc(static_cast<double>(graphPlace.left()) + page.trackedX);
    const double top = graphPlace.top();
    const double bottom = graphPlace.top() + graphPlace.height() - 4;
    if (bottom > top)
        g.fillRect(QRectF(x - penWidth / 2.0, top, penWidth, bottom - top), page.line);
    return picture;
}

namespace {

// The picture each graph's copy was last made as. In the program it is the
// application's copy until the next one replaces it; kept here as well, its
// memory serves the next copy also where the application's copy was let go
// (tests start the application afresh), once no report holds it any longer.
QImage& lastCopy(GraphCopy graph)
{
    static QImage copies[2];
    return copies[graph == GraphCopy::Income ? 0 : 1];
}

void updateCopy(QImage& copy, GraphCopy graph)
{
    frmWorksheet2011& window = mainWindow();
    QImage& last = lastCopy(graph);
    // Held here as well, the copy would never be the only holder of its picture.
    if (last.cacheKey() == copy.cacheKey())
        last = QImage();
    QImage picture = graphPagePicture(window, graph, last.isNull() ? copy : last);
    copy = picture;
    last = std::move(picture);
}

} // namespace

void UpdateIncomeGraphCopy()
{
    updateCopy(app().copyIncomeGraph, GraphCopy::Income);
}

void UpdateSavingsGraphCopy()
{
    updateCopy(app().copySavingsGraph, GraphCopy::Savings);
}

bool printGraphReport(GraphCopy graph, const std::function<void()>& showReportWindow)
{
    if (graph == GraphCopy::Income) {
        UpdateIncomeGraphCopy();
        app().prtIncomeGraph = true;
    } else {
        UpdateSavingsGraphCopy();
        app().prtSavingsGraph = true;
    }
    if (showReportWindow)
        showReportWindow();
    return true;
}

namespace {

void showReportWindow()
{
    // The window deletes itself when it is closed.
    (new winReport())->ShowMe();
}

} // namespace

bool printIncomeGraphReport()
{
    return printGraphReport(GraphCopy::Income, &showReportWindow);
}

bool printSavingsGraphReport()
{
    return printGraphReport(GraphCopy::Savings, &showReportWindow);
}

bool printDetailedReport(const std::function<void()>& showReportOptions)
{
    if (!qvGlobalFunctions::theWorksheet2011)
        return true;
    UpdateIncomeGraphCopy();
    UpdateSavingsGraphCopy();
    if (showReportOptions)
        showReportOptions();
    return true;
}

} // namespace PrintCommands
