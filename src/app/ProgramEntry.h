#pragma once

// The program's entry: creates the application, runs start-up and the event
// loop, and returns the exit code (non-zero after a fatal error).
namespace ProgramEntry {
int run(int argc, char** argv);
}
