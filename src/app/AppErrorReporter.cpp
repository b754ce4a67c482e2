/*
 * Passes errors and quit requests on to the window, message box or application object that deals
 * with them, and keeps no state of its own.
 */
#include "app/AppErrorReporter.h"

#include "app/Application.h"
#include "data/FileStorage.h"
#include "diagnostics/frmErrorReport.h"
#include "platform/Exceptions.h"

#include <QCoreApplication>
#include <QDir>

void AppErrorReporter::reportException(const RuntimeException& error, bool quit)
{
    frmErrorReport::instance().ReportException(error, quit);
}

void AppErrorReporter::showFilePermissionsError(const QString& path, const QString& why)
{
    QString text = QStringLiteral("An error occured opening ") + QDir::toNativeSeparators(path)
        + QStringLiteral(".\n\nPlease make sure that you can read and write this folder.");
    // The cause is optional; an empty one adds no blank paragraph.
    if (!why.isEmpty())
        text += QStringLiteral("\n\n") + FileStorage::asSentence(why);
    // The framework's box, which takes the size its text needs: a cause and
    // a long path fit.
    platform::presenter().alert(text, QStringLiteral("File Permissions"));
}

void AppErrorReporter::requestQuit(int exitCode)
{
    // Application may refuse a quit with code 0, and that answer is dropped here. Without an
    // Application object, the event loop is told to end directly.
    if (Application* application = Application::current())
        application->requestQuit(exitCode);
    else
        QCoreApplication::exit(exitCode);
}
