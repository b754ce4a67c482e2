#pragma once

#include "platform/Seams.h"

// The error reporter of the running program: reports go to the error report
// window, the file-permission help to a message box, and every request to
// quit to the application object (Application::requestQuit).
class AppErrorReporter : public platform::ErrorReporter
{
public:
    void reportException(const RuntimeException& error, bool quit) override;
    void showFilePermissionsError(const QString& path, const QString& why) override;
    void requestQuit(int exitCode) override;
};
