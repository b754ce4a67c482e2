#pragma once

#include <QStringList>

#include <functional>

class Application;

// The program's entry: creates the application with its version data,
// installs the real seams (error window, presenter, failure dialog of the
// senders), runs start-up inside the event loop and returns the exit code
// (non-zero after a fatal error).
namespace ProgramEntry {

int run(int argc, char** argv);

// Start-up, then the client files handed over until it ended (named on the
// command line or sent by the system), taken from `takeHandedOver` once
// start-up has run and opened in order, each as a file handed over later
// opens. A quit on the way leaves the rest unopened.
void startUpAndOpen(Application& application, const std::function<QStringList()>& takeHandedOver);

} // namespace ProgramEntry
