#pragma once

#include <sqlite3.h>

namespace Storm {

// The memory routines the engine is given before its first use. The engine
// as installed here keeps no small-block store of its own, so compiling a
// statement, reading a schema or closing a connection asks the system for
// thousands of small blocks and gives them back. These keep freed small
// blocks on lists by size (within a bound) and hand them out again; larger
// blocks go to the system directly. Each thread keeps lists of its own, so
// no lock is taken; a thread's kept blocks go back when it ends.
const sqlite3_mem_methods& engineMemory();

// How many freed blocks of `bytes` (rounded as the routines round) wait on
// the calling thread to be handed out again.
int keptEngineBlocks(int bytes);

} // namespace Storm
