#pragma once

#include <QStringList>

#include <functional>

// The program's entry: creates the application with its version data,
// installs the real seams (error window, presenter, failure dialog of the
// senders), runs start-up inside the event loop and returns the exit code
// (non-zero after a fatal error).
namespace ProgramEntry {

int run(int argc, char** argv);

} // namespace ProgramEntry
