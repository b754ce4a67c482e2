#include "app/AppErrorReporter.h"

#include "app/Application.h"
#include "diagnostics/frmErrorReport.h"
#include "platform/Exceptions.h"

#include <QCoreApplication>
#include <QDir>

void AppErrorReporter::reportException(const RuntimeException& error, bool quit)
{
    frmErrorReport::instance().ReportException(error, quit);
}

void AppErrorReporter::showFilePermissionsError(const QString& path)
{
    platform::presenter().newMsgBox(QStringLiteral("File Permissions"),
        QStringLiteral("An error occured opening ") + QDir::toNativeSeparators(path)
            + QStringLiteral(".\n\nPlease make sure that you can read and write this folder."));
}

void AppErrorReporter::requestQuit(int exitCode)
{
    if (Application* application = Application::current())
        application->requestQuit(exitCode);
    else
        QCoreApplication::exit(exitCode);
}
