#include "app/PrintCommands.h"

#include "platform/Seams.h"

#include <QApplication>
#include <QPageLayout>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QWidget>

namespace {

class PlatformPrintDialogs : public PrintDialogs
{
public:
    bool choosePageSetup(QPrinter& printer) override
    {
        QPageSetupDialog dialog(&printer);
        return dialog.exec() == QDialog::Accepted;
    }
    bool choosePrinter(QPrinter& printer) override
    {
        QPrintDialog dialog(&printer);
        return dialog.exec() == QDialog::Accepted;
    }
};

} // namespace

std::unique_ptr<PrintDialogs> platformPrintDialogs()
{
    return std::make_unique<PlatformPrintDialogs>();
}

namespace PrintCommands {

const QString CaptureFailedText
    = QStringLiteral("Unable to capture Window. You may need to add Ambervale to the \"Screen Recording\" list in the "
                     "Privacy section of \"Security and Privacy\" in your System Preferences.");

QWidget* frontWindow()
{
    if (QWidget* active = QApplication::activeWindow())
        return active;
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (auto it = windows.crbegin(); it != windows.crend(); ++it)
        if ((*it)->isVisible() && (*it)->isWindow())
            return *it;
    return nullptr;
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

bool printCurrentWindow(PrintDialogs& dialogs, QPrinter& printer)
{
    QWidget* window = frontWindow();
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
    printPicture(printer, picture, copies);
    return true;
}

} // namespace PrintCommands
