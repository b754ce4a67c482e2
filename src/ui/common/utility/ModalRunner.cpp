#include "ui/common/utility/ModalRunner.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QEventLoop>
#include <QPointer>

#include <algorithm>

namespace utility {
namespace {
ModalRunner& installed()
{
    static ModalRunner runner;
    return runner;
}

WindowRunner& installedWindowRunner()
{
    static WindowRunner runner;
    return runner;
}

// Ends a local event loop when its window is hidden, closed or destroyed.
class ModalEnd : public QObject
{
public:
    explicit ModalEnd(QEventLoop& loop)
        : m_loop(loop)
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Hide || event->type() == QEvent::Close)
            m_loop.quit();
        return QObject::eventFilter(watched, event);
    }

private:
    QEventLoop& m_loop;
};

void runInLocalLoop(QWidget& window)
{
    QPointer<QWidget> guard(&window);
    if (window.windowModality() == Qt::NonModal) {
        // Modality takes effect when a window is shown.
        const bool wasVisible = window.isVisible();
        if (wasVisible)
            window.hide();
        window.setWindowModality(Qt::ApplicationModal);
        if (wasVisible)
            window.show();
    }
    if (!window.isVisible())
        window.show();
    QEventLoop loop;
    ModalEnd end(loop);
    window.installEventFilter(&end);
    QObject::connect(&window, &QObject::destroyed, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::DialogExec);
    if (guard)
        guard->removeEventFilter(&end);
}

void execDialog(QDialog& dialog)
{
    // exec() deletes a dialog that deletes itself on close before it returns,
    // however the run ended; the caller still reads the dialog's answer. The
    // deletion waits for the event loop instead, as a closed window's does.
    QPointer<QDialog> guard(&dialog);
    const bool deleteOnClose = dialog.testAttribute(Qt::WA_DeleteOnClose);
    dialog.setAttribute(Qt::WA_DeleteOnClose, false);
    dialog.exec();
    if (guard && deleteOnClose) {
        dialog.setAttribute(Qt::WA_DeleteOnClose);
        dialog.deleteLater();
    }
}

} // namespace

void runModal(QDialog& dialog)
{
    if (installed())
        installed()(dialog);
    else
        execDialog(dialog);
}

void setModalRunner(ModalRunner runner)
{
    installed() = std::move(runner);
}

void runModalWindow(QWidget& window)
{
    if (installedWindowRunner()) {
        installedWindowRunner()(window);
        return;
    }
    if (auto* dialog = qobject_cast<QDialog*>(&window)) {
        runModal(*dialog);
        return;
    }
    runInLocalLoop(window);
}

void setWindowRunner(WindowRunner runner)
{
    installedWindowRunner() = std::move(runner);
}

bool quitWaitsFor(const QWidget& window)
{
    const auto* dialog = qobject_cast<const QDialog*>(&window);
    return dialog && dialog->isModal() && dialog->isVisible();
}

bool quitWaits()
{
    return windowQuitWaitsFor() != nullptr;
}

QWidget* windowQuitWaitsFor()
{
    if (QWidget* front = QApplication::activeModalWidget(); front && quitWaitsFor(*front))
        return front;
    const QWidgetList windows = QApplication::topLevelWidgets();
    const auto found
        = std::find_if(windows.cbegin(), windows.cend(), [](const QWidget* w) { return quitWaitsFor(*w); });
    return found == windows.cend() ? nullptr : *found;
}

} // namespace utility
