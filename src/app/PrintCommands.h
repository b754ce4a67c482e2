#pragma once

#include "platform/widgets/PrintDialogs.h"

#include <QImage>
#include <QPixmap>

#include <functional>
#include <memory>

class QPrinter;
class QWidget;

namespace PrintCommands {

extern const QString CaptureFailedText;

// The window the command ran in (the one whose menu or key gave it), whichever
// window is active by now; nullptr when none is open.
QWidget* commandWindow();

// The window's own picture at its device pixel ratio (the screen's scale).
QPixmap windowPicture(QWidget* window);

// Prints `copies` pages of the picture on the printer, each page the whole
// picture scaled to the printable area without changing its proportions and
// centred there. False when the printer could not start.
bool printPicture(QPrinter& printer, const QPixmap& picture, int copies);

// Prints the window: false when there is none or its picture could not be made
// (the user is told); true otherwise, also when a dialog was cancelled.
bool printWindow(QWidget* window, PrintDialogs& dialogs, QPrinter& printer);
// Print Current Window: prints the window the command ran in (commandWindow).
bool printCurrentWindow(PrintDialogs& dialogs, QPrinter& printer);
// The menu command: Print Current Window with the platform's page setup and
// print dialogs, which stand on the window printed.
bool printCurrentWindowCommand();

} // namespace PrintCommands

class frmWorksheet2011;

namespace PrintCommands {

// The two worksheet graphs whose pictures the reports print.
enum class GraphCopy
{
    Income,
    Savings,
};

// A picture of a graph page of the main window for printing: 4 x the page
// canvas's size in pixels at 300 dots per inch, drawn in the canvas's own
// coordinates. It holds the page (its labels and figure boxes, without the
// full-screen button, the zoom control and the live graph), the window's
// picture of the graph over the graph's place, and the tracking line where
// the screen shows it. The window's page and controls are left as they were
// found, also when drawing fails. A canvas without area gives an empty picture.
QImage graphPagePicture(frmWorksheet2011& window, GraphCopy graph);
// The same, drawn into the memory of `replaced`, the copy it is to replace,
// where nothing else holds that copy and it has the new one's size: no
// holder of a copy sees it change. `replaced` is then left empty.
QImage graphPagePicture(frmWorksheet2011& window, GraphCopy graph, QImage& replaced);

// Replace app().copyIncomeGraph / app().copySavingsGraph with a new picture
// of the main window's graph page (a previous picture that a report or a
// caller still holds is never drawn over). Without a main window they raise
// NilObjectException.
void UpdateIncomeGraphCopy();
void UpdateSavingsGraphCopy();

// Print Income Graph / Print Savings Graph: refreshes the graph's picture,
// raises the report request (app().prtIncomeGraph / prtSavingsGraph) and
// opens a report window. True.
bool printGraphReport(GraphCopy graph, const std::function<void()>& showReportWindow);
// The File menu's Print Income Graph and Print Savings Graph: the graph's
// report in a new report window ("Print Preview").
bool printIncomeGraphReport();
bool printSavingsGraphReport();
// Print Detailed Report: without a main window nothing happens; otherwise
// both graph pictures are refreshed and the report options are shown. True.
bool printDetailedReport(const std::function<void()>& showReportOptions);

} // namespace PrintCommands
