/*
 * Paints the program's title on a bare main window and turns closing that window into a quit
 * request, which the application's timer carries out later.
 */
#include "app/PlaceholderMainWindow.h"

#include "app/Application.h"
#include "data/settings/App.h"
#include "ui/common/theme/AppTheme.h"

#include <QCloseEvent>
#include <QPainter>
#include <QTimer>

namespace {

class TitleArea : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        // The colour is read at each paint, so a changed theme shows at the next repaint.
        painter.fillRect(rect(), QColor::fromRgb(theme::appTheme().colorSilver));
        QFont font = painter.font();
        font.setPointSize(28);
        font.setBold(true);
        painter.setFont(font);
        painter.setPen(QColor(60, 60, 60));
        painter.drawText(rect(), Qt::AlignCenter, QStringLiteral("Ambervale 2026"));
    }
};

} // namespace

PlaceholderMainWindow::PlaceholderMainWindow(QWidget* parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmWorksheet2011"));
    setWindowTitle(QStringLiteral("Ambervale 2026"));
    setCentralWidget(new TitleArea(this));
    resize(DesignWidth, DesignHeight);
}

void PlaceholderMainWindow::closeEvent(QCloseEvent* event)
{
    // Full screen counts as MAX; a normal or minimized window gives MIN.
    const QString state = isMaximized() || isFullScreen() ? QStringLiteral("MAX") : QStringLiteral("MIN");
    app().iniWindowState = state;
    if (app().PlanIni)
        app().PlanIni->Section(QStringLiteral("401zUvuv"))->Attribute(QStringLiteral("WindowState"))->Value = state;
    hide();
    // Ignoring the event stops Qt from completing the close, so the window object stays, only
    // hidden.
    event->ignore();
    Application* application = Application::current();
    // A quit already under way does not start the timer again.
    if (application && !application->quitting() && application->quitTimer())
        application->quitTimer()->start();
}
