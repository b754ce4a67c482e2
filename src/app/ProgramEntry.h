#pragma once

#include <QStringList>

#include <functional>

class QWidget;

// The program's entry: creates the application with its version data,
// installs the real seams (error window, presenter, failure dialog of the
// senders), runs start-up inside the event loop and returns the exit code
// (non-zero after a fatal error).
namespace ProgramEntry {

int run(int argc, char** argv);

// The main window start-up creates: the worksheet window once it exists,
// until then the placeholder window. Creates and shows it.
QWidget* createMainWindow();

} // namespace ProgramEntry
