/*
 * Shows the diagnostic tests as rows of a list, runs them one after another and sends their
 * results. The constructor builds the menu bar, the controls and the rows in that order; after
 * that the buttons drive everything. The run button starts a single-shot timer whose ticks each
 * run one test, redraw the list and start the timer again until the last row is done. Only then
 * does sending become possible. AnchoredLayout places the controls in the area below the menu bar.
 */
#include "diagnostics/DiagnosticsWindow.h"

#include "diagnostics/ThemeBackground.h"
#include "net/ReportSenders.h"
#include "ui/common/menu/MenuBarView.h"
#include "ui/common/menu/MenuRouter.h"
#include "ui/common/menu/MenuTable.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QMenuBar>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

#include <algorithm>
#include <functional>

namespace {

constexpr QSize DesignSize(600, 318);

// The transparent fill comes first because a new QPixmap has undefined content, which would show
// in the corners around the circle.
QPixmap dot(const QColor& colour)
{
    QPixmap picture(10, 10);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawEllipse(0, 0, 10, 10);
    return picture;
}

// The tests in their row order.
std::vector<diagnosticTestPtr> makeTests()
{
    using Make = diagnosticTestPtr (*)();
    const Make makers[] = {
        [] { return diagnosticTestPtr(std::make_shared<NetworkTest>()); },
        [] { return diagnosticTestPtr(std::make_shared<ResolutionTest>()); },
        [] { return diagnosticTestPtr(std::make_shared<ReadWriteTest_AppDataFolder>()); },
        [] { return diagnosticTestPtr(std::make_shared<ReadWriteTest_AppDocsFolder>()); },
        [] { return diagnosticTestPtr(std::make_shared<ReadWriteTest_DefaultSaveLoc>()); },
        [] { return diagnosticTestPtr(std::make_shared<ReadWriteTest_TempFolder>()); },
    };
    std::vector<diagnosticTestPtr> tests;
    for (Make make : makers)
        tests.push_back(make());
    return tests;
}

} // namespace

DiagnosticsWindow::DiagnosticsWindow(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_layout(DesignSize)
{
    // The order of the calls below matters: Layout sets the top offset that CreateControls needs
    // when it places the controls, and Listbox1_Open fills the list that CreateControls makes.
    setObjectName(QStringLiteral("DiagnosticsWindow"));
    Layout();
    CreateControls();
    AddMenuHandlers();
    Listbox1_Open();
}

void DiagnosticsWindow::Layout()
{
    // The dialogs' shared bar first; drawn inside the window, it sits above
    // the content, which keeps its design size below it.
    m_menuBarModel = menu::menuBarNamed(QStringLiteral("basicMenuBar"));
    m_menuBar = menu::buildMenuBar(m_menuBarModel, this);
    // A native menu bar lives outside the window and takes no room in it, so the content then
    // starts at 0.
    const int barHeight = m_menuBar->isNativeMenuBar() ? 0 : m_menuBar->sizeHint().height();
    m_layout.setTop(barHeight);
    m_menuBar->setGeometry(0, 0, DesignSize.width(), barHeight);

    setWindowTitle(QStringLiteral("Diagnostics"));
    setModal(true);
    setMinimumSize(64, 64);
    // The window can become narrower than its design but not wider, while its height can grow
    // freely.
    setMaximumSize(600, 32000);
    resize(DesignSize.width(), DesignSize.height() + barHeight);
}

void DiagnosticsWindow::AddMenuHandlers()
{
    menu::MenuRouter::addMenuHandler(
        this, QStringLiteral("FileCloseWindow"), [this] { return _FileCloseWindow_Action(); });
}

DiagnosticsWindow::~DiagnosticsWindow() = default;

// Gives the one shared window, made on first use. It deletes itself on closing, which empties the
// QPointer, so a later call makes a new window with tests that have not run.
DiagnosticsWindow& DiagnosticsWindow::instance()
{
    static QPointer<DiagnosticsWindow> window;
    if (!window) {
        window = new DiagnosticsWindow();
        window->setAttribute(Qt::WA_DeleteOnClose);
    }
    return *window;
}

void DiagnosticsWindow::CreateControls()
{
    using E = AnchoredLayout::Edge;
    m_list = new QTableWidget(0, 1, this);
    m_list->setObjectName(QStringLiteral("Listbox1"));
    m_list->horizontalHeader()->hide();
    m_list->verticalHeader()->hide();
    m_list->horizontalHeader()->setStretchLastSection(true);
    m_list->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_list->setWordWrap(true);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->setStyleSheet(QStringLiteral("QTableWidget::item { padding: 5px; }"));
    // Anchored to all edges, the list takes up the whole change in size. The buttons start 12
    // pixels below it (259 to 271) and move with the bottom edge, so the gap stays.
    m_layout.add(m_list, QRect(0, 0, 600, 259), E::AllEdges);
    // The list answers the Edit menu while it has the focus. It shows results
    // that must stay as they are: cut only copies and paste changes nothing.
    const struct
    {
        const char* item;
        std::function<bool()> command;
    } editCommands[] = {
        { "EditCopy", [this] { return listCopy(); } },
        { "EditCut", [this] { return listCopy(); } },
        { "EditPaste", [] { return false; } },
        { "EditSelectAll", [this] { return listSelectAll(); } },
    };
    for (const auto& edit : editCommands)
        menu::MenuRouter::addMenuHandler(m_list, QString::fromLatin1(edit.item), edit.command);
    // A changed text may wrap onto more or fewer lines, so the row heights are measured again.
    connect(m_list, &QTableWidget::itemChanged, this, [this] { SizeRows(); });

    struct Button
    {
        QPushButton** control;
        const char* name;
        const char* caption;
        int left;
        void (DiagnosticsWindow::*action)();
    };
    const Button buttons[] = {
        { &m_run, "pbRunTests", "Run Diagnostics", 78, &DiagnosticsWindow::pbRunTests_Action },
        { &m_send, "pbSendData", "Send to Developer", 230, &DiagnosticsWindow::pbSendData_Action },
        { &m_close, "pbClose", "Close", 382, &DiagnosticsWindow::pbClose_Action },
    };
    for (const Button& b : buttons) {
        auto* button = new QPushButton(QString::fromLatin1(b.caption), this);
        button->setObjectName(QString::fromLatin1(b.name));
        // In a dialog push buttons are auto-default, and the Enter key could press one by
        // accident.
        button->setAutoDefault(false);
        // The three buttons stand centred in the design width: 78 pixels are free on the left, and
        // 600 - (382 + 140) = 78 on the right, with gaps of 12 between them.
        m_layout.add(button, QRect(b.left, 271, 140, 35), E::Left | E::Bottom);
        // The action is copied into the lambda because the table of buttons is gone by the time of
        // a click.
        connect(button, &QPushButton::clicked, this, [this, action = b.action] { (this->*action)(); });
        *b.control = button;
    }
    // Stays off until Timer1_Action has finished a whole pass, so that there are results to send.
    m_send->setEnabled(false);
    setTabOrder(m_list, m_run);
    setTabOrder(m_run, m_send);
    setTabOrder(m_send, m_close);

    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("Timer1"));
    m_timer->setSingleShot(true);
    m_timer->setInterval(TickMs);
    connect(m_timer, &QTimer::timeout, this, [this] { Timer1_Action(); });
}

// Copies the texts of the selected rows, one to a line, and returns false without touching the
// clipboard when nothing is selected.
bool DiagnosticsWindow::listCopy()
{
    QList<int> rows;
    for (const QModelIndex& index : m_list->selectionModel()->selectedRows())
        rows.append(index.row());
    if (rows.isEmpty())
        return false;
    // The selection may list rows in another order than the screen: rows picked as 4, then 1, are
    // copied as 1, 4.
    std::sort(rows.begin(), rows.end());
    QStringList lines;
    for (int row : rows)
        lines.append(m_list->item(row, 0)->text());
    QGuiApplication::clipboard()->setText(lines.join(QLatin1Char('\n')));
    return true;
}

bool DiagnosticsWindow::listSelectAll()
{
    m_list->selectAll();
    return true;
}

void DiagnosticsWindow::Listbox1_Open()
{
    // The order follows Status, which UpdateListDisplay uses as the index: yellow-green for 0 (not
    // run), green for 1 (passed), red for 2 (failed).
    statusImages = { dot(QColor(187, 255, 0)), dot(QColor(0, 255, 0)), dot(QColor(255, 0, 0)) };
    m_tests = makeTests();
    m_list->setRowCount(static_cast<int>(m_tests.size()));
    // Each row needs its item now, because listCopy and UpdateListDisplay use the items without a
    // null check.
    for (int row = 0; row < m_list->rowCount(); ++row)
        m_list->setItem(row, 0, new QTableWidgetItem());
    UpdateListDisplay();
}

void DiagnosticsWindow::UpdateListDisplay()
{
    // Without the blocker each new icon or text would emit itemChanged and measure all rows again.
    // One SizeRows at the end does the work instead.
    const QSignalBlocker quiet(m_list);
    for (int row = 0; row < m_list->rowCount(); ++row) {
        const diagnosticTest& test = rowTag(row);
        QTableWidgetItem* item = m_list->item(row, 0);
        // Keeps the index within the three pictures, as at() throws for any other.
        const size_t status = static_cast<size_t>(std::clamp<qint64>(test.Status, 0, 2));
        item->setIcon(QIcon(statusImages.at(status)));
        // The label shows until the test has recorded a message, which then takes its place.
        item->setText(test.Message.isEmpty() ? test.Label : test.Message);
    }
    SizeRows();
}

void DiagnosticsWindow::SizeRows()
{
    for (int row = 0; row < m_list->rowCount(); ++row) {
        m_list->resizeRowToContents(row);
        // Fitting to the contents can make a row lower than the default height, so that height
        // serves as the lower limit.
        m_list->setRowHeight(row, std::max(DefaultRowHeight, m_list->rowHeight(row)));
    }
}

// Only starts the timer; NextTest already stands at 0 or at the next test of a pass under way.
// Pressing the button again during the wait restarts the wait and does not start a second pass.
void DiagnosticsWindow::pbRunTests_Action()
{
    m_timer->start();
}

// Runs one test per tick and returns to the event loop, so that the list can repaint between
// tests. With six rows NextTest goes from 0 to 5; after the last test it becomes 6, which ends the
// pass and sets it back to 0 for the next one.
void DiagnosticsWindow::Timer1_Action()
{
    rowTag(static_cast<int>(NextTest)).Run();
    UpdateListDisplay();
    ++NextTest;
    if (NextTest < m_list->rowCount()) {
        m_timer->start();
    } else {
        NextTest = 0;
        m_send->setEnabled(true);
    }
}

void DiagnosticsWindow::pbSendData_Action()
{
    net::JsonValue results = net::JsonValue::array();
    // Rows go in from top to bottom whatever their outcome, so failures are sent along with
    // passes.
    for (int row = 0; row < m_list->rowCount(); ++row)
        results.append(rowTag(row).getJSON());
    // A send that did not reach the service has told the user why; the
    // window stays, so the results can be sent again or read.
    net::DiagnosticsSender sender;
    if (sender.SubmitData(results))
        close();
}

void DiagnosticsWindow::pbClose_Action()
{
    close();
}

bool DiagnosticsWindow::_FileCloseWindow_Action()
{
    close();
    return true;
}

void DiagnosticsWindow::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    // The background starts below a menu bar drawn inside the window; with a native bar the offset
    // is 0 and it covers the whole window.
    paintThemeBackground(painter, rect().adjusted(0, m_layout.top(), 0, 0));
    QDialog::paintEvent(event);
}

void DiagnosticsWindow::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    if (m_menuBar)
        m_menuBar->setGeometry(0, 0, width(), m_layout.top());
    // The layout compares content sizes, so the bar's height is taken off first. With a bar of 24,
    // a window 442 high has 418 for the content, 100 more than the design's 318, and the list
    // grows by 100.
    m_layout.apply(QSize(width(), height() - m_layout.top()));
}

void DiagnosticsWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Until the window is laid out the list's column has no width, and the
    // wrapped texts measured for it come out too tall: measure again now.
    m_list->horizontalHeader()->resizeSections(QHeaderView::Stretch);
    SizeRows();
}
